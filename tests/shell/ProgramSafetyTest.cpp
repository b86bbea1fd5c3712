#include "shell/KalvioApplication.h"
#include "shell/SignalCloser.h"

#include "comms/HttpConnection.h"
#include "platform/AppObject.h"
#include "platform/widgets/Messages.h"

#include "tests/common/DemoServer.h"

#include <QDialog>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A receiver whose handler fails the way a printer or a bad reply fails in a real handler.
class TFailingReceiver : public QObject {
public:
    int Deliveries = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        // Only the first delivery throws, so the same receiver shows both the failure and the
        // normal work after it.
        if (++Deliveries == 1)
            throw std::runtime_error("The receipt printer is out of paper.");
        return true;
    }
};

TEST(ProgramSafetyTest, AFailureInAHandlerIsToldAndTheProgramGoesOn) {
    platform::TScriptedMessages messages;
    TFailingReceiver receiver;
    // sendEvent delivers at once and doesn't take ownership, so the event can live on the stack,
    // and the exception is thrown while Guarded is still running.
    const auto deliver = [&receiver] {
        QEvent event(QEvent::User);
        return TKalvioApplication::Guarded(
            [&] { return QCoreApplication::sendEvent(&receiver, &event); });
    };
    EXPECT_FALSE(deliver());
    EXPECT_EQ(messages.Shown,
              QStringList{TKalvioApplication::FailureText("The receipt printer is out of paper.")});
    EXPECT_TRUE(deliver());
    EXPECT_EQ(receiver.Deliveries, 2);
    EXPECT_EQ(messages.Shown.size(), 1);
}

// Each stopping signal reaches the window's thread as a close, and never ends the process.
TEST(ProgramSafetyTest, StoppingSignalsCloseTheWindowTheNormalWay) {
    QList<int> received;
    const TSignalCloser closer([&received](int number) { received.append(number); });
    // The number arrives through the event loop, so the test must keep that running, for at most
    // 2000 ms. Waiting before the next signal is raised also fixes the order checked below.
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        ASSERT_EQ(std::raise(number), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return received.contains(number); }, 2000)) << number;
    }
    EXPECT_EQ(received, (QList<int>{SIGTERM, SIGINT, SIGHUP}));
}

TEST(ProgramSafetyTest, ClosingTheProgramEndsOpenDialogsFirst) {
    QWidget mainWindow;
    mainWindow.show();
    QDialog dialog(&mainWindow);
    bool mainClosedAfterDialog = false;
    QObject::connect(&dialog, &QDialog::finished, [&] {
        mainClosedAfterDialog = mainWindow.isVisible(); // still open when the dialog ends
    });
    // exec blocks until the dialog ends, so the close is queued beforehand and runs inside the
    // dialog's own event loop.
    QTimer::singleShot(0, [&] { CloseProgram(mainWindow); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(mainClosedAfterDialog);
    EXPECT_FALSE(mainWindow.isVisible());
}

// A stop asked for while a request (a money command, say) is under way waits for its answer:
// the request ends within its own bound and its answer is read before anything closes.
TEST(ProgramSafetyTest, AStopWaitsForTheRequestUnderWay) {
    TDemoServer server({QStringLiteral("--test-endpoints")});
    ASSERT_TRUE(server.IsRunning());
    THttpBaseConnection connection;
    const platform::ScopedAppObject<THttpBaseConnection> installed(connection);
    QWidget mainWindow;
    mainWindow.show();
    bool openDuringTheRequest = false;
    QTimer::singleShot(100, [&] {
        CloseProgram(mainWindow);
        openDuringTheRequest = mainWindow.isVisible();
    });
    EXPECT_TRUE(connection.PostCommand(server.Origin() + "/test/stall?seconds=1", QString()));
    EXPECT_TRUE(openDuringTheRequest);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mainWindow.isVisible(); }, 2000));
}

} // namespace
