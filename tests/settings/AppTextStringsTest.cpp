/*
 * Checks how texts sent by the server get into the registry store and back onto the screen, and
 * what is shown when the store or the server fails. StoreTexts takes a reply of NAME=value lines,
 * keeps the texts and notes their version and region; Text and TextByName look them up again with
 * their escapes resolved. Version and region decide whether RefreshTexts asks the server at all. A
 * TAppTextStrings works on the store installed at the time, so tests with a store of their own
 * install it first and then create the object.
 */
#include "SettingsFixture.h"

#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "settings/AppTextStrings.h"

#include "tests/common/ClosedPort.h"
#include "tests/common/StoreLock.h"

#include <optional>

namespace {

using platform::TRegData;

// What a lookup gives for a text that is missing or empty, so a gap shows on the screen instead of
// a blank.
const QString Unable = QStringLiteral("!* Unable to find String value!");

class AppTextStringsTest : public SettingsTest {
protected:
    TBaseStringList Reply(const QStringList& lines) {
        TBaseStringList reply;
        for (const QString& line : lines)
            reply.Add(line);
        return reply;
    }
    // Gives a test a known starting point, so that it can tell a value left alone from one written
    // anew.
    void StoreVersionAndRegion(int version, int region) {
        texts.SetVersion(version);
        texts.SetRegionId(region);
    }

