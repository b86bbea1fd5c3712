/*
 * Checks what a blocking request does while the server is slow: the calling thread's event loop
 * keeps running, input is held back, a read can be cancelled but a bet cannot, and no request
 * nests. The fixture installs a recording wait view and a URL list, and each test maps a command
 * name to a slow page and calls PostCommand, which returns only once the request has ended. Timers
 * started before that call act in the middle of it, and what they leave behind is checked after it
 * returns.
 */
#include "comms/RequestWait.h"
#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "platform/AppObject.h"

#include "tests/common/DemoServer.h"
#include "tests/common/FaultProxy.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Records what the connection shows while it waits; the test may press its cancel.
class TRecordingWait : public TRequestWaitView {
public:
    void ShowWait(const QString& what, const std::function<void()>& cancelRequest) override {
        Shown.append(what);
        cancel = cancelRequest;
        // An empty cancelRequest marks a request that cannot be cancelled, so whether it is set is
        // what gets recorded.
        Cancellable.append(bool(cancelRequest));
    }
    void UpdateWait(int seconds) override { LastSeconds = seconds; }
    void HideWait() override { ++Hidden; }
    bool Owns(const QObject*) const override { return false; }
    void Cancel() const {
        if (cancel)
            cancel();
    }

    QStringList Shown;
    QList<bool> Cancellable;
    // Starts at -1 so that a wait that was never updated differs from one updated with 0 seconds.
    int LastSeconds = -1;
    int Hidden = 0;

private:
    std::function<void()> cancel;
    // Kept as the last member: it is built after the lists and the callback and destroyed before
    // them, so the view is complete while it is installed.
    platform::ScopedAppObject<TRequestWaitView> installed{*this};
};

class TPaintCounter : public QWidget {
public:
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++Paints; }
};

class RequestWaitTest : public TWithDemoServer<RequestWaitTest> {
protected:
    void SetUp() override {
        ASSERT_TRUE(server->IsRunning());
        AgentData.Clear();
        // Set directly, without configuration files; "stall?seconds=2" then becomes the server's
        // origin plus "/test/stall?seconds=2".
        urls.ScriptBaseUrl = server->Origin() + "/test/";
    }
    void TearDown() override { AgentData.Clear(); }

    TUrlList urls;
    platform::ScopedAppObject<TUrlList> installedUrls{urls};
    THttpBaseConnection connection;
    TRecordingWait wait;
};

// While the server thinks, the window's thread paints and runs its timers; a click meanwhile
// reaches nothing, so no second command can start.
TEST_F(RequestWaitTest, TheWindowLivesWhileTheServerThinks) {
    TPaintCounter counter;
    counter.resize(100, 40);
    counter.show();
    QPushButton button(QStringLiteral("Enter Bet"));
    button.show();
    QSignalSpy clicked(&button, &QPushButton::clicked);
    int ticks = 0;
    int paintsBefore = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        counter.update();
        // The baseline is taken at the first tick, already inside the wait, so paints from showing
        // the window do not count.
        if (ticks == 1)
            paintsBefore = counter.Paints;
        // The tenth tick comes at about 500 ms, well within the two-second stall.
        if (ticks == 10)
            QTest::mouseClick(&button, Qt::LeftButton);
    });
    timer.start(50);
    urls.Insert(0, "LEAGUEURL=stall?seconds=2");
    EXPECT_TRUE(connection.PostCommand(urls.CommandUrl("LEAGUEURL"), QString()));
    timer.stop();
    // Two seconds at 50 ms give about 40 ticks; asking for 30 leaves room for a slow machine.
    EXPECT_GE(ticks, 30);
    EXPECT_GT(counter.Paints, paintsBefore + 5);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(wait.Shown, QStringList{"Loading the leagues"});
    EXPECT_GE(wait.LastSeconds, 1);
    EXPECT_EQ(wait.Hidden, 1);
    // Input reaches windows again once the answer is in.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(RequestWaitTest, AReadCanBeCancelledAMoneyCommandCannot) {
    urls.Insert(0, "LEAGUEURL=stall?seconds=20");
    QTimer::singleShot(600, [this] { wait.Cancel(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(connection.PostCommand(urls.CommandUrl("LEAGUEURL"), QString()));
    // Far below the 20-second stall, so the call was ended by the cancel and not by the answer.
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_EQ(connection.ConnectStatus.ExceptMsg, "The request was cancelled.");
    EXPECT_EQ(connection.ReplyList().Count(), 0);
    EXPECT_EQ(wait.Cancellable, QList<bool>{true});

    // A bet that is slow to be answered can only be waited for, and says why.
    const TFaultProxy proxy(server->Port());
    ASSERT_TRUE(proxy.IsRunning());
    ASSERT_TRUE(proxy.Arm("drip", "place.asp"));
    urls.ScriptBaseUrl = proxy.Origin() + "/kalvio/";
    urls.Insert(0, "PLACE=place.asp");
    connection.SetTimeoutSeconds(1);
    // The second ShowWait has replaced the stored callback with an empty one, so this Cancel does
    // nothing and the request ends without it.
    QTimer::singleShot(600, [this] { wait.Cancel(); });
    EXPECT_FALSE(connection.PostCommand(urls.CommandUrl("PLACE"), QString()));
    EXPECT_EQ(wait.Cancellable, (QList<bool>{true, false}));
    EXPECT_TRUE(wait.Shown.last().startsWith("Placing the bet: the answer is awaited"));
    // False from PostCommand does not mean that no bet was placed: the command may have reached
    // the server.
    EXPECT_TRUE(connection.OutcomeUnknown());
    for (const char* command :
         {"PLACE", "PLACECGB", "PLACEDEPOSIT", "INSPAY", "EFFECTPAYOUT", "OPENAC", "LOGIN"})
        EXPECT_FALSE(TRequestKind::Of(command).Cancellable) << command;
}

// A timer that fires during a request cannot start another one inside it.
TEST_F(RequestWaitTest, NoRequestStartsInsideARunningOne) {
    urls.Insert(0, "LEAGUEURL=stall?seconds=1");
    // Counted beforehand, since the log may already hold echoes from earlier requests.
    const qsizetype echoes = server->Log().count("/test/echo");
    // Starts as true, so the test also fails if the timer never fires during the request.
    bool nested = true;
    QTimer::singleShot(300, [&] {
        EXPECT_TRUE(connection.Busy());
        nested = connection.PostCommand(server->Origin() + "/test/echo", QString());
    });
    EXPECT_TRUE(connection.PostCommand(urls.CommandUrl("LEAGUEURL"), QString()));
    EXPECT_FALSE(nested);
    EXPECT_FALSE(connection.Busy());
    EXPECT_EQ(server->Log().count("/test/echo"), echoes);
    // The refused inner call must not disturb the result of the outer one.
    EXPECT_EQ(connection.ResultCode(), 0);
}

} // namespace
