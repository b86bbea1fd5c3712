/*
 * Sums a shift's ledger entries into what the drawer should hold, and turns those figures into
 * JSON and back. Of sorts entries into open requests, booked movements and the rest, which it
 * leaves out, then derives cash in and out from the per-kind rows. The figures are later read back
 * as stored, not summed again. TypedCents is separate: it reads amounts typed by hand.
 */
#include "shift/ShiftFigures.h"

#include <QJsonArray>
#include <QRegularExpression>

const QList<TMoneyKind>& TShiftFigures::Kinds() {
    static const QList<TMoneyKind> kinds{TMoneyKind::Bet,           TMoneyKind::GeneratedBet,
                                         TMoneyKind::AuthorisedBet, TMoneyKind::Deposit,
                                         TMoneyKind::NewAccount,    TMoneyKind::WinPayout,
                                         TMoneyKind::AccountPayout};
    return kinds;
}

bool TShiftFigures::IsCashOut(TMoneyKind kind) {
    return kind == TMoneyKind::WinPayout || kind == TMoneyKind::AccountPayout;
}

// Example: float 10000, a cash bet of 1500, a bet of 500 without cash and a cash win payout of
// 2000. Bet gets Count 2, AmountCents 2000, CashCents 1500 and CashCount 1; ExpectedCents is 10000
// + 1500 - 2000 = 9500.
TShiftFigures TShiftFigures::Of(qint64 floatCents, const QList<TLedgerEntry>& entries) {
    TShiftFigures f;
    f.FloatCents = floatCents;
    QList<TKindFigures> all;
    // One zeroed row per kind fixes the order of the result, whatever the order of the entries. A
    // booked kind absent from Kinds would be left out of every sum.
    for (TMoneyKind kind : Kinds())
        all.append({kind});
    for (const TLedgerEntry& entry : entries) {
        // The outcome is unknown, so the amount asked for is listed and nothing is added to the
        // sums.
        if (entry.IsOpen()) {
            f.Open.append({entry.Title(), entry.Request.AmountCents});
            continue;
        }
        if (entry.Answer.State != TMoneyState::Booked)
            continue;
        for (TKindFigures& k : all) {
            if (k.Kind != entry.Request.Kind)
                continue;
            ++k.Count;
            // Booked sums use the amount in the answer, not the one requested.
            k.AmountCents += entry.Answer.AmountCents;
            k.TaxCents += entry.Answer.TaxCents;
            if (entry.Answer.Cash) {
                k.CashCents += entry.Answer.AmountCents;
                ++k.CashCount;
            }
        }
    }
    for (const TKindFigures& k : all) {
        if (k.Count == 0)
            continue;
        f.PerKind.append(k);
        (IsCashOut(k.Kind) ? f.CashOutCents : f.CashInCents) += k.CashCents;
    }
    return f;
}

TKindFigures TShiftFigures::Figures(TMoneyKind kind) const {
    for (const TKindFigures& k : PerKind)
        if (k.Kind == kind)
            return k;
    // The row still carries the kind asked for, with zero counts and amounts, so callers need no
    // special case.
    return {kind};
}

namespace {

QString Cents(qint64 cents) {
    return QString::number(cents);
}

// Missing or unreadable text gives 0.
qint64 Cents(const QJsonValue& value) {
    return value.toString().toLongLong();
}

} // namespace

QJsonObject TShiftFigures::ToJson() const {
    QJsonArray kinds;
    // The kind is stored as its enum number, so renumbering TMoneyKind would change the meaning of
    // records already kept.
    for (const TKindFigures& k : PerKind)
        kinds.append(QJsonObject{{QStringLiteral("kind"), int(k.Kind)},
                                 {QStringLiteral("count"), k.Count},
                                 {QStringLiteral("amount"), Cents(k.AmountCents)},
                                 {QStringLiteral("tax"), Cents(k.TaxCents)},
                                 {QStringLiteral("cash"), Cents(k.CashCents)},
                                 {QStringLiteral("cashcount"), k.CashCount}});
    QJsonArray open;
    for (const TOpenMovement& m : Open)
        open.append(QJsonObject{{QStringLiteral("title"), m.Title},
                                {QStringLiteral("amount"), Cents(m.AmountCents)}});
    return {{QStringLiteral("float"), Cents(FloatCents)},
            {QStringLiteral("in"), Cents(CashInCents)},
            {QStringLiteral("out"), Cents(CashOutCents)},
            {QStringLiteral("kinds"), kinds},
            {QStringLiteral("open"), open}};
}

TShiftFigures TShiftFigures::FromJson(const QJsonObject& body) {
    TShiftFigures f;
    // The cash totals are taken as stored and not derived from the kinds again.
    f.FloatCents = Cents(body.value(QStringLiteral("float")));
    f.CashInCents = Cents(body.value(QStringLiteral("in")));
    f.CashOutCents = Cents(body.value(QStringLiteral("out")));
    for (const QJsonValue& v : body.value(QStringLiteral("kinds")).toArray()) {
        const QJsonObject k = v.toObject();
        f.PerKind.append(
            {TMoneyKind(k.value(QStringLiteral("kind")).toInt()),
             k.value(QStringLiteral("count")).toInt(), Cents(k.value(QStringLiteral("amount"))),
             Cents(k.value(QStringLiteral("tax"))), Cents(k.value(QStringLiteral("cash"))),
             k.value(QStringLiteral("cashcount")).toInt()});
    }
    for (const QJsonValue& v : body.value(QStringLiteral("open")).toArray()) {
        const QJsonObject m = v.toObject();
        f.Open.append({m.value(QStringLiteral("title")).toString(),
                       Cents(m.value(QStringLiteral("amount")))});
    }
    return f;
}

std::optional<qint64> TypedCents(const QString& text) {
    // Digits with at most two decimals after a point or a comma: nothing is guessed.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,9})(?:[.,](\\d{0,2}))?\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // Padding on the right makes "12.5" read as 12 and "50", so 1250 cents; unpadded it would be
    // 1205. "12" and "12." both get "00" and give 1200. At most nine digits before the point keep
    // the product far within qint64.
    const QString decimals = m.captured(2).leftJustified(2, u'0');
    return m.captured(1).toLongLong() * 100 + decimals.toLongLong();
}
