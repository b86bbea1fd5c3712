/*
 * Checks when the updater is started. CheckAndRun takes the installed version and the update URL
 * from uninstall.ini, fetches the server's version, and starts Updater.exe from the package folder
 * only if the server's number is higher. Message and launcher doubles record what would be shown
 * or started, and the launcher's Result sets how the start ends. The last test stands apart from
 * the fixture and runs real programs through TExecProcess.
 */
#include "comms/UpdateClass.h"
#include "comms/HttpConnection.h"
#include "platform/AppObject.h"
#include "platform/Locale.h"
#include "platform/Messages.h"
#include "platform/Process.h"

#include "tests/common/DemoServer.h"
#include "tests/common/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A package folder with its uninstall.ini, checked against the demo server's version file
// (4.11); the updater start is recorded instead of run.
class UpdateClassTest : public TWithDemoServer<UpdateClassTest> {
protected:
    void SetUp() override { ASSERT_TRUE(server->IsRunning()); }

    // Each call replaces the ini file of the one before. The folder is returned with its closing
    // slash because file names are joined straight onto it, as in folder + "Updater.exe".
    QString Package(const QString& ini) {
        QFile file(package.filePath("uninstall.ini"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ini.toUtf8());
        return package.path() + "/";
    }
    // The line travels as hex so that the server returns exactly these bytes: "4.11" is sent as
    // 342e31310d0a, and an empty line still arrives as 0d0a.
    QString VersionFile(const QByteArray& firstLine) const {
        return server->Origin() +
               "/test/bytes?hex=" + QString::fromLatin1((firstLine + "\r\n").toHex());
    }

    QTemporaryDir package;
    THttpBaseConnection connection;
    platform::ScopedAppObject<THttpBaseConnection> installed{connection};
    platform::TScriptedMessages messages;
    platform::TRecordingLauncher launcher;
};

TEST_F(UpdateClassTest, NewerServerVersionRunsTheUpdaterAndWaits) {
    const QString folder =
        Package("AppName=Kalvio\r\nAppVersion=4.10\r\nUpdateURL=" + server->Origin() +
                "/updates/kalvio.txt\r\n");
    TUpdateClass update(folder);
    EXPECT_EQ(update.AppName, "Kalvio");
    EXPECT_TRUE(update.CheckAndRun());
    EXPECT_DOUBLE_EQ(update.ServerVersion, 4.11);
    EXPECT_DOUBLE_EQ(update.InstalledVersion, 4.10);
    EXPECT_EQ(launcher.Started, QStringList{folder + "Updater.exe"});
    // The start must ask to wait for the updater's end; otherwise its exit code could not decide
    // whether an update happened.
    EXPECT_EQ(launcher.Waited, QList<bool>{true});
    EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST_F(UpdateClassTest, VersionComparisons) {
    struct Case {
        QChar separator;
        const char* installed;
        QByteArray server;
        bool runs;
    };
    // Only a strictly higher server version runs the updater, so equal versions do not. An empty
    // line counts as nothing newer.
    const Case cases[] = {
        {u'.', "4.11", "4.11", false},
        {u'.', "4.10", "4,11", false}, // a decimal comma reads 0 where "." is the separator
        {u',', "4.10", "4.11", true},  // a decimal point reads on any machine
        {u'.', "4.10", "", false},
    };
    for (const Case& c : cases) {
        platform::LocaleFormats formats;
        formats.decimalSeparator = c.separator;
        // In force before the update object is made, so both version numbers are read with this
        // row's separator.
        platform::ScopedLocale locale(formats);
        TUpdateClass update(Package(
            QString("AppVersion=%1\nUpdateURL=%2\n").arg(c.installed, VersionFile(c.server))));
        EXPECT_EQ(update.CheckAndRun(), c.runs) << c.installed << " vs " << c.server.data();
    }
}

TEST_F(UpdateClassTest, NothingToCheckMakesNoRequest) {
    // Lines in the server's log stand for requests, so an unchanged count shows that none was
    // made.
    const int before = server->Log().count('\n');
    TUpdateClass missing(package.path() + "/none/");
    EXPECT_FALSE(missing.CheckAndRun());
    // A missing ini file is no error: the version reads as 0 and nothing is shown.
    EXPECT_EQ(missing.InstalledVersion, 0);
    TUpdateClass noUrl(Package("AppVersion=4.10\r\nUpdateURL=\r\n"));
    EXPECT_FALSE(noUrl.CheckAndRun());
    EXPECT_EQ(server->Log().count('\n'), before);
    EXPECT_TRUE(messages.Shown.isEmpty());
    EXPECT_TRUE(launcher.Started.isEmpty());
}

// A 404 answer is reported like a failed connection, with one message and a false result.
TEST_F(UpdateClassTest, UnreachableVersionFileSaysSo) {
    TUpdateClass update(
        Package("AppVersion=4.10\r\nUpdateURL=" + server->Origin() + "/test/status?code=404\r\n"));
    EXPECT_FALSE(update.CheckAndRun());
    EXPECT_EQ(messages.Shown, QStringList{"An Error occured, the Connection failed."});
}

TEST_F(UpdateClassTest, UpdaterThatCannotStartKeepsItsError) {
    // The fields are whether the program started, the error code of the start and, in the next
    // test, the exit code.
    launcher.Result = {false, 2};
    TUpdateClass update(
        Package("AppVersion=4.10\r\nUpdateURL=" + server->Origin() + "/updates/kalvio.txt\r\n"));
    EXPECT_FALSE(update.CheckAndRun());
    EXPECT_EQ(update.ErrorCode, 2);
    EXPECT_EQ(update.ErrorMessage, "Error Code: 2");
}

// The updater ran but installed nothing: no update happened, so the caller goes on.
TEST_F(UpdateClassTest, UpdaterThatInstalledNothingIsNoUpdate) {
    // The start itself succeeds with error 0, yet the exit code 1 makes the check return false and
    // ends up in ErrorCode.
    launcher.Result = {true, 0, 1};
    TUpdateClass update(
        Package("AppVersion=4.10\r\nUpdateURL=" + server->Origin() + "/updates/kalvio.txt\r\n"));
    EXPECT_FALSE(update.CheckAndRun());
    EXPECT_EQ(launcher.Started.size(), 1);
    EXPECT_EQ(update.ErrorCode, 1);
    EXPECT_EQ(update.ErrorMessage, "The updater ended with code 1.");
}

// Run only tells whether the program started and ended, and ExitCode holds the program's own
// verdict. The machine must have /bin/true and /bin/false.
TEST(TExecProcess, StartsByAbsolutePathOnly) {
    TExecProcess ok("/bin/true");
    EXPECT_TRUE(ok.Run(QString()));
    EXPECT_EQ(ok.ExitCode, 0);
    TExecProcess failing("/bin/false");
    EXPECT_TRUE(failing.Run(QString())); // it started and ended
    EXPECT_EQ(failing.ExitCode, 1);
    TExecProcess relative("true"); // never searched for on the path
    EXPECT_FALSE(relative.Run(QString()));
    EXPECT_EQ(relative.Message, QString("Error Code: %1").arg(relative.ErrorCode));
    TExecProcess missing("/no/such/Updater.exe");
    EXPECT_FALSE(missing.Run(QString()));
    EXPECT_NE(missing.ErrorCode, 0);
    // An empty path is refused like a relative one.
    TExecProcess empty("");
    EXPECT_FALSE(empty.Run(QString()));
}

} // namespace
