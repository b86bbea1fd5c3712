/*
 * Shows the real update window on a temporary package folder, while message boxes and program
 * starts go to recording objects. Where a test writes an uninstall.ini, it gives the installed
 * version and the address to ask; the demo server answers, and the launcher's Answer plays the
 * updater's exit code. Each test waits for the window to close itself before it reads the recorded
 * starts and the window's Outcome.
 */
#include "updater/AppUpdater.h"
#include "platform/Process.h"
#include "platform/widgets/Messages.h"

#include "tests/common/DemoServer.h"
#include "tests/common/FakeUpdater.h"
#include "tests/common/QtPrinters.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The window runs headless; the updater start is recorded, not run.
class AppUpdaterTest : public ::testing::Test {
protected:
    void WriteIni(const QString& text) {
        QFile file(package.filePath("uninstall.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    // Shows the window and waits until it has closed itself; returns how long that took.
    qint64 ShowUntilClosed(TF_AppUpdater& window) {
        QElapsedTimer clock;
        clock.start();
        window.show();
        // The check is queued by show() and runs from the event loop, so the loop has to turn
        // here; 10 seconds bound a window that stays open.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 10000));
        return clock.elapsed();
    }

    QTemporaryDir package;
    platform::TScriptedMessages messages;
    platform::TRecordingLauncher launcher;
};

TEST_F(AppUpdaterTest, NoPackageFileClosesAfterAboutASecond) {
    TF_AppUpdater window(package.path() + "/");
    EXPECT_EQ(window.windowTitle(), "Checking for updates");
    EXPECT_EQ(window.Memo1->toPlainText(), "Memo1");
    const qint64 elapsed = ShowUntilClosed(window);
    // The window's timer runs 1000 ms after the check; 900 leaves room for Qt's coarse timers,
    // which may fire up to 5% early.
    EXPECT_GE(elapsed, 900);
    EXPECT_TRUE(launcher.Started.isEmpty());
    EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST_F(AppUpdaterTest, NewerVersionRunsTheUpdaterTwiceThenCloses) {
    TDemoServer server;
    ASSERT_TRUE(server.IsRunning());
    WriteIni("AppName=Pellam\r\nAppVersion=1.00\r\nUpdateURL=" + server.Origin() +
             "/updates/pellam.txt\r\n");
    launcher.Answer = FakeUpdater(TUpdateExit::Installed);
    TF_AppUpdater window(package.path() + "/");
    ShowUntilClosed(window);
    const QString updater = package.path() + "/Updater.exe";
    EXPECT_EQ(launcher.Started, QStringList({updater, updater}));
    // The first start is awaited because its exit code decides about the second, which is left
    // running while the window closes.
    EXPECT_EQ(launcher.Waited, QList<bool>({true, false}));
    EXPECT_EQ(window.AppName, "Pellam");
    EXPECT_EQ(window.Outcome, TUpdateExit::Installed);
}

// An updater that installed nothing is not started again, and Pellam's own code says why.
TEST_F(AppUpdaterTest, AnUpdaterThatInstalledNothingRunsOnce) {
    TDemoServer server;
    ASSERT_TRUE(server.IsRunning());
    WriteIni("AppName=Pellam\r\nAppVersion=1.00\r\nUpdateURL=" + server.Origin() +
             "/updates/pellam.txt\r\n");
    for (const TUpdateExit exit : {TUpdateExit::UpToDate, TUpdateExit::Refused}) {
        // The launcher outlives each window, so without this the second round would count two
        // starts.
        launcher.Started.clear();
        launcher.Answer = FakeUpdater(exit);
        TF_AppUpdater window(package.path() + "/");
        ShowUntilClosed(window);
        EXPECT_EQ(launcher.Started.size(), 1);
        EXPECT_EQ(window.Outcome, exit);
    }
}

} // namespace
