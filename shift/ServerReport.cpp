/*
 * Reads the server's report reply into counts and cents, sets them beside the terminal's own shift
 * figures, and stores them as JSON. Read fills the fields from the reply and FromJson fills them
 * from a cash-up record; from then on Compare, Rows and Coverage work alike on both. Rows is built
 * on Compare, so the order of kinds is settled in one place.
 */
#include "shift/ServerReport.h"

#include "foundation/BaseStringList.h"
#include "ledger/MoneyReplies.h"
#include "printing/DayReport.h"

#include <QLocale>

namespace {

qint64 Cents(const TBaseStringList& reply, const char* key) {
    qint64 cents = 0;
    TMoneyReplies::ToCents(reply.GetString(QString::fromLatin1(key)), cents);
    return cents;
}

// Writing and reading the stored dates share this fixed format; changing it would leave dates in
// records already written unreadable.
const char* const DateFormat = "yyyy-MM-dd";

} // namespace

TServerReport TServerReport::Read(const TBaseStringList& reply, const QDate& from,
                                  const QDate& to) {
    TServerReport r;
    r.From = from;
    r.To = to;
    r.BetCount = reply.GetInt(QStringLiteral("BCOUNT"));
    r.BetCents = Cents(reply, "STAKES");
    r.TaxCents = Cents(reply, "TAX");
    r.DepositCount = reply.GetInt(QStringLiteral("DCOUNT"));
    r.DepositCents = Cents(reply, "DAMOUNT");
    r.WinCount = reply.GetInt(QStringLiteral("WINSCOUNT"));
    r.WinCents = Cents(reply, "WINSAMOUNT");
    r.PayoutCount = reply.GetInt(QStringLiteral("ACPAYCOUNT"));
    r.PayoutCents = Cents(reply, "ACPAYAMOUNT");
    return r;
}

QList<TReportComparison> TServerReport::Compare(const TShiftFigures& figures) const {
    // The server counts what changed hands: a forced payout not yet paid is not in its report.
    int bets = 0;
    qint64 stakes = 0, tax = 0;
    // The reply has a single bet figure, so the terminal's three bet kinds are added up first:
    // cash stakes of 1000 as Bet and 500 as AuthorisedBet stand as 1500 against BetCents.
    for (TMoneyKind kind : {TMoneyKind::Bet, TMoneyKind::GeneratedBet, TMoneyKind::AuthorisedBet}) {
        const TKindFigures k = figures.Figures(kind);
        bets += k.CashCount;
        stakes += k.CashCents;
        tax += k.TaxCents;
    }
    const TKindFigures deposits = figures.Figures(TMoneyKind::Deposit);
    const TKindFigures wins = figures.Figures(TMoneyKind::WinPayout);
    const TKindFigures payouts = figures.Figures(TMoneyKind::AccountPayout);
    // Each row gives the terminal's count and cents, then the server's. Tax has no count of its
    // own, so its row repeats the bet counts on both sides.
    return {
        {QStringLiteral("Bets"), bets, stakes, BetCount, BetCents},
        {QStringLiteral("Stake tax"), bets, tax, BetCount, TaxCents},
        {MoneyKindName(TMoneyKind::Deposit), deposits.CashCount, deposits.CashCents, DepositCount,
         DepositCents},
        {MoneyKindName(TMoneyKind::WinPayout), wins.CashCount, wins.CashCents, WinCount, WinCents},
        {MoneyKindName(TMoneyKind::AccountPayout), payouts.CashCount, payouts.CashCents,
         PayoutCount, PayoutCents},
    };
}

QList<QStringList> TServerReport::Rows(const TShiftFigures& figures) const {
    const auto both = [](int count, qint64 cents) {
        return QStringLiteral("%1 / %2").arg(count).arg(TDayReport::Money(cents));
    };
    QList<QStringList> rows;
    for (const TReportComparison& c : Compare(figures))
        rows.append({c.Kind, both(c.TerminalCount, c.TerminalCents),
                     both(c.ServerCount, c.ServerCents), TDayReport::Money(c.DifferenceCents())});
    return rows;
}

QString TServerReport::Coverage() const {
    // The agent reads the dates in the default locale's short form, unlike the fixed form used for
    // storage.
    const QLocale locale;
    return QStringLiteral("The server's report covers the whole shop, every terminal, from %1 to "
                          "%2.")
        .arg(locale.toString(From, QLocale::ShortFormat),
             locale.toString(To, QLocale::ShortFormat));
}

QJsonObject TServerReport::ToJson() const {
    // Cents are stored as text because a JSON number is a double and holds whole numbers exactly
    // only up to 2^53. The counts are small enough to be plain numbers.
    const auto cents = [](qint64 c) { return QString::number(c); };
    return {{QStringLiteral("from"), From.toString(QString::fromLatin1(DateFormat))},
            {QStringLiteral("to"), To.toString(QString::fromLatin1(DateFormat))},
            {QStringLiteral("bets"), BetCount},
            {QStringLiteral("stakes"), cents(BetCents)},
            {QStringLiteral("tax"), cents(TaxCents)},
            {QStringLiteral("deposits"), DepositCount},
            {QStringLiteral("deposited"), cents(DepositCents)},
            {QStringLiteral("wins"), WinCount},
            {QStringLiteral("won"), cents(WinCents)},
            {QStringLiteral("payouts"), PayoutCount},
            {QStringLiteral("paid"), cents(PayoutCents)}};
}

// The keys must match those of ToJson, also for records written earlier. A missing count or amount
// reads as 0 and a missing date as an invalid QDate, with no error raised.
TServerReport TServerReport::FromJson(const QJsonObject& b) {
    const auto cents = [&b](const char* key) {
        return b.value(QString::fromLatin1(key)).toString().toLongLong();
    };
    const auto count = [&b](const char* key) { return b.value(QString::fromLatin1(key)).toInt(); };
    TServerReport r;
    r.From = QDate::fromString(b.value(QStringLiteral("from")).toString(),
                               QString::fromLatin1(DateFormat));
    r.To = QDate::fromString(b.value(QStringLiteral("to")).toString(),
                             QString::fromLatin1(DateFormat));
    r.BetCount = count("bets");
    r.BetCents = cents("stakes");
    r.TaxCents = cents("tax");
    r.DepositCount = count("deposits");
    r.DepositCents = cents("deposited");
    r.WinCount = count("wins");
    r.WinCents = cents("won");
    r.PayoutCount = count("payouts");
    r.PayoutCents = cents("paid");
    return r;
}
