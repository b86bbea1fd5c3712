#pragma once

#include "printing/ReceiptPrinter.h"

#include <QString>

// Everything the printed new-account receipt shows.
struct TNewAccountSlip {
    QString Now; // the printing time, in the locale's short date and time
    QString Phone;
    QString UserName;
    QString Email;
};

// The printed confirmation of a new account, in the till-roll or the sheet layout.
class TNewAccountReceipt {
public:
    explicit TNewAccountReceipt(const TNewAccountSlip& slip) : slip(slip) {}

    // The layout of the printer's kind. Ends the document, so that a printer's failure
    // reaches the caller rather than the printer's destructor.
    void Print(TReceiptPrinter& printer);
    void PrintSheet(TReceiptPrinter& printer);
    void PrintTillRoll(TReceiptPrinter& printer);

private:
    const TNewAccountSlip& slip;
};
