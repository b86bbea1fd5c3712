#pragma once

#include "shift/Shift.h"

#include <QList>
#include <QString>
#include <optional>

// The drawer as the agent counts it at cash-up: a number of each note and coin, or one sum
// typed instead. What is typed is kept as typed until it reads as a count.
class TCashCount {
public:
    // The notes and coins, largest first.
    static const QList<qint64>& DenominationCents();

    // The count of denomination i as typed; empty counts as none.
    void SetCount(int i, const QString& typed);
    // One sum instead of the counts; empty goes back to the counts.
    void SetSum(const QString& typed);

    // The counted cash; nullopt while something typed is not a count or an amount (Problem
    // says what).
    std::optional<qint64> Counted() const;
    QString Problem() const;

    // The cash-up of the count against figures, with the reason given.
    TCashUp CashUp(const TShiftFigures& figures, const QString& reason) const;
    // What stops the cash-up, or empty when it can be recorded.
    static QString Refusal(const TCashUp& cashUp);

private:
    QList<QString> counts = QList<QString>(DenominationCents().size());
    QString sum;
};
