#pragma once

#include "betting/DizUvo.h"
#include "betting/UBBet.h"
#include "printing/ReceiptPrinter.h"

#include <QString>

// The printed receipt of a placed computer-generated coupon, in the till-roll or the sheet
// layout, with the receipt logo above or below.
class TDizUvoReceipt {
public:
    // The shop's receipt header and currency are taken from AgentData.
    TDizUvoReceipt(const TDizUvoCoupon& coupon, const QString& receiptNumber, const TUBBetData& bet,
                   const QString& logoFolder);

    // The layout of the printer's kind; ends the document.
    void Print(TReceiptPrinter& printer);
    void PrintSheet(TReceiptPrinter& printer);
    void PrintTillRoll(TReceiptPrinter& printer);

    QString ReceiptHeader;
    QString Currency;

private:
    void PrintSheetTotals(TReceiptPrinter& printer);
    // At the foot: the receipt number for a scanner.
    void PrintBarcode(TReceiptPrinter& printer);
    void PrintTillRollTotals(TReceiptPrinter& printer);
    QString Money(const TDFValueClass& value) const;

    const TDizUvoCoupon& coupon;
    const QString receiptNumber;
    const TUBBetData& bet;
    const QString logoFolder;
};
