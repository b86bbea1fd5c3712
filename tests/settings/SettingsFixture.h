#pragma once

#include "comms/WebSession.h"
#include "platform/AppObject.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "platform/SqliteRegistryStore.h"
#include "settings/RegistryTermApp.h"

#include "tests/common/QtPrinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// The branch of the application "Kalvio", written out so that a wrong key name in the code
// shows up.
namespace keys {
const QString Data = QStringLiteral("\\SOFTWARE\\MerrowApps\\Kalvio\\Data");
const QString Printers = QStringLiteral("\\SOFTWARE\\MerrowApps\\Kalvio\\Printers");
const QString Parameters = QStringLiteral("\\SOFTWARE\\MerrowApps\\Kalvio\\Parameters");
const QString OfferTypes = QStringLiteral("\\SOFTWARE\\MerrowApps\\Kalvio\\OfferTypes");
const QString TextStrings = QStringLiteral("\\SOFTWARE\\MerrowApps\\Kalvio\\TextStrings");
const QString TextItems = QStringLiteral("\\SOFTWARE\\MerrowApps\\Kalvio\\TextStrings\\Items");
} // namespace keys

inline platform::TRegData Int(int n) {
    return platform::TRegData(qint32(n));
}
inline platform::TRegData Str(const QString& text) {
    return platform::TRegData(text);
}

// A fresh store file per test, installed as the store in force, with the terminal's settings
// on it. Messages are scripted so a store problem is recorded instead of shown. AgentData is
// process-wide, so each test starts from a cleared one.
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() { AgentData.Clear(); }
    ~SettingsTest() override { AgentData.Clear(); }

    // What the store holds, looked at past the classes under test.
    std::optional<platform::TRegData> Stored(const QString& key, const QString& name) {
        return store.ReadValue(platform::TRegistry::NormalPath(key), name);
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

    QTemporaryDir dir;
    platform::TScriptedMessages messages;
    platform::TSqliteRegistryStore store{dir.filePath(QStringLiteral("registry.sqlite"))};
    platform::ScopedAppObject<platform::TRegistryStore> installedStore{store};
    TRegistryTermApp settings{QStringLiteral("Kalvio")};
    platform::ScopedAppObject<TRegistryTermApp> installedSettings{settings};
};
