#pragma once

#include "accounts/Deposit.h"
#include "settings/windows/TerminalDialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TPhoneNumberEntry;
class TTerminalButton;

// The deposit window: the agent identifies the customer by mobile number or by account, types
// the amount and confirms; the deposit receipt is printed and the window stays open for the
// next deposit.
class TF_EnterDeposit : public TTerminalDialog {
    Q_OBJECT
public:
    // Edit tags: they choose the key rule.
    enum : int { MobNumTag = 1, CustIDTag = 2, AmountTag = 3 };

    explicit TF_EnterDeposit(QWidget* owner);
    ~TF_EnterDeposit() override;

    QGroupBox* GBClientAcc;
    QLabel* labHepText;
    // The mobile number; its controls under the names the window gives them.
    TPhoneNumberEntry* Phone;
    QCheckBox* cbEuOnly;
    QLabel* labCountryCode;
    QComboBox* cbIntTelCodes;
    QLineEdit* edIntTelCode;
    QLabel* labMobNum;
    QLineEdit* edMobNum;
    QLabel* labCustID;
    QLineEdit* edCustID;
    QLabel* labAmount;
    QLineEdit* edAmount;
    QPushButton* btnOk;
    QPushButton* btnClose;
    // The picture buttons over the two buttons while the window is shown.
    TTerminalButton* OkButton = nullptr;
    TTerminalButton* CloseButton = nullptr;

    // Of the last booked deposit.
    int ReceiptNo = 0;
    QString TransTimeText;

    void FormShow() override;
    bool edCustIDKeyPress(QChar key);
    void edMobNumChange();
    void edCustIDChange();
    void btnOkClick();
    void btnCloseClick();

    TDepositEntry Entry() const;
    // Lets a check away from the window print a deposit it finds booked.
    static void InstallLedgerReceipt();

private:
    void UpdateOk();
    void PrintReceipt(const TDepositEntry& entry);
    // Journaled under receipt; true when it printed.
    static bool PrintSlip(const TDepositSlip& slip, const QString& receipt, qint64 amountCents);
    void ClearEntries();
};
