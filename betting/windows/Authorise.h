#pragma once

#include "settings/windows/TerminalDialog.h"

#include "betting/Authorisation.h"

#include "ledger/MoneyLedger.h"

#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TBetSlip400;
class TTerminalButton;
class TUBBet;

// Asks the server to authorise a refused stake and follows the decision, polling while a
// person at the server decides. Closes with OK when the stake was authorised (AuthTransNum not
// 0; the bet record then holds the authorised bet) or when the agent took the allowed stake.
class TF_Authorise : public TTerminalDialog {
    Q_OBJECT
public:
    static constexpr int PollMilliseconds = 5000;

    TF_Authorise(QWidget* owner, TUBBet& betRecord, const QString& allowedStakeText,
                 TBetSlip400& slip, int betId);
    ~TF_Authorise() override;

    QWidget* panStakes;
    QPushButton* btnAcceptBet;
    QPushButton* btnReqAuth;
    QPushButton* btnCancel;
    QWidget* Panel4;
    QLabel* labStakePrompt;
    QLabel* labAllowedStake;
    QWidget* Panel2;
    QLabel* labShowStatus;
    QWidget* Panel1;
    QLabel* labBetDescription;
    QWidget* Panel3;
    QPlainTextEdit* Memo1;
    QTimer* Timer1;
    // The picture buttons that stand for the three buttons while the window is shown.
    TTerminalButton* AcceptButton = nullptr;
    TTerminalButton* ReqAuthButton = nullptr;
    TTerminalButton* CancelButton = nullptr;

    TAuthorisation State;
    QString AuthorisationTime;
    const int& AuthStatus = State.AuthStatus;
    const int& AuthTransNum = State.AuthTransNum;
    const TDFValueClass& AuthAmount = State.AuthAmount;

    void FormShow() override;
    void btnReqAuthClick();
    void btnAcceptBetClick();
    void btnCancelClick();
    void Timer1Timer();
    void HandleStatus(int code);
    // Accepts the server's offer through the money ledger: the acceptance books the bet.
    void AcceptOffer();
    // The ledger's entry of the acceptance (0 while none was sent).
    TLedgerEntry Acceptance;
    // False when the request failed (the state is then as it was).
    bool RequestStatus(int code);
    void ShowStatus(int n, const QString& text);
    void FinishAuthorisation();

    // Escape and the close box cancel, as the Cancel button does.
    void reject() override;

private:
    void Perform(const TAuthorisation::TReaction& reaction);

    TUBBet& betRecord;
    TBetSlip400& slip;
    const int betId;
};
