#pragma once

#include "platform/HashChain.h"
#include "platform/PrintSurface.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <vector>

struct sqlite3;

// What a journaled receipt is; the numbers are kept in the journal file.
enum class TReceiptKind : int {
    Bet = 1,
    GeneratedBet = 2,
    Deposit = 3,
    NewAccount = 4,
    AccountReport = 5,
    Payout = 6,
    DayReport = 7,
    XReport = 8,
    ZReport = 9,
};

// The kinds in the order the journal window and the day's totals list them.
const QList<TReceiptKind>& ReceiptKinds();
QString ReceiptKindName(TReceiptKind kind);

inline qint64 ToCents(double amount) {
    return qRound64(amount * 100);
}

// What the printing code knows of a receipt before it prints: its kind, its receipt or bet
// number and its money, in cents.
struct TReceiptRecord {
    TReceiptKind Kind = TReceiptKind::Bet;
    QString Number;
    qint64 AmountCents = 0;
    qint64 TaxCents = 0;
};

// One receipt in the journal: what it was and everything drawn on it, so it prints again
// exactly as it did.
struct TJournalEntry {
    qint64 Id = 0;
    QDateTime Time;
    TReceiptRecord Record;
    // The entry this one is a reprint of; 0 for an original.
    qint64 CopyOf = 0;
    // The page it was laid out on, in printer units.
    int PageWidth = 0;
    bool Roll = false;
    std::vector<platform::TPrintOp> Ops;

    bool IsCopy() const { return CopyOf != 0; }
};

// The count and money of one kind of receipt over a day; reprints are not counted.
struct TKindTotals {
    TReceiptKind Kind = TReceiptKind::Bet;
    int Count = 0;
    qint64 AmountCents = 0;
    qint64 TaxCents = 0;
};

// The receipt journal: an SQLite file of its own beside the settings store, readable by its
// owner only. Each receipt carries the SHA-256 of the one before it, so a receipt changed,
// removed or put in another order outside the program breaks the chain. Each receipt is one
// transaction in a write-ahead log synchronised to disk, so a crash leaves it whole or absent. It
// never raises: a failure is kept in Problem.
class TReceiptJournal {
public:
    explicit TReceiptJournal(const QString& path);
    virtual ~TReceiptJournal();
    TReceiptJournal(const TReceiptJournal&) = delete;
    TReceiptJournal& operator=(const TReceiptJournal&) = delete;

    // receipts.sqlite beside the settings store's file ("<store name>.receipts.sqlite" for a
    // store of another name), so two terminals with stores of their own keep journals apart.
    static QString DefaultPath();

    const QString& Path() const { return path; }
    // What went wrong last; empty after a success.
    const QString& Problem() const { return problem; }

    // Writes the entry (its Id and Time are set here); false when it could not be kept.
    bool Append(TJournalEntry& entry);
    // A day's receipts, newest first, of one kind (none: every kind) whose number contains
    // numberPart. Without their drawing, which Entry reads.
    QList<TJournalEntry> Day(const QDate& day, const TReceiptKind* kind = nullptr,
                             const QString& numberPart = QString());
    // One entry with its drawing; Id 0 when there is none or it cannot be read whole.
    TJournalEntry Entry(qint64 id);
    // Every kind with a receipt that day, in the order of ReceiptKinds.
    QList<TKindTotals> DayTotals(const QDate& day);

    // Whether every receipt still follows from the one before it; names the first that does
    // not.
    TChainCheck VerifyChain();

private:
    bool Open();
    // Sets the chain columns of the receipt just written.
    bool Link(qint64 id);
    bool Fail(const QString& what);

    QString path;
    QString problem;
    sqlite3* db = nullptr;
};

// The journal in force: the one a test installed with ScopedAppObject, else the user's.
TReceiptJournal& ReceiptJournal();
