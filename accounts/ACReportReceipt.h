#pragma once

#include "printing/ReceiptPrinter.h"

#include <QString>

// One row of the report as its boxes show it.
struct TACReportLine {
    QString Label;
    QString Count;
    QString Amount;
};

// Everything the printed account report shows, as the report window shows it.
struct TACReportPage {
    QString Title;
    QString Now; // the printing time, in the locale's short date and time
    QString FromDate;
    QString ToDate;
    QString CountHead;
    QString AmountHead;
    TACReportLine Bets;
    TACReportLine Tax; // left out when its amount is empty
    TACReportLine Cancel;
    TACReportLine Wins;
    TACReportLine Dep;
    TACReportLine Pay;
    TACReportLine Total;
    TACReportLine Balance;
};

// The printed account report, in the till-roll or the sheet layout.
class TACReportReceipt {
public:
    explicit TACReportReceipt(const TACReportPage& page) : page(page) {}

    // The layout of the printer's kind. Ends the document, so that a printer's failure
    // reaches the caller rather than the printer's destructor.
    void Print(TReceiptPrinter& printer);
    void PrintSheet(TReceiptPrinter& printer);
    void PrintTillRoll(TReceiptPrinter& printer);

private:
    bool HasTax() const { return !page.Tax.Amount.isEmpty(); }

    const TACReportPage& page;
};
