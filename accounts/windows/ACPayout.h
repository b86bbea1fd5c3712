#pragma once

#include "accounts/ClientPayout.h"

#include "settings/windows/TerminalDialog.h"

#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TTerminalButton;

namespace platform {
class TWebView;
}

// The client payout window: the agent types the request code of a withdrawal, sees its amounts
// and completes it at once, with the customer's receipt code, or forces it with a written
// reason. The server's page of the terminal's withdrawals is shown beside.
class TF_ACPayout : public TTerminalDialog {
    Q_OBJECT
public:
    explicit TF_ACPayout(QWidget* owner);
    ~TF_ACPayout() override;

    platform::TWebView* CppWebBrowser1;
    QLabel* labReqCode;
    QLineEdit* edReqCode;
    QPushButton* btnReqCode;
    QLabel* labPromptAmount;
    QLabel* labAmount;
    QLabel* labPromptCharge;
    QLabel* labCharge;
    QLabel* labPromptTotal;
    QLabel* labTotal;
    QLabel* labReceiptCode;
    QLineEdit* edReceiptCode;
    QPushButton* btnReceiptCode;
    QFrame* panForce;
    QLabel* labForce;
    QPlainTextEdit* memForce;
    QPushButton* btnForce;
    QPushButton* btnClose;
    QLabel* labStatus;
    QTimer* Timer1;
    // The picture buttons over the four buttons while the window is shown.
    TTerminalButton* ReqCodeButton = nullptr;
    TTerminalButton* ReceiptCodeButton = nullptr;
    TTerminalButton* ForceButton = nullptr;
    TTerminalButton* CloseButton = nullptr;

    int RequestCodeLength = TClientPayout::RequestCodeLength;
    int MinCommentLength = 0;
    int ReceiptCodeLength = 0;
    QString WithdrawalId;
    // Its net amount, recorded with the payout.
    qint64 WithdrawalCents = 0;

    void FormShow() override;
    bool edReqCodeKeyPress(QChar key);
    void edReqCodeChange();
    void btnReqCodeClick();
    void edReceiptCodeChange();
    void btnReceiptCodeClick();
    bool memForceKeyPress(QChar key);
    void memForceChange();
    void btnForceClick();
    void btnCloseClick();
    void Timer1Timer();

private:
    void EnableRequestCodeEntry(bool enabled);
    void EnableReceiptCodeEntry(bool enabled);
    void EnableForceEntry(bool enabled);
    void ShowAmounts(const TClientPayout::TWithdrawal& found);
    // Takes back the entries, the amounts and the id of the withdrawal last shown.
    void ForgetWithdrawal();
    void ShowStatus(const QString& text);
    bool CompletePayout(const QString& message);
};
