#pragma once

#include "ledger/MoneyLedger.h"
#include "platform/AppObject.h"
#include "platform/Registry.h"
#include "platform/SqliteRegistryStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

// The settings branch of the application "Kalvio", written out so that a wrong key name in
// the code shows up.
namespace keys {
const QString Branch = QStringLiteral("SOFTWARE\\MerrowApps\\Kalvio");
const QString Data = Branch + QStringLiteral("\\Data");
const QString Printers = Branch + QStringLiteral("\\Printers");
const QString Parameters = Branch + QStringLiteral("\\Parameters");
const QString OfferTypes = Branch + QStringLiteral("\\OfferTypes");
const QString TextStrings = Branch + QStringLiteral("\\TextStrings");
const QString TextItems = TextStrings + QStringLiteral("\\Items");
} // namespace keys

inline platform::TRegData Int(int n) {
    return platform::TRegData(qint32(n));
}
inline platform::TRegData Str(const QString& text) {
    return platform::TRegData(text);
}

// A fresh store file for one test, installed as the store in force (nothing of the user's is
// touched), and ways to look at it past the classes under test.
class TTestStore {
public:
    std::optional<platform::TRegData> Stored(const QString& key, const QString& name) {
        return store.ReadValue(platform::TRegistry::NormalPath(key), name);
    }
    QString StoredText(const QString& key, const QString& name) {
        const auto value = Stored(key, name);
        return value && std::holds_alternative<QString>(*value) ? std::get<QString>(*value)
                                                                : QString();
    }
    QStringList StoredNames(const QString& key) {
        return store.ValueNames(platform::TRegistry::NormalPath(key));
    }
    bool KeyStored(const QString& key) {
        return store.KeyExists(platform::TRegistry::NormalPath(key));
    }
    void Put(const QString& key, const QString& name, const platform::TRegData& data) {
        const QString path = platform::TRegistry::NormalPath(key);
        ASSERT_TRUE(store.CreateKey(path));
        ASSERT_TRUE(store.WriteValue(path, name, data));
    }

    QTemporaryDir storeDir;
    platform::TSqliteRegistryStore store{storeDir.filePath(QStringLiteral("registry.sqlite"))};
    platform::ScopedAppObject<platform::TRegistryStore> installedStore{store};
    // A money ledger of the test's own beside the store: an entry one test leaves open must
    // never be sent again by the next.
    TMoneyLedger ledger{storeDir.filePath(QStringLiteral("ledger.sqlite"))};
    platform::ScopedAppObject<TMoneyLedger> installedLedger{ledger};
};
