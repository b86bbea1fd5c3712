/*
 * Turns what the agent typed for the drawer into cents and then into a cash-up. The texts are
 * stored raw and read anew on each call, so Counted, Problem and CashUp judge the same input, and
 * all three let a typed sum outrank the counts. Counted should give a value before CashUp is used,
 * because CashUp books an unreadable count as zero.
 */
#include "shift/CashCount.h"

#include "printing/DayReport.h"

namespace {

std::optional<int> TypedCount(const QString& typed) {
    if (typed.trimmed().isEmpty())
        return 0;
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    if (!ok || n < 0)
        return std::nullopt;
    return n;
}

} // namespace

const QList<qint64>& TCashCount::DenominationCents() {
    static const QList<qint64> values{50000, 20000, 10000, 5000, 2000, 1000, 500, 200,
                                      100,   50,    20,    10,   5,    2,    1};
    return values;
}

void TCashCount::SetCount(int i, const QString& typed) {
    if (i >= 0 && i < counts.size())
        counts[i] = typed;
}

void TCashCount::SetSum(const QString& typed) {
    sum = typed;
}

std::optional<qint64> TCashCount::Counted() const {
    // A sum that is not blank decides alone: if it cannot be read the result is nullopt, without
    // falling back on the counts.
    if (!sum.trimmed().isEmpty())
        return TypedCents(sum);
    qint64 total = 0;
    for (int i = 0; i < counts.size(); ++i) {
        const auto n = TypedCount(counts[i]);
        if (!n)
            return std::nullopt;
        // Two pieces of 5000 and three of 200 give 10000 + 600 = 10600 cents.
        total += *n * DenominationCents()[i];
    }
    return total;
}

QString TCashCount::Problem() const {
    if (Counted())
        return QString();
    if (!sum.trimmed().isEmpty())
        return QStringLiteral("The counted sum \"%1\" is not an amount: type it as 245.50.")
            .arg(sum.trimmed());
    for (int i = 0; i < counts.size(); ++i)
        if (!TypedCount(counts[i]))
            return QStringLiteral("The count of %1 \"%2\" is not a number of pieces.")
                .arg(TDayReport::Money(DenominationCents()[i]), counts[i].trimmed());
    return QString();
}

TCashUp TCashCount::CashUp(const TShiftFigures& figures, const QString& reason) const {
    TCashUp c;
    c.Figures = figures;
    c.CountedCents = Counted().value_or(0);
    c.Reason = reason.trimmed();
    if (sum.trimmed().isEmpty())
        for (int i = 0; i < counts.size(); ++i)
            if (const int n = TypedCount(counts[i]).value_or(0); n > 0)
                c.Denominations.append({DenominationCents()[i], n});
    return c;
}

QString TCashCount::Refusal(const TCashUp& cashUp) {
    // CashUp has already trimmed the reason, so one made of spaces is empty here and a difference
    // is still refused.
    if (cashUp.DifferenceCents() != 0 && cashUp.Reason.isEmpty())
        return QStringLiteral("The counted cash differs from the expected by %1: give the reason "
                              "before the shift is closed.")
            .arg(TDayReport::Money(cashUp.DifferenceCents()));
    return QString();
}
