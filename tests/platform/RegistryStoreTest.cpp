/*
 * Checks a registry-like store of keys and typed values kept in an SQLite file: naming rules, file
 * rights, and what happens when the file is broken, read-only, locked or shared with other
 * processes. Failures reach the agent as messages, which the tests catch and count. The count
 * depends on AgentActs, which marks the start of a new user action: a store reports a failure once
 * per action and not once per call. The last tests run a separate writer program against the same
 * file, to kill it in mid-write or to let two of them compete.
 */
#include "platform/SqliteRegistryStore.h"
#include "platform/widgets/Messages.h"

#include "tests/common/QtPrinters.h"
#include "tests/common/StoreLock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

namespace {

using platform::TRegData;
using platform::TSqliteRegistryStore;
using platform::TSqliteStoreOptions;

const QString Key = QStringLiteral("SOFTWARE\\Vendor\\App\\Data");

// Every test gets a fresh store file in its own folder; the scripted messages catch what a
// store tells the agent (and keep message boxes off the test).
class RegistryStoreTest : public ::testing::Test {
protected:
    QString StorePath() const { return dir.filePath(QStringLiteral("registry.sqlite")); }

    QTemporaryDir dir;
    platform::TScriptedMessages messages;
};

TEST_F(RegistryStoreTest, KeysAndValueNamesIgnoreLetterCaseAndKeepTheirOwn) {
    TSqliteRegistryStore store(StorePath());
    ASSERT_TRUE(store.CreateKey(Key));
    EXPECT_TRUE(store.KeyExists(QStringLiteral("software\\VENDOR\\app\\data")));
    EXPECT_TRUE(store.KeyExists(QStringLiteral("SOFTWARE\\Vendor"))); // keys above are created
    EXPECT_FALSE(store.KeyExists(QStringLiteral("SOFTWARE\\Vendor\\Other")));
    EXPECT_TRUE(store.KeyExists(QString())); // the root

    ASSERT_TRUE(store.WriteValue(Key, QStringLiteral("ÄnderungsZeit"), TRegData(qint32(1))));
    // The same name in other letters overwrites the value but keeps the first spelling, as
    // ValueNames shows below. The Ä matters: SQLite's own NOCASE folds only ASCII letters and
    // would see two names.
    ASSERT_TRUE(store.WriteValue(Key, QStringLiteral("änderungszeit"), TRegData(qint32(2))));
    ASSERT_TRUE(store.WriteValue(Key, QStringLiteral("Second"), TRegData(qint32(3))));
    EXPECT_EQ(store.ReadValue(Key.toLower(), QStringLiteral("ÄNDERUNGSZEIT")), TRegData(qint32(2)));
    EXPECT_EQ(store.ValueNames(Key.toUpper()),
              QStringList({QStringLiteral("ÄnderungsZeit"), QStringLiteral("Second")}));

    EXPECT_TRUE(store.DeleteValue(Key, QStringLiteral("SECOND")));
    // The second delete finds nothing and says so by returning false.
    EXPECT_FALSE(store.DeleteValue(Key, QStringLiteral("SECOND")));
    EXPECT_EQ(store.ReadValue(Key, QStringLiteral("Second")), std::nullopt);
    // A write does not create its key. This is an ordinary refusal, so no message is shown for it
    // either.
    EXPECT_FALSE(store.WriteValue(QStringLiteral("Missing"), QStringLiteral("x"), TRegData(1)));
    EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST_F(RegistryStoreTest, ValuesSurviveClosingAndReopeningWithTheirTypes) {
    // Values at the edges of each type: a text with a zero character in the middle, which must not
    // end it there, an empty text, which must come back as a value and not as missing, the lowest
    // and highest 32-bit numbers, and bytes that begin with zero and so need their length given.
    const TRegData values[] = {
        TRegData(QStringLiteral("line one\r\nzwei \u20ac\0end")),
        TRegData(QString()),
        TRegData(qint32(-2147483647 - 1)),
        TRegData(qint32(2147483647)),
        TRegData(QByteArray("\x00\x01\xff", 3)),
    };
    {
        // The inner block closes this store, so the values below can come only from the file.
        TSqliteRegistryStore store(StorePath());
        ASSERT_TRUE(store.CreateKey(Key));
        for (int i = 0; i < int(std::size(values)); ++i)
            ASSERT_TRUE(store.WriteValue(Key, QString::number(i), values[i]));
        // A value may change its type.
        ASSERT_TRUE(store.WriteValue(Key, QStringLiteral("t"), TRegData(QStringLiteral("7"))));
        ASSERT_TRUE(store.WriteValue(Key, QStringLiteral("t"), TRegData(qint32(7))));
    }
    TSqliteRegistryStore reopened(StorePath());
    for (int i = 0; i < int(std::size(values)); ++i)
        EXPECT_EQ(reopened.ReadValue(Key, QString::number(i)), values[i]) << i;
    EXPECT_EQ(reopened.ReadValue(Key, QStringLiteral("t")), TRegData(qint32(7)));
    EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST_F(RegistryStoreTest, OnlyItsOwnerMayReadTheFile) {
    TSqliteRegistryStore store(StorePath());
    ASSERT_TRUE(store.IsOpen());
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                        QFileDevice::WriteOther;
    EXPECT_FALSE(QFile::permissions(StorePath()) & others);

    // A file that others could read is closed to them when it is opened.
    const QString loose = dir.filePath(QStringLiteral("loose.sqlite"));
    { TSqliteRegistryStore created(loose); }
    // Opens the rights up while no store is using the file; the next open has to take them back.
    QFile::setPermissions(loose, QFile::permissions(loose) | QFileDevice::ReadOther);
    TSqliteRegistryStore again(loose);
    EXPECT_FALSE(QFile::permissions(loose) & others);
}

TEST_F(RegistryStoreTest, AStoreThatCannotBeOpenedSaysOnceWhereAndWhyThenFailsQuietly) {
    struct Case {
        const char* what;
        QString path;
        const char* reason;
    };
    // A plain file stands where a folder is needed, so the folders below it cannot be made.
    QFile notAFolder(dir.filePath(QStringLiteral("plain-file")));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    QFile corrupt(dir.filePath(QStringLiteral("corrupt.sqlite")));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    // These bytes lack the signature an SQLite file begins with, so SQLite rejects the file as not
    // a database.
    corrupt.write(QByteArray(8192, '\x5a'));
    corrupt.close();
    const Case cases[] = {
        {"folder cannot be made", notAFolder.fileName() + "/kalvio/registry.sqlite", "folder"},
        {"corrupt file", corrupt.fileName(), "not a database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A catcher for this case alone, so that its count starts at zero. It has to exist before
        // the store, which may report as soon as it is opened.
        platform::TScriptedMessages shown;
        TSqliteRegistryStore store(c.path);
        EXPECT_FALSE(store.CreateKey(Key));
        EXPECT_FALSE(store.KeyExists(Key));
        EXPECT_FALSE(store.WriteValue(Key, QStringLiteral("v"), TRegData(1)));
        EXPECT_EQ(store.ReadValue(Key, QStringLiteral("v")), std::nullopt);
        EXPECT_TRUE(store.ValueNames(Key).isEmpty());
        EXPECT_FALSE(store.DeleteValue(Key, QStringLiteral("v")));
        // One message stands for the failed open and the six calls above, as no new action began
        // between them.
        ASSERT_EQ(shown.Shown.size(), 1);
        EXPECT_TRUE(shown.Shown[0].contains(c.path)) << shown.Shown[0].toStdString();
        EXPECT_TRUE(shown.Shown[0].contains(QString::fromLatin1(c.reason)))
            << shown.Shown[0].toStdString();
    }
}

TEST_F(RegistryStoreTest, APathIsTakenAsItStandsNeverAsParameters) {
    // Were this path read as an SQLite URI, the part after ? would make the store read-only, #
    // would cut the name off and %41 would turn into A. The checks below show a writable store and
    // a file under the exact name.
    const QString odd = dir.filePath(QStringLiteral("odd?mode=ro&immutable=1#x%41.sqlite"));
    TSqliteRegistryStore store(odd);
    EXPECT_FALSE(store.IsReadOnly());
    ASSERT_TRUE(store.CreateKey(Key));
    EXPECT_TRUE(store.WriteValue(Key, QStringLiteral("v"), TRegData(1)));
    EXPECT_TRUE(QFile::exists(odd));
    EXPECT_TRUE(messages.Shown.isEmpty());
}

// How a store file comes to be read-only. The rights cannot stop root, so those cases run
// only for other users; opening for reading only takes the same road and runs for everyone.
struct ReadOnlyCase {
    // Also serves as the test's name in the suite below, so it may hold only letters, digits and
    // underscores.
    const char* what;
    enum { Opened, File, Folder } how;
    const char* reason;
};

class ReadOnlyStoreTest : public RegistryStoreTest,
                          public ::testing::WithParamInterface<ReadOnlyCase> {
protected:
    // Gives the folder its write right back, since files cannot be deleted from a folder without
    // it. This body runs before the base class destroys dir, and also after a skipped or failed
    // test.
    ~ReadOnlyStoreTest() override {
        QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFileDevice::WriteOwner);
    }
};

TEST_P(ReadOnlyStoreTest, ReadsGoOnWritesAreRefusedAndTheAgentIsToldOnce) {
    const ReadOnlyCase& c = GetParam();
    {
        // Closed cleanly, so no journal files are left beside it.
        TSqliteRegistryStore writable(StorePath());
        ASSERT_TRUE(writable.CreateKey(Key));
        ASSERT_TRUE(
            writable.WriteValue(Key, QStringLiteral("Kept"), TRegData(QStringLiteral("yes"))));
    }
    TSqliteStoreOptions options;
    // Stays empty when the store is merely opened for reading, so the check on rights below never
    // skips that case.
    QString locked;
    switch (c.how) {
    case ReadOnlyCase::Opened:
        options.readOnly = true;
        break;
    case ReadOnlyCase::File:
        locked = StorePath();
        QFile::setPermissions(locked, QFileDevice::ReadOwner);
        break;
    case ReadOnlyCase::Folder:
        locked = dir.path();
        // The execute right stays, as without it the file inside could not be reached at all. The
        // file itself remains writable; only the folder, where SQLite puts its journal files, is
        // closed.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        break;
    }
    // Success here means that the rights just removed do not bind this user, so the store would
    // not become read-only.
    if (!locked.isEmpty() && access(QFile::encodeName(locked).constData(), W_OK) == 0)
        GTEST_SKIP() << "this user writes where the rights say no";

    TSqliteRegistryStore store(StorePath(), options);
    EXPECT_TRUE(store.IsOpen());
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_EQ(store.ReadValue(Key, QStringLiteral("Kept")), TRegData(QStringLiteral("yes")));
    EXPECT_EQ(store.ValueNames(Key), QStringList({QStringLiteral("Kept")}));
    EXPECT_TRUE(store.CreateKey(Key)); // an existing key opens
    EXPECT_FALSE(store.CreateKey(Key + QStringLiteral("\\New")));
    EXPECT_FALSE(store.WriteValue(Key, QStringLiteral("Kept"), TRegData(QStringLiteral("no"))));
    EXPECT_FALSE(store.DeleteValue(Key, QStringLiteral("Kept")));
    // A new action, yet the refused write after it adds no message: being read-only is told once
    // for the store, unlike a failed write, which is told again in each action.
    AgentActs();
    EXPECT_FALSE(store.WriteValue(Key, QStringLiteral("Other"), TRegData(1)));
    EXPECT_EQ(store.ReadValue(Key, QStringLiteral("Kept")), TRegData(QStringLiteral("yes")));

    ASSERT_EQ(messages.Shown.size(), 1) << messages.Shown.join(u'|').toStdString();
    for (const char* part : {"read-only", c.reason})
        EXPECT_TRUE(messages.Shown[0].contains(QString::fromLatin1(part)))
            << messages.Shown[0].toStdString();
    EXPECT_TRUE(messages.Shown[0].contains(StorePath()));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ReadOnlyStoreTest,
    ::testing::Values(ReadOnlyCase{"opened", ReadOnlyCase::Opened, "reading only"},
                      ReadOnlyCase{"file", ReadOnlyCase::File, "the file cannot be written"},
                      ReadOnlyCase{"folder", ReadOnlyCase::Folder, "its folder cannot be written"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(RegistryStoreTest, AStoreLockedAtStartUpIsTriedAgainAtTheNextAction) {
    struct Case {
        const char* what;
        bool existing;
    };
    // Short, so the test does not wait; long enough to tell a wait from none.
    constexpr int Wait = 300;
    const Case cases[] = {{"a store in use", true}, {"a new file being set up", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QString::fromLatin1(c.what) + QStringLiteral(".sqlite"));
        // The earlier store is closed at the end of this block, so the lock taken below meets no
        // other user of the file.
        if (c.existing) {
            TSqliteRegistryStore earlier(path);
            ASSERT_TRUE(earlier.CreateKey(Key));
            ASSERT_TRUE(earlier.WriteValue(Key, QStringLiteral("Kept"), TRegData(7)));
        }
        platform::TScriptedMessages shown;
        // Taken before the store is opened, so that opening itself fails. It is optional so that
        // it can be released halfway through the case.
        std::optional<TStoreLock> lock(std::in_place, path, TStoreLock::THold::Exclusive);
        TSqliteRegistryStore store(path, {.busyTimeoutMs = Wait});
        EXPECT_FALSE(store.IsOpen());
        ASSERT_EQ(shown.Shown.size(), 1);
        EXPECT_TRUE(shown.Shown[0].contains(path) && shown.Shown[0].contains("locked"))
            << shown.Shown[0].toStdString();

        // The rest of the action goes on without the store, and without waiting again.
        QElapsedTimer clock;
        // Two calls must together stay under the 300 ms that a single wait would take.
        clock.start();
        EXPECT_FALSE(store.WriteValue(Key, QStringLiteral("v"), TRegData(1)));
        EXPECT_EQ(store.ReadValue(Key, QStringLiteral("Kept")), std::nullopt);
        EXPECT_LT(clock.elapsed(), Wait);

        AgentActs(); // still locked: tried, and told again
        EXPECT_FALSE(store.CreateKey(Key));
        EXPECT_EQ(shown.Shown.size(), 2);

        lock.reset();
        // The free lock is not enough: the store tries to open again only when a new action
        // begins.
        AgentActs();
        EXPECT_TRUE(store.CreateKey(Key));
        EXPECT_TRUE(store.WriteValue(Key, QStringLiteral("v"), TRegData(1)));
        EXPECT_EQ(store.ReadValue(Key, QStringLiteral("v")), TRegData(1));
        if (c.existing) {
            EXPECT_EQ(store.ReadValue(Key, QStringLiteral("Kept")), TRegData(7));
        }
        // Still the two messages from before; getting the store back is not announced.
        EXPECT_EQ(shown.Shown.size(), 2);
    }
}

TEST_F(RegistryStoreTest, EachActionWithFailedWritesIsToldOnce) {
    TSqliteRegistryStore store(StorePath(), {.busyTimeoutMs = 50});
    ASSERT_TRUE(store.CreateKey(Key));
    ASSERT_TRUE(store.WriteValue(Key, QStringLiteral("v"), TRegData(1)));
    // True when the write was refused, so the checks below read as what they expect.
    const auto writeFails = [&](int value) {
        return !store.WriteValue(Key, QStringLiteral("v"), TRegData(value));
    };

    // This lock keeps out other writers only, which is why the read below still gives 1.
    std::optional<TStoreLock> lock(std::in_place, StorePath(), TStoreLock::THold::Write);
    EXPECT_TRUE(writeFails(2));
    EXPECT_TRUE(writeFails(3));
    EXPECT_EQ(store.ReadValue(Key, QStringLiteral("v")), TRegData(1)); // readers go on
    EXPECT_EQ(messages.Shown.size(), 1);                               // once in this action
    AgentActs();
    EXPECT_TRUE(writeFails(4));
    EXPECT_EQ(messages.Shown.size(), 2); // and once in the next

    lock.reset();
    // No new action has begun since the write of 4. The success alone resets the reporting, so the
    // failure of 6 is told as the third message.
    EXPECT_FALSE(writeFails(5));
    lock.emplace(StorePath(), TStoreLock::THold::Write);
    EXPECT_TRUE(writeFails(6));
    EXPECT_EQ(messages.Shown.size(), 3); // a write that succeeded ended the last burst

    for (const QString& shown : messages.Shown)
        EXPECT_TRUE(shown.contains(StorePath()) && shown.contains("cannot be written") &&
                    shown.contains("locked"))
            << shown.toStdString();
}

// Counts the paint events that reach it, as evidence that the window was kept up to date during a
// wait.
class TPaintCounter : public QWidget {
public:
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++Paints; }
};

// A wait for another program's lock keeps the windows painted, and runs nothing else: no
// timer can start a second store call inside the wait.
TEST_F(RegistryStoreTest, WaitingForALockedStoreRepaintsTheWindowsAndRunsNothingElse) {
    TSqliteRegistryStore store(StorePath(), {.busyTimeoutMs = 300});
    ASSERT_TRUE(store.CreateKey(Key));
    TPaintCounter window;
    window.show();
    // Lets the first painting happen now, so that it is not counted as one made during the wait.
    QCoreApplication::processEvents();
    const int painted = window.Paints;
    bool timerRan = false;
    QTimer timer; // dies with the test, so it never fires after it
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&timerRan] { timerRan = true; });
    // Due at once, but it can fire only when events are processed. If the wait ran the whole event
    // loop, timerRan would become true.
    timer.start(0);
    const TStoreLock lock(StorePath(), TStoreLock::THold::Write);
    // Only asks for a repaint; Paints goes up later, when the store lets painting through during
    // its 300 ms wait.
    window.update();
    EXPECT_FALSE(store.WriteValue(Key, QStringLiteral("v"), TRegData(1)));
    EXPECT_GT(window.Paints, painted);
    EXPECT_FALSE(timerRan);
}

TEST_F(RegistryStoreTest, DefaultPathIsTheVariableElseTheUsersConfigurationFolder) {
    // Both variables belong to the whole test process, so their old values are kept and put back
    // at the end. The checks between are EXPECTs, which do not leave the test early and so cannot
    // skip that.
    const QByteArray savedStore = qgetenv(TSqliteRegistryStore::PathVariable);
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/home/agent/.cfg");
    qunsetenv(TSqliteRegistryStore::PathVariable);
    EXPECT_EQ(TSqliteRegistryStore::DefaultPath(), "/home/agent/.cfg/kalvio/registry.sqlite");
    // XDG_CONFIG_HOME is still set here, so this shows that the store's own variable goes first.
    qputenv(TSqliteRegistryStore::PathVariable, "/srv/till2/registry.sqlite");
    EXPECT_EQ(TSqliteRegistryStore::DefaultPath(), "/srv/till2/registry.sqlite");

    const auto restore = [](const char* name, const QByteArray& value) {
        // A null value means that the variable was not set; putting it back as empty text would
        // leave it set.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore(TSqliteRegistryStore::PathVariable, savedStore);
    restore("XDG_CONFIG_HOME", savedConfig);
}

// The tests below run the writer program beside this one on the same file.
class StoreProcessesTest : public RegistryStoreTest {
protected:
    // Hands the writer the store path, a value name, the number of writes and the length of each.
    // Its error output is passed through to that of the test. A failed ASSERT here ends only this
    // helper, not the test that called it.
    void StartWriter(QProcess& process, const QString& name, int count, int payload) {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(STORE_WRITER),
                      {StorePath(), name, QString::number(count), QString::number(payload)});
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    // The value must be one whole write of the writer.
    static void ExpectWhole(const std::optional<TRegData>& data, int payload) {
        ASSERT_TRUE(data.has_value());
        const QString text = std::get<QString>(*data);
        const qsizetype colon = text.indexOf(u':');
        ASSERT_GT(colon, 0);
        const int i = text.left(colon).toInt();
        EXPECT_EQ(text.mid(colon + 1), QString(payload, QChar(char16_t(u'a' + i % 26))))
            << "write " << i;
    }
    // Asks SQLite itself, over a connection of its own that bypasses the store. The result is "ok"
    // for a sound file and stays "cannot open" if no answer row is reached.
    std::string IntegrityCheck() const {
        sqlite3* db = nullptr;
        std::string result = "cannot open";
        if (sqlite3_open_v2(QFile::encodeName(StorePath()).constData(), &db, SQLITE_OPEN_READONLY,
                            nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
            if (sqlite3_step(stmt) == SQLITE_ROW)
                result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            // The text was copied into result first, as it belongs to the statement. The statement
            // has to go before the connection, which sqlite3_close would otherwise refuse to
            // close.
            sqlite3_finalize(stmt);
        }
        // Outside the if because SQLite usually hands out a connection even when opening fails,
        // and that one must be closed too.
        sqlite3_close(db);
        return result;
    }
};

TEST_F(StoreProcessesTest, AWriterKilledAtAnyMomentLeavesAReadableStore) {
    // Large values make each write long, so the kills land inside writes and checkpoints.
    constexpr int Payload = 200000;
    const QString name = QStringLiteral("Big");
    // The rounds share one file, so each also builds on what earlier kills left behind.
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        QProcess writer;
        // The count of 0 is for a writer that goes on until it is killed, which the exit status
        // below confirms.
        StartWriter(writer, name, 0, Payload);
        {
            TSqliteRegistryStore watcher(StorePath());
            // Waits up to 10 seconds for a first value, so that there is something to read after
            // the kill. From the second round on the value is already there and the wait ends at
            // once.
            for (int wait = 0; wait < 1000 && !watcher.ReadValue(QStringLiteral("Test"), name);
                 ++wait)
                QThread::msleep(10);
        }
        // Between 1 and 29 ms, as the upper bound is left out, so that the kills fall at different
        // points of the writer's work.
        QThread::msleep(QRandomGenerator::global()->bounded(1, 30));
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(10000));
        // A writer that had ended by itself would make the round prove nothing about being killed.
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit) << "the writer stopped on its own";

        TSqliteRegistryStore store(StorePath());
        ASSERT_TRUE(store.IsOpen()) << store.Problem().toStdString();
        ExpectWhole(store.ReadValue(QStringLiteral("Test"), name), Payload);
        EXPECT_EQ(IntegrityCheck(), "ok");
    }
    EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST_F(StoreProcessesTest, TwoProgramsWritingAtOnceBothSucceed) {
    constexpr int Writes = 150;
    // Both start on a store that does not exist yet, so they also race to create it.
    QProcess first;
    QProcess second;
    StartWriter(first, QStringLiteral("First"), Writes, 100);
    StartWriter(second, QStringLiteral("Second"), Writes, 100);
    // Waiting begins only after both are started, so that their writes can overlap.
    ASSERT_TRUE(first.waitForFinished(120000));
    ASSERT_TRUE(second.waitForFinished(120000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(second.exitCode(), 0);

    TSqliteRegistryStore store(StorePath());
    for (const QString& name : {QStringLiteral("First"), QStringLiteral("Second")}) {
        const auto data = store.ReadValue(QStringLiteral("Test"), name);
        ExpectWhole(data, 100);
        // The last write must have lasted: with 150 writes the value begins with "150:", followed
        // by the letter u, since 150 % 26 is 20.
        EXPECT_TRUE(std::get<QString>(*data).startsWith(QString::number(Writes) + u':'));
    }
}

} // namespace
