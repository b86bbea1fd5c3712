#pragma once

#include "printing/ReceiptPrinter.h"

#include <QString>

// Everything the printed deposit receipt shows.
struct TDepositSlip {
    QString TransTimeText;
    int ReceiptNo = 0;
    QString CustomerCaption; // the caption of the account field
    QString CustomerText;
    QString Amount; // as typed
};

// The printed deposit receipt, in the till-roll or the sheet layout.
class TDepositReceipt {
public:
    explicit TDepositReceipt(const TDepositSlip& slip) : slip(slip) {}

    // The layout of the printer's kind. Ends the document, so that a printer's failure
    // reaches the caller rather than the printer's destructor.
    void Print(TReceiptPrinter& printer);
    void PrintSheet(TReceiptPrinter& printer);
    void PrintTillRoll(TReceiptPrinter& printer);

    // The amount with two decimals, right-aligned in width characters.
    static QString AmountText(const QString& typed, int width);

private:
    const TDepositSlip& slip;
};
