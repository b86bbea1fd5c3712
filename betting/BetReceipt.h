#pragma once

#include "betting/BetSlip.h"
#include "betting/UBBet.h"
#include "printing/ReceiptPrinter.h"

#include <QString>

// The printed receipt of an accepted bet: the shop's header, the transaction, every selection
// with its check number, the stake and win figures and the pre-bet code, in the till-roll or
// the sheet layout, with the receipt logo above or below.
class TBetReceipt {
public:
    // The shop's receipt header and currency are taken from AgentData; logoFolder is the
    // companion package's folder ("PellamName" of the server addresses).
    TBetReceipt(const TBetSlip400& slip, int receiptNumber, const TUBBetData& bet,
                const QString& logoFolder);

    // The layout of the printer's kind. Ends the document, so that a printer's failure
    // reaches the caller rather than the printer's destructor.
    void Print(TReceiptPrinter& printer);
    // A slip of up to 10 selections lists them in one column, a longer one in two.
    void PrintSheet(TReceiptPrinter& printer);
    void PrintTillRoll(TReceiptPrinter& printer);

    static constexpr int OneColumnSelections = 10;
    // The till roll's check line breaks after every seventh check after the first.
    static constexpr int ChecksPerBreak = 7;

    QString ReceiptHeader;
    QString Currency;

    // Shared with the other receipts of bets.
    // A label at the left edge with its value right-aligned on the same line.
    static void PrintPair(TReceiptPrinter& printer, const QString& label, const QString& value);
    // Right-aligned in ten characters with two decimals.
    static QString Amount(const TDFValueClass& value);

private:
    void PrintOneColumnList(TReceiptPrinter& printer);
    void PrintTwoColumnList(TReceiptPrinter& printer);
    void PrintTillRollSelections(TReceiptPrinter& printer);
    void PrintSheetTotals(TReceiptPrinter& printer);
    void PrintTillRollTotals(TReceiptPrinter& printer);
    void PrintPreBetCode(TReceiptPrinter& printer);
    // At the foot: the receipt number for a scanner.
    void PrintBarcode(TReceiptPrinter& printer);
    // The check numbers, each after a "-", closed by a "-".
    QString CheckLine(bool withBreaks) const;
    QString Money(const TDFValueClass& value) const { return Currency + Amount(value); }

    const TBetSlip400& slip;
    const int receiptNumber;
    const TUBBetData& bet;
    const QString logoFolder;
};
