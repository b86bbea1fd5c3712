/*
 * Gives the settings classes their key paths and their typed reads and writes. Nearly every
 * operation goes through OpenSettingsKey, which swaps the open key for the wanted one, so no
 * caller may count on a key staying open across another call. Reads with a default also write,
 * which makes the stored value explicit after the first read.
 */
#include "settings/RegistryBase.h"

#include "foundation/TextUtils.h"

QString TRegistryBase::AppBranch(const QString& appKey) {
    return QStringLiteral("\\SOFTWARE\\MerrowApps\\") + appKey;
}

TRegistryBase::TRegistryBase(const QString& appKey, quint32 access)
    : platform::TRegistry(access), AppKey(appKey),
      DataKey(AppBranch(appKey) + QStringLiteral("\\Data")),
      PrintersKey(AppBranch(appKey) + QStringLiteral("\\Printers")),
      ParametersKey(AppBranch(appKey) + QStringLiteral("\\Parameters")),
      OfferTypesKey(AppBranch(appKey) + QStringLiteral("\\OfferTypes")) {}

TRegistryBase::~TRegistryBase() {
    CloseKey();
}

bool TRegistryBase::OpenSettingsKey(const QString& key, bool canCreate, quint32 access) {
    // The mask is remembered before opening, and OpenCreating passes it on, so it stays in force
    // for later operations. In read-only mode canCreate has no effect.
    CloseKey();
    Access = access;
    return ReadOnly ? OpenKeyReadOnly(key) : OpenKey(key, canCreate);
}

bool TRegistryBase::WriteStringValue(const QString& key, const QString& name, const QString& text) {
    return OpenCreating(key) && WriteString(name, text);
}

bool TRegistryBase::WriteIntValue(const QString& key, const QString& name, int value) {
    return OpenCreating(key) && WriteInteger(name, value);
}

bool TRegistryBase::WriteBoolValue(const QString& key, const QString& name, bool value) {
    return WriteIntValue(key, name, value ? 1 : 0);
}

bool TRegistryBase::WriteFloatValue(const QString& key, const QString& name, double value) {
    return OpenCreating(key) && WriteFloat(name, value);
}

bool TRegistryBase::WriteValuesTogether(const QList<platform::TRegWrite>& writes) {
    // Each write names its own key, so none is kept open here.
    CloseKey();
    return !ReadOnly && WriteValues(writes);
}

int TRegistryBase::ReadIntDefault(const QString& key, const QString& name, int fallback) {
    // An unopened key gives 0 whatever the fallback, even when that is -1.
    if (!OpenCreating(key))
        return 0;
    switch (GetDataType(name)) {
    case platform::TRegDataType::Integer:
        return ReadInteger(name);
    case platform::TRegDataType::None:
        WriteInteger(name, fallback);
        return fallback;
    default: {
        // Text "3" becomes the integer 3 and "abc" becomes 0; after the rewrite, the next read
        // takes the integer branch.
        const int value = StrToIntDef(ReadString(name), 0);
        WriteInteger(name, value);
        return value;
    }
    }
}

bool TRegistryBase::ReadBoolDefault(const QString& key, const QString& name, bool fallback) {
    // Any stored number but 0 reads as true.
    return ReadIntDefault(key, name, fallback ? 1 : 0) != 0;
}

QString TRegistryBase::ReadStringDefault(const QString& key, const QString& name,
                                         const QString& fallback) {
    if (!OpenCreating(key))
        return QString();
    // A stored empty text counts as present and is returned instead of the fallback.
    if (ValueExists(name))
        return ReadString(name);
    WriteString(name, fallback);
    return fallback;
}
