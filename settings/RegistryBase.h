#pragma once

#include "platform/Registry.h"

#include <QString>

// The application's branch of the registry and the reads and writes every settings class
// shares. Each operation closes the key that is open, opens the one it needs and leaves it
// open. A key that cannot be opened makes a write do nothing and a read give 0, false or the
// empty text; nothing raises and nothing is shown.
class TRegistryBase : public platform::TRegistry {
public:
    TRegistryBase(const QString& appKey, quint32 access);
    ~TRegistryBase() override;

    // "\SOFTWARE\MerrowApps\" + appKey: the branch all keys of the application lie in.
    static QString AppBranch(const QString& appKey);

    const QString AppKey;
    const QString DataKey;
    const QString PrintersKey;
    const QString ParametersKey;
    const QString OfferTypesKey;
    // When set, keys are opened read-only (this program always writes).
    bool ReadOnly = false;

    bool OpenSettingsKey(const QString& key, bool canCreate, quint32 access);

    // Each opens the key (creating it) and writes; false when the value was not written.
    bool WriteStringValue(const QString& key, const QString& name, const QString& text);
    bool WriteIntValue(const QString& key, const QString& name, int value);
    bool WriteBoolValue(const QString& key, const QString& name, bool value);
    // Floating point, kept as an 8-byte binary value.
    bool WriteFloatValue(const QString& key, const QString& name, double value);
    // Values of any keys (created when missing), all of them or none, as one write.
    bool WriteValuesTogether(const QList<platform::TRegWrite>& writes);

    // A missing value gets the default written and returned. A value stored with another type
    // is read as text, taken as a whole number (0 when it is not one) and rewritten as an
    // integer.
    int ReadIntDefault(const QString& key, const QString& name, int fallback);
    bool ReadBoolDefault(const QString& key, const QString& name, bool fallback);
    // The value's data as text whatever its type; a missing value gets the default written.
    QString ReadStringDefault(const QString& key, const QString& name, const QString& fallback);

protected:
    // Opens the key, creating it when missing, with the access mask in force.
    bool OpenCreating(const QString& key) { return OpenSettingsKey(key, true, Access); }
};
