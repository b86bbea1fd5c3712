#pragma once

#include "accounts/Deposit.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TTerminalButton;

// The deposit window: the agent identifies the customer by mobile number or by account, types
// the amount and confirms; the deposit receipt is printed and the window stays open for the
// next deposit.
class TF_EnterDeposit : public QDialog {
    Q_OBJECT
public:
    // Edit tags: they choose the key rule.
    enum : int { MobNumTag = 1, CustIDTag = 2, AmountTag = 3 };

    explicit TF_EnterDeposit(QWidget* owner);
    ~TF_EnterDeposit() override;

    QGroupBox* GBClientAcc;
    QLabel* labHepText;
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

    void FormShow();
    // False when the codes could not be loaded.
    bool LoadDiallingCodes();
    // Without the codes the window cannot take a mobile number: it tells so and closes.
    void LoadDiallingCodesOrClose();
    void cbEuOnlyClick();
    void cbIntTelCodesChange();
    bool cbIntTelCodesKeyPress(QChar key);
    bool edCustIDKeyPress(QChar key);
    void edMobNumChange();
    void edCustIDChange();
    void btnOkClick();
    void btnCloseClick();

    TDepositEntry Entry() const;
    // Lets a check away from the window print a deposit it finds booked.
    static void InstallLedgerReceipt();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UpdateOk();
    void PrintReceipt(const TDepositEntry& entry);
    void ClearEntries();

    bool shown = false;
};
