#pragma once

#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "settings/AppTextStrings.h"
#include "settings/RegistryTermApp.h"

#include "tests/common/WindowFixture.h"

// A betting window's surroundings: the settings, the interface texts and a connection of the
// test's own on the scripted seams of WindowTest. Without a server the addresses stay empty,
// so a test that reaches the network fails rather than waits.
class BettingWindowTest : public WindowTest {
protected:
    TRegistryTermApp settings{QStringLiteral("Kalvio")};
    platform::ScopedAppObject<TRegistryTermApp> installedSettings{settings};
    TAppTextStrings texts{QStringLiteral("Kalvio")};
    platform::ScopedAppObject<TAppTextStrings> installedTexts{texts};
    TUrlList urls;
    platform::ScopedAppObject<TUrlList> installedUrls{urls};
    THttpBaseConnection connection;
    platform::ScopedAppObject<THttpBaseConnection> installedConnection{connection};
};

// The same against the demo server over loopback, logged on as the demo agent.
template <class Fixture>
class BettingServerTest : public TWithDemoServer<Fixture, BettingWindowTest> {
protected:
    void SetUp() override {
        ASSERT_TRUE(this->server->IsRunning()) << "demo server did not start";
        this->urls.AppFolder = this->server->TerminalFolder();
        this->urls.LoadConfig("Kalvio40.ini", "MerrowParams.ini");
        AgentData.AppVersion.SetValue(4.11);
        this->texts.RefreshTexts(0, 1);
        ASSERT_TRUE(
            this->connection.Logon(this->urls.CommandUrl("LOGIN"), "demo", "demo1234", true));
    }
};
