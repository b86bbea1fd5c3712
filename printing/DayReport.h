#pragma once

#include "journal/ReceiptJournal.h"
#include "printing/ReceiptPrinter.h"

#include <QDate>
#include <QList>
#include <QStringList>

// The end-of-day report from the receipt journal: per kind of receipt the count and the money
// of the day's originals (reprints are not counted), on the till roll or a sheet.
class TDayReport {
public:
    TDayReport(const QDate& day, const QList<TKindTotals>& totals) : day(day), totals(totals) {}

    // The report's lines as the screen shows them: kind, count, amount (and tax for bets).
    QList<QStringList> Rows() const;
    void Print(TReceiptPrinter& printer) const;

    static QString Money(qint64 cents);

private:
    QDate day;
    QList<TKindTotals> totals;
};
