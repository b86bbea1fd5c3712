/*
 * Runs the settings classes through a terminal's start-up and logon over real HTTP. The texts are
 * downloaded first, the logon then fills the process-wide AgentData, and the term parameters are
 * loaded last and read back through the getters. The growth of the server's log between two steps
 * shows whether a step sent a request.
 */
#include "SettingsFixture.h"

#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "settings/AppTextStrings.h"
#include "settings/ParamBaseClass.h"
#include "settings/RegistryPrinterCfg.h"

#include "tests/common/DemoServer.h"

namespace {

// The demo server over real HTTP on loopback, with feature 3 withdrawn for its shop; the
// server addresses and the connection are installed as the main window installs them.
class SettingsServerTest : public TWithDemoServer<SettingsServerTest, SettingsTest> {
public:
    static QStringList ServerArguments() { return {"--feature-off", "3"}; }

protected:
    void SetUp() override {
        ASSERT_TRUE(server->IsRunning()) << "demo server did not start";
        urls.AppFolder = server->TerminalFolder();
        urls.LoadConfig("Kalvio40.ini", "MerrowParams.ini");
        // The base fixture's constructor has cleared AgentData, so the version has to be set again
        // here, before the test logs on.
        AgentData.AppVersion.SetValue(4.11);
    }
    qsizetype Requests() const { return server->Log().count(u'\n'); }

    // Each installer is declared after the object it refers to, so it is destroyed first and never
    // points at a dead object.
    TUrlList urls;
    platform::ScopedAppObject<TUrlList> installedUrls{urls};
    THttpBaseConnection connection;
    platform::ScopedAppObject<THttpBaseConnection> installedConnection{connection};
};

TEST_F(SettingsServerTest, TextsAtStartUpThenParametersAfterLogon) {
    TAppTextStrings texts("Kalvio");
    texts.RefreshTexts(0, 1);
    ASSERT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
    EXPECT_EQ(texts.Text(384), "The connection to the server failed");
    EXPECT_GT(texts.GetVersion(), 0);
    EXPECT_EQ(texts.GetRegionId(), 1);

    ASSERT_TRUE(connection.Logon(urls.CommandUrl("LOGIN"), "demo", "demo1234", false));
    ASSERT_GT(AgentData.LoginId, 0);
    // The logon announces the version just loaded: no second download.
    const qsizetype before = Requests();
    texts.RefreshTexts(AgentData.StringVersion, AgentData.RegionId);
    EXPECT_EQ(Requests(), before);

    TParamBaseClass params;
    ASSERT_TRUE(params.LoadTermParams());
    // The refresh above sent nothing, so the growth since before comes from LoadTermParams alone.
    EXPECT_GT(Requests(), before);
    // Feature 3 is off because of ServerArguments; feature 2 is the counter-check that the others
    // are not withdrawn with it.
    EXPECT_TRUE(settings.IsFeatureOff(3));
    EXPECT_FALSE(settings.IsFeatureOff(2));
    EXPECT_EQ(settings.GetMaxFolds(), 8);
    EXPECT_EQ(settings.GetMinStake().ToText(), "1.00");
    EXPECT_EQ(settings.GetStakeTaxFraction(), 0);
    EXPECT_EQ(settings.GetParam(13), "2.5");
    TRegistryPrinterCfg printers("Kalvio");
    EXPECT_EQ(printers.GetTillRollLogoFile(), "ReceiptLogo.bmp");
    EXPECT_EQ(printers.GetSheetReceiptLogoFile(), "ReceiptLogo.jpg");
    EXPECT_TRUE(printers.GetSheetReceiptLogoSelected());
    EXPECT_EQ(printers.GetSheetLogoAlignment(), 1);
    EXPECT_TRUE(messages.Shown.isEmpty());
}

} // namespace
