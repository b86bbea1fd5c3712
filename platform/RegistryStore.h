#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace platform {

// The three kinds of data a value holds, as the registry types them.
enum class TRegDataType { None, String, Integer, Binary };

// One value's data; the alternative decides its type.
using TRegData = std::variant<QString, qint32, QByteArray>;

TRegDataType DataTypeOf(const TRegData& data);

// One value to write: the path of its key, its name and its data.
struct TRegWrite {
    QString key;
    QString name;
    TRegData data;
};

// The current user's tree of keys, each holding named, typed values. Key paths are given
// below the user's root, their parts joined with "\" and without a leading or trailing "\"
// (the empty path is the root). Names of keys and of values are compared without regard to
// letter case and keep the case they were created with.
//
// Every operation reports failure as a result (false, nothing, an empty list): a store that
// cannot be used behaves like a key that cannot be opened.
class TRegistryStore {
public:
    virtual ~TRegistryStore() = default;

    virtual bool KeyExists(const QString& key) = 0;
    // Creates the key and the keys above it; true when it exists afterwards.
    virtual bool CreateKey(const QString& key) = 0;
    virtual std::optional<TRegData> ReadValue(const QString& key, const QString& name) = 0;
    // Writes into an existing key; the old value or the new one survives any interruption.
    virtual bool WriteValue(const QString& key, const QString& name, const TRegData& data) = 0;
    // Writes every value or none of them, into existing keys: what belongs together is kept
    // together, and many values cost one write.
    virtual bool WriteValues(const QList<TRegWrite>& writes) = 0;
    virtual bool DeleteValue(const QString& key, const QString& name) = 0;
    // Names of the key's values in the order they were first written.
    virtual QStringList ValueNames(const QString& key) = 0;
};

// The store in force: the one a test installed with ScopedAppObject<TRegistryStore>, else the
// user's own store, opened on first use.
TRegistryStore& RegistryStore();

} // namespace platform
