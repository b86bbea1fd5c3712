/*
 * Keeps money requests and what became of them as hash-chained records in one SQLite table. Rows
 * are added and not changed: a request, its answers and its printed mark are separate records tied
 * together by the entry column, and Append writes them all. Select joins a request with its latest
 * answer and mark to build a TLedgerEntry, and the listings differ in the condition they pass to
 * it. Reading and writing both go through OpenFile, which opens the file on first use and keeps
 * the connection in db. Failures are left in problem by Fail.
 */
#include "ledger/MoneyLedger.h"

#include "foundation/DFValue.h"
#include "platform/AppObject.h"
#include "platform/Clock.h"
#include "platform/SqliteFile.h"
#include "platform/SqliteRegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <sqlite3.h>

namespace {

using platform::TSqliteStatement;
using platform::TSqliteTransaction;

// For a request, entry is its own id; for an answer or a printed mark it is the id of the request.
// The first index serves the latest-answer and latest-mark lookups, the second the searches by
// type and time.
const char* const LedgerSchema =
    "CREATE TABLE IF NOT EXISTS records ("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  at TEXT NOT NULL,"
    "  type TEXT NOT NULL,"
    "  entry INTEGER NOT NULL,"
    "  body TEXT NOT NULL,"
    "  prev_hash TEXT NOT NULL,"
    "  hash TEXT NOT NULL"
    ");"
    "CREATE INDEX IF NOT EXISTS records_entry ON records (entry, type);"
    "CREATE INDEX IF NOT EXISTS records_type ON records (type, at);";

// Fixed width with the largest unit first, so comparing two texts compares the times, which
// Between relies on: "09:59:59.999" sorts before "10:00:00.000".
const QString TimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
// These type names are also spelled out in the SQL of ENTRY_SELECT and Open, and they are part of
// each record's hash, so existing ledgers depend on them.
const QString RequestType = QStringLiteral("request");
const QString AnswerType = QStringLiteral("answer");
const QString PrintedType = QStringLiteral("printed");

QString Canonical(const QJsonObject& body) {
    // QJsonObject keeps its keys sorted, so the same body always gives the same text.
    return QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// The amount is written as text so that all 64 bits survive, whatever a JSON reader does with
// large numbers. Open searches by the "kind" and "terminal" keys inside SQL, so renaming them here
// would hide entries from it.
QJsonObject ToJson(const TMoneyRequestRecord& r) {
    return {{QStringLiteral("kind"), int(r.Kind)},
            {QStringLiteral("command"), r.Command},
            {QStringLiteral("number"), r.RequestNumber},
            {QStringLiteral("content"), r.Content},
            {QStringLiteral("data"), r.Data},
            {QStringLiteral("fields"), QJsonArray::fromStringList(r.Fields)},
            {QStringLiteral("description"), r.Description},
            {QStringLiteral("amount"), QString::number(r.AmountCents)},
            {QStringLiteral("receipt"), r.Receipt},
            {QStringLiteral("terminal"), r.TerminalId},
            {QStringLiteral("login"), r.LoginId},
            {QStringLiteral("agent"), r.Agent}};
}

// A key that is absent or of another type reads as 0 or empty rather than failing, and the kind is
// cast without a range check.
TMoneyRequestRecord RequestFromJson(const QJsonObject& o) {
    TMoneyRequestRecord r;
    r.Kind = TMoneyKind(o.value(QStringLiteral("kind")).toInt());
    r.Command = o.value(QStringLiteral("command")).toString();
    r.RequestNumber = o.value(QStringLiteral("number")).toString();
    r.Content = o.value(QStringLiteral("content")).toString();
    r.Data = o.value(QStringLiteral("data")).toString();
    for (const QJsonValue& field : o.value(QStringLiteral("fields")).toArray())
        r.Fields.append(field.toString());
    r.Description = o.value(QStringLiteral("description")).toString();
    r.AmountCents = o.value(QStringLiteral("amount")).toString().toLongLong();
    r.Receipt = o.value(QStringLiteral("receipt")).toObject();
    r.TerminalId = o.value(QStringLiteral("terminal")).toInt();
    r.LoginId = o.value(QStringLiteral("login")).toInt();
    r.Agent = o.value(QStringLiteral("agent")).toString();
    return r;
}

QJsonObject ToJson(const TMoneyAnswer& a) {
    // Stored as the enum's number, which OpenState compares with 0. Renumbering the states would
    // change the meaning of records already written.
    return {{QStringLiteral("state"), int(a.State)},
            {QStringLiteral("code"), a.Code},
            {QStringLiteral("message"), a.Message},
            {QStringLiteral("number"), a.Number},
            {QStringLiteral("id"), a.ServerId},
            {QStringLiteral("amount"), QString::number(a.AmountCents)},
            {QStringLiteral("tax"), QString::number(a.TaxCents)},
            {QStringLiteral("cash"), a.Cash},
            {QStringLiteral("reply"), a.Reply}};
}

TMoneyAnswer AnswerFromJson(const QJsonObject& o) {
    TMoneyAnswer a;
    a.State = TMoneyState(o.value(QStringLiteral("state")).toInt());
    a.Code = o.value(QStringLiteral("code")).toInt();
    a.Message = o.value(QStringLiteral("message")).toString();
    a.Number = o.value(QStringLiteral("number")).toString();
    a.ServerId = o.value(QStringLiteral("id")).toString();
    a.AmountCents = o.value(QStringLiteral("amount")).toString().toLongLong();
    a.TaxCents = o.value(QStringLiteral("tax")).toString().toLongLong();
    a.Cash = o.value(QStringLiteral("cash")).toBool();
    a.Reply = o.value(QStringLiteral("reply")).toString();
    return a;
}

std::optional<QJsonObject> ParseBody(const QString& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Stricter than the json_valid test in OpenFile: a body of [1] is valid JSON but not an
    // object, so it gives nullopt here.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// An entry's request with its latest answer and printed mark: the columns every listing reads.
#define ENTRY_SELECT                                                                               \
    "SELECT r.id, r.at, r.body, a.at, a.body, p.id FROM records r "                                \
    "LEFT JOIN records a ON a.id = (SELECT max(id) FROM records WHERE entry = r.id AND "           \
    "type = 'answer' AND id > r.id) "                                                              \
    "LEFT JOIN records p ON p.id = (SELECT max(id) FROM records WHERE entry = r.id AND "           \
    "type = 'printed' AND id > r.id) "                                                             \
    "WHERE r.type = 'request' "

// True for a request with no answer, where the join gives NULL and coalesce makes it 0, and for
// one whose latest answer has state 0. A later answer with another state closes the entry.
const char* const OpenState = "coalesce(json_extract(a.body, '$.state'), 0) = 0 ";

} // namespace

QString MoneyKindName(TMoneyKind kind) {
    switch (kind) {
    case TMoneyKind::Bet:
        return QStringLiteral("Bet");
    case TMoneyKind::GeneratedBet:
        return QStringLiteral("Generated bet");
    case TMoneyKind::Deposit:
        return QStringLiteral("Deposit");
    case TMoneyKind::WinPayout:
        return QStringLiteral("Win payout");
    case TMoneyKind::AccountPayout:
        return QStringLiteral("Account payout");
    case TMoneyKind::NewAccount:
        return QStringLiteral("New account");
    case TMoneyKind::AuthorisedBet:
        return QStringLiteral("Authorised bet");
    }
    // Reached by a kind number outside the enum, which RequestFromJson can produce from a stored
    // body.
    return QStringLiteral("Money request");
}

QString MoneyStateName(TMoneyState state) {
    switch (state) {
    case TMoneyState::Unknown:
        return QStringLiteral("outcome unknown");
    case TMoneyState::Booked:
        return QStringLiteral("booked");
    case TMoneyState::Refused:
        return QStringLiteral("refused");
    case TMoneyState::NotSent:
        return QStringLiteral("not sent");
    case TMoneyState::LeftUnknown:
        return QStringLiteral("left unknown");
    }
    return QString();
}

QString TLedgerEntry::Title() const {
    return Request.Description + QStringLiteral(" at ") + Time.toString(QStringLiteral("HH:mm"));
}

TMoneyLedger::TMoneyLedger(const QString& path) : path(path) {}

TMoneyLedger::~TMoneyLedger() {
    sqlite3_close(db);
}

QString TMoneyLedger::DefaultPath() {
    return platform::TSqliteRegistryStore::BesideStore(QStringLiteral("ledger"));
}

// Returns false so a caller can report and leave in one statement. SQLite's own message is added
// while a connection is open; after a failed opening db is null and the text stands alone.
bool TMoneyLedger::Fail(const QString& what) {
    problem = QStringLiteral("The money ledger ") + path + QStringLiteral(" ") + what;
    if (db)
        problem += QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
    return false;
}

// Returns at once when the file is already open. Otherwise it opens and checks the file, and if
// that fails moves it aside and starts an empty ledger at the same path. False means that neither
// the old file nor a new one could be used.
bool TMoneyLedger::OpenFile() {
    if (db)
        return true;
    QString why;
    if (!platform::PrepareOwnerOnlyFile(path, why))
        return Fail(why);
    const auto open = [this] {
        // A URI made from the path, so no text in the path is ever taken as a parameter.
        const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
        // SQLITE_OPEN_CREATE is not given, so SQLite makes no file itself: the file must already
        // be in place from PrepareOwnerOnlyFile.
        if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI,
                            nullptr) != SQLITE_OK) {
            // SQLite can hand back a connection even when opening fails, so it is closed here. A
            // db left set would make the next OpenFile call take the ledger for open.
            sqlite3_close(db);
            db = nullptr;
            return false;
        }
        // Waits up to 5000 ms for a lock held by another connection before a statement fails as
        // busy.
        sqlite3_busy_timeout(db, 5000);
        // A file that is not whole, or not a ledger, is never read in part nor written: it is
        // checked before anything (the log mode among it) touches it. The full check, indexes
        // included: a damaged index would hide an open entry's answer, or invent one.
        const auto count = [this](const char* sql) {
            TSqliteStatement query(db, sql);
            // A query that gives no row counts as -1, so the tests for exactly 0 fail on it too.
            return query.Step() == SQLITE_ROW ? query.Integer(0) : -1;
        };
        const auto whole = [this] {
            TSqliteStatement check(db, "PRAGMA integrity_check");
            return check.Step() == SQLITE_ROW && check.Text(0) == QStringLiteral("ok");
        };
        // A new, empty file has no names and passes. sqlite_sequence is SQLite's own table for
        // AUTOINCREMENT. A table or index added to LedgerSchema must be listed here as well, or
        // the ledger would be set aside the next time it is opened.
        bool readable = whole() && count("SELECT count(*) FROM sqlite_master WHERE name NOT IN "
                                         "('records', 'records_entry', 'records_type', "
                                         "'sqlite_sequence')") == 0;
        // A new file has no records table yet, and counting its rows would fail and give -1, so
        // the check of the bodies is made only when the table exists.
        if (readable && count("SELECT count(*) FROM sqlite_master WHERE name = 'records'") > 0)
            // Every record's body must read, or none is believed.
            readable = count("SELECT count(*) FROM records WHERE json_valid(body) = 0 OR "
                             "typeof(id) != 'integer' OR typeof(entry) != 'integer' OR "
                             "typeof(at) != 'text' OR typeof(type) != 'text' OR "
                             "typeof(prev_hash) != 'text' OR typeof(hash) != 'text'") == 0;
        // Every committed record survives a crash: a write-ahead log synchronised at each
        // commit.
        readable =
            readable &&
            sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, LedgerSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!readable) {
            // Closed before the caller renames the file, and db goes back to null so that the
            // second attempt starts afresh.
            sqlite3_close(db);
            db = nullptr;
            return false;
        }
        return true;
    };
    if (open())
        return true;
    // Kept aside, never repaired or overwritten: it may hold the only record of a request.
    const QString aside = path + QStringLiteral(".damaged-") +
                          platform::Now().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    // The empty suffix is the ledger itself. The log goes with it because it may hold commits not
    // yet copied into the main file, and because a log left behind would lie beside the new ledger
    // under its name.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFile::exists(path + suffix) && !QFile::rename(path + suffix, aside + suffix))
            return Fail(QStringLiteral("cannot be read and cannot be set aside"));
    // Set once the files have been moved, so it names a file that is really there.
    setAside = aside;
    // The path is free again after the renaming, so the owner-only file is prepared anew before
    // the second opening.
    if (!platform::PrepareOwnerOnlyFile(path, why))
        return Fail(why);
    if (!open())
        return Fail(QStringLiteral("cannot be made"));
    return true;
}

