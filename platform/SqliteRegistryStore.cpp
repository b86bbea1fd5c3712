/*
 * Keeps registry keys and values in one SQLite file and goes on answering when that file is
 * locked, read-only or damaged. Opening ends in one of four states, and a connection is kept just
 * in the writable and read-only ones. Registry calls first pass Ready or Writable, which may retry
 * a waiting store, then run their statements with folded names. Error text is read from the
 * connection, so a failure has to be reported before the connection is used again.
 */
#include "platform/SqliteRegistryStore.h"

#include "platform/AgentActions.h"
#include "platform/Notices.h"
#include "platform/SqliteFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <sqlite3.h>

namespace platform {

using Statement = TSqliteStatement;
using Transaction = TSqliteTransaction;

namespace {

// reg_values keeps its rowid because ValueNames sorts by it. The data column has no declared type,
// so SQLite stores text, integers and blobs as bound, without converting them. Nothing here ties a
// value to its key: WriteValues checks that itself.
const char* const Schema = "CREATE TABLE IF NOT EXISTS reg_keys ("
                           "  fold TEXT PRIMARY KEY NOT NULL,"
                           "  path TEXT NOT NULL"
                           ") WITHOUT ROWID;"
                           "CREATE TABLE IF NOT EXISTS reg_values ("
                           "  key_fold TEXT NOT NULL,"
                           "  name_fold TEXT NOT NULL,"
                           "  name TEXT NOT NULL,"
                           "  type INTEGER NOT NULL,"
                           "  data,"
                           "  PRIMARY KEY (key_fold, name_fold)"
                           ");";

// Names compare without regard to case through their folded form, for every script.
QString Fold(const QString& name) {
    return name.toCaseFolded();
}

// OpenFile switches on extended result codes, which carry the basic code in their low byte:
// SQLITE_BUSY_RECOVERY is 261, and 261 & 0xff gives 5, SQLITE_BUSY. Comparing an unmasked code
// would miss such variants.
int Primary(int rc) {
    return rc & 0xff;
}

bool IsLock(int rc) {
    return Primary(rc) == SQLITE_BUSY || Primary(rc) == SQLITE_LOCKED;
}

} // namespace

// A store that another program holds locked is waited for in short steps up to the busy
// limit; on the window's thread each step lets waiting windows repaint, and nothing else (no
// timer, no input), so no second store call can start inside the wait.
namespace {

// Serves both as SQLite's busy handler and as the wait in TryOpen's journal loop; 0 gives up, 1
// asks for another try. The limit is counted in steps, not by the clock: with 25 ms, attempts 0, 1
// and 2 sleep and attempt 3 stops, since 30 is past 25.
int WaitRepainting(void* limitMs, int attempts) {
    constexpr int StepMs = 10;
    if (attempts * StepMs >= *static_cast<const int*>(limitMs))
        return 0;
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QThread::msleep(StepMs);
    return 1;
}

} // namespace

TSqliteRegistryStore::TSqliteRegistryStore(const QString& path, const TSqliteStoreOptions& options)
    : path(path), options(options) {
    Open();
}

TSqliteRegistryStore::~TSqliteRegistryStore() {
    sqlite3_close(db);
}

QString TSqliteRegistryStore::BesideStore(const QString& kind) {
    const QFileInfo store(DefaultPath());
    const QString name = store.completeBaseName() == QStringLiteral("registry")
                             ? kind + QStringLiteral(".sqlite")
                             : store.completeBaseName() + u'.' + kind + QStringLiteral(".sqlite");
    return store.dir().filePath(name);
}

QString TSqliteRegistryStore::DefaultPath() {
    const QString configured = qEnvironmentVariable(PathVariable);
    if (!configured.isEmpty())
        return configured;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QStringLiteral("/kalvio/registry.sqlite");
}

void TSqliteRegistryStore::Open() {
    triedInAction = TAgentActions::Count();
    state = TryOpen();
    switch (state) {
    case TState::Writable:
        Succeeded();
        return;
    case TState::ReadOnly:
        Tell(QStringLiteral("is read-only: ") + problem,
             QStringLiteral("The terminal reads its settings from it, but changes are not kept "
                            "until this is put right."));
        return;
    case TState::Waiting:
        Tell(QStringLiteral("is locked by another program: ") + problem,
             QStringLiteral("The terminal goes on without its settings and tries the store "
                            "again at the next action."));
        break;
    case TState::Broken:
        Tell(QStringLiteral("cannot be used: ") + problem,
             QStringLiteral("The terminal goes on, but its settings are not kept until this is "
                            "put right."));
        break;
    }
    // Reached when waiting or broken. SQLite may hand out a connection even when opening fails, so
    // it is closed here; the null pointer then makes Ready refuse.
    sqlite3_close(db);
    db = nullptr;
}

TSqliteRegistryStore::TState TSqliteRegistryStore::TryOpen() {
    if (!PrepareFile())
        return TState::Broken;
    if (!OpenFile(options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, ""))
        return OpenFailed(QStringLiteral("it cannot be opened"));
    if (options.readOnly)
        return OpenForReading(QStringLiteral("it is opened for reading only"));
    // SQLite falls back to reading when a file asked for with READWRITE is write-protected, so a
    // successful open does not prove that writes will work.
    if (sqlite3_db_readonly(db, "main") == 1)
        return OpenForReading(QStringLiteral("the file cannot be written"));

    // The write-ahead log keeps the last committed state intact through a crash and lets a
    // second program read while one writes; FULL synchronises every commit to disk.
    // Another program switching a new store to the log at the same moment makes the switch
    // fail at once, without the busy wait: it is tried again within the same limit.
    for (int attempt = 0;; ++attempt) {
        Statement journal(db, "PRAGMA journal_mode=WAL");
        const int rc = journal.Step();
        if (IsLock(rc) && WaitRepainting(&options.busyTimeoutMs, attempt))
            continue;
        if (Primary(rc) == SQLITE_READONLY)
            return OpenForReading(QStringLiteral("its folder cannot be written"));
        if (rc != SQLITE_ROW)
            return OpenFailed(QStringLiteral("it cannot be read"));
        if (journal.Text(0).compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0)
            return Broken(QStringLiteral("its journal cannot be kept beside it"));
        break;
    }
    if (sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return OpenFailed(QStringLiteral("it cannot be set up"));
    // Set-up is a write, so it is done only when needed: a store that another program is
    // writing to opens at once.
    bool tables = false;
    if (FindTables(tables) != SQLITE_OK)
        return OpenFailed(QStringLiteral("it cannot be read"));
    // False also when just one table is there; IF NOT EXISTS in the schema then adds the other,
    // and does no harm if another program created them since the search.
    if (!tables) {
        Transaction schema(db);
        if (!schema.Begun() || sqlite3_exec(db, Schema, nullptr, nullptr, nullptr) != SQLITE_OK ||
            !schema.Commit())
            return OpenFailed(QStringLiteral("its tables cannot be set up"));
    }
    return TState::Writable;
}

// Tests the connection TryOpen has opened by looking for the tables. They cannot be created here,
// so a store without them is broken even though it can be read.
TSqliteRegistryStore::TState TSqliteRegistryStore::OpenForReading(const QString& reason) {
    bool tables = false;
    int rc = FindTables(tables);
    if (Primary(rc) == SQLITE_READONLY || Primary(rc) == SQLITE_CANTOPEN) {
        // The index of the write-ahead log cannot be made beside the file: read the file as
        // it stands, which is whole, since its last writer folded the log into it on closing.
        sqlite3_close(db);
        db = nullptr;
        // With immutable=1 SQLite takes no locks and does not watch for changes by others, so this
        // is done only after the ordinary way failed.
        if (!OpenFile(SQLITE_OPEN_READONLY, "immutable=1"))
            return OpenFailed(QStringLiteral("it cannot be opened"));
        rc = FindTables(tables);
    }
    if (rc != SQLITE_OK)
        return OpenFailed(QStringLiteral("it cannot be read"));
    if (!tables)
        return Broken(reason + QStringLiteral(", and it holds no settings"));
    problem = reason;
    return TState::ReadOnly;
}

bool TSqliteRegistryStore::OpenFile(int flags, const char* parameters) {
    // Always a URI made from the path, so no text in the path is ever taken as a parameter.
    QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
    if (*parameters)
        uri += '?' + QByteArray(parameters);
    const int rc = sqlite3_open_v2(uri.constData(), &db, flags | SQLITE_OPEN_URI, nullptr);
    // The handle can be set even when opening failed. Both settings belong to the connection, so a
    // reopened file needs them again. The handler keeps a pointer into options, which must live as
    // long as db.
    if (db) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_handler(db, WaitRepainting, &options.busyTimeoutMs);
    }
    return rc == SQLITE_OK;
}

bool TSqliteRegistryStore::PrepareFile() {
    const QFileInfo file(path);
    if (options.readOnly) {
        if (!file.exists())
            Broken(QStringLiteral("the file does not exist"));
        return file.exists();
    }
    QString why;
    if (!PrepareOwnerOnlyFile(path, why)) {
        Broken(why);
        return false;
    }
    return true;
}

int TSqliteRegistryStore::FindTables(bool& tables) {
    Statement select(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                         "AND name IN ('reg_keys', 'reg_values')");
    if (select.Step() != SQLITE_ROW)
        return sqlite3_extended_errcode(db);
    tables = select.Integer(0) == 2;
    return SQLITE_OK;
}

TSqliteRegistryStore::TState TSqliteRegistryStore::OpenFailed(const QString& what) {
    // The connection holds the code and text of its latest call only, so they are read at once. A
    // busy file gives, for example, "it cannot be read (database is locked)".
    const int rc = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
    const QString reason =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    problem = what + QStringLiteral(" (") + reason + u')';
    return IsLock(rc) ? TState::Waiting : TState::Broken;
}

TSqliteRegistryStore::TState TSqliteRegistryStore::Broken(const QString& what) {
    problem = what;
    return TState::Broken;
}

// A broken store is never tried again, and a read-only one counts as ready, so callers that write
// must ask Writable instead.
bool TSqliteRegistryStore::Ready() {
    if (state == TState::Waiting && triedInAction != TAgentActions::Count())
        Open();
    return db != nullptr;
}

bool TSqliteRegistryStore::FailSqlite(TUse use, const QString& what) {
    problem = what + QStringLiteral(" (") + QString::fromUtf8(sqlite3_errmsg(db)) + u')';
    Tell(QStringLiteral("failed: ") + problem,
         use == TUse::Write ? QStringLiteral("The terminal goes on, but this change is not kept.")
                            : QStringLiteral("The terminal goes on without this setting."));
    return false;
}

// Told once per burst: again only after a write succeeded or once the agent began another
// action, so a store that keeps failing is told with every action it spoils, and once only.
void TSqliteRegistryStore::Tell(const QString& what, const QString& consequence) {
    const quint64 action = TAgentActions::Count();
    // At action count 7, say, the first failure is told and a second is not; with a successful
    // write in between, the second is told too.
    if (told && toldInAction == action)
        return;
    told = true;
    toldInAction = action;
    TellAgent(QStringLiteral("The settings store \"") + QDir::toNativeSeparators(path) +
              QStringLiteral("\" ") + what + QStringLiteral(".\n") + consequence);
}

// Expects a folded path. The empty path is the root and exists without a row. A failed read also
// answers false, but is told first.
bool TSqliteRegistryStore::KeyExistsIn(const QString& fold) {
    if (fold.isEmpty())
        return true;
    Statement select(db, "SELECT 1 FROM reg_keys WHERE fold = ?1");
    select.Bind(1, fold);
    const int rc = select.Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        FailSqlite(TUse::Read, QStringLiteral("a key cannot be read"));
    return rc == SQLITE_ROW;
}

bool TSqliteRegistryStore::KeyExists(const QString& key) {
    return Ready() && KeyExistsIn(Fold(key));
}

bool TSqliteRegistryStore::CreateKey(const QString& key) {
    if (!Ready())
        return false;
    const QString fold = Fold(key);
    // Most opens find their key: only a missing one costs a write.
    if (KeyExistsIn(fold))
        return true;
    // Asked only after the lookup, so an existing key can still be opened in a read-only store.
    if (!Writable())
        return false;
    const QString failed = QStringLiteral("a key cannot be created");
    Transaction transaction(db);
    if (!transaction.Begun())
        return FailSqlite(TUse::Write, failed);
    const QStringList parts = key.split(u'\\');
    Statement insert(db, "INSERT INTO reg_keys (fold, path) VALUES (?1, ?2) "
                         "ON CONFLICT (fold) DO NOTHING");
    // For A\B\C the loop inserts A, A\B and A\B\C, so the parents come with the key; those already
    // there keep their first spelling. This local hides the store's own path.
    QString path;
    for (const QString& part : parts) {
        path += path.isEmpty() ? part : u'\\' + part;
        insert.Reset();
        insert.Bind(1, Fold(path)).Bind(2, path);
        if (insert.Step() != SQLITE_DONE)
            return FailSqlite(TUse::Write, failed);
    }
    if (!transaction.Commit())
        return FailSqlite(TUse::Write, failed);
    Succeeded();
    return true;
}

// A missing value, a store that is not open and a failed read all give no value; callers cannot
// tell them apart.
std::optional<TRegData> TSqliteRegistryStore::ReadValue(const QString& key, const QString& name) {
    if (!Ready())
        return std::nullopt;
    Statement select(db,
                     "SELECT type, data FROM reg_values WHERE key_fold = ?1 AND name_fold = ?2");
    select.Bind(1, Fold(key)).Bind(2, Fold(name));
    const int rc = select.Step();
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE)
            FailSqlite(TUse::Read, QStringLiteral("a value cannot be read"));
        return std::nullopt;
    }
    std::optional<TRegData> data;
    // The type number is the one WriteValues stored; a number other than the two named is read as
    // raw bytes rather than refused.
    switch (TRegDataType(select.Integer(0))) {
    case TRegDataType::String:
        data.emplace(std::in_place_type<QString>, select.Text(1));
        break;
    case TRegDataType::Integer:
        data.emplace(std::in_place_type<qint32>, qint32(select.Integer(1)));
        break;
    default:
        data.emplace(std::in_place_type<QByteArray>, select.Blob(1));
        break;
    }
    return data;
}

