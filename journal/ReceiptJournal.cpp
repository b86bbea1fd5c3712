/*
 * Keeps printed receipts in an SQLite table, each with its drawing as bytes and a hash that builds
 * on the hash of the receipt before it. The database is opened on first use: the methods that read
 * or write go through Open, which also creates the table or adds missing columns. Append inserts a
 * receipt and links it into the chain in one transaction, and VerifyChain walks the same columns
 * again to check the links. Listings leave the drawing out; only Entry decodes it. Failures are
 * returned rather than thrown, with the reason left in problem.
 */
#include "journal/ReceiptJournal.h"

#include "journal/PrintOpsCodec.h"
#include "platform/AppObject.h"
#include "platform/Clock.h"
#include "platform/HashChain.h"
#include "platform/SqliteFile.h"
#include "platform/SqliteRegistryStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>

namespace {

using platform::TSqliteStatement;
using platform::TSqliteTransaction;

// AUTOINCREMENT never gives an id out twice, even after a delete, so copy_of cannot come to mean
// another receipt. The index serves the listing of one day in id order.
const char* const JournalSchema = "CREATE TABLE IF NOT EXISTS receipts ("
                                  "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
                                  "  at TEXT NOT NULL,"
                                  "  day TEXT NOT NULL,"
                                  "  kind INTEGER NOT NULL,"
                                  "  number TEXT NOT NULL,"
                                  "  amount_cents INTEGER NOT NULL,"
                                  "  tax_cents INTEGER NOT NULL,"
                                  "  copy_of INTEGER NOT NULL,"
                                  "  page_width INTEGER NOT NULL,"
                                  "  roll INTEGER NOT NULL,"
                                  "  drawing BLOB NOT NULL,"
                                  "  prev_hash TEXT NOT NULL DEFAULT '',"
                                  "  hash TEXT NOT NULL DEFAULT ''"
                                  ");"
                                  "CREATE INDEX IF NOT EXISTS receipts_day ON receipts (day, id);";

// A journal written before receipts were chained gains the two columns; its old receipts keep
// them empty and the chain begins with the first receipt written after.
const char* const ChainColumns[] = {
    "ALTER TABLE receipts ADD COLUMN prev_hash TEXT NOT NULL DEFAULT ''",
    "ALTER TABLE receipts ADD COLUMN hash TEXT NOT NULL DEFAULT ''",
};
const QString ReceiptType = QStringLiteral("receipt");

// These texts are stored, and both are covered by the hash, so a changed format would no longer
// match the days already written.
const QString TimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
const QString DayFormat = QStringLiteral("yyyy-MM-dd");

// The columns every listing reads, in this order.
#define JOURNAL_COLUMNS "id, at, kind, number, amount_cents, tax_cents, copy_of, page_width, roll"

// Positions follow JOURNAL_COLUMNS: a column added there in the middle shifts the numbers here and
// the drawing's place in Entry. Ops stays empty.
TJournalEntry ReadEntry(const TSqliteStatement& row) {
    TJournalEntry entry;
    entry.Id = row.Integer(0);
    entry.Time = QDateTime::fromString(row.Text(1), TimeFormat);
    entry.Record.Kind = TReceiptKind(row.Integer(2));
    entry.Record.Number = row.Text(3);
    entry.Record.AmountCents = row.Integer(4);
    entry.Record.TaxCents = row.Integer(5);
    entry.CopyOf = row.Integer(6);
    entry.PageWidth = int(row.Integer(7));
    entry.Roll = row.Integer(8) != 0;
    return entry;
}

// What a receipt's link in the chain covers: every column, the drawing by its SHA-256.
QString ChainBody(const TSqliteStatement& row, int first) {
    QStringList parts;
    // With first = 2 this joins columns 2 to 9, day to roll, and takes the drawing from column 10.
    // The id and time at 0 and 1 go to the hash on their own, and the two hashes at 11 and 12 stay
    // out.
    for (int column = first; column < first + 8; ++column)
        parts << row.Text(column);
    parts << QString::fromLatin1(
        QCryptographicHash::hash(row.Blob(first + 8), QCryptographicHash::Sha256).toHex());
    return parts.join(u'|');
}

// The columns ChainBody reads, in its order, after id and at.
#define CHAIN_COLUMNS                                                                              \
    "id, at, day, kind, number, amount_cents, tax_cents, copy_of, page_width, roll, drawing, "     \
    "prev_hash, hash"

} // namespace