// Adds one record to the end of the chain and returns its id, or 0 with problem set. An entry of
// -1 makes the record its own entry, since its id is not known before this call.
qint64 TMoneyLedger::Append(const QString& type, qint64 entry, const QJsonObject& body) {
    if (!OpenFile())
        return 0;
    // Reading the last record and inserting the next share one transaction, so two writers cannot
    // both follow the same record and fork the chain.
    TSqliteTransaction transaction(db);
    if (!transaction.Begun()) {
        Fail(QStringLiteral("is busy or cannot be written"));
        return 0;
    }
    // An empty ledger starts with id 1 and the chain's fixed first value. Otherwise, after a last
    // record 7, the new one gets id 8 and the hash of 7 as its previous hash.
    QString previous = THashChain::First;
    qint64 id = 1;
    {
        TSqliteStatement last(db, "SELECT id, hash FROM records ORDER BY id DESC LIMIT 1");
        if (last.Step() == SQLITE_ROW) {
            // Worked out here rather than left to AUTOINCREMENT, because the hash covers the id
            // and must be ready before the insert.
            id = last.Integer(0) + 1;
            previous = last.Text(1);
        }
    }
    const QString at = platform::Now().toString(TimeFormat);
    const QString text = Canonical(body);
    // The hash takes the same time text, entry and body that are bound below. A difference in any
    // of them would make VerifyChain report this record as broken.
    const QString hash = THashChain::Hash(previous, id, at, type, entry == -1 ? id : entry, text);
    TSqliteStatement insert(db, "INSERT INTO records (id, at, type, entry, body, prev_hash, hash) "
                                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    insert.Bind(1, id)
        .Bind(2, at)
        .Bind(3, type)
        .Bind(4, entry == -1 ? id : entry)
        .Bind(5, text)
        .Bind(6, previous)
        .Bind(7, hash);
    // The id is given out only after the commit, so a caller holding one knows the record is in
    // the file.
    if (insert.Step() != SQLITE_DONE || !transaction.Commit()) {
        Fail(QStringLiteral("cannot be written"));
        return 0;
    }
    problem.clear();
    return id;
}

// Reads the new entry back from the file, so the caller gets it as later listings will show it. A
// failed write or a failed reading both give nullopt.
std::optional<TLedgerEntry> TMoneyLedger::Record(const TMoneyRequestRecord& request) {
    // A request is its own entry.
    const qint64 id = Append(RequestType, -1, ToJson(request));
    if (id == 0)
        return std::nullopt;
    return Entry(id);
}

// Adds a further record and leaves earlier answers in place; Select takes the one with the highest
// id.
bool TMoneyLedger::Answer(qint64 id, const TMoneyAnswer& answer) {
    return Append(AnswerType, id, ToJson(answer)) != 0;
}

bool TMoneyLedger::LeaveUnknown(qint64 id) {
    // Carries nothing but the state. As the latest answer it hides the message or code of an
    // earlier one in the listings, though that record stays in the ledger.
    TMoneyAnswer left;
    left.State = TMoneyState::LeftUnknown;
    return Answer(id, left);
}

bool TMoneyLedger::MarkPrinted(qint64 id) {
    // The body is an empty object, which still passes the JSON check in OpenFile; Select looks
    // only at whether such a record exists.
    return Append(PrintedType, id, {}) != 0;
}

// Runs ENTRY_SELECT with a further condition and returns the entries oldest first. ENTRY_SELECT
// already ends inside its WHERE clause, so the condition must begin with AND; it may use the
// aliases r, a and p, and bind fills its parameters.
QList<TLedgerEntry>
TMoneyLedger::Select(const char* where,
                     const std::function<void(platform::TSqliteStatement&)>& bind) {
    QList<TLedgerEntry> entries;
    if (!OpenFile())
        return entries;
    const QByteArray sql = QByteArray(ENTRY_SELECT) + where + " ORDER BY r.id";
    TSqliteStatement select(db, sql.constData());
    bind(select);
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW) {
        const auto request = ParseBody(select.Text(2));
        if (!request) {
            Fail(QStringLiteral("holds a record that cannot be read"));
            // One unreadable request is left out and noted in problem, while the others are still
            // listed.
            continue;
        }
        TLedgerEntry entry;
        entry.Id = select.Integer(0);
        entry.Time = QDateTime::fromString(select.Text(1), TimeFormat);
        entry.Request = RequestFromJson(*request);
        // Without an answer the joined columns are NULL, and AnsweredAt and Answer keep their
        // defaults.
        if (!select.Text(3).isEmpty()) {
            entry.AnsweredAt = QDateTime::fromString(select.Text(3), TimeFormat);
            if (const auto answer = ParseBody(select.Text(4)))
                entry.Answer = AnswerFromJson(*answer);
        }
        // The mark's id is NULL, read as 0, when nothing was printed; real ids start at 1.
        entry.Printed = select.Integer(5) != 0;
        entries.append(entry);
    }
    if (rc != SQLITE_DONE) {
        Fail(QStringLiteral("cannot be read"));
        // A reading that breaks off gives an empty list, so a partial one is not taken for the
        // whole.
        entries.clear();
    }
    return entries;
}

