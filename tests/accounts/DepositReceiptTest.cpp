/*
 * Checks a deposit from what the agent types to what is printed: the request fields, the rule for
 * a complete entry, the slip rebuilt from a ledger entry, and the receipt on paper. The
 * DepositTest cases and the amount test call the value functions directly, under a scoped locale
 * where the decimal separator matters. The layout tests share a fixture that fills one slip and
 * prints it as a sheet or a till roll. They then read texts and rectangles back from the recording
 * surface, so the surface width and any change to the slip must be set before printing.
 */
#include "accounts/DepositReceipt.h"
#include "accounts/Deposit.h"
#include "comms/UrlList.h"
#include "comms/WebSession.h"
#include "foundation/BaseStringList.h"
#include "foundation/Errors.h"
#include "platform/Locale.h"
#include "platform/RecordingPrintSurface.h"
#include "settings/AppTextStrings.h"
#include "settings/RegistryPrinterCfg.h"

#include "tests/accounts/PrintedLines.h"
#include "tests/accounts/ReceiptFixture.h"
#include "tests/common/LocaleTexts.h"

#include <QImage>
#include <QMap>
#include <QTemporaryDir>

namespace {

using platform::TPrintOp;

// The country code is typed in each case but travels only as the front of a phone number: "353"
// and "871234567" become 353871234567, while an account drops it. The random number is passed in,
// so the whole list, order included, can be compared.
TEST(DepositTest, TheRequestCarriesOnlyTheIdentificationTyped) {
    const struct {
        const char* name;
        TDepositEntry entry;
        QStringList fields;
    } cases[] = {
        {"account",
         {"353", "", "KV1001", "25"},
         {"BET_TYPE=40000", "DAC=KV1001", "AMOUNT=25.00", "RND=123456789"}},
        {"mobile number",
         {"353", "871234567", "", "25"},
         {"BET_TYPE=40000", "DACPHONE=353871234567", "AMOUNT=25.00", "RND=123456789"}},
        {"a point in the number stays",
         {"44", "7700.900", "", "12.5"},
         {"BET_TYPE=40000", "DACPHONE=447700.900", "AMOUNT=12.50", "RND=123456789"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TDeposit::Fields(c.entry, 123456789), c.fields);
    }
}

// A server reading points would book 12 of a "12,5": the amount leaves with a point in every
// locale, and is the value the receipt prints.
TEST(DepositTest, TheAmountTravelsWithAPointInEveryLocale) {
    // Both separators are read whatever the locale, so "12,5" and "12.5" give 12.50 under a comma.
    // Further decimals are rounded, 1234,567 to 1234.57, and text that is no number, such as
    // "1.2.3", becomes 0.00 instead of an error.
    const struct {
        QChar separator;
        const char* typed;
        const char* sent;
    } cases[] = {
        {u',', "12,5", "12.50"}, {u',', "12.5", "12.50"}, {u',', "1234,567", "1234.57"},
        {u'.', "12.5", "12.50"}, {u'.', "7", "7.00"},     {u',', "1.2.3", "0.00"},
    };
    for (const auto& c : cases) {
        const platform::ScopedLocale locale{{c.separator, "dd/MM/yyyy", "HH:mm:ss"}};
        const TDepositEntry entry{"353", "", "KV1001", c.typed};
        // Index 2 is the amount, after the bet type and the identification, so a field inserted
        // earlier in the list breaks this check.
        EXPECT_EQ(TDeposit::Fields(entry, 1).at(2), QStringLiteral("AMOUNT=") + c.sent) << c.typed;
        // Width 0 asks for no padding, which lets the receipt's text equal the one sent.
        EXPECT_EQ(entry.WireAmount(), TDepositReceipt::AmountText(c.typed, 0)) << c.typed;
    }
}

// The dash is for reading only: the request joins the same code and number without it.
TEST(DepositTest, TheCustomerIsTheAccountOrElseTheCodeAndNumber) {
    EXPECT_EQ((TDepositEntry{"353", "", "KV1001", "5"}).CustomerText(), "KV1001");
    EXPECT_EQ((TDepositEntry{"353", "871234567", "", "5"}).CustomerText(), "353-871234567");
}

// A country code alone identifies nobody, and an account needs no code. The amount only has to be
// filled in: "0" counts as complete.
TEST(DepositTest, AnAmountAndOneIdentificationMakeItComplete) {
    const struct {
        TDepositEntry entry;
        bool complete;
    } cases[] = {
        {{"353", "", "", "5"}, false},   {{"353", "8712", "", ""}, false},
        {{"353", "", "KV1", ""}, false}, {{"353", "8712", "", "5"}, true},
        {{"353", "", "KV1", "5"}, true}, {{"", "", "KV1", "0"}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.entry.Complete(), c.complete) << c.entry.CustomerText().toStdString();
}

// A deposit a check found booked prints from what the ledger kept: the customer and amount
// sent, the receipt number and time of the server's reply.
TEST(DepositTest, ABookedDepositsReceiptComesFromWhatTheLedgerKept) {
    TLedgerEntry booked;
    booked.Request.Receipt = {{"customer", "353-871234567"}, {"amount", "25.00"}};
    booked.Answer.Number = "8001";
    booked.Answer.Reply = "ERRCODE=0\nRECEIPT=8001\nAMOUNT=25.00\nDATEDAY=5\nDATEMONTH=3\n"
                          "DATEYEAR=2024\nDATEHOUR=10\nDATEMIN=30\nDATESEC=0";
    const TDepositSlip slip = TDeposit::BookedSlip(booked, "Account: ");
    EXPECT_EQ(slip.ReceiptNo, 8001);
    EXPECT_EQ(slip.CustomerCaption, "Account: ");
    EXPECT_EQ(slip.CustomerText, "353-871234567");
    EXPECT_EQ(slip.Amount, "25.00");
    TBaseStringList reply;
    reply.SetText(booked.Answer.Reply);
    // Comparing with the same function only shows that the reply's date fields were used; the
    // search for 10:30 below pins the actual time.
    EXPECT_EQ(slip.TransTimeText, TDeposit::TransTimeText(reply));
    EXPECT_TRUE(slip.TransTimeText.contains("10:30")) << slip.TransTimeText.toStdString();

    // The receipt number is still readable here, but the day is not a number and the other date
    // parts are absent. The slip is refused with an exception, not built with a made-up time.
    booked.Answer.Reply = "ERRCODE=0\nRECEIPT=8001\nDATEDAY=x";
    EXPECT_THROW(TDeposit::BookedSlip(booked, "Account: "), EKalvioError);
}

// The width is a minimum, filled with spaces on the left: 12.50 has five characters and gets one
// space at width 6, while 1234.57 has seven and is not cut. Empty input reads as zero.
TEST(DepositReceiptTest, TheAmountIsReadTolerantlyWithTwoDecimals) {
    const platform::ScopedLocale comma{{u',', "dd/MM/yyyy", "HH:mm:ss"}};
    const struct {
        const char* typed;
        int width;
        const char* shown;
    } cases[] = {
        {"12.5", 6, " 12.50"}, {"12,5", 6, " 12.50"}, {"1234.567", 6, "1234.57"},
        {"7", 8, "    7.00"},  {"", 8, "    0.00"},   {"1.2.3", 6, "  0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TDepositReceipt::AmountText(c.typed, c.width), c.shown) << c.typed;
}

// The printout on the recording surface: every character is as wide as the font's size.
class DepositReceiptLayoutTest : public ReceiptLayoutTest {
protected:
    // The locale member is set up before this body runs, so the comma is already in force. The
    // slip keeps the amount as typed, "12,5"; formatting happens only when it prints.
    DepositReceiptLayoutTest() {
        StoreTexts({{38, "Receipt Number:"},
                    {175, "Amount:"},
                    {187, "Time:"},
                    {224, "Deposit Amount:"},
                    {225, "Deposit Receipt"}});
        AgentData.ReceiptHeader = "Shop 12 Main Street";
        AgentData.Currency = "EUR";
        slip = {"05/03/2024 10:30:00", 8001, "Account: ", "353-871234567", "12,5"};
    }

    // The printer setting alone selects the layout. The slip is read at this call, so a test may
    // change it beforehand.
    void Print(bool tillRoll) override {
        config.SetIsTillRollPrinter(tillRoll);
        TReceiptPrinter printer{QStringLiteral("Kalvio")};
        TDepositReceipt(slip).Print(printer);
    }

    // The agent typed the amount on a system whose decimal separator is the comma.
    platform::ScopedLocale locale{{u',', "dd/MM/yyyy", "HH:mm:ss"}};
    TDepositSlip slip;
};

TEST_F(DepositReceiptLayoutTest, SheetRowsInCharacterColumns) {
    surface.Width = 1024;
    Print(false);
    EXPECT_EQ(PrintedLines(surface), (QStringList{
                                         "Shop 12 Main Street",
                                         "Time:|05/03/2024 10:30:00",
                                         "Account: |353-871234567",
                                         "Receipt Number:|8001",
                                         "Deposit Amount:| 12.50",
                                     }));
    // 8-point characters: labels from character 21, values ending at character 61.
    EXPECT_EQ(surface.FindText("Time:").Rect.x(), 21 * 8);
    // QRect::right() is the last pixel inside, hence the + 1 to get the edge. The six characters
    // of " 12.50" take 48 units and so run from 440 to 488, ending level with the receipt number.
    EXPECT_EQ(surface.FindText(" 12.50").Rect.right() + 1, 61 * 8);
    EXPECT_EQ(surface.FindText("8001").Rect.right() + 1, 61 * 8);
    EXPECT_EQ(surface.FindText("Shop 12 Main Street").Rect.x(), 0);
    EXPECT_EQ(surface.JobsStarted, 1);
}

TEST_F(DepositReceiptLayoutTest, TillRollRowsAtFractionsOfThePage) {
    surface.Width = 512;
    slip.CustomerText = "KV1001";
    Print(true);
    EXPECT_EQ(PrintedLines(surface), (QStringList{
                                         "---",
                                         "Shop 12 Main Street",
                                         " ",
                                         "Deposit Receipt",
                                         "---",
                                         " ",
                                         "Time:|05/03/2024 10:30:00",
                                         "Receipt Number:|8001",
                                         " ",
                                         "Account: |KV1001",
                                         "Amount:|EUR    12.50",
                                         "...",
                                         "...",
                                     }));
    // The roll's font (8 points): values from the middle, titles centred.
    EXPECT_EQ(surface.FindText("Time:").Rect.x(), 0);
    // Half of 512 is 256. The title's 15 characters are 120 wide, which leaves 196 on either side.
    EXPECT_EQ(surface.FindText("EUR    12.50").Rect.x(), 256);
    EXPECT_EQ(surface.FindText("Deposit Receipt").Rect.x(), (512 - 15 * 8) / 2);
    EXPECT_EQ(surface.FindText("Deposit Receipt").Font.Size, 8);
    EXPECT_EQ(surface.JobsStarted, 1);
}

// A date-time as long as a locale writes one stays whole on the roll: on a roll of 36
// characters (80 mm) beside its label, on one of 24 (58 mm) below it.
TEST_F(DepositReceiptLayoutTest, TheLongestLocaleDateTimeStaysWholeOnTheRoll) {
    slip.TransTimeText = LongestLocaleDateTime();
    ASSERT_EQ(slip.TransTimeText.size(), 22);
    for (const int characters : {36, 24}) {
        SCOPED_TRACE(characters);
        // The surface is reused for both rolls; without clearing it, the lookups could find the
        // first roll's texts.
        surface.Ops.clear();
        surface.Width = characters * 8; // the roll's 8-point font
        Print(true);
        ExpectWholeOnThePage(surface, slip.TransTimeText);
        const QRect time = surface.FindText(slip.TransTimeText).Rect;
        EXPECT_EQ(time.right() + 1, surface.Width);
        // The 22 characters take 176 units and "Time:" takes 40, together 216. That fits the 288
        // of the wide roll but not the 192 of the narrow one, so only there must the value sit
        // lower than its label.
        EXPECT_EQ(time.y() > surface.FindText("Time:").Rect.y(), characters == 24);
    }
}

TEST_F(DepositReceiptLayoutTest, TheLogoGoesAboveOrBelowAsTheServerSays) {
    ASSERT_TRUE(logos.isValid());
    // Position 0 puts the logo before everything else, 1 after the last row. Below a sheet it
    // follows a rule, but on the roll it comes between the two closing "..." entries, so it is not
    // the last thing printed there.
    const struct {
        bool tillRoll;
        int position;
        QStringList first;
        QStringList last;
    } cases[] = {
        {false, 0, {"[logo]", "Shop 12 Main Street"}, {"Deposit Amount:", " 12.50"}},
        {false, 1, {"Shop 12 Main Street", "Time:"}, {" 12.50", "---", "[logo]"}},
        {true, 0, {"[logo]", "---"}, {"...", "..."}},
        {true, 1, {"---", "Shop 12 Main Street"}, {"...", "[logo]", "..."}},
    };
    for (const auto& c : cases)
        ExpectLogoPlace(c.tillRoll, c.position, c.first, c.last, 20);
}

} // namespace