// The order here is the order in which DayTotals lists its sums; a kind left out of this list is
// left out of the totals too.
const QList<TReceiptKind>& ReceiptKinds() {
    static const QList<TReceiptKind> kinds{
        TReceiptKind::Bet,        TReceiptKind::GeneratedBet,  TReceiptKind::Deposit,
        TReceiptKind::NewAccount, TReceiptKind::AccountReport, TReceiptKind::Payout,
        TReceiptKind::DayReport,  TReceiptKind::XReport,       TReceiptKind::ZReport};
    return kinds;
}

QString ReceiptKindName(TReceiptKind kind) {
    switch (kind) {
    case TReceiptKind::Bet:
        return QStringLiteral("Bet");
    case TReceiptKind::GeneratedBet:
        return QStringLiteral("Generated bet");
    case TReceiptKind::Deposit:
        return QStringLiteral("Deposit");
    case TReceiptKind::NewAccount:
        return QStringLiteral("New account");
    case TReceiptKind::AccountReport:
        return QStringLiteral("Account report");
    case TReceiptKind::Payout:
        return QStringLiteral("Payout");
    case TReceiptKind::DayReport:
        return QStringLiteral("End of day");
    case TReceiptKind::XReport:
        return QStringLiteral("X report");
    case TReceiptKind::ZReport:
        return QStringLiteral("Z report");
    }
    // Reached by a number from the table that matches no kind, since ReadEntry casts it unchecked.
    return QStringLiteral("Receipt");
}

TReceiptJournal::TReceiptJournal(const QString& path) : path(path) {}

TReceiptJournal::~TReceiptJournal() {
    // A journal that was never opened has a null db, which sqlite3_close accepts.
    sqlite3_close(db);
}

QString TReceiptJournal::DefaultPath() {
    return platform::TSqliteRegistryStore::BesideStore(QStringLiteral("receipts"));
}

// Adds SQLite's own message while a connection is open, so it must be called before the connection
// is closed. The false it returns lets callers fail in one statement.
bool TReceiptJournal::Fail(const QString& what) {
    problem = what;
    if (db)
        problem += QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
    return false;
}

bool TReceiptJournal::Open() {
    if (db)
        return true;
    QString why;
    if (!platform::PrepareOwnerOnlyFile(path, why))
        return Fail(why);
    // A URI made from the path, so no text in the path is ever taken as a parameter.
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
        // SQLite can hand back a connection even when opening fails: its message is read first,
        // then it is closed. The null db makes the next call try again from the start.
        Fail(QStringLiteral("it cannot be opened"));
        sqlite3_close(db);
        db = nullptr;
        return false;
    }
    // Another connection's lock is waited for up to five seconds before a statement fails as busy.
    sqlite3_busy_timeout(db, 5000);
    // The write-ahead log keeps every committed receipt through a crash; FULL synchronises
    // each commit to disk.
    const bool ready =
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, JournalSchema, nullptr, nullptr, nullptr) == SQLITE_OK && [this] {
            // LIMIT 0 reads no row, so SQLITE_DONE only says that the column exists.
            TSqliteStatement columns(db, "SELECT hash FROM receipts LIMIT 0");
            if (columns.Step() == SQLITE_DONE)
                return true;
            // The results are not looked at, as adding a column that is already there fails; the
            // SELECT that follows decides whether both exist.
            for (const char* add : ChainColumns)
                sqlite3_exec(db, add, nullptr, nullptr, nullptr);
            TSqliteStatement again(db, "SELECT prev_hash, hash FROM receipts LIMIT 0");
            return again.Step() == SQLITE_DONE;
        }();
    if (!ready) {
        Fail(QStringLiteral("it cannot be set up"));
        sqlite3_close(db);
        db = nullptr;
        return false;
    }
    return true;
}

