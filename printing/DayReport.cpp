/*
 * Turns a day's totals per receipt kind into text rows, which Print sets between separators under
 * a title and the date.
 */
#include "printing/DayReport.h"

#include <QLocale>

QString TDayReport::Money(qint64 cents) {
    // The sign is taken apart because integer division loses it below one unit: -5 / 100 is 0, so
    // -5 cents are built from "-", 0 and the padded 05 as "-0.05".
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    const qint64 whole = qAbs(cents);
    return sign + QStringLiteral("%1.%2").arg(whole / 100).arg(whole % 100, 2, 10, QChar(u'0'));
}

QList<QStringList> TDayReport::Rows() const {
    QList<QStringList> rows;
    for (const TKindTotals& t : totals) {
        // Reports count no money of their own.
        if (t.Kind == TReceiptKind::DayReport || t.Kind == TReceiptKind::XReport ||
            t.Kind == TReceiptKind::ZReport)
            continue;
        rows.append({ReceiptKindName(t.Kind), QString::number(t.Count), Money(t.AmountCents)});
        // The empty count keeps the tax in the amount column.
        if (t.TaxCents != 0)
            rows.append({QStringLiteral("  of which tax"), QString(), Money(t.TaxCents)});
    }
    return rows;
}

void TDayReport::Print(TReceiptPrinter& printer) const {
    printer.BeginDocument();
    printer.PrintSeparator(QStringLiteral("-"));
    printer.PrintTitle(QStringLiteral("End of day"), 1);
    printer.PrintLine(QLocale().toString(day, QLocale::ShortFormat), 1);
    printer.PrintSeparator(QStringLiteral("-"));
    const QList<QStringList> rows = Rows();
    // Tests the filtered rows, so a day that holds only reports also prints this line.
    if (rows.isEmpty())
        printer.PrintLine(QStringLiteral("No receipts"), 1);
    for (const QStringList& row : rows)
        printer.PrintColumnsAt(row, {0.0, 0.6, -1});
    printer.PrintSeparator(QStringLiteral("-"));
    printer.EndDocument();
}