bool TSqliteRegistryStore::WriteValue(const QString& key, const QString& name,
                                      const TRegData& data) {
    return WriteValues({TRegWrite{key, name, data}});
}

// Nothing is committed until every write has passed, so one missing key or failed step gives up
// the whole batch. An empty list returns true.
bool TSqliteRegistryStore::WriteValues(const QList<TRegWrite>& writes) {
    if (!Writable())
        return false;
    const QString failed = QStringLiteral("a value cannot be written");
    Transaction transaction(db);
    if (!transaction.Begun())
        return FailSqlite(TUse::Write, failed);
    // On conflict name is left alone, so a value keeps its first spelling, and the row keeps its
    // rowid and so its place in ValueNames.
    Statement upsert(db, "INSERT INTO reg_values (key_fold, name_fold, name, type, data) "
                         "VALUES (?1, ?2, ?3, ?4, ?5) "
                         "ON CONFLICT (key_fold, name_fold) "
                         "DO UPDATE SET type = excluded.type, data = excluded.data");
    QString checkedKey;
    for (const TRegWrite& write : writes) {
        const QString keyFold = Fold(write.key);
        // Writes to one key in a row cost one lookup: for keys a, a, b, a there are three. A
        // missing key is not created here.
        if (keyFold != checkedKey && !KeyExistsIn(keyFold))
            return false;
        checkedKey = keyFold;
        upsert.Reset();
        upsert.Bind(1, keyFold).Bind(2, Fold(write.name)).Bind(3, write.name);
        upsert.Bind(4, qint64(DataTypeOf(write.data)));
        std::visit([&upsert](const auto& value) { upsert.Bind(5, value); }, write.data);
        if (upsert.Step() != SQLITE_DONE)
            return FailSqlite(TUse::Write, failed);
    }
    if (!transaction.Commit())
        return FailSqlite(TUse::Write, failed);
    Succeeded();
    return true;
}

bool TSqliteRegistryStore::DeleteValue(const QString& key, const QString& name) {
    if (!Writable())
        return false;
    Statement remove(db, "DELETE FROM reg_values WHERE key_fold = ?1 AND name_fold = ?2");
    remove.Bind(1, Fold(key)).Bind(2, Fold(name));
    if (remove.Step() != SQLITE_DONE)
        return FailSqlite(TUse::Write, QStringLiteral("a value cannot be deleted"));
    Succeeded();
    // False here means that there was no such value, not that the delete failed, which has
    // returned above.
    return sqlite3_changes(db) > 0;
}

QStringList TSqliteRegistryStore::ValueNames(const QString& key) {
    QStringList names;
    if (!Ready())
        return names;
    // Rowid order follows first writing: overwriting a value does not move it, while deleting and
    // writing it again puts it last.
    Statement select(db, "SELECT name FROM reg_values WHERE key_fold = ?1 ORDER BY rowid");
    select.Bind(1, Fold(key));
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW)
        names.append(select.Text(0));
    if (rc != SQLITE_DONE)
        FailSqlite(TUse::Read, QStringLiteral("a key cannot be listed"));
    return names;
}

} // namespace platform
