/*
 * Turns a shift into rows of label, count and amount, for the screen and for paper. The
 * constructor decides the kind of report: with figures passed in, cashUp stays empty and it is an
 * X report, while a closed shift brings its recorded figures and cash-up along. Print takes its
 * lines from Rows, so paper and screen agree. The comparison with the server is laid out twice, by
 * ComparisonRows for a grid and by PrintComparison for the printer.
 */
#include "shift/ShiftReport.h"

#include "printing/DayReport.h"
#include "printing/ReceiptBarcode.h"

#include <QLocale>

namespace {

QString Money(qint64 cents) {
    return TDayReport::Money(cents);
}

QString When(const QDateTime& time) {
    return QLocale().toString(time, QLocale::ShortFormat);
}

const QList<double> Columns{0.0, 0.6, -1};

} // namespace

TShiftReport::TShiftReport(const TShift& shift, const TShiftFigures& figures)
    : shift(shift), figures(figures) {}

// A shift without a cash-up record gets default figures and an empty cashUp here, so it would
// title itself an X report.
TShiftReport::TShiftReport(const TShift& closed)
    : shift(closed), figures(closed.Closed ? closed.Closed->Figures : TShiftFigures()),
      cashUp(closed.Closed) {}

QString TShiftReport::Title() const {
    return IsZReport() ? QStringLiteral("Z report") : QStringLiteral("X report");
}

QList<QStringList> TShiftReport::Rows() const {
    QList<QStringList> rows;
    rows.append({QStringLiteral("Opening float"), QString(), Money(figures.FloatCents)});
    for (const TKindFigures& k : figures.PerKind) {
        rows.append({MoneyKindName(k.Kind), QString::number(k.Count), Money(k.AmountCents)});
        if (k.TaxCents != 0)
            rows.append({QStringLiteral("  of which tax"), QString(), Money(k.TaxCents)});
        // The part that did not go through the drawer: an amount of 5000 cents with 3000 in cash
        // adds a row of 2000, and equal values add none.
        if (k.CashCents != k.AmountCents)
            rows.append(
                {QStringLiteral("  not in cash"), QString(), Money(k.AmountCents - k.CashCents)});
    }
    rows.append({QStringLiteral("Cash in"), QString(), Money(figures.CashInCents)});
    rows.append({QStringLiteral("Cash out"), QString(), Money(-figures.CashOutCents)});
    rows.append({QStringLiteral("Cash expected"), QString(), Money(figures.ExpectedCents())});
    for (const TOpenMovement& m : figures.Open)
        rows.append(
            {QStringLiteral("Outcome unknown: ") + m.Title, QString(), Money(m.AmountCents)});
    if (cashUp) {
        // The count stands in the label, so the count column stays empty: 3 pieces of 2000 cents
        // give a row worth 6000.
        for (const TDenominationCount& d : cashUp->Denominations)
            rows.append({QStringLiteral("  %1 x %2").arg(d.Count).arg(Money(d.ValueCents)),
                         QString(), Money(d.ValueCents * d.Count)});
        rows.append({QStringLiteral("Cash counted"), QString(), Money(cashUp->CountedCents)});
        rows.append({QStringLiteral("Difference"), QString(), Money(cashUp->DifferenceCents())});
        // Both other cells are left empty, which is how Print knows to give the reason the whole
        // line.
        if (!cashUp->Reason.isEmpty())
            rows.append({QStringLiteral("Reason: ") + cashUp->Reason, QString(), QString()});
    }
    return rows;
}

QList<QStringList> TShiftReport::ComparisonRows() const {
    // An empty list lets a caller append the result to Rows without asking first whether a server
    // report was recorded.
    if (!cashUp || !cashUp->Server)
        return {};
    return cashUp->Server->Rows(figures);
}

void TShiftReport::Print(TReceiptPrinter& printer) const {
    const QString dash = QStringLiteral("-");
    printer.BeginDocument();
    printer.PrintSeparator(dash);
    printer.PrintTitle(Title(), 1);
    printer.PrintColumnsAt({QStringLiteral("Shift"), ShiftNumber()}, {0.0, -1});
    printer.PrintColumnsAt({QStringLiteral("Agent"), shift.Agent}, {0.0, -1});
    printer.PrintColumnsAt({QStringLiteral("Terminal"), QString::number(shift.TerminalId)},
                           {0.0, -1});
    printer.PrintColumnsAt({QStringLiteral("Opened"), When(shift.Opened)}, {0.0, -1});
    if (cashUp)
        printer.PrintColumnsAt({QStringLiteral("Cashed up"), When(cashUp->At)}, {0.0, -1});
    printer.PrintSeparator(dash);
    for (const QStringList& row : Rows()) {
        // A text of its own (a reason, an unknown outcome's title) takes the whole line.
        if (row.value(1).isEmpty() && row.value(2).isEmpty())
            printer.PrintLine(row.value(0), 0);
        else
            printer.PrintColumnsAt(row, Columns);
    }
    // Brings its own separator line, so a report without server figures shows no gap or double
    // rule here.
    PrintComparison(printer);
    printer.PrintSeparator(dash);
    PrintReceiptBarcode(printer, ShiftNumber());
    printer.EndDocument();
}

void TShiftReport::PrintComparison(TReceiptPrinter& printer) const {
    if (!cashUp || !cashUp->Server)
        return;
    printer.PrintSeparator(QStringLiteral("-"));
    printer.PrintLine(cashUp->Server->Coverage(), 0);
    // Columns has places for three cells, so a kind is spread over four lines: its name, then
    // terminal, server and difference.
    for (const TReportComparison& c : cashUp->Server->Compare(figures)) {
        printer.PrintLine(c.Kind, 0);
        printer.PrintColumnsAt({QStringLiteral("  terminal"), QString::number(c.TerminalCount),
                                Money(c.TerminalCents)},
                               Columns);
        printer.PrintColumnsAt(
            {QStringLiteral("  server"), QString::number(c.ServerCount), Money(c.ServerCents)},
            Columns);
        printer.PrintColumnsAt(
            {QStringLiteral("  difference"), QString(), Money(c.DifferenceCents())}, Columns);
    }
}