    TAppTextStrings texts{QStringLiteral("Kalvio")};
    // Counts the OnVersionChanged calls in the tests that connect it.
    int renewals = 0;
};

TEST_F(AppTextStringsTest, LooksUpTextsWithTheirEscapesResolved) {
    EXPECT_TRUE(KeyStored(keys::TextItems)); // made when the texts were created
    struct Case {
        QString stored;
        QString shown;
    };
    // A doubled backslash here is a single one in the stored text. \n becomes a carriage return
    // and line feed, \r a carriage return and \h a tab. Before another character, such as % or q,
    // the backslash goes and takes that character with it, so "Tax 15\%" shows as "Tax 15". At the
    // end of the text it goes alone.
    const Case cases[] = {
        {"Word\\nOther", "Word\r\nOther"},
        {"Tax 15\\%", "Tax 15"},
        {"a\\rb\\hc", "a\rb\tc"},
        {"end\\", "end"},
        {"x\\\\ny", "xny"}, // left to right: the first backslash takes the second away
        {"\\q", ""},        // stored, so not missing, though nothing is left to show
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        texts.StoreText("TEXTSTRING(5)", c.stored);
        EXPECT_EQ(texts.Text(5), c.shown);
    }
}

TEST_F(AppTextStringsTest, AMissingOrEmptyTextReadsUnable) {
    EXPECT_EQ(texts.Text(7), Unable);
    // Written straight into the store. An empty value counts as missing, unlike "\q" above, which
    // is stored and merely shows nothing.
    Put(keys::TextItems, "TEXTSTRING(7)", Str(""));
    EXPECT_EQ(texts.Text(7), Unable);
    EXPECT_EQ(texts.TextByName("NoSuchName"), Unable);

    // A number as the name, as only NumberByName looks texts up.
    Put(keys::TextItems, "12", Str("40"));
    // Text that is no number reads 0, as does a missing entry, so a caller cannot tell either from
    // a stored 0.
    Put(keys::TextItems, "13", Str("forty"));
    EXPECT_EQ(texts.NumberByName(12), 40);
    EXPECT_EQ(texts.NumberByName(13), 0);
    EXPECT_EQ(texts.NumberByName(14), 0);
}

TEST_F(AppTextStringsTest, VersionRegionAndButtonColourDefaults) {
    EXPECT_EQ(texts.GetVersion(), 0);
    EXPECT_EQ(texts.GetRegionId(), 0);
    EXPECT_EQ(texts.GetBtnTextColor(), 0xFFFF);
    // The defaults are by now real values in the store, not just what the getters return.
    EXPECT_EQ(Stored(keys::TextStrings, "Version"), Int(0));
    EXPECT_EQ(Stored(keys::TextStrings, "RegionID"), Int(0));
    EXPECT_EQ(Stored(keys::Data, "BtnTextColor"), Int(65535));
    texts.SetBtnTextColor(0xFF);
    EXPECT_EQ(texts.GetBtnTextColor(), 0xFF);
}

TEST_F(AppTextStringsTest, ADownloadStoresTheTextLinesOnly) {
    texts.OnVersionChanged = [this] { ++renewals; };
    // A name must begin with TEXT in capitals to be stored, so "TEXTX" is kept while "text1" is
    // not. "=TEXT" has no name and is dropped, and the version and region do not end up among the
    // texts.
    texts.StoreTexts(Reply({"STATUS=0", "VERSION=7", "TEXTSTRING(5)=Print", "text1=x", "TEXTX=y",
                            "TEXTSTRING(5)=Second", "=TEXT", "REGIONID=3"}),
                     3);
    EXPECT_EQ(texts.Text(5), "Print"); // a repeated name keeps its first value
    EXPECT_EQ(texts.TextByName("TEXTX"), "y");
    EXPECT_EQ(StoredNames(keys::TextItems), QStringList({"TEXTSTRING(5)", "TEXTX"}));
    EXPECT_EQ(texts.GetVersion(), 7);
    // The version is held in AgentData as well, and the two must move together.
    EXPECT_EQ(AgentData.StringVersion, 7);
    EXPECT_EQ(texts.GetRegionId(), 3);
    EXPECT_EQ(renewals, 1);
}

TEST_F(AppTextStringsTest, OnlyAVersionOtherThanExactlyZeroIsTaken) {
    struct Case {
        const char* line;
        bool taken;
        int version;
    };
    // Only the exact value "0" leaves the old version alone. "abc", " 0" and a reply without a
    // VERSION line all count as taken and store 0, which makes the next check load the texts
    // again.
    const Case cases[] = {
        {"VERSION=9", true, 9},  {"VERSION=0", false, 0},  {"VERSION=abc", true, 0},
        {"VERSION= 0", true, 0}, {"NOVERSION=1", true, 0},
    };
    texts.OnVersionChanged = [this] { ++renewals; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        StoreVersionAndRegion(4, 1);
        // Differs from the stored 4, so the checks below show that neither version was copied over
        // the other when nothing is taken.
        AgentData.StringVersion = 5;
        renewals = 0;
        texts.StoreTexts(Reply({c.line, "TEXTSTRING(1)=One"}), 2);
        EXPECT_EQ(texts.Text(1), "One");
        EXPECT_EQ(texts.GetVersion(), c.taken ? c.version : 4);
        EXPECT_EQ(AgentData.StringVersion, c.taken ? c.version : 5);
        EXPECT_EQ(renewals, c.taken ? 1 : 0);
        EXPECT_EQ(texts.GetRegionId(), 2); // the region is stored in every case
    }
}

TEST_F(AppTextStringsTest, StoredTextsAreUpToDateOnlyForTheirVersionAndRegion) {
    StoreVersionAndRegion(4, 2);
    struct Case {
        int version;
        int region;
        bool upToDate;
    };
    // Both must match. A higher version is as good a reason to load as a lower one, and so is
    // another region with the same version.
    const Case cases[] = {{4, 2, true}, {0, 2, false}, {5, 2, false}, {4, 3, false}};
    for (const Case& c : cases)
        EXPECT_EQ(texts.IsUpToDate(c.version, c.region), c.upToDate)
            << c.version << "/" << c.region;
    StoreVersionAndRegion(0, 2);
    EXPECT_FALSE(texts.IsUpToDate(0, 2)); // version 0 always loads
}

TEST_F(AppTextStringsTest, AFailedDownloadAtStartUpClosesTheTerminalAfterLogonItOnlySays) {
    texts.StoreText("TEXTSTRING(384)", "No connection to the server");
    // A value other than 0 gives the stored text and lets the terminal run on. It is tried first
    // because CloseRequested stays set once the second call has raised it.
    EXPECT_EQ(texts.DownloadFault(6), "No connection to the server");
    EXPECT_FALSE(texts.CloseRequested);

    // The wording for 0 is fixed in the code, since at start-up there may be no stored texts to
    // take it from.
    EXPECT_EQ(texts.DownloadFault(0), "The Connection to the server failed,\n while loading text "
                                      "strings, the Terminal must close...");
    EXPECT_TRUE(texts.CloseRequested);
}

TEST_F(AppTextStringsTest, TextsDownloadedInTheRunShowWhenTheStoreCannotKeepThem) {
    struct Case {
        const char* what;
        enum { Damaged, ReadOnly, Locked } how;
        QString third; // a text the download does not bring
    };
    const Case cases[] = {
        {"damaged", Case::Damaged, Unable},
        {"read-only, with older texts", Case::ReadOnly, "Stored"}, // the stored ones still show
        {"locked by another program", Case::Locked, Unable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("registry.sqlite"));
        platform::TScriptedMessages shown;
        platform::TSqliteStoreOptions options;
        // Declared outside the switch so that the lock is still held while the texts are stored
        // and read below.
        std::optional<TStoreLock> lock;
        switch (c.how) {
        case Case::Damaged: {
            QFile damaged(path);
            ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
            // Bytes that do not begin with an SQLite header, so the file is there but cannot be
            // used as a database.
            damaged.write(QByteArray(8192, '\x5a'));
            break;
        }
        case Case::ReadOnly: {
            // This writable store is closed at the end of the block, before the same file is
            // opened read-only.
            platform::TSqliteRegistryStore earlier(path);
            platform::ScopedAppObject<platform::TRegistryStore> installed(earlier);
            TAppTextStrings(QStringLiteral("Kalvio"))
                .StoreTexts(Reply({"VERSION=3", "TEXTSTRING(1)=Old", "TEXTSTRING(3)=Stored"}), 1);
            options.readOnly = true;
            break;
        }
        case Case::Locked:
            lock.emplace(path, TStoreLock::THold::Exclusive);
            // Keeps the wait for the lock short, as the lock is not released before the case ends.
            options.busyTimeoutMs = 50;
            break;
        }
        platform::TSqliteRegistryStore failing(path, options);
        platform::ScopedAppObject<platform::TRegistryStore> installed(failing);
        TAppTextStrings run(QStringLiteral("Kalvio"));
        run.StoreTexts(Reply({"VERSION=4", "TEXTSTRING(1)=New", "TEXTSTRING(2)=Two\\nLines"}), 1);

        // Where an older "Old" is stored, the text just downloaded still comes first. The store is
        // asked only for texts the download did not bring, such as the third.
        EXPECT_EQ(run.Text(1), "New");
        EXPECT_EQ(run.Text(2), "Two\r\nLines");
        EXPECT_EQ(run.TextByName("textstring(1)"), "New"); // names ignore case, as in the store
        EXPECT_EQ(run.Text(3), c.third);
        EXPECT_EQ(shown.Shown.size(), 1); // the store's own fault, told once
    }
}

// Passes everything on to the test's store and counts the writes, each a transaction
// synchronised to disk.
class TCountingStore : public platform::TRegistryStore {
public:
    // Keeps only a reference, so the store passed in must outlive this object.
    explicit TCountingStore(platform::TRegistryStore& store) : store(store) {}
    bool KeyExists(const QString& key) override { return store.KeyExists(key); }
    bool CreateKey(const QString& key) override { return store.CreateKey(key); }
    std::optional<TRegData> ReadValue(const QString& key, const QString& name) override {
        return store.ReadValue(key, name);
    }
    bool WriteValue(const QString& key, const QString& name, const TRegData& data) override {
        ++writes;
        return store.WriteValue(key, name, data);
    }
    bool WriteValues(const QList<platform::TRegWrite>& values) override {
        // A batch counts as one write however many values it holds. Creating keys and deleting
        // values are not counted.
        ++writes;
        return store.WriteValues(values);
    }
    bool DeleteValue(const QString& key, const QString& name) override {
        return store.DeleteValue(key, name);
    }
    QStringList ValueNames(const QString& key) override { return store.ValueNames(key); }

