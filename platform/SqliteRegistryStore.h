#pragma once

#include "platform/RegistryStore.h"

struct sqlite3;

namespace platform {

// The registry of a platform that has none: one SQLite database per user. Every write is one
// transaction in a write-ahead log synchronised to disk, so a crash or a power loss leaves
// the old value or the new one. The file is readable and writable by its owner only. Two
// programs of the same user may share it: a busy store is waited for, not reported.
//
// A store that cannot be opened or used says so once, with its path and the reason, and then
// behaves like a key that cannot be opened; it never raises.
class TSqliteRegistryStore : public TRegistryStore {
public:
    explicit TSqliteRegistryStore(const QString& path);
    ~TSqliteRegistryStore() override;
    TSqliteRegistryStore(const TSqliteRegistryStore&) = delete;
    TSqliteRegistryStore& operator=(const TSqliteRegistryStore&) = delete;

    // The environment variable that names the store's file instead of the default.
    static constexpr const char* PathVariable = "KALVIO_SETTINGS_STORE";
    // $KALVIO_SETTINGS_STORE, else registry.sqlite in the "kalvio" folder of the user's
    // configuration folder (XDG_CONFIG_HOME, by default ~/.config).
    static QString DefaultPath();

    const QString& Path() const { return path; }
    bool IsOpen() const { return db != nullptr; }
    // What went wrong first, empty while all is well.
    const QString& Problem() const { return problem; }

    bool KeyExists(const QString& key) override;
    bool CreateKey(const QString& key) override;
    std::optional<TRegData> ReadValue(const QString& key, const QString& name) override;
    bool WriteValue(const QString& key, const QString& name, const TRegData& data) override;
    bool DeleteValue(const QString& key, const QString& name) override;
    QStringList ValueNames(const QString& key) override;

private:
    class Statement;
    class Transaction;

    bool Open();
    bool PrepareFile();
    bool Exec(const char* sql);
    bool KeyExistsIn(const QString& fold);
    // Records the failure and tells the agent, once per store.
    bool Fail(const QString& what);
    bool FailSqlite(const QString& what);

    QString path;
    QString problem;
    sqlite3* db = nullptr;
};

} // namespace platform
