/*
 * Prints the account report from a filled page of ready texts, on a till roll or a sheet. Print
 * picks the layout by the printer's kind, and both layouts give the rows in the same order: bets,
 * tax if there is any, cancellations, wins, deposits, withdrawals, total and balance. Nothing is
 * calculated or formatted here apart from joining the period's two dates.
 */
#include "accounts/ACReportReceipt.h"

#include "settings/AppTextStrings.h"
#include "settings/TextIds.h"

namespace {

// Interface texts of the printout.
enum : int {
    FromHead = TextIds::From,
    ToHead = TextIds::To,
    PrintTimeLabel = TextIds::DateTime,
    PeriodLabel = TextIds::Period,
};

const QString Blank = QStringLiteral(" ");
const QString Dash = QStringLiteral("-");

} // namespace

// The page is held by reference, so the caller's TACReportPage must outlive this object.
void TACReportReceipt::Print(TReceiptPrinter& printer) {
    if (printer.IsTillRoll())
        PrintTillRoll(printer);
    else
        PrintSheet(printer);
}

void TACReportReceipt::PrintSheet(TReceiptPrinter& printer) {
    printer.SetFontSize(8);
    printer.PrintTitle(page.Title, 0);
    // Three equal columns for the heading block; the rows below use their own widths in body.
    const QList<int> head{20, 20, 20};
    printer.PrintColumns({InterfaceText(PrintTimeLabel), page.Now}, head, 0);
    printer.PrintColumns({Blank, InterfaceText(FromHead), InterfaceText(ToHead)}, head, 0);
    printer.PrintColumns({InterfaceText(PeriodLabel), page.FromDate, page.ToDate}, head, 0);

    const QList<int> body{-20, 20, 20};
    auto row = [&](const TACReportLine& line) {
        printer.PrintColumns({line.Label, line.Count, line.Amount}, body, 0);
    };
    // Rows without a count print a blank in its place.
    auto amountRow = [&](const TACReportLine& line) {
        printer.PrintColumns({line.Label, Blank, line.Amount}, body, 0);
    };
    printer.PrintColumns({Blank, page.CountHead, page.AmountHead}, body, 0);
    row(page.Bets);
    if (HasTax())
        amountRow(page.Tax);
    // Pointers spare copying the rows; their order is the printed order, and PrintTillRoll has the
    // same list to keep in step.
    for (const TACReportLine* line : {&page.Cancel, &page.Wins, &page.Dep, &page.Pay})
        row(*line);
    amountRow(page.Total);
    amountRow(page.Balance);
    printer.EndDocument();
}

void TACReportReceipt::PrintTillRoll(TReceiptPrinter& printer) {
    const QList<double> pair{0.0, -1};
    // Column positions for label, count and amount. Rows without a count use pair, so they need no
    // blank filler as on the sheet.
    const QList<double> triple{0.0, 0.5, -1};
    auto empty = [&] { printer.PrintLine(Blank, 0); };
    auto pairRow = [&](const QString& label, const QString& value) {
        printer.PrintColumnsAt({label, value}, pair);
    };
    auto row = [&](const TACReportLine& line) {
        printer.PrintColumnsAt({line.Label, line.Count, line.Amount}, triple);
    };

    printer.PrintSeparator(Dash);
    printer.PrintLine(page.Title, 0);
    printer.PrintSeparator(Dash);
    empty();
    pairRow(InterfaceText(PrintTimeLabel), page.Now);
    empty();
    pairRow(InterfaceText(PeriodLabel), page.FromDate + QStringLiteral(" - ") + page.ToDate);
    printer.PrintSeparator(Dash);
    empty();
    // The positions are the last two of triple, which puts the headings over the counts and
    // amounts and leaves the label column without one.
    printer.PrintColumnsAt({page.CountHead, page.AmountHead}, {0.5, -1});
    row(page.Bets);
    if (HasTax())
        pairRow(page.Tax.Label, page.Tax.Amount);
    for (const TACReportLine* line : {&page.Cancel, &page.Wins, &page.Dep, &page.Pay})
        row(*line);
    pairRow(page.Total.Label, page.Total.Amount);
    empty();
    empty();
    printer.PrintSeparator(Dash);
    // The balance stands below its own separator because it is not part of the sum above it.
    pairRow(page.Balance.Label, page.Balance.Amount);
    printer.PrintLine(QStringLiteral("- "), 0);
    printer.PrintLine(QStringLiteral("- "), 0);
    printer.EndDocument();
}
