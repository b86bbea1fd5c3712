#pragma once

#include <QByteArray>
#include <QString>
#include <sqlite3.h>

// What every SQLite file of the terminal shares: the settings store and the receipt journal.
namespace platform {

// Makes the file's folder (owner-only when new) and the file itself with owner-only rights, so
// it is never readable by others, not even for a moment; an existing file readable by others
// is narrowed to its owner. False with the reason in why when the file cannot be had.
bool PrepareOwnerOnlyFile(const QString& path, QString& why);

// A prepared statement that finalises itself; failures show in Step's result.
class TSqliteStatement {
public:
    TSqliteStatement(sqlite3* db, const char* sql) {
        prepared = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (prepared != SQLITE_OK)
            stmt = nullptr;
    }
    ~TSqliteStatement() { sqlite3_finalize(stmt); }
    TSqliteStatement(const TSqliteStatement&) = delete;
    TSqliteStatement& operator=(const TSqliteStatement&) = delete;

    TSqliteStatement& Bind(int i, const QString& text) {
        sqlite3_bind_text16(stmt, i, text.utf16(), int(text.size() * sizeof(char16_t)),
                            SQLITE_TRANSIENT);
        return *this;
    }
    TSqliteStatement& Bind(int i, qint64 number) {
        sqlite3_bind_int64(stmt, i, number);
        return *this;
    }
    TSqliteStatement& Bind(int i, const QByteArray& bytes) {
        sqlite3_bind_blob(stmt, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code, that of preparing among them (a file that
    // cannot be read already fails there).
    int Step() { return stmt ? sqlite3_step(stmt) : prepared; }
    // Ready to run again with new values.
    void Reset() { sqlite3_reset(stmt); }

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
    int prepared = SQLITE_ERROR;
};

// A write transaction: taken at once (so a busy file is waited for at the start, never
// midway), rolled back unless committed.
class TSqliteTransaction {
public:
    explicit TSqliteTransaction(sqlite3* db) : db(db) {
        begun = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~TSqliteTransaction() {
        if (begun && !committed)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    TSqliteTransaction(const TSqliteTransaction&) = delete;
    TSqliteTransaction& operator=(const TSqliteTransaction&) = delete;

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

} // namespace platform
