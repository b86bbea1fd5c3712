#pragma once

#include "ledger/MoneyLedger.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class TBaseStringList;
class TBetSlip400;
class TUBBet;

// Places the agent's slip with the typed stake as one bet on the server and, when the server
// accepts it, delivers the receipt. Never shown: it owns the dialogs that placement opens and
// holds the placement's state. One object serves one press of the entry window's button.
class TF_PlaceBet : public QWidget {
    Q_OBJECT
public:
    // Results of PlaceBet and of its steps; any other value is the server's "ERRCODE".
    enum ResultCodes {
        Placed = 1,
        Accepted = 0,
        Failed = 1108,
        AuthorisationClosed = 99,
        AllowedStakeTaken = -1,
        // Sent, but no readable answer: the bet may be on the server. The slip keeps its
        // request number, so pressing Enter Bet again cannot book it twice.
        OutcomeUnknown = 1109,
        // The ledger could not keep the request, so it was not sent (the agent was told).
        NotKept = 1110,
    };

    explicit TF_PlaceBet(QWidget* owner);
    ~TF_PlaceBet() override;

    // Placed when the bet is on the server; the slip is then cleared, whether or not its
    // receipt printed (a printer failure is told to the agent, who may print again).
    // Otherwise the slip keeps its selections.
    int PlaceBet();
    // Lets a check away from the window print a bet it finds booked, from what the ledger
    // kept of its slip and its reply.
    static void InstallLedgerReceipt();
    // An agent who prints receipts is told, before the bet goes out, when the receipt printer
    // is paused or gone, and decides whether to place it anyway.
    bool ReceiptCanPrintOrAgentAgrees();
    int SendPlaceRequest();
    // The step of SendPlaceRequest after a successful post.
    int ReadPlaceReply(const TBaseStringList& reply);
    int OfferAuthorisation();
    void DeliverReceipt();
    void PrintBetReceipt();

    QLabel* panPlacingBet;

    QString EnteredStake;
    double StakeValue = 0;
    int ReceiptNumber = 0;
    int PlacedBetId = 0;
    std::unique_ptr<TUBBet> BetRecord;
    TBetSlip400* Slip = nullptr; // the entry window's
    // The ledger's entry of the last placement sent.
    TLedgerEntry Placement;

private:
    void SetStake(double stake);
};

// An entry window's press of Enter Bet: places the slip and, once the server has the bet (the
// slip is then empty), clears the window's view of it, also when something failed after the
// bet was placed. A failure is told to the agent and never leaves the window's handler.
int PlaceSlip(TF_PlaceBet& placer, const TBetSlip400& slip, const std::function<void()>& clearView);
