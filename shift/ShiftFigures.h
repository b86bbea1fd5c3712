#pragma once

#include "ledger/MoneyLedger.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The count and money of one kind of movement over a shift, and how much of it was cash.
struct TKindFigures {
    TMoneyKind Kind = TMoneyKind::Bet;
    int Count = 0;
    qint64 AmountCents = 0;
    qint64 TaxCents = 0;
    qint64 CashCents = 0;
    // How many of them changed cash at the counter.
    int CashCount = 0;
};

// A money request of the shift whose outcome is still unknown.
struct TOpenMovement {
    QString Title;
    qint64 AmountCents = 0;
};

// What a shift's drawer should hold: the opening float, every booked movement per kind, the
// cash in and out, and the requests still unknown, which are not in the sums until resolved.
class TShiftFigures {
public:
    // Bets, deposits and new accounts bring cash in; payouts take it out.
    static bool IsCashOut(TMoneyKind kind);
    // The kinds in the order the reports list them.
    static const QList<TMoneyKind>& Kinds();

    // From the ledger entries of a terminal's shift.
    static TShiftFigures Of(qint64 floatCents, const QList<TLedgerEntry>& entries);

    qint64 FloatCents = 0;
    qint64 CashInCents = 0;
    qint64 CashOutCents = 0;
    // Only kinds with a booked movement, in the order of Kinds.
    QList<TKindFigures> PerKind;
    QList<TOpenMovement> Open;

    qint64 ExpectedCents() const { return FloatCents + CashInCents - CashOutCents; }
    // The figures of one kind; zero when it had no movement.
    TKindFigures Figures(TMoneyKind kind) const;

    // As kept in the cash-up record, so a Z report prints what was counted then, always.
    QJsonObject ToJson() const;
    static TShiftFigures FromJson(const QJsonObject& body);
};

// A typed amount ("12.5", "12,50") in cents; nullopt when it is not a number of at most two
// decimals, or negative.
std::optional<qint64> TypedCents(const QString& text);
