/*
 * Checks the account report in two halves that meet in its page of texts. One half works without a
 * surface: it turns two chosen dates into request fields and a server reply into display strings.
 * The other fills a page by hand, prints it as a sheet or on a till roll, and compares the rows
 * and the positions recorded by the surface. A print test sets the surface's width first, then
 * prints, then reads the rows, because positions are worked out from the width at print time.
 */
#include "accounts/ACReport.h"
#include "accounts/ACReportReceipt.h"
#include "platform/RecordingPrintSurface.h"
#include "settings/AppTextStrings.h"
#include "settings/RegistryPrinterCfg.h"

#include "tests/accounts/PrintedLines.h"
#include "tests/common/Replies.h"
#include "tests/settings/SettingsFixture.h"

#include <QMap>

namespace {

using platform::TPrintOp;

// ENDDATE is the chosen last day plus one, so that whole day falls inside the range. The cases
// cross a leap day (2024-02-29 gives 2024-03-01) and a year's end (2023-12-31 gives 2024-01-01).
TEST(ACReportTest, TheRangeEndsAtMidnightAfterTheLastDay) {
    const struct {
        QDate from, to;
        QStringList fields;
    } cases[] = {
        {{2024, 3, 5}, {2024, 3, 5}, {"STARTDATE=2024-03-05", "ENDDATE=2024-03-06"}},
        {{2024, 2, 1}, {2024, 2, 29}, {"STARTDATE=2024-02-01", "ENDDATE=2024-03-01"}},
        {{2023, 12, 31}, {2023, 12, 31}, {"STARTDATE=2023-12-31", "ENDDATE=2024-01-01"}},
        // A first day after the last goes out as chosen.
        {{2024, 3, 9}, {2024, 3, 5}, {"STARTDATE=2024-03-09", "ENDDATE=2024-03-06"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TACReport::Fields(c.from, c.to), c.fields) << c.from.toString().toStdString();
}

// Cancelled bets, wins and payouts arrive positive and are shown negative; deposits keep their
// sign. The total is 100 - 10 - 30 + 50 - 20 = 90.00. The tax of 4.50 has its own row and is not
// part of that sum, and the balance is taken from the reply, not worked out.
TEST(ACReportTest, DeductionsAreNegatedAndTheTotalLeavesTaxOut) {
    const auto f =
        TACReport::Read(Reply("BCOUNT=12\nSTAKES=100\nCCOUNT=1\nCAMOUNT=10\nTAX=4.5\nWINSCOUNT=2\n"
                              "WINSAMOUNT=30\nDCOUNT=3\nDAMOUNT=50\nACPAYCOUNT=1\nACPAYAMOUNT=20\n"
                              "BALANCE=1234.5\n"));
    // Compared as one list, so a failure shows the whole set of texts. The order here must match
    // the expected list below.
    const QStringList shown{f.BetCount,  f.BetAmount, f.TaxAmount,    f.CancelCount, f.CancelAmount,
                            f.WinCount,  f.WinAmount, f.DepCount,     f.DepAmount,   f.PayCount,
                            f.PayAmount, f.TotAmount, f.BalanceAmount};
    EXPECT_EQ(shown, (QStringList{"12", "100.00", "4.50", "1", "-10.00", "2", "-30.00", "3",
                                  "50.00", "1", "-20.00", "90.00", "1234.50"}));
}

TEST(ACReportTest, MissingValuesShowEmptyCountsAndZeroAmounts) {
    // An amount that is no number counts as zero, so STAKES=x gives 0.00 and the total is 0 - 3 =
    // -3.00. A zero tax becomes an empty text, unlike the other amounts: that empty text is what
    // makes the printout drop the tax row.
    const auto f = TACReport::Read(Reply("STAKES=x\nCAMOUNT=3\nTAX=0.00\n"));
    EXPECT_EQ(f.BetCount, "");
    EXPECT_EQ(f.BetAmount, "0.00");
    EXPECT_EQ(f.CancelAmount, "-3.00");
    EXPECT_EQ(f.TaxAmount, "");
    // Nothing deducted shows without a minus sign.
    EXPECT_EQ(f.WinAmount, "0.00");
    EXPECT_EQ(f.PayAmount, "0.00");
    EXPECT_EQ(f.TotAmount, "-3.00");
    EXPECT_EQ(f.BalanceAmount, "0.00");
}

// The printout on the recording surface: every character is as wide as the font's size.
class ACReportReceiptTest : public SettingsTest {
protected:
    // Fills every row with the same figures as the reading test where they matter: the rows add up
    // to the total of 90.00.
    ACReportReceiptTest() {
        // The texts the receipt looks up by number; all the other words on the paper come from the
        // page itself.
        const QMap<int, QString> shown{
            {183, "From"}, {184, "To"}, {187, "Printed"}, {220, "Period"}};
        for (auto it = shown.begin(); it != shown.end(); ++it)
            texts.StoreText(QStringLiteral("TEXTSTRING(%1)").arg(it.key()), it.value());
        page.Title = "Account Report";
        page.Now = "05/03/2024 10:30:00";
        page.FromDate = "04/03/2024";
        page.ToDate = "05/03/2024";
        page.CountHead = "Count";
        page.AmountHead = "Amount";
        page.Bets = {"Bets:", "3", "100.00"};
        // A row is label, count and amount. Tax, total and balance have no count: the sheet prints
        // a blank cell for it, the till roll leaves the cell out.
        page.Tax = {"Tax:", "", "4.50"};
        page.Cancel = {"Cancelled Bets:", "1", "-10.00"};
        page.Wins = {"Wins:", "2", "-30.00"};
        page.Dep = {"Deposits:", "1", "50.00"};
        page.Pay = {"Withdrawals:", "1", "-20.00"};
        page.Total = {"Total:", "", "90.00"};
        page.Balance = {"Balance:", "", "615.00"};
    }

    // The layout is chosen through the stored printer settings, not through an argument, so it has
    // to be set before the printer is created under the same application name.
    void Print(bool tillRoll) {
        config.SetIsTillRollPrinter(tillRoll);
        TReceiptPrinter printer{QStringLiteral("Kalvio")};
        TACReportReceipt(page).Print(printer);
    }
    // One string per printed row, with the cells of a row joined by a bar and a ruled line shown
    // as dashes.
    QStringList Lines() const { return PrintedLines(surface); }

    // The texts are declared before the object that installs them, so they are taken out of use
    // before they are destroyed.
    TAppTextStrings texts{QStringLiteral("Kalvio")};
    platform::ScopedAppObject<TAppTextStrings> installedTexts{texts};
    TRegistryPrinterCfg config{QStringLiteral("Kalvio")};
    platform::TRecordingPrintSurface surface;
    TACReportPage page;
};

TEST_F(ACReportReceiptTest, SheetRowsInCharacterColumns) {
    // 1024 units hold 128 characters of the 8-point font, enough for the last column, which ends
    // at character 83.
    surface.Width = 1024;
    Print(false);
    EXPECT_EQ(Lines(), (QStringList{
                           "Account Report",
                           "Printed|05/03/2024 10:30:00",
                           " |From|To",
                           "Period|04/03/2024|05/03/2024",
                           " |Count|Amount",
                           "Bets:|3|100.00",
                           "Tax:| |4.50",
                           "Cancelled Bets:|1|-10.00",
                           "Wins:|2|-30.00",
                           "Deposits:|1|50.00",
                           "Withdrawals:|1|-20.00",
                           "Total:| |90.00",
                           "Balance:| |615.00",
                       }));
    // 8-point characters are 8 units wide: labels from character 21, counts ending at 61,
    // amounts at 82; the head's cells end at 41, 62 and 83.
    const TPrintOp count = surface.FindText("3");
    EXPECT_EQ(surface.FindText("Bets:").Rect.x(), 21 * 8);
    EXPECT_EQ(count.Rect.x() + count.Rect.width(), 61 * 8);
    // QRect::right() is the last unit inside the rectangle, one less than x plus width, so one is
    // added to get the edge. For 100.00 that edge is 656.
    EXPECT_EQ(surface.FindText("100.00").Rect.right() + 1, 82 * 8);
    EXPECT_EQ(surface.FindText("04/03/2024").Rect.right() + 1, 62 * 8);
    EXPECT_EQ(surface.FindText("Printed").Rect.right() + 1, 41 * 8);
    // The sheet's title has a larger font than its rows; on the roll the title keeps the font of
    // the rows.
    EXPECT_EQ(surface.FindText("Account Report").Font.Size, 15);
    EXPECT_EQ(surface.JobsStarted, 1);
}

TEST_F(ACReportReceiptTest, TillRollRowsAtFractionsOfThePage) {
    // 512 units are 64 characters. The roll also differs in content: the period is one cell with a
    // dash between the dates, and the balance stands apart below a line.
    surface.Width = 512;
    Print(true);
    EXPECT_EQ(Lines(), (QStringList{
                           "---",
                           "Account Report",
                           "---",
                           " ",
                           "Printed|05/03/2024 10:30:00",
                           " ",
                           "Period|04/03/2024 - 05/03/2024",
                           "---",
                           " ",
                           "Count|Amount",
                           "Bets:|3|100.00",
                           "Tax:|4.50",
                           "Cancelled Bets:|1|-10.00",
                           "Wins:|2|-30.00",
                           "Deposits:|1|50.00",
                           "Withdrawals:|1|-20.00",
                           "Total:|90.00",
                           " ",
                           " ",
                           "---",
                           "Balance:|615.00",
                           "- ",
                           "- ",
                       }));
    // The roll's font (8 points): counts from the middle, amounts flush right.
    EXPECT_EQ(surface.FindText("3").Rect.x(), 256);
    // Six characters of 8 units take 48, so a text flush with the right edge starts at 464.
    EXPECT_EQ(surface.FindText("615.00").Rect.x(), 512 - 6 * 8);
    EXPECT_EQ(surface.FindText("Account Report").Font.Size, 8);
}

TEST_F(ACReportReceiptTest, WithoutTaxBothLayoutsLeaveTheTaxRowOut) {
    // The amount alone decides: the label is still set, yet the row goes. This is the state
    // reading leaves behind for a zero tax.
    page.Tax.Amount.clear();
    for (bool tillRoll : {false, true}) {
        // The surface keeps adding to its record, so without this the second round would also see
        // the rows of the first.
        surface.Ops.clear();
        surface.Width = tillRoll ? 512 : 1024;
        Print(tillRoll);
        EXPECT_FALSE(Lines().join('\n').contains("Tax:")) << tillRoll;
        // Guards the check above, which an empty printout would pass as well.
        EXPECT_TRUE(Lines().contains(tillRoll ? "Bets:|3|100.00" : "Bets:|3|100.00"));
    }
}

} // namespace