    int writes = 0;

private:
    platform::TRegistryStore& store;
};

TEST_F(AppTextStringsTest, ADownloadIsOneWriteHoweverManyTextsItBrings) {
    TCountingStore counting(store);
    platform::ScopedAppObject<platform::TRegistryStore> installed(counting);
    TAppTextStrings counted(QStringLiteral("Kalvio"));
    QStringList lines{"VERSION=5"};
    for (int n = 1; n <= 400; ++n)
        lines.append(QStringLiteral("TEXTSTRING(%1)=Text %1").arg(n));
    // Leaves out whatever creating the object wrote, so only the download is counted.
    counting.writes = 0;
    counted.StoreTexts(Reply(lines), 2);
    // 400 texts, the version and the region, 402 values in all, go out together. Written one by
    // one they would cost a disk synchronisation each.
    EXPECT_EQ(counting.writes, 1);
    EXPECT_EQ(StoredNames(keys::TextItems).size(), 400);
    EXPECT_EQ(StoredText(keys::TextItems, "TEXTSTRING(400)"), "Text 400");
    EXPECT_EQ(Stored(keys::TextStrings, "Version"), Int(5));
    EXPECT_EQ(Stored(keys::TextStrings, "RegionID"), Int(2));
}

// The whole refresh over a connection that is refused: the failure path end to end.
TEST_F(AppTextStringsTest, RefreshWithoutAServerFailsAndSkipsWhenUpToDate) {
    // Nothing listens on this port, so the connection fails without a server or a network.
    const quint16 port = ClosedLoopbackPort();
    TUrlList urls;
    urls.ScriptBaseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    urls.Add("STRDATA=strdata.asp");
    platform::ScopedAppObject<TUrlList> installedUrls(urls);
    THttpBaseConnection connection;
    platform::ScopedAppObject<THttpBaseConnection> installedConnection(connection);

    StoreVersionAndRegion(4, 2);
    EXPECT_TRUE(texts.RefreshTexts(4, 2).isEmpty()); // up to date: no request

    // Version 0 is never up to date, so this one does ask the server. The returned text is the
    // fault, where an empty one means success.
    EXPECT_FALSE(texts.RefreshTexts(0, 1).isEmpty());
    EXPECT_TRUE(texts.CloseRequested);
    // The old version and region stay after a failure, so texts stored earlier still match them.
    EXPECT_EQ(texts.GetVersion(), 4); // nothing stored
    EXPECT_EQ(texts.GetRegionId(), 2);
}

} // namespace
