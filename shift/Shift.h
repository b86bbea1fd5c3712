#pragma once

#include "ledger/MoneyLedger.h"
#include "printing/CashDrawer.h"
#include "shift/ServerReport.h"
#include "shift/ShiftFigures.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// Counted cash of one denomination.
struct TDenominationCount {
    qint64 ValueCents = 0;
    int Count = 0;
};

// How a shift was closed: the cash counted (by denomination, or one sum when Denominations is
// empty), the figures it was counted against, and the reason for a difference.
struct TCashUp {
    QDateTime At;
    // The record that closed the shift (0 before it is recorded).
    qint64 Record = 0;
    qint64 CountedCents = 0;
    QList<TDenominationCount> Denominations;
    TShiftFigures Figures;
    QString Reason;
    // The server's report for the shift's days, when it could be had.
    std::optional<TServerReport> Server;

    qint64 DifferenceCents() const { return CountedCents - Figures.ExpectedCents(); }
};

// A terminal's shift: opened at an agent's logon with the float counted into the drawer,
// closed by the cash-up. Its number is that of the record that opened it.
struct TShift {
    qint64 Number = 0;
    int TerminalId = 0;
    QString Agent;
    QDateTime Opened;
    qint64 FloatCents = 0;
    std::optional<TCashUp> Closed;
    // The journal entry of its printed Z report (0 while none is printed).
    qint64 ZReportEntry = 0;
    int NoSales = 0;

    bool IsOpen() const { return !Closed; }
};

// The shifts of the terminal, kept as records in the money ledger's chain, so a shift event is
// as tamper-evident as the movements it sums and survives a restart the same way. No widgets.
class TShiftBook {
public:
    explicit TShiftBook(TMoneyLedger& ledger) : ledger(ledger) {}

    // Every shift, oldest first.
    QList<TShift> All();
    // The terminal's open shift, if any.
    std::optional<TShift> Current(int terminalId);
    // Shifts opened on day, oldest first.
    QList<TShift> Day(const QDate& day);
    std::optional<TShift> Find(qint64 number);

    // Opens a shift; nullopt when the terminal has one open or the ledger cannot keep it.
    std::optional<TShift> Open(int terminalId, const QString& agent, qint64 floatCents);
    // The movements of an open shift so far, or of a closed one until its cash-up.
    QList<TLedgerEntry> Movements(const TShift& shift);
    TShiftFigures Figures(const TShift& shift);
    // Closes an open shift with the count; false when it is closed already or cannot be kept.
    // A difference needs a reason.
    bool CashUp(const TShift& shift, const TCashUp& count);
    // The Z report of a closed shift was printed as journal entry id.
    bool ZReportPrinted(const TShift& shift, qint64 journalEntry);
    // The drawer was opened without a sale.
    bool NoSale(const TShift& shift, const QString& agent);

    const QString& Problem() const { return ledger.Problem(); }

    static const QString OpenType, CashUpType, ZReportType, NoSaleType;

private:
    TMoneyLedger& ledger;
};

// The shift book on the ledger in force.
TShiftBook ShiftBook();

// A "No sale" opening of the drawer is a record of the terminal's open shift.
class TShiftDrawerOpenings : public TDrawerOpenings {
public:
    explicit TShiftDrawerOpenings(const int& terminalId) : terminalId(terminalId) {}
    void NoSale(const QString& agent, const QDateTime& at) override;

private:
    const int& terminalId;
};
