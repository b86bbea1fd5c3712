#include "accounts/NewAccountReceipt.h"
#include "comms/UrlList.h"
#include "comms/WebSession.h"
#include "platform/RecordingPrintSurface.h"
#include "settings/AppTextStrings.h"
#include "settings/RegistryPrinterCfg.h"

#include "tests/accounts/PrintedLines.h"
#include "tests/settings/SettingsFixture.h"

#include <QImage>
#include <QMap>
#include <QTemporaryDir>

namespace {

using platform::TPrintOp;

// The printout on the recording surface: every character is as wide as the font's size.
class NewAccountReceiptTest : public SettingsTest {
protected:
    NewAccountReceiptTest() {
        const QMap<int, QString> shown{{47, "User Name:"},
                                       {187, "Date/Time:"},
                                       {227, "Mobile Number:"},
                                       {228, "E-mail Address:"},
                                       {248, "New Client Account"}};
        for (auto it = shown.begin(); it != shown.end(); ++it)
            texts.StoreText(QStringLiteral("TEXTSTRING(%1)").arg(it.key()), it.value());
        AgentData.ReceiptHeader = "Shop 12 Main Street";
        slip = {"05/03/2024 10:30:00", "353871234567", "john.smith", "js@example.com"};
    }

    void Print(bool tillRoll) {
        config.SetIsTillRollPrinter(tillRoll);
        TReceiptPrinter printer{QStringLiteral("Kalvio")};
        TNewAccountReceipt(slip).Print(printer);
    }
    // The logo of both kinds in a folder of the test's own, placed above (0) or below (1).
    void Logo(int position) {
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(logos.filePath("logo.bmp"), "BMP"));
        urls.SetText(QStringLiteral("PellamName=") + logos.path());
        Put(keys::Parameters, "PARAM_4", Str("logo.bmp"));
        Put(keys::Parameters, "PARAM_5", Str("logo.bmp"));
        Put(keys::Parameters, "SheetReceiptLogoSelected", Int(1));
        Put(keys::Parameters, "PARAM_7", Int(position));
        Put(keys::Parameters, "PARAM_8", Int(position));
    }
    QStringList Drawn() const {
        QStringList drawn;
        for (const TPrintOp& op : surface.Ops) {
            if (op.Kind == TPrintOp::TKind::Picture)
                drawn << "[logo]";
            else if (op.Kind == TPrintOp::TKind::Text)
                drawn << op.Text;
        }
        return drawn;
    }

    TAppTextStrings texts{QStringLiteral("Kalvio")};
    platform::ScopedAppObject<TAppTextStrings> installedTexts{texts};
    TUrlList urls;
    platform::ScopedAppObject<TUrlList> installedUrls{urls};
    TRegistryPrinterCfg config{QStringLiteral("Kalvio")};
    platform::TRecordingPrintSurface surface;
    QTemporaryDir logos;
    TNewAccountSlip slip;
};

TEST_F(NewAccountReceiptTest, SheetRowsInCharacterColumns) {
    surface.Width = 1024;
    Print(false);
    EXPECT_EQ(PrintedLines(surface), (QStringList{
                                         "New Client Account",
                                         "Date/Time:|05/03/2024 10:30:00",
                                         "Mobile Number:|353871234567",
                                         "User Name:|john.smith",
                                         "E-mail Address:|js@example.com",
                                     }));
    // 8-point characters: labels from character 21, values ending at character 61.
    EXPECT_EQ(surface.FindText("Date/Time:").Rect.x(), 21 * 8);
    EXPECT_EQ(surface.FindText("js@example.com").Rect.right() + 1, 61 * 8);
    EXPECT_EQ(surface.FindText("New Client Account").Rect.x(), 0);
    EXPECT_EQ(surface.JobsStarted, 1);
}

TEST_F(NewAccountReceiptTest, TillRollLinesAreFortyCharactersOfAFixedFont) {
    surface.Width = 512;
    Print(true);
    const QString dashes(40, u'-');
    const QStringList lines{dashes,
                            "Shop 12 Main Street",
                            dashes,
                            " ",
                            "New Client Account",
                            "Date/Time:          05/03/2024 10:30:00",
                            " ",
                            "Mobile Number:              353871234567",
                            "User Name:                    john.smith",
                            "E-mail Address:           js@example.com"};
    EXPECT_EQ(surface.TextLines(), lines);
    EXPECT_EQ(lines[5].size(), 39);
    EXPECT_EQ(lines[7].size(), 40);
    const TPrintOp line = surface.FindText(lines[7]);
    EXPECT_EQ(line.Font.Name, "Fixedsys");
    EXPECT_EQ(line.Font.Size, 8);
    EXPECT_EQ(line.Rect.x(), 0);
    EXPECT_EQ(surface.JobsStarted, 1);
}

TEST_F(NewAccountReceiptTest, AnEmptyPhonePrintsAnEmptyRow) {
    slip.Phone.clear();
    EXPECT_EQ(TNewAccountReceipt(slip).TillRollLines().at(7), "Mobile Number:" + QString(26, u' '));
}

TEST_F(NewAccountReceiptTest, TheLogoGoesAboveOrBelowAsTheServerSays) {
    ASSERT_TRUE(logos.isValid());
    const struct {
        bool tillRoll;
        int position;
        QStringList first;
        QStringList last;
    } cases[] = {
        {false, 0, {"[logo]", "New Client Account"}, {"E-mail Address:", "js@example.com"}},
        {false, 1, {"New Client Account"}, {"js@example.com", "[logo]"}},
        {true, 0, {"[logo]", QString(40, u'-')}, {"E-mail Address:           js@example.com"}},
        {true, 1, {QString(40, u'-')}, {"E-mail Address:           js@example.com", "[logo]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tillRoll << " " << c.position);
        Logo(c.position);
        surface.Ops.clear();
        Print(c.tillRoll);
        const QStringList drawn = Drawn();
        EXPECT_EQ(drawn.mid(0, c.first.size()), c.first);
        EXPECT_EQ(drawn.mid(drawn.size() - c.last.size()), c.last);
        EXPECT_EQ(drawn.count("[logo]"), 1);
    }
}

} // namespace
