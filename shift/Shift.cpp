/*
 * Keeps shifts as a series of ledger records and rebuilds them from those records whenever they
 * are asked for. An opening record gives the shift its number, and the cash-up, Z report and
 * no-sale records point back to that number through their Entry. Current, Day and Find all filter
 * what All rebuilds, so a change is seen as soon as its record is appended, and a TShift held by a
 * caller is a snapshot that can go stale.
 */
#include "shift/Shift.h"

#include <QJsonArray>

const QString TShiftBook::OpenType = QStringLiteral("shift-open");
const QString TShiftBook::CashUpType = QStringLiteral("shift-cashup");
const QString TShiftBook::ZReportType = QStringLiteral("shift-zreport");
const QString TShiftBook::NoSaleType = QStringLiteral("shift-nosale");

namespace {

// At and Record are not written: the ledger record supplies its own time and id, and CashUpFrom
// takes them from there. Cents travel as text to stay exact.
QJsonObject CashUpJson(const TCashUp& c) {
    QJsonArray denominations;
    for (const TDenominationCount& d : c.Denominations)
        denominations.append(QJsonObject{{QStringLiteral("value"), QString::number(d.ValueCents)},
                                         {QStringLiteral("count"), d.Count}});
    QJsonObject body{{QStringLiteral("counted"), QString::number(c.CountedCents)},
                     {QStringLiteral("denominations"), denominations},
                     {QStringLiteral("figures"), c.Figures.ToJson()},
                     {QStringLiteral("reason"), c.Reason}};
    // The key is left out when there is no report, and CashUpFrom relies on that to tell "no
    // report" from a report of zeros.
    if (c.Server)
        body.insert(QStringLiteral("server"), c.Server->ToJson());
    return body;
}

TCashUp CashUpFrom(const TMoneyLedger::TRecord& record) {
    TCashUp c;
    c.At = record.Time;
    c.Record = record.Id;
    c.CountedCents = record.Body.value(QStringLiteral("counted")).toString().toLongLong();
    for (const QJsonValue& v : record.Body.value(QStringLiteral("denominations")).toArray())
        c.Denominations.append({v.toObject().value(QStringLiteral("value")).toString().toLongLong(),
                                v.toObject().value(QStringLiteral("count")).toInt()});
    c.Figures = TShiftFigures::FromJson(record.Body.value(QStringLiteral("figures")).toObject());
    c.Reason = record.Body.value(QStringLiteral("reason")).toString();
    if (record.Body.contains(QStringLiteral("server")))
        c.Server = TServerReport::FromJson(record.Body.value(QStringLiteral("server")).toObject());
    return c;
}

} // namespace

QList<TShift> TShiftBook::All() {
    QList<TShift> shifts;
    for (const TMoneyLedger::TRecord& r : ledger.Records(OpenType)) {
        TShift s;
        s.Number = r.Id;
        s.TerminalId = r.Body.value(QStringLiteral("terminal")).toInt();
        s.Agent = r.Body.value(QStringLiteral("agent")).toString();
        s.Opened = r.Time;
        s.FloatCents = r.Body.value(QStringLiteral("float")).toString().toLongLong();
        shifts.append(s);
    }
    // Returns a pointer into shifts, valid because the list no longer grows once the opening
    // records are read. Records that name an unknown shift get nullptr and are passed over.
    const auto of = [&shifts](qint64 number) -> TShift* {
        for (TShift& s : shifts)
            if (s.Number == number)
                return &s;
        return nullptr;
    };
    // The first cash-up of a shift stands; a later record for the same shift is ignored.
    for (const TMoneyLedger::TRecord& r : ledger.Records(CashUpType))
        if (TShift* s = of(r.Entry); s && !s->Closed)
            s->Closed = CashUpFrom(r);
    // Likewise the first journal entry noted is kept, so printing the Z report again does not
    // replace it.
    for (const TMoneyLedger::TRecord& r : ledger.Records(ZReportType))
        if (TShift* s = of(r.Entry); s && s->ZReportEntry == 0)
            s->ZReportEntry = r.Body.value(QStringLiteral("journal")).toString().toLongLong();
    for (const TMoneyLedger::TRecord& r : ledger.Records(NoSaleType))
        if (TShift* s = of(r.Entry))
            ++s->NoSales;
    return shifts;
}

