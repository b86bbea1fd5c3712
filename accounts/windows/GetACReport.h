#pragma once

#include "accounts/ACReport.h"
#include "accounts/ACReportReceipt.h"

#include "settings/windows/TerminalDialog.h"

class QDateEdit;
class QLabel;
class QPushButton;
class TTerminalButton;

// The account report window: the agent picks a date range, fetches the shop's figures for it
// and prints them on the receipt printer.
class TF_GetACReport : public TTerminalDialog {
    Q_OBJECT
public:
    explicit TF_GetACReport(QWidget* owner);
    ~TF_GetACReport() override;

    QLabel* labFromDate;
    QDateEdit* FromDate;
    QLabel* labToDate;
    QDateEdit* ToDate;
    QLabel* labCountHdr;
    QLabel* labAmountHdr;
    QLabel* labBets;
    QLabel* labBetCount;
    QLabel* labBetAmount;
    QLabel* labTax;
    QLabel* labTaxAmount;
    QLabel* labCancel;
    QLabel* labCancelCount;
    QLabel* labCancelAmount;
    QLabel* labWins;
    QLabel* labWinCount;
    QLabel* labWinAmount;
    QLabel* labDep;
    QLabel* labDepCount;
    QLabel* labDepAmount;
    QLabel* labPay;
    QLabel* labPayCount;
    QLabel* labPayAmount;
    QLabel* labTotal;
    QLabel* labTotCount;
    QLabel* labTotAmount;
    QLabel* labBalance;
    QLabel* labBalanceAmount;
    QPushButton* btnOk;
    QPushButton* btnPrint;
    QPushButton* btnClose;
    // The picture buttons over the three buttons while the window is shown.
    TTerminalButton* OkButton = nullptr;
    TTerminalButton* PrintButton = nullptr;
    TTerminalButton* CloseButton = nullptr;

    // The request's fields go out from here; after a report it holds the reply's lines.

    void FormShow() override;
    void btnOkClick();
    void btnPrintClick();
    void btnCloseClick();
    // What a printout shows: the captions of the boxes as they are now.
    TACReportPage Page() const;

private:
    void ShowFigures(const TACReport::TFigures& figures);
};
