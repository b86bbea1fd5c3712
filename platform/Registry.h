#pragma once

#include "platform/RegistryStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// The registry as a program sees it: one key open at a time below the current user's root,
// and typed reads and writes of that key's values. Key paths are absolute below the root
// ("\SOFTWARE\Vendor\App"); the leading "\" may be left out. Nothing raises: a value that
// cannot be read reads as nothing, a write that cannot be made returns false.
class TRegistry {
public:
    // Full access, the mask every caller of this program passes.
    static constexpr quint32 KeyAllAccess = 0xF003F;

    explicit TRegistry(quint32 access = KeyAllAccess, TRegistryStore& store = RegistryStore());
    virtual ~TRegistry() = default;
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    // Kept for the caller; the store grants every access to its one user.
    quint32 Access;

    // Opens the key, creating it (and the keys above it) when canCreate. True when open.
    bool OpenKey(const QString& key, bool canCreate);
    // Opens an existing key so that every write through it is refused.
    bool OpenKeyReadOnly(const QString& key);
    void CloseKey();
    bool IsKeyOpen() const { return keyOpen; }
    // The open key's path in the store's form ("SOFTWARE\Vendor\App"), empty when none is open.
    QString CurrentPath() const { return keyOpen ? current : QString(); }
    bool KeyExists(const QString& key) const;

    // Of the open key:
    bool ValueExists(const QString& name) const;
    TRegDataType GetDataType(const QString& name) const;
    QStringList GetValueNames() const;
    // The value's data as text whatever its type: a string as it is, an integer in decimal,
    // an 8-byte binary as the floating-point number it holds ("." as decimal point), other
    // binary data in hexadecimal; empty when missing.
    QString ReadString(const QString& name) const;
    // An integer value; 0 when missing or of another type.
    int ReadInteger(const QString& name) const;
    QByteArray ReadBinaryData(const QString& name) const;
    // A floating-point value, kept as 8 bytes of binary data; 0 when it is not one.
    double ReadFloat(const QString& name) const;

    bool WriteString(const QString& name, const QString& text);
    bool WriteInteger(const QString& name, int value);
    bool WriteBinaryData(const QString& name, const QByteArray& data);
    bool WriteFloat(const QString& name, double value);
    bool DeleteValue(const QString& name);

    // Writes values of any keys, creating the keys, all of them or none, as one write; the
    // open key is closed first.
    bool WriteValues(const QList<TRegWrite>& writes);

    // "\A\\B\" and "A\B" name the same key; the store is given the second form.
    static QString NormalPath(const QString& key);

private:
    std::optional<TRegData> Read(const QString& name) const;
    bool Write(const QString& name, const TRegData& data);

    TRegistryStore& store;
    QString current;
    bool keyOpen = false;
    bool readOnly = false;
};

} // namespace platform
