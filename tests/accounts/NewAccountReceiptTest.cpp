/*
 * Prints one new-account slip on a recording surface and checks what lands where, for the sheet
 * and for the till roll. The fixture's constructor stores the captions, the shop header and a
 * filled slip; a test sets the surface width or changes the slip, prints, and reads the recorded
 * rows, fonts and rectangles. In the expected rows a bar stands between a label and its value.
 */
#include "accounts/NewAccountReceipt.h"
#include "comms/UrlList.h"
#include "comms/WebSession.h"
#include "platform/RecordingPrintSurface.h"
#include "settings/AppTextStrings.h"
#include "settings/RegistryPrinterCfg.h"

#include "tests/accounts/PrintedLines.h"
#include "tests/accounts/ReceiptFixture.h"

#include <QImage>
#include <QMap>
#include <QTemporaryDir>

namespace {

using platform::TPrintOp;

// The printout on the recording surface: every character is as wide as the font's size.
class NewAccountReceiptTest : public ReceiptLayoutTest {
protected:
    NewAccountReceiptTest() {
        StoreTexts({{47, "User Name:"},
                    {187, "Date/Time:"},
                    {227, "Mobile Number:"},
                    {228, "E-mail Address:"},
                    {248, "New Client Account"}});
        AgentData.ReceiptHeader = "Shop 12 Main Street";
        slip = {"05/03/2024 10:30:00", "353871234567", "john.smith", "js@example.com"};
    }

    // The printer kind is stored before the printer object is made, so a call prints in the layout
    // it asks for, whatever the call before it used.
    void Print(bool tillRoll) override {
        config.SetIsTillRollPrinter(tillRoll);
        TReceiptPrinter printer{QStringLiteral("Kalvio")};
        TNewAccountReceipt(slip).Print(printer);
    }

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
    // right() is the last pixel inside the rectangle, hence the + 1. The 14 characters take 14 * 8
    // = 112, so the value runs from 376 to 488.
    EXPECT_EQ(surface.FindText("js@example.com").Rect.right() + 1, 61 * 8);
    EXPECT_EQ(surface.FindText("New Client Account").Rect.x(), 0);
    EXPECT_EQ(surface.JobsStarted, 1);
}

TEST_F(NewAccountReceiptTest, TillRollLabelsAtTheLeftValuesFlushRightInAFixedFont) {
    surface.Width = 512;
    Print(true);
    EXPECT_EQ(PrintedLines(surface),
              (QStringList{"---", "Shop 12 Main Street", "---", " ", "New Client Account",
                           "Date/Time:|05/03/2024 10:30:00", " ", "Mobile Number:|353871234567",
                           "User Name:|john.smith", "E-mail Address:|js@example.com"}));
    const TPrintOp value = surface.FindText("353871234567");
    EXPECT_EQ(value.Font.Name, "Fixedsys");
    EXPECT_EQ(value.Font.Size, 8);
    // Twelve characters of 8 make 96, so the number runs from 416 to the roll's full width of 512.
    EXPECT_EQ(value.Rect.right() + 1, 512);
    EXPECT_EQ(surface.FindText("Mobile Number:").Rect.x(), 0);
    EXPECT_EQ(surface.JobsStarted, 1);
}

TEST_F(NewAccountReceiptTest, AnEmptyPhonePrintsAnEmptyRow) {
    slip.Phone.clear();
    Print(true);
    // The label is still printed with nothing after the bar: the row is not dropped.
    EXPECT_TRUE(PrintedLines(surface).contains("Mobile Number:|"));
}

TEST_F(NewAccountReceiptTest, TheLogoGoesAboveOrBelowAsTheServerSays) {
    ASSERT_TRUE(logos.isValid());
    // Position 0 puts the logo before the first row and 1 after the last, on both kinds of
    // printer; first and last hold the lines expected at each end.
    const struct {
        bool tillRoll;
        int position;
        QStringList first;
        QStringList last;
    } cases[] = {
        {false, 0, {"[logo]", "New Client Account"}, {"E-mail Address:", "js@example.com"}},
        {false, 1, {"New Client Account"}, {"js@example.com", "[logo]"}},
        {true, 0, {"[logo]", "---"}, {"E-mail Address:", "js@example.com"}},
        {true, 1, {"---"}, {"E-mail Address:", "js@example.com", "[logo]"}},
    };
    for (const auto& c : cases)
        ExpectLogoPlace(c.tillRoll, c.position, c.first, c.last, 20);
}

} // namespace
