#pragma once

#include "comms/WebSession.h"
#include "platform/AppObject.h"
#include "platform/widgets/Messages.h"
#include "settings/RegistryTermApp.h"

#include "tests/common/QtPrinters.h"
#include "tests/common/StoreFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh store per test with the terminal's settings on it. Messages are scripted so a store
// problem is recorded instead of shown. AgentData is process-wide, so each test starts from a
// cleared one.
class SettingsTest : public ::testing::Test, protected TTestStore {
protected:
    SettingsTest() { AgentData.Clear(); }
    ~SettingsTest() override { AgentData.Clear(); }

    platform::TScriptedMessages messages;
    TRegistryTermApp settings{QStringLiteral("Kalvio")};
    platform::ScopedAppObject<TRegistryTermApp> installedSettings{settings};
};
