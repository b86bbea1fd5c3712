#pragma once

#include "accounts/WinPayout.h"

#include "settings/windows/TerminalDialog.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TTerminalButton;

// The win payout window: the agent types a receipt number, looks the bet up, sees the amount
// and registers the payout. It stays open after a payout; Cancel closes it.
class TF_PayoutBetWin : public TTerminalDialog {
    Q_OBJECT
public:
    explicit TF_PayoutBetWin(QWidget* owner);
    ~TF_PayoutBetWin() override;

    QLabel* labReceiptNo;
    QLineEdit* edReceiptNo;
    QLabel* labAmount;
    QLineEdit* edAmount;
    QPushButton* btnGetWin;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    // On the form, hidden: they take no part.
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn3;
    // The picture buttons over the three buttons while the window is shown.
    TTerminalButton* GetWinButton = nullptr;
    TTerminalButton* OkButton = nullptr;
    TTerminalButton* CancelButton = nullptr;

    TWinPayout Payout;
    // The receipt whose amount is shown: the one a payout pays, whatever the field holds.
    QString LookedUpReceipt;

    // A code a scanner typed (a letter for its kind, then the number), to look up when the
    // window is shown; set by the main window when a scan opened it.
    QString PendingScan;

    void FormShow() override;
    // A scanned code: a receipt's number fills the field and is looked up at once; anything
    // else is refused with a beep and a word why.
    void ScanCode(const QString& text);
    void edReceiptNoChange();
    void btnGetWinClick();
    void btnOkClick();
    void btnCancelClick();

private:
    void EnablePayout(bool enabled);
    void ShowText(int n);
};