// Sets entry.Time even when the write fails, but entry.Id only after the commit, so an Id other
// than the one passed in means the receipt is stored.
bool TReceiptJournal::Append(TJournalEntry& entry) {
    if (!Open())
        return false;
    entry.Time = platform::Now();
    TSqliteTransaction transaction(db);
    if (!transaction.Begun())
        return Fail(QStringLiteral("it is busy or cannot be written"));
    TSqliteStatement insert(db, "INSERT INTO receipts (at, day, kind, number, amount_cents, "
                                "tax_cents, copy_of, page_width, roll, drawing) VALUES "
                                "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    insert.Bind(1, entry.Time.toString(TimeFormat))
        .Bind(2, entry.Time.date().toString(DayFormat))
        .Bind(3, qint64(entry.Record.Kind))
        .Bind(4, entry.Record.Number)
        .Bind(5, entry.Record.AmountCents)
        .Bind(6, entry.Record.TaxCents)
        .Bind(7, entry.CopyOf)
        .Bind(8, qint64(entry.PageWidth))
        .Bind(9, qint64(entry.Roll ? 1 : 0))
        .Bind(10, EncodePrintOps(entry.Ops));
    if (insert.Step() != SQLITE_DONE)
        return Fail(QStringLiteral("the receipt cannot be written"));
    const qint64 id = sqlite3_last_insert_rowid(db);
    // Linked before the commit, so no receipt is committed with its hashes still empty.
    if (!Link(id))
        return Fail(QStringLiteral("the receipt cannot be chained"));
    if (!transaction.Commit())
        return Fail(QStringLiteral("the receipt cannot be committed"));
    entry.Id = id;
    problem.clear();
    return true;
}

// Needs the row already inserted, and must run in the same transaction as the insert.
bool TReceiptJournal::Link(qint64 id) {
    QString previous = THashChain::First;
    {
        // Receipts without a hash are passed over. If 1 and 2 are unchained and 3 is the first
        // linked, 3 starts from THashChain::First and 4 takes the hash of 3.
        TSqliteStatement last(db, "SELECT hash FROM receipts WHERE id < ?1 AND hash <> '' "
                                  "ORDER BY id DESC LIMIT 1");
        last.Bind(1, id);
        if (last.Step() == SQLITE_ROW)
            previous = last.Text(0);
    }
    // Read back from the table instead of taken from the entry, so the hash covers the values as
    // stored, the same ones VerifyChain will read.
    TSqliteStatement row(db, "SELECT " CHAIN_COLUMNS " FROM receipts WHERE id = ?1");
    row.Bind(1, id);
    if (row.Step() != SQLITE_ROW)
        return false;
    const QString hash =
        THashChain::Hash(previous, id, row.Text(1), ReceiptType, 0, ChainBody(row, 2));
    TSqliteStatement update(db, "UPDATE receipts SET prev_hash = ?1, hash = ?2 WHERE id = ?3");
    update.Bind(1, previous).Bind(2, hash).Bind(3, id);
    return update.Step() == SQLITE_DONE;
}

TChainCheck TReceiptJournal::VerifyChain() {
    if (!Open())
        return {false, 0, problem, 0};
    TSqliteStatement select(db, "SELECT " CHAIN_COLUMNS " FROM receipts ORDER BY id");
    THashChain chain;
    bool begun = false;
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW) {
        const qint64 id = select.Integer(0);
        // Receipts from before the chain come first, unchained; none may follow a chained one.
        if (!begun && select.Text(12).isEmpty() && select.Text(11).isEmpty())
            continue;
        // The chain starts at the id of the first receipt that carries a hash, which need not be
        // 1.
        if (!begun)
            chain.StartAt(id);
        begun = true;
        if (!chain.Next(id, select.Text(1), ReceiptType, 0, ChainBody(select, 2), select.Text(11),
                        select.Text(12)))
            break;
    }
    // A break on a bad link leaves rc at SQLITE_ROW and the chain's result tells of it; any other
    // code but SQLITE_DONE means that reading itself failed.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return {false, 0, QStringLiteral("the journal cannot be read"), chain.Result().Records};
    return chain.Result();
}

