#pragma once

#include "betting/BetSlip.h"
#include "betting/EventLookup.h"
#include "betting/PlaceRequest.h"
#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "settings/AppTextStrings.h"
#include "settings/RegistryTermApp.h"

#include "tests/common/WindowFixture.h"

#include <functional>
#include <memory>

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

    // The first selections of the server's prepared coupon "PB1001".
    void AddCatalogueSelections(TBetSlip400& target, int count) {
        THttpBaseConnection& connection = this->connection;
        ASSERT_TRUE(
            connection.PostCommand(this->urls.CommandUrl("PREBETEVENTLISTURL"), "code=PB1001"));
        const TBaseStringList& reply = connection.ReplyList();
        ASSERT_GE(reply.ItemCount(), count);
        for (int n = 1; n <= count; ++n) {
            const TEventReply event = TEventReply::ReadPreBetItem(reply, n, 1);
            std::unique_ptr<TBetEvent400> selection = event.NewSelection(n, event.EventCode, false);
            TResultKey key;
            ASSERT_TRUE(event.KeyOfObject(event.SelectedObjectID, key));
            const TEventReply::TOutcome& outcome = event.Outcome(key);
            selection->SetOutcome(outcome.ObjectId, outcome.Description, outcome.ThirdDescription,
                                  outcome.ResultCode, outcome.Odds);
            ASSERT_TRUE(target.AddSelection(selection));
        }
    }

    // The id of a bet of this terminal that the server refused for its stake, as an
    // authorisation names it; wanted picks one (the server decides by an id's last digit).
    // 0 when none came.
    int RefusedBetId(const std::function<bool(int)>& wanted) {
        for (int placed = 0; placed < 20; ++placed) {
            TBetSlip400 slip;
            AddCatalogueSelections(slip, 1);
            if (::testing::Test::HasFatalFailure())
                return 0;
            slip.Stake = 500;
            THttpBaseConnection& connection = this->connection;
            if (!connection.PostCommand(this->urls.CommandUrl("PLACE"),
                                        TPlaceRequest::Compose(slip)))
                return 0;
            const int betId = connection.ReplyList().GetInt("BETID");
            if (connection.ReplyList().GetInt("ERRCODE") == -3522 && wanted(betId))
                return betId;
        }
        return 0;
    }
};