// Finds requests only: the id of an answer or a printed mark gives nullopt.
std::optional<TLedgerEntry> TMoneyLedger::Entry(qint64 id) {
    const auto found = Select("AND r.id = ?1", [id](TSqliteStatement& s) { s.Bind(1, id); });
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

QList<TLedgerEntry> TMoneyLedger::Open(int terminalId, std::optional<TMoneyKind> kind) {
    // Looks up the oldest open request once and keeps its id, so later calls need not search the
    // settled history before it. If request 1 is answered by record 2 and request 3 has no answer,
    // openFrom is 3. With nothing open and 12 as the last id it is 13, the id the next record will
    // get.
    if (openFrom < 0 && OpenFile()) {
        TSqliteStatement first(db, "SELECT coalesce(min(r.id), (SELECT coalesce(max(id), 0) + 1 "
                                   "FROM records)) FROM records r LEFT JOIN records a ON a.id = "
                                   "(SELECT max(id) FROM records WHERE entry = r.id AND type = "
                                   "'answer' AND id > r.id) WHERE r.type = 'request' AND "
                                   "coalesce(json_extract(a.body, '$.state'), 0) = 0");
        if (first.Step() == SQLITE_ROW)
            openFrom = first.Integer(0);
    }
    // A ?2 of 0 stands for no kind given and lets every kind through.
    const QByteArray where = QByteArray("AND r.id >= ?3 AND ") + OpenState +
                             "AND json_extract(r.body, '$.terminal') = ?1 "
                             "AND (?2 = 0 OR json_extract(r.body, '$.kind') = ?2)";
    return Select(where.constData(), [&](TSqliteStatement& s) {
        s.Bind(1, qint64(terminalId))
            .Bind(2, qint64(kind ? int(*kind) : 0))
            .Bind(3, std::max<qint64>(openFrom, 0));
    });
}

std::optional<TLedgerEntry> TMoneyLedger::OpenFor(int terminalId, TMoneyKind kind,
                                                  const QString& content) {
    // Open lists by id, so the oldest match wins when several have the same content. The content
    // must match exactly.
    for (const TLedgerEntry& entry : Open(terminalId, kind))
        if (entry.Request.Content == content)
            return entry;
    return std::nullopt;
}

// Takes requests by the time they were recorded, not answered. The start is included and the end
// is not, so adjoining spans share no entry.
QList<TLedgerEntry> TMoneyLedger::Between(const QDateTime& from, const QDateTime& to) {
    return Select("AND r.at >= ?1 AND r.at < ?2", [&](TSqliteStatement& s) {
        s.Bind(1, from.toString(TimeFormat)).Bind(2, to.toString(TimeFormat));
    });
}

// Both ends are excluded and an until of 0 means no upper limit: id 5 with until 9 gives the
// requests among records 6 to 8.
QList<TLedgerEntry> TMoneyLedger::AfterRecord(qint64 id, qint64 until) {
    return Select("AND r.id > ?1 AND (?2 = 0 OR r.id < ?2)",
                  [&](TSqliteStatement& s) { s.Bind(1, id).Bind(2, until); });
}

qint64 TMoneyLedger::AppendRecord(const QString& type, qint64 entry, const QJsonObject& body) {
    return Append(type, entry, body);
}

// Gives the raw records of one type in the order they were written, without joining answers or
// marks. A body that is not a JSON object is skipped and noted in problem.
QList<TMoneyLedger::TRecord> TMoneyLedger::Records(const QString& type) {
    QList<TRecord> records;
    if (!OpenFile())
        return records;
    TSqliteStatement select(db, "SELECT id, at, entry, body FROM records WHERE type = ?1 "
                                "ORDER BY id");
    select.Bind(1, type);
    while (select.Step() == SQLITE_ROW) {
        const auto body = ParseBody(select.Text(3));
        if (!body) {
            Fail(QStringLiteral("holds a record that cannot be read"));
            continue;
        }
        records.append({select.Integer(0), QDateTime::fromString(select.Text(1), TimeFormat), type,
                        select.Integer(2), *body});
    }
    return records;
}

// Walks the records in id order, handing each to THashChain, and stops at the first one it
// rejects. It covers the file in use, not one that was set aside.
TChainCheck TMoneyLedger::VerifyChain() {
    TChainCheck check;
    if (!OpenFile()) {
        // A ledger that cannot be opened counts as not intact, with the text from Fail as the
        // reason.
        check.Intact = false;
        check.Reason = problem;
        return check;
    }
    TSqliteStatement select(db, "SELECT id, at, type, entry, body, prev_hash, hash FROM records "
                                "ORDER BY id");
    THashChain chain;
    while (select.Step() == SQLITE_ROW &&
           chain.Next(select.Integer(0), select.Text(1), select.Text(2), select.Integer(3),
                      select.Text(4), select.Text(5), select.Text(6))) {
    }
    return chain.Result();
}

TMoneyLedger& MoneyLedger() {
    // Gives InForce a type that can be made without arguments, with the default path filled in.
    struct TUserLedger : TMoneyLedger {
        TUserLedger() : TMoneyLedger(DefaultPath()) {}
    };
    return platform::InForce<TMoneyLedger, TUserLedger>();
}

// The reply is stored as one text and split into lines anew at each call, so changing the returned
// list leaves the answer as it was.
TBaseStringList TMoneyAnswer::ReplyLines() const {
    TBaseStringList lines;
    lines.SetText(Reply);
    return lines;
}