// Newest first and without drawings. After a read error the entries read so far are still
// returned, and problem is set.
QList<TJournalEntry> TReceiptJournal::Day(const QDate& day, const TReceiptKind* kind,
                                          const QString& numberPart) {
    QList<TJournalEntry> entries;
    if (!Open())
        return entries;
    // instr, not LIKE: a typed "%" or "_" is a character to find like any other.
    TSqliteStatement select(db, "SELECT " JOURNAL_COLUMNS " FROM receipts WHERE day = ?1 AND "
                                "(?2 = 0 OR kind = ?2) AND instr(number, ?3) > 0 "
                                "ORDER BY id DESC");
    select.Bind(1, day.toString(DayFormat))
        .Bind(2, qint64(kind ? int(*kind) : 0))
        .Bind(3, numberPart);
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW)
        entries.append(ReadEntry(select));
    if (rc != SQLITE_DONE)
        Fail(QStringLiteral("it cannot be read"));
    return entries;
}

TJournalEntry TReceiptJournal::Entry(qint64 id) {
    if (!Open())
        return {};
    TSqliteStatement select(db, "SELECT " JOURNAL_COLUMNS ", drawing FROM receipts WHERE id = ?1");
    select.Bind(1, id);
    // An unknown id gives an empty entry and leaves problem as it was.
    if (select.Step() != SQLITE_ROW)
        return {};
    TJournalEntry entry = ReadEntry(select);
    auto ops = DecodePrintOps(select.Blob(9));
    if (!ops) {
        // Set directly, not through Fail, because SQLite has no error here whose message would
        // belong to it.
        problem = QStringLiteral("receipt %1 cannot be read whole").arg(id);
        return {};
    }
    entry.Ops = std::move(*ops);
    return entry;
}

QList<TKindTotals> TReceiptJournal::DayTotals(const QDate& day) {
    QList<TKindTotals> totals;
    if (!Open())
        return totals;
    // Copies are not counted: three bets of 500 cents and one copy of the first give a count of 3
    // and a sum of 1500.
    TSqliteStatement select(db, "SELECT kind, count(*), sum(amount_cents), sum(tax_cents) "
                                "FROM receipts WHERE day = ?1 AND copy_of = 0 GROUP BY kind");
    select.Bind(1, day.toString(DayFormat));
    QList<TKindTotals> found;
    while (select.Step() == SQLITE_ROW)
        found.append({TReceiptKind(select.Integer(0)), int(select.Integer(1)), select.Integer(2),
                      select.Integer(3)});
    // GROUP BY gives at most one row a kind, so this only puts the rows in the order of
    // ReceiptKinds; a kind without receipts that day gets no line.
    for (TReceiptKind kind : ReceiptKinds())
        for (const TKindTotals& t : found)
            if (t.Kind == kind)
                totals.append(t);
    return totals;
}

TReceiptJournal& ReceiptJournal() {
    // Binds the default path, so InForce has a type that can be made without arguments. Making it
    // only stores the path; the file is touched on first use.
    struct TUserJournal : TReceiptJournal {
        TUserJournal() : TReceiptJournal(DefaultPath()) {}
    };
    return platform::InForce<TReceiptJournal, TUserJournal>();
}
