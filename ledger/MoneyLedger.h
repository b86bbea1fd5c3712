#pragma once

#include "foundation/BaseStringList.h"
#include "platform/HashChain.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include <functional>

struct sqlite3;
namespace platform {
class TSqliteStatement;
}

// What a money request is for; the numbers are kept in the ledger file.
enum class TMoneyKind : int {
    Bet = 1,           // PLACE
    GeneratedBet = 2,  // PLACECGB
    Deposit = 3,       // PLACEDEPOSIT
    WinPayout = 4,     // INSPAY
    AccountPayout = 5, // EFFECTPAYOUT
    NewAccount = 6,    // OPENAC
    AuthorisedBet = 7, // BABAUTH's acceptance of an offered stake
};

QString MoneyKindName(TMoneyKind kind);

// Where a money request stands. Only Unknown is open: every other state is final.
enum class TMoneyState : int {
    Unknown = 0,     // sent (or about to be), no readable answer recorded
    Booked = 1,      // the server holds it
    Refused = 2,     // the server answered that it did not book it
    NotSent = 3,     // it never reached the server
    LeftUnknown = 4, // the agent chose to leave it unresolved and go on
};

QString MoneyStateName(TMoneyState state);

// A request as it left (or is about to leave) for the server: the very same fields go again
// when it is checked, so the server answers with its first answer.
struct TMoneyRequestRecord {
    TMoneyKind Kind = TMoneyKind::Bet;
    QString Command;
    // The number that makes a repeat recognisable to the server (RND, CGBID, receipt, wid).
    QString RequestNumber;
    // What the customer action is, without the request number: keying the same action again
    // while it is unresolved finds this entry.
    QString Content;
    // The command's data part of the address and its field lines, exactly as sent.
    QString Data;
    QStringList Fields;
    // What the agent sees of it ("Deposit of 25.00"), and the money asked for.
    QString Description;
    qint64 AmountCents = 0;
    // Whatever the window needs to print the receipt later (kept as given).
    QJsonObject Receipt;
    int TerminalId = 0;
    int LoginId = 0;
    QString Agent;
};

// What the server's answer meant, as recorded.
struct TMoneyAnswer {
    TMoneyState State = TMoneyState::Unknown;
    int Code = 0;
    QString Message;
    // The server's numbers: receipt (or payout, withdrawal, account) and bet id.
    QString Number;
    QString ServerId;
    qint64 AmountCents = 0;
    qint64 TaxCents = 0;
    // Cash changed hands at the counter (a forced payout recorded but not paid did not).
    bool Cash = false;
    // The reply page as read, for printing the receipt of an entry resolved later.
    QString Reply;

    // Reply as its NAME=VALUE lines, read again as the connection read them.
    TBaseStringList ReplyLines() const;
};

struct TLedgerEntry {
    qint64 Id = 0;
    QDateTime Time;
    TMoneyRequestRecord Request;
    TMoneyAnswer Answer;
    QDateTime AnsweredAt;
    // The receipt of a booked entry was printed and journaled.
    bool Printed = false;

    bool IsOpen() const { return Answer.State == TMoneyState::Unknown; }
    // "Deposit of 25.00 at 14:02"
    QString Title() const;
};

// The money ledger: an SQLite file beside the settings store, readable by its owner only, in a
// write-ahead log synchronised to disk at each commit. Records are only ever appended; each
// carries the SHA-256 of the one before it, so a record changed, removed or put in another
// order outside the program breaks the chain. An entry's state is its latest answer record.
// It never raises: a failure is kept in Problem.
class TMoneyLedger {
public:
    explicit TMoneyLedger(const QString& path);
    virtual ~TMoneyLedger();
    TMoneyLedger(const TMoneyLedger&) = delete;
    TMoneyLedger& operator=(const TMoneyLedger&) = delete;

    // ledger.sqlite beside the settings store's file ("<store name>.ledger.sqlite" for a store
    // of another name).
    static QString DefaultPath();

    const QString& Path() const { return path; }
    const QString& Problem() const { return problem; }
    // A file that could not be read as a ledger is moved aside (its new name here) and a new
    // one begun; the agent is to be told once.
    const QString& SetAside() const { return setAside; }

    // Records a request before it leaves, as Unknown; false (nothing to send) when it cannot be
    // kept.
    std::optional<TLedgerEntry> Record(const TMoneyRequestRecord& request);
    // Records what the answer to entry id meant.
    bool Answer(qint64 id, const TMoneyAnswer& answer);
    // The agent leaves an unknown entry unresolved to go on with a new request.
    bool LeaveUnknown(qint64 id);
    // The booked entry's receipt has been printed and journaled.
    bool MarkPrinted(qint64 id);

    std::optional<TLedgerEntry> Entry(qint64 id);
    // Open entries of a terminal (of one kind, or every kind), oldest first.
    QList<TLedgerEntry> Open(int terminalId, std::optional<TMoneyKind> kind = {});
    // The open entry of this customer action, if any.
    std::optional<TLedgerEntry> OpenFor(int terminalId, TMoneyKind kind, const QString& content);
    // Every entry made between from and to (to excluded), oldest first.
    QList<TLedgerEntry> Between(const QDateTime& from, const QDateTime& to);
    // Every entry made after record id and before record until (0: no end), oldest first: by
    // the chain's order, which a clock set back cannot change.
    QList<TLedgerEntry> AfterRecord(qint64 id, qint64 until = 0);

    // Appends a record of another kind to the chain (shifts and reports use it); its body is
    // kept as given. The record's id, or 0 when it cannot be kept.
    qint64 AppendRecord(const QString& type, qint64 entry, const QJsonObject& body);
    struct TRecord {
        qint64 Id = 0;
        QDateTime Time;
        QString Type;
        qint64 Entry = 0;
        QJsonObject Body;
    };
    // Records of one type, oldest first.
    QList<TRecord> Records(const QString& type);

    TChainCheck VerifyChain();

private:
    bool OpenFile();
    bool Fail(const QString& what);
    qint64 Append(const QString& type, qint64 entry, const QJsonObject& body);
    QList<TLedgerEntry> Select(const char* where,
                               const std::function<void(platform::TSqliteStatement&)>& bind);

    QString path;
    QString problem;
    QString setAside;
    sqlite3* db = nullptr;
    // No entry before this record is open: found once by a full reading, so that a ledger of
    // many days is not read whole at every window. Entries only close and new ones come
    // after, so it stays true (it may lag behind, never run ahead).
    qint64 openFrom = -1;
};

// The ledger in force: the one a test installed with ScopedAppObject, else the user's.
TMoneyLedger& MoneyLedger();
