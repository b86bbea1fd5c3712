#pragma once

#include "accounts/OpenAccount.h"
#include "settings/windows/TerminalDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TPhoneNumberEntry;
class TTerminalButton;

// The window that opens a customer account: the agent types a mobile number with its
// dialling code, a user name and an e-mail address; an opened account is confirmed on the
// receipt printer and the window stays open for the next one.
class TF_OpenClientAC : public TTerminalDialog {
    Q_OBJECT
public:
    // An account that a check away from this window finds opened prints its receipt then.
    static void InstallLedgerReceipt();

    explicit TF_OpenClientAC(QWidget* owner);
    ~TF_OpenClientAC() override;

    QPlainTextEdit* memHelp;
    // The mobile number; its controls under the names the window gives them.
    TPhoneNumberEntry* Phone;
    QCheckBox* cbEuOnly;
    QComboBox* cbTeleCodes;
    QLabel* labIntPhoneCode;
    QLineEdit* edIntTelCode;
    QLabel* labNumber;
    QLabel* labMobNum;
    QLineEdit* edMobNum;
    QLabel* labEmail;
    QLineEdit* edEmail;
    QLabel* labUserName;
    QLineEdit* edUserName;
    QPushButton* btnOk;
    QPushButton* btnClose;
    // On the form, hidden: they take no part.
    QLabel* labAmount;
    QLineEdit* edAmount;
    QPlainTextEdit* Memo2;
    // The picture buttons over the two buttons while the window is shown.
    TTerminalButton* OkButton = nullptr;
    TTerminalButton* CloseButton = nullptr;

    // The phone text of the last opening, as sent and printed.
    QString PhoneText;

    void FormShow() override;
    void edMobNumChange();
    void edUserNameChange();
    void edEmailChange();
    void btnOkClick();
    void btnCloseClick();

    TNewAccountEntry Entry() const;

private:
    void UpdateOk();
    void PrintReceipt();
};
