#pragma once

#include "platform/RegistryStore.h"

struct sqlite3;

namespace platform {

// How a store is opened; the defaults are the program's.
struct TSqliteStoreOptions {
    // How long a store that another program has locked is waited for.
    int busyTimeoutMs = 10000;
    // Opens the file for reading only, as when the file or its folder cannot be written.
    bool readOnly = false;
};

// The registry of a platform that has none: one SQLite database per user. Every write is one
// transaction in a write-ahead log synchronised to disk, so a crash or a power loss leaves
// the old value or the new one. The file is readable and writable by its owner only. Two
// programs of the same user may share it: a busy store is waited for.
//
// A store loses no more than it must, and it never raises:
// - one that cannot be written (the file or its folder is read-only) is still read;
// - one that another program holds locked past the wait is tried again at a later action;
// - one that cannot be used at all (damaged, not creatable) behaves like a key that cannot be
//   opened.
// Each of these is told with the path and the reason; so is each failed read or write, once
// per action of the agent.
class TSqliteRegistryStore : public TRegistryStore {
public:
    explicit TSqliteRegistryStore(const QString& path, const TSqliteStoreOptions& options = {});
    ~TSqliteRegistryStore() override;
    TSqliteRegistryStore(const TSqliteRegistryStore&) = delete;
    TSqliteRegistryStore& operator=(const TSqliteRegistryStore&) = delete;

    // The environment variable that names the store's file instead of the default.
    static constexpr const char* PathVariable = "KALVIO_SETTINGS_STORE";
    // $KALVIO_SETTINGS_STORE, else registry.sqlite in the "kalvio" folder of the user's
    // configuration folder (XDG_CONFIG_HOME, by default ~/.config).
    static QString DefaultPath();
    // A file of the terminal's kept beside the store in force: "<kind>.sqlite" beside the
    // default store, "<store name>.<kind>.sqlite" beside a store of another name, so two
    // terminals with stores of their own keep their files apart.
    static QString BesideStore(const QString& kind);

    const QString& Path() const { return path; }
    bool IsOpen() const { return db != nullptr; }
    // Open for reading only: writes are refused.
    bool IsReadOnly() const { return state == TState::ReadOnly; }
    // What went wrong last (or why the store is read-only), empty while all is well.
    const QString& Problem() const { return problem; }

    bool KeyExists(const QString& key) override;
    bool CreateKey(const QString& key) override;
    std::optional<TRegData> ReadValue(const QString& key, const QString& name) override;
    bool WriteValue(const QString& key, const QString& name, const TRegData& data) override;
    bool WriteValues(const QList<TRegWrite>& writes) override;
    bool DeleteValue(const QString& key, const QString& name) override;
    QStringList ValueNames(const QString& key) override;

private:
    // Waiting: not open yet, or locked by another program at the last try.
    enum class TState { Waiting, Writable, ReadOnly, Broken };
    enum class TUse { Read, Write };

    void Open();
    TState TryOpen();
    TState OpenForReading(const QString& reason);
    bool OpenFile(int flags, const char* parameters);
    bool PrepareFile();
    // The result code of looking for the store's tables; tables tells whether both are there.
    int FindTables(bool& tables);
    // Records the failure of an opening step; a lock leaves the store waiting, all else broken.
    TState OpenFailed(const QString& what);
    TState Broken(const QString& what);
    // Opens a waiting store; once per action, so a lasting lock costs one wait per action.
    bool Ready();
    bool Writable() { return Ready() && state == TState::Writable; }
    bool KeyExistsIn(const QString& fold);
    bool FailSqlite(TUse use, const QString& what);
    void Succeeded() { told = false; }
    void Tell(const QString& what, const QString& consequence);

    QString path;
    TSqliteStoreOptions options;
    TState state = TState::Waiting;
    QString problem;
    sqlite3* db = nullptr;
    quint64 triedInAction = 0;
    bool told = false;
    quint64 toldInAction = 0;
};

} // namespace platform
