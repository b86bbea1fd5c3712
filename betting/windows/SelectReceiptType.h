#pragma once

#include "settings/windows/TerminalDialog.h"

#include "betting/SmsReceipt.h"

#include <QString>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TRadioGroup;
class TRegistryPrinterCfg;
class TTerminalButton;

namespace platform {
class TPrinterSetupDialog;
}

// How the customer gets the receipt of an accepted bet: printed (the caller prints when the
// print item is chosen on close) or sent by SMS from here. Without a configured receipt printer
// only the SMS is possible.
class TF_SelectReceiptType : public TTerminalDialog {
    Q_OBJECT
public:
    static constexpr int PrintItem = 0;
    static constexpr int SmsItem = 1;

    TF_SelectReceiptType(QWidget* owner, const QString& betIdText);
    ~TF_SelectReceiptType() override;

    // After the window closed: the customer wants the receipt printed.
    bool PrintChosen() const;

    TRadioGroup* rgSelectType;
    QWidget* panMobNumber;
    QCheckBox* cbEuOnly;
    QLabel* labCountryCode;
    QComboBox* cbIntTelCodes;
    QLabel* labMobNum;
    QLineEdit* edIntTelCode;
    QLineEdit* edMobNum;
    QPushButton* btnOk;
    QPushButton* BitBtn1;
    platform::TPrinterSetupDialog* PrnSetupDlg;
    // The picture button that stands for btnOk while the window is shown.
    TTerminalButton* OkButton = nullptr;

    const QString BetIdText;
    QString FullMobileNumber;
    QString SmsMessage;
    bool PrinterChosen = false;

    void FormShow() override;
    void FormClose();
    void EnableSms(bool on);
    void LoadCountryCodes();
    void cbEuOnlyClick();
    void cbIntTelCodesChange();
    bool cbIntTelCodesKeyPress(QChar key);
    bool edMobNumKeyPress(QChar key);
    void edMobNumChange();
    void rgSelectTypeClick();
    void btnOkClick();
    bool SendSmsReceipt();

protected:
    void done(int result) override;
    // Escape or the title bar's close: the bet is placed, so the customer's receipt is never
    // dropped silently. With a printer it prints; without one the agent is asked.
    void reject() override;

private:
    void SetCaptions();
    void SetOkEnabled(bool enabled);
    void UpdateFullMobileNumber();

    std::unique_ptr<TRegistryPrinterCfg> printerCfg;
    TSmsReceipt sms;
    bool smsRequestFailed = false;
};

// Runs the receipt choice for a placed bet modally; true when the customer wants it printed.
bool PrintedReceiptChosen(QWidget* owner, int betId);
