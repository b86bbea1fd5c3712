/*
 * Checks an update from end to end: TUpdateClass reads the installed version and an address from
 * uninstall.ini, fetches the server's version, and starts the updater if that one is newer.
 * CheckAndRun is true only for a confirmed install; in other cases the tests look at Outcome,
 * Report, FetchFault or the error fields for the reason. The launcher's Answer or Result must be
 * set before CheckAndRun, as it decides how the updater seems to end. The last test leaves the
 * fixture aside and runs real programs through TExecProcess.
 */
#include "comms/UpdateClass.h"
#include "comms/HttpConnection.h"
#include "platform/AppObject.h"
#include "platform/Locale.h"
#include "platform/Process.h"
#include "platform/widgets/Messages.h"

#include "tests/common/DemoServer.h"
#include "tests/common/FakeUpdater.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/Replies.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A package folder with its uninstall.ini, checked against the demo server's version file
// (4.11); the updater start is recorded instead of run.
class UpdateClassTest : public TWithDemoServer<UpdateClassTest> {
protected:
    void SetUp() override { ASSERT_TRUE(server->IsRunning()); }

    QString Package(const QString& ini) {
        // Opening for writing empties the file, so each call replaces the ini of the call before.
        // The folder is returned with its closing slash because callers append file names to it
        // directly.
        QFile file(package.filePath("uninstall.ini"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ini.toUtf8());
        return package.path() + "/";
    }
    QString VersionFile(const QByteArray& firstLine) const { return Page(firstLine + "\r\n"); }
    QString Page(const QByteArray& body, const QString& charset = {}) const {
        return server->Origin() + "/test/bytes?hex=" + QString::fromLatin1(body.toHex()) +
               (charset.isEmpty() ? QString() : "&charset=" + charset);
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
    launcher.Answer = FakeUpdater(TUpdateExit::Installed);
    TUpdateClass update(folder);
    EXPECT_EQ(update.AppName, "Kalvio");
    EXPECT_TRUE(update.CheckAndRun());
    EXPECT_DOUBLE_EQ(update.ServerVersion, 4.11);
    // This is still the version read before the updater ran, even though the install has been
    // confirmed by now.
    EXPECT_DOUBLE_EQ(update.InstalledVersion, 4.10);
    EXPECT_EQ(launcher.Started, QStringList{folder + "Updater.exe"});
    // The updater is told the version this check found, not left to read the file again.
    EXPECT_EQ(launcher.Arguments, (QList<QStringList>{{"--install", "4.11"}}));
    // The launcher must be asked to wait, since the exit code that decides the outcome exists only
    // once the updater has ended.
    EXPECT_EQ(launcher.Waited, QList<bool>{true});
    EXPECT_EQ(update.Outcome, TUpdateExit::Installed);
    EXPECT_TRUE(update.Report().isEmpty());
    EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST_F(UpdateClassTest, VersionComparisons) {
    struct Case {
        QChar separator;
        const char* installed;
        QByteArray server;
        bool runs;
    };
    // As a decimal, 4.10 would be less than 4.9; here 10 is compared with 9. A tilde sorts before
    // the end of the string, so 4.12~rc1 is older than 4.12, and the epoch in 1:4.0 outranks 4.11.
    // An empty version file starts nothing.
    const Case cases[] = {
        {u'.', "4.11", "4.11", false},
        {u'.', "4.10", "4,11", false}, // a decimal comma is no version
        {u',', "4.10", "4.11", true},  // a decimal point reads on any machine
        {u'.', "4.10", "", false},
        // In Debian's order, not as decimal numbers.
        {u'.', "4.9", "4.10", true},
        {u'.', "4.10", "4.9", false},
        {u'.', "4.12", "4.12.1", true},
        {u'.', "4.12", "4.12~rc1", false},
        {u'.', "4.12~rc1", "4.12", true},
        {u'.', "4.11", "1:4.0", true},
    };
    launcher.Answer = FakeUpdater(TUpdateExit::Installed);
    for (const Case& c : cases) {
        platform::LocaleFormats formats;
        formats.decimalSeparator = c.separator;
        // The separator is in force for one case only. A version read by the machine's number
        // format would fail in the row that sets a comma.
        platform::ScopedLocale locale(formats);
        TUpdateClass update(Package(
            QString("AppVersion=%1\nUpdateURL=%2\n").arg(c.installed, VersionFile(c.server))));
        EXPECT_EQ(update.CheckAndRun(), c.runs) << c.installed << " vs " << c.server.data();
    }
}

// The version file is a reply page: lines end at "<br>" too, and it is decoded with the
// charset the server declares.
TEST_F(UpdateClassTest, TheVersionFileIsReadAsAReplyPage) {
    const QByteArray utf16 = Utf16Page("4.12\r\n");
    const struct {
        const char* name;
        QString url;
    } cases[] = {
        {"a line ended by <br>", Page("4.12<br>")},
        {"declared UTF-16", Page(utf16, "utf-16")},
        {"blanks around it", Page(" 4.12 <br>notes<br>")},
    };
    for (const auto& c : cases) {
        TUpdateClass update(Package("AppVersion=4.11\r\nUpdateURL=" + c.url + "\r\n"));
        // The fetch is called by itself, so no updater comes into play. It has to precede IsNewer,
        // which needs the server's version to compare.
        update.FetchServerVersion();
        EXPECT_EQ(update.ServerVersionText, "4.12") << c.name;
        EXPECT_TRUE(update.IsNewer()) << c.name;
    }
}

// A version that was installed and never started is not offered again, until a newer one is.
TEST_F(UpdateClassTest, ARolledBackVersionIsNotOfferedAgain) {
    // The note lies beside uninstall.ini, and Package rewrites only the ini, so this one note
    // applies to all four offers below.
    QFile note(package.filePath("rolled-back.ini"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("Version=4.12\r\nPrevious=4.11\r\n");
    // QFile buffers what is written, so the note must be closed before a TUpdateClass looks for it
    // on disk.
    note.close();
    launcher.Answer = FakeUpdater(TUpdateExit::Installed);
    // Both 4.12 and the older 4.12~rc1 are passed over although they are newer than the installed
    // 4.11. Only 4.12.1 and 4.13 lie beyond the version that was rolled back.
    for (const auto& [offered, runs] :
         {std::pair{"4.12", false}, {"4.12~rc1", false}, {"4.12.1", true}, {"4.13", true}}) {
        TUpdateClass update(
            Package(QString("AppVersion=4.11\r\nUpdateURL=%1\r\n").arg(VersionFile(offered))));
        EXPECT_EQ(update.RolledBackVersion, "4.12");
        EXPECT_EQ(update.CheckAndRun(), runs) << offered;
    }
}

// Only an updater that says it installed, and whose package file then names a newer version,
// makes the caller close for its restart.
TEST_F(UpdateClassTest, OnlyAConfirmedInstallIsAnUpdate) {
    const struct {
        const char* name;
        std::function<platform::TProcessResult(const QString&, const QStringList&)> updater;
        bool updated;
        TUpdateExit outcome;
        const char* told; // empty: nothing to tell
    } cases[] = {
        {"installed", FakeUpdater(TUpdateExit::Installed), true, TUpdateExit::Installed, ""},
        {"nothing to do after all", FakeUpdater(TUpdateExit::UpToDate), false,
         TUpdateExit::UpToDate, ""},
        {"says installed, but is not", FakeUpdater(TUpdateExit::Installed, false), false,
         TUpdateExit::Failed, "said it installed version 4.12, but 4.11 is still installed"},
        {"refused", FakeUpdater(TUpdateExit::Refused), false, TUpdateExit::Refused, "was refused"},
        {"failed", FakeUpdater(TUpdateExit::Failed), false, TUpdateExit::Failed,
         "The update to Kalvio 4.12 was not installed (The updater ended with code 12.)"},
        {"crashed",
         [](const QString&, const QStringList&) {
             // The three values are whether the program started, the error from starting it, and
             // its exit code. Here it did start, so the -1 is reported as the way it ended.
             return platform::TProcessResult{true, 0, -1};
         },
         false, TUpdateExit::Failed, "ended with code -1"},
    };
    for (const auto& c : cases) {
        launcher.Answer = c.updater;
        // The ini is written afresh for each case, as a confirmed install in an earlier one leaves
        // a newer version in it.
        TUpdateClass update(Package(
            "AppName=Kalvio\r\nAppVersion=4.11\r\nUpdateURL=" + VersionFile("4.12") + "\r\n"));
        EXPECT_EQ(update.CheckAndRun(), c.updated) << c.name;
        EXPECT_EQ(update.Outcome, c.outcome) << c.name;
        // Every string contains the empty one, so for a case with nothing to tell the check after
        // this one proves nothing and this one does the work.
        EXPECT_EQ(update.Report().isEmpty(), !*c.told) << c.name;
        EXPECT_TRUE(update.Report().contains(c.told))
            << c.name << ": " << update.Report().toStdString();
    }
}

TEST_F(UpdateClassTest, NothingToCheckMakesNoRequest) {
    // Counting all lines of the log, and not those for one page, catches a request to any address.
    const int before = server->Log().count('\n');
    // A folder without an ini is no error: the installed version reads as 0 and the check ends
    // there.
    TUpdateClass missing(package.path() + "/none/");
    EXPECT_FALSE(missing.CheckAndRun());
    EXPECT_EQ(missing.InstalledVersion, 0);
    TUpdateClass noUrl(Package("AppVersion=4.10\r\nUpdateURL=\r\n"));
    EXPECT_FALSE(noUrl.CheckAndRun());
    EXPECT_EQ(server->Log().count('\n'), before);
    EXPECT_TRUE(messages.Shown.isEmpty());
    EXPECT_TRUE(launcher.Started.isEmpty());
}

TEST_F(UpdateClassTest, UnreachableVersionFileSaysSo) {
    TUpdateClass update(
        Package("AppVersion=4.10\r\nUpdateURL=" + server->Origin() + "/test/status?code=404\r\n"));
    EXPECT_FALSE(update.CheckAndRun());
    // The failed fetch is kept as text in FetchFault for the caller to show.
    EXPECT_EQ(update.FetchFault, "An Error occured, the Connection failed.");
}

TEST_F(UpdateClassTest, UpdaterThatCannotStartKeepsItsError) {
    // The program did not start, so ErrorCode takes the start error, 2, and there is no exit code
    // to report.
    launcher.Result = {false, 2};
    TUpdateClass update(
        Package("AppVersion=4.10\r\nUpdateURL=" + server->Origin() + "/updates/kalvio.txt\r\n"));
    EXPECT_FALSE(update.CheckAndRun());
    EXPECT_EQ(update.ErrorCode, 2);
    EXPECT_EQ(update.ErrorMessage, "Error Code: 2");
}

// The updater ran but installed nothing: no update happened, so the caller goes on.
TEST_F(UpdateClassTest, UpdaterThatInstalledNothingIsNoUpdate) {
    // This time it started without error and ended with 1, so ErrorCode holds the exit code and
    // the message is worded differently from a failed start.
    launcher.Result = {true, 0, 1};
    TUpdateClass update(
        Package("AppVersion=4.10\r\nUpdateURL=" + server->Origin() + "/updates/kalvio.txt\r\n"));
    EXPECT_FALSE(update.CheckAndRun());
    EXPECT_EQ(launcher.Started.size(), 1);
    EXPECT_EQ(update.ErrorCode, 1);
    EXPECT_EQ(update.ErrorMessage, "The updater ended with code 1.");
}

// Run tells whether the program ran, not whether it succeeded, so /bin/false gives true with an
// ExitCode of 1. A relative, missing or empty path gives false.
TEST(TExecProcess, StartsByAbsolutePathOnly) {
    TExecProcess ok("/bin/true");
    EXPECT_TRUE(ok.Run(QString()));
    EXPECT_EQ(ok.ExitCode, 0);
    TExecProcess failing("/bin/false");
    EXPECT_TRUE(failing.Run(QString())); // it started and ended
    EXPECT_EQ(failing.ExitCode, 1);
    TExecProcess relative("true"); // never searched for on the path
    EXPECT_FALSE(relative.Run(QString()));
    // The number itself is not fixed here; the check is that the message quotes the same code as
    // the field.
    EXPECT_EQ(relative.Message, QString("Error Code: %1").arg(relative.ErrorCode));
    TExecProcess missing("/no/such/Updater.exe");
    EXPECT_FALSE(missing.Run(QString()));
    EXPECT_NE(missing.ErrorCode, 0);
    TExecProcess empty("");
    EXPECT_FALSE(empty.Run(QString()));
}

} // namespace