std::optional<TShift> TShiftBook::Current(int terminalId) {
    for (const TShift& s : All())
        if (s.TerminalId == terminalId && s.IsOpen())
            return s;
    return std::nullopt;
}

QList<TShift> TShiftBook::Day(const QDate& day) {
    QList<TShift> shifts;
    // The opening date decides: a shift opened at 23:00 and closed after midnight belongs to the
    // earlier day only.
    for (const TShift& s : All())
        if (s.Opened.date() == day)
            shifts.append(s);
    return shifts;
}

std::optional<TShift> TShiftBook::Find(qint64 number) {
    for (const TShift& s : All())
        if (s.Number == number)
            return s;
    return std::nullopt;
}

std::optional<TShift> TShiftBook::Open(int terminalId, const QString& agent, qint64 floatCents) {
    // One open shift per terminal is the rule that lets Current stop at the first match.
    if (floatCents < 0 || Current(terminalId))
        return std::nullopt;
    // A record of its own entry: the shift's number is its id.
    const qint64 id = ledger.AppendRecord(OpenType, -1,
                                          {{QStringLiteral("terminal"), terminalId},
                                           {QStringLiteral("agent"), agent},
                                           {QStringLiteral("float"), QString::number(floatCents)}});
    if (id == 0)
        return std::nullopt;
    // Read back from the ledger so that the caller gets the opening time as recorded.
    return Find(id);
}

QList<TLedgerEntry> TShiftBook::Movements(const TShift& shift) {
    // What was asked between the shift's opening and its cash-up, in the chain's order.
    QList<TLedgerEntry> movements;
    // For an open shift 0 is passed as the closing record, since there is none yet. Entries of
    // other terminals in the same ledger are dropped.
    for (const TLedgerEntry& e :
         ledger.AfterRecord(shift.Number, shift.Closed ? shift.Closed->Record : 0))
        if (e.Request.TerminalId == shift.TerminalId)
            movements.append(e);
    return movements;
}

TShiftFigures TShiftBook::Figures(const TShift& shift) {
    // A closed shift keeps the figures it was counted against. Summing again could give another
    // result, for instance once a request that was open at the cash-up has been resolved.
    if (shift.Closed)
        return shift.Closed->Figures;
    return TShiftFigures::Of(shift.FloatCents, Movements(shift));
}

bool TShiftBook::CashUp(const TShift& shift, const TCashUp& count) {
    // The shift is looked up afresh because the caller's copy may still say open after a cash-up
    // was recorded.
    const std::optional<TShift> now = Find(shift.Number);
    if (!now || !now->IsOpen() || count.CountedCents < 0)
        return false;
    // Checked here as well as in TCashCount::Refusal, so no caller can record an unexplained
    // difference: 9400 counted against 9500 expected is -100 and needs a reason.
    if (count.DifferenceCents() != 0 && count.Reason.trimmed().isEmpty())
        return false;
    return ledger.AppendRecord(CashUpType, shift.Number, CashUpJson(count)) != 0;
}

bool TShiftBook::ZReportPrinted(const TShift& shift, qint64 journalEntry) {
    return ledger.AppendRecord(ZReportType, shift.Number,
                               {{QStringLiteral("journal"), QString::number(journalEntry)}}) != 0;
}

bool TShiftBook::NoSale(const TShift& shift, const QString& agent) {
    return ledger.AppendRecord(NoSaleType, shift.Number, {{QStringLiteral("agent"), agent}}) != 0;
}

TShiftBook ShiftBook() {
    return TShiftBook(MoneyLedger());
}

void TShiftDrawerOpenings::NoSale(const QString& agent, const QDateTime& at) {
    // terminalId is a reference, so the number in force at this moment is used, and the variable
    // behind it must outlive this object.
    TShiftBook book = ShiftBook();
    // The record carries its own time; an opening outside a shift is logged as before.
    if (const auto shift = book.Current(terminalId); !shift || !book.NoSale(*shift, agent))
        qInfo("No sale by %s at %s outside a shift", qPrintable(agent),
              qPrintable(at.toString(Qt::ISODate)));
}
