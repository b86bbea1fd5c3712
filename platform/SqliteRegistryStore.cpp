#include "platform/SqliteRegistryStore.h"

#include "platform/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sqlite3.h>

namespace platform {
namespace {

// Long enough for any other terminal's write to finish; a lock must never reach the agent.
constexpr int BusyTimeoutMs = 10000;

constexpr auto OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr auto OthersRights = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                              QFileDevice::ExeGroup | QFileDevice::ReadOther |
                              QFileDevice::WriteOther | QFileDevice::ExeOther;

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

} // namespace

// A prepared statement that finalises itself; failures show in Step's result.
class TSqliteRegistryStore::Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int i, const QString& text) {
        sqlite3_bind_text16(stmt, i, text.utf16(), int(text.size() * sizeof(char16_t)),
                            SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, qint64 number) {
        sqlite3_bind_int64(stmt, i, number);
        return *this;
    }
    Statement& Bind(int i, const QByteArray& bytes) {
        sqlite3_bind_blob(stmt, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return stmt ? sqlite3_step(stmt) : SQLITE_ERROR; }

    QString Text(int column) const {
        const void* data = sqlite3_column_text16(stmt, column);
        const int bytes = sqlite3_column_bytes16(stmt, column);
        return QString::fromUtf16(static_cast<const char16_t*>(data), bytes / 2);
    }
    qint64 Integer(int column) const { return sqlite3_column_int64(stmt, column); }
    QByteArray Blob(int column) const {
        const void* data = sqlite3_column_blob(stmt, column);
        return QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(stmt, column));
    }

private:
    sqlite3_stmt* stmt = nullptr;
};

// A write transaction: taken at once (so a busy store is waited for at the start, never
// midway), rolled back unless committed.
class TSqliteRegistryStore::Transaction {
public:
    explicit Transaction(sqlite3* db) : db(db) {
        begun = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Transaction() {
        if (begun && !committed)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool Begun() const { return begun; }
    bool Commit() {
        committed = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        return committed;
    }

private:
    sqlite3* db;
    bool begun = false;
    bool committed = false;
};

TSqliteRegistryStore::TSqliteRegistryStore(const QString& path) : path(path) {
    // A store that did not open stays closed, so every later call fails quietly.
    if (!Open()) {
        sqlite3_close(db);
        db = nullptr;
    }
}

TSqliteRegistryStore::~TSqliteRegistryStore() {
    sqlite3_close(db);
}

QString TSqliteRegistryStore::DefaultPath() {
    const QString configured = qEnvironmentVariable(PathVariable);
    if (!configured.isEmpty())
        return configured;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QStringLiteral("/kalvio/registry.sqlite");
}

bool TSqliteRegistryStore::Open() {
    if (!PrepareFile())
        return false;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        return FailSqlite(QStringLiteral("it cannot be opened"));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    if (sqlite3_db_readonly(db, "main") == 1)
        return Fail(QStringLiteral("the file is read-only"));

    // The write-ahead log keeps the last committed state intact through a crash and lets a
    // second program read while one writes; FULL synchronises every commit to disk.
    {
        Statement journal(db, "PRAGMA journal_mode=WAL");
        if (journal.Step() != SQLITE_ROW)
            return FailSqlite(QStringLiteral("it cannot be read"));
        if (journal.Text(0).compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0)
            return Fail(QStringLiteral("its journal cannot be kept beside it"));
    }
    if (!Exec("PRAGMA synchronous=FULL"))
        return FailSqlite(QStringLiteral("it cannot be set up"));
    Transaction schema(db);
    if (!schema.Begun() || !Exec(Schema) || !schema.Commit())
        return FailSqlite(QStringLiteral("its tables cannot be set up"));
    return true;
}

bool TSqliteRegistryStore::PrepareFile() {
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder))
            return Fail(QStringLiteral("its folder cannot be created"));
        QFile::setPermissions(folder, OwnerOnly | QFileDevice::ExeOwner);
    }
    if (!file.exists()) {
        // Created here with owner-only rights, so it is never readable by others, not even
        // for a moment; SQLite gives its journal files the same rights.
        QFile created(path);
        if (!created.open(QIODevice::ReadWrite | QIODevice::NewOnly, OwnerOnly) &&
            !QFileInfo::exists(path))
            return Fail(QStringLiteral("the file cannot be created (") + created.errorString() +
                        u')');
    } else if (QFile::permissions(path) & OthersRights) {
        QFile::setPermissions(path, OwnerOnly);
    }
    return true;
}

