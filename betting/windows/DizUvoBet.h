#pragma once

#include "settings/windows/TerminalDialog.h"

#include "betting/DizUvo.h"

#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class TMatchDisplay;
class TUBBet;

// A computer-generated bet: the agent chooses a stake and a desired win from the server's
// lists, the server generates a coupon that reaches the win, and the accepted coupon is
// placed and its receipt delivered.
class TF_DizUvoBet : public TTerminalDialog {
    Q_OBJECT
public:
    // A generated bet that a check away from this window finds booked prints its receipt
    // then, from the coupon the ledger kept with its request.
    static void InstallLedgerReceipt();

    // Tags of the two lists: they choose the message of an invalid choice.
    enum : int { StakesTag = 1, PayoutsTag = 2 };

    explicit TF_DizUvoBet(QWidget* owner);
    ~TF_DizUvoBet() override;

    QFrame* Panel2;
    QLabel* labStake;
    QComboBox* cbStakes;
    QLabel* labWin;
    QComboBox* cbPayouts;
    QFrame* Panel1;
    QPushButton* btnGenBet;
    QScrollArea* sbMatches;
    QFrame* Panel3;
    QPushButton* btnAccept;
    QPushButton* btnCancel;

    double Stake = 0;
    bool StakeValid = false;
    double Payout = 0;
    bool PayoutValid = false;
    TDizUvoCoupon Coupon;
    std::unique_ptr<TUBBet> BetRecord;
    int PlacedBetId = 0;
    QString ReceiptNumber;
    TMatchDisplay* MatchDisplay = nullptr;

    void FormShow() override;
    void LoadCgbParams();
    void AmountChosen(QComboBox* list);
    void GenerateCoupon();
    void PlaceCoupon();

private:
    void ShowCoupon(const TDizUvoRequests::TGenerated& generated);
    // True when the coupon was sent but no readable answer came: it may be booked.
    bool SendPlacement();
    void PrintReceipt();
};