bool TSqliteRegistryStore::Exec(const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool TSqliteRegistryStore::Fail(const QString& what) {
    if (problem.isEmpty()) {
        problem = what;
        ShowMessage(QStringLiteral("The settings store \"") + QDir::toNativeSeparators(path) +
                    QStringLiteral("\" cannot be used: ") + what +
                    QStringLiteral(".\nThe terminal goes on, but its settings are not kept "
                                   "until this is put right."));
    }
    return false;
}

bool TSqliteRegistryStore::FailSqlite(const QString& what) {
    const QString reason =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    return Fail(what + QStringLiteral(" (") + reason + u')');
}

bool TSqliteRegistryStore::KeyExistsIn(const QString& fold) {
    if (fold.isEmpty())
        return true;
    Statement select(db, "SELECT 1 FROM reg_keys WHERE fold = ?1");
    select.Bind(1, fold);
    const int rc = select.Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        FailSqlite(QStringLiteral("a key cannot be read"));
    return rc == SQLITE_ROW;
}

bool TSqliteRegistryStore::KeyExists(const QString& key) {
    return db && KeyExistsIn(Fold(key));
}

bool TSqliteRegistryStore::CreateKey(const QString& key) {
    if (!db)
        return false;
    const QString fold = Fold(key);
    // Most opens find their key: only a missing one costs a write.
    if (KeyExistsIn(fold))
        return true;
    Transaction transaction(db);
    if (!transaction.Begun())
        return FailSqlite(QStringLiteral("a key cannot be created"));
    const QStringList parts = key.split(u'\\');
    QString path;
    for (const QString& part : parts) {
        path += path.isEmpty() ? part : u'\\' + part;
        Statement insert(db, "INSERT INTO reg_keys (fold, path) VALUES (?1, ?2) "
                             "ON CONFLICT (fold) DO NOTHING");
        insert.Bind(1, Fold(path)).Bind(2, path);
        if (insert.Step() != SQLITE_DONE)
            return FailSqlite(QStringLiteral("a key cannot be created"));
    }
    if (!transaction.Commit())
        return FailSqlite(QStringLiteral("a key cannot be created"));
    return true;
}

std::optional<TRegData> TSqliteRegistryStore::ReadValue(const QString& key, const QString& name) {
    if (!db)
        return std::nullopt;
    Statement select(db,
                     "SELECT type, data FROM reg_values WHERE key_fold = ?1 AND name_fold = ?2");
    select.Bind(1, Fold(key)).Bind(2, Fold(name));
    const int rc = select.Step();
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE)
            FailSqlite(QStringLiteral("a value cannot be read"));
        return std::nullopt;
    }
    std::optional<TRegData> data;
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
    if (!db)
        return false;
    Transaction transaction(db);
    if (!transaction.Begun())
        return FailSqlite(QStringLiteral("a value cannot be written"));
    const QString keyFold = Fold(key);
    if (!KeyExistsIn(keyFold))
        return false;
    Statement upsert(db, "INSERT INTO reg_values (key_fold, name_fold, name, type, data) "
                         "VALUES (?1, ?2, ?3, ?4, ?5) "
                         "ON CONFLICT (key_fold, name_fold) "
                         "DO UPDATE SET type = excluded.type, data = excluded.data");
    upsert.Bind(1, keyFold).Bind(2, Fold(name)).Bind(3, name);
    upsert.Bind(4, qint64(DataTypeOf(data)));
    std::visit([&upsert](const auto& value) { upsert.Bind(5, value); }, data);
    if (upsert.Step() != SQLITE_DONE || !transaction.Commit())
        return FailSqlite(QStringLiteral("a value cannot be written"));
    return true;
}

bool TSqliteRegistryStore::DeleteValue(const QString& key, const QString& name) {
    if (!db)
        return false;
    Statement remove(db, "DELETE FROM reg_values WHERE key_fold = ?1 AND name_fold = ?2");
    remove.Bind(1, Fold(key)).Bind(2, Fold(name));
    if (remove.Step() != SQLITE_DONE)
        return FailSqlite(QStringLiteral("a value cannot be deleted"));
    return sqlite3_changes(db) > 0;
}

QStringList TSqliteRegistryStore::ValueNames(const QString& key) {
    QStringList names;
    if (!db)
        return names;
    Statement select(db, "SELECT name FROM reg_values WHERE key_fold = ?1 ORDER BY rowid");
    select.Bind(1, Fold(key));
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW)
        names.append(select.Text(0));
    if (rc != SQLITE_DONE)
        FailSqlite(QStringLiteral("a key cannot be listed"));
    return names;
}

} // namespace platform
