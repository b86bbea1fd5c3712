/*
 * Checks the account report window from choosing the dates to printing. Fetch presses OK, which
 * requests the figures for the chosen days and fills the boxes; PrintIt then prints them and files
 * the report in the journal. Printing is disabled until a fetch has succeeded, so the order
 * matters. Replies are scripted except in the last test, which reads the demo server's seeded
 * entries.
 */
#include "accounts/windows/GetACReport.h"

#include "controls/TerminalButton.h"
#include "journal/ReceiptJournal.h"
#include "platform/Locale.h"
#include "platform/RecordingPrintSurface.h"
#include "settings/RegistryPrinterCfg.h"

#include "tests/accounts/AccountsFixture.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// The total is not in the reply and has to come out of the other amounts: 100 - 10 - 30 + 50 - 20
// = 90. The tax of 4.50 is not part of it, and the balance is shown as sent.
const QByteArray Figures = "STATUS=0<br>ERRCODE=0<br>BCOUNT=12<br>STAKES=100<br>CCOUNT=1<br>"
                           "CAMOUNT=10<br>TAX=4.5<br>WINSCOUNT=2<br>WINSAMOUNT=30<br>DCOUNT=3<br>"
                           "DAMOUNT=50<br>ACPAYCOUNT=1<br>ACPAYAMOUNT=20<br>BALANCE=615";

class GetACReportTest : public TAccountsTest<GetACReportTest> {
protected:
    // The window member is constructed before this runs, so the texts and the clock must be in
    // place before show, when the window takes them over.
    void SetUp() override {
        TAccountsTest::SetUp();
        StoreTexts({177, 178, 181, 182, 183, 184, 187, 220, 384});
        clock.Set(QDateTime(QDate(2024, 3, 5), QTime(10, 30), Qt::UTC));
        window.show();
    }

    void Fetch() { emit window.OkButton->Click(window.OkButton); }
    void PrintIt() { emit window.PrintButton->Click(window.PrintButton); }
    // Gives the boxes in a fixed order: bets, tax, cancelled bets, wins, deposits, payouts, total,
    // balance. Expected lists must match it.
    QStringList Boxes() const {
        QStringList shown;
        for (const QLabel* box :
             {window.labBetCount, window.labBetAmount, window.labTaxAmount, window.labCancelCount,
              window.labCancelAmount, window.labWinCount, window.labWinAmount, window.labDepCount,
              window.labDepAmount, window.labPayCount, window.labPayAmount, window.labTotAmount,
              window.labBalanceAmount})
            shown << box->text();
        return shown;
    }

    // Locale and print surface come before the window, so they are installed when it is
    // constructed and outlast it.
    platform::ScopedLocale locale{platform::LocaleFormats{}};
    platform::TRecordingPrintSurface surface;
    TF_GetACReport window{nullptr};
};

TEST_F(GetACReportTest, OpensOnTodayWithEmptyBoxesAndNoPrinting) {
    EXPECT_EQ(window.windowTitle(), TextOf(177));
    EXPECT_EQ(window.labBets->text(), TextOf(178));
    EXPECT_EQ(window.labCancel->text(), "Cancelled Bets:");
    EXPECT_EQ(window.labWins->text(), "Wins:"); // text 292 not stored: the design caption
    EXPECT_EQ(window.FromDate->date(), QDate(2024, 3, 5));
    EXPECT_EQ(window.ToDate->date(), QDate(2024, 3, 5));
    EXPECT_FALSE(window.PrintButton->Enabled());
    EXPECT_FALSE(window.labTotCount->isVisible());
    EXPECT_EQ(Boxes().join(""), "");
}

TEST_F(GetACReportTest, BothPickersShowTheWholeDate) {
    window.show();
    for (QDateEdit* picker : {window.FromDate, window.ToDate}) {
        // A day and a month of two digits make the text long, and the year differs from the
        // clock's, so finding 2026 proves that the field shows the date set here.
        picker->setDate(QDate(2026, 9, 30));
        const auto* field = picker->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->text().contains("2026")) << field->text().toStdString();
        // Compares the text's width in pixels with the room inside the edit field; a wider text
        // would be cut off on screen although text() still returns it whole.
        EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()),
                  field->contentsRect().width())
            << field->text().toStdString();
    }
}

TEST_F(GetACReportTest, TheSameDaysGoOutOnEveryFetch) {
    Echo("GETREPORT");
    // The request ends on the day after the chosen one, 6 March for 5 March. Fetching twice shows
    // that this day is added to the request alone: had the picker moved, the second body would end
    // on 7 March.
    for (int i = 0; i < 2; ++i) {
        Fetch();
        EXPECT_EQ(Echoed(), "STARTDATE=2024-03-05&ENDDATE=2024-03-06");
    }
    EXPECT_EQ(window.ToDate->date(), QDate(2024, 3, 5));
    EXPECT_EQ(window.Page().ToDate, "05/03/2024");
    EXPECT_TRUE(window.PrintButton->Enabled());
}

TEST_F(GetACReportTest, FillsTheBoxesAndAPeriodWithoutTaxClearsTheTaxBox) {
    Script("GETREPORT", Figures);
    Fetch();
    EXPECT_EQ(Boxes(), (QStringList{"12", "100.00", "4.50", "1", "-10.00", "2", "-30.00", "3",
                                    "50.00", "1", "-20.00", "90.00", "615.00"}));
    // The first fetch left 4.50 in the tax box, so an empty box now proves it was cleared. The
    // reply also lacks the cancel, win, deposit and payout fields, and the total is then the
    // stakes alone, 5.00.
    Script("GETREPORT", "STATUS=0<br>BCOUNT=1<br>STAKES=5<br>TAX=0<br>BALANCE=5");
    Fetch();
    EXPECT_EQ(window.labTaxAmount->text(), "");
    EXPECT_EQ(window.labTotAmount->text(), "5.00");
    EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST_F(GetACReportTest, AFailedFetchSaysSoAndClosesTheWindow) {
    Fail("GETREPORT");
    Fetch();
    EXPECT_EQ(messages.Shown, QStringList{TextOf(384)});
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

TEST_F(GetACReportTest, PrintsWhatTheBoxesShow) {
    // The folder is declared before the journal, so the database is closed before its directory is
    // removed.
    QTemporaryDir folder;
    TReceiptJournal journal(folder.filePath("receipts.sqlite"));
    const platform::ScopedAppObject<TReceiptJournal> installedJournal(journal);
    TRegistryPrinterCfg(QStringLiteral("Kalvio")).SetIsTillRollPrinter(true);
    // Moves just the start, so the report covers a real range and the printed period has two
    // different dates.
    window.FromDate->setDate(QDate(2024, 3, 1));
    Script("GETREPORT", Figures);
    Fetch();
    PrintIt();
    const QStringList printed = surface.TextLines();
    EXPECT_TRUE(printed.contains(TextOf(177)));
    EXPECT_TRUE(printed.contains("05/03/2024 10:30:00"));
    EXPECT_TRUE(printed.contains("01/03/2024 - 05/03/2024"));
    EXPECT_TRUE(printed.contains("-30.00"));
    EXPECT_TRUE(printed.contains("90.00"));
    EXPECT_EQ(surface.JobsStarted, 1);
    EXPECT_TRUE(messages.Shown.isEmpty());
    // Kept in the journal, to be printed again from there.
    const QList<TJournalEntry> kept = journal.Day(clock.Now().date());
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].Record.Kind, TReceiptKind::AccountReport);
    // A report has no receipt number, so the journal files it under its period.
    EXPECT_EQ(kept[0].Record.Number, "01/03/2024 - 05/03/2024");
}

TEST_F(GetACReportTest, APrinterThatRefusesIsToldAndTheReportStays) {
    surface.Refusal = "The printer is out of paper";
    Script("GETREPORT", Figures);
    Fetch();
    PrintIt();
    // The printer's own words are shown and the window stays open, while a failed fetch closes it.
    EXPECT_EQ(messages.Shown, QStringList{"The printer is out of paper"});
    EXPECT_TRUE(window.isVisible());
}

// Over real HTTP: the demo server's seeded entries of 4 to 7 March 2024.
TEST_F(GetACReportTest, ReportsARangeFromTheDemoServer) {
    LogOn();
    window.FromDate->setDate(QDate(2024, 3, 4));
    window.ToDate->setDate(QDate(2024, 3, 7));
    Fetch();
    ASSERT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
    // The total again leaves out the tax: 90 - 5 - 40 + 100 - 30 = 115.
    EXPECT_EQ(Boxes(), (QStringList{"4", "90.00", "4.50", "1", "-5.00", "1", "-40.00", "1",
                                    "100.00", "1", "-30.00", "115.00", "615.00"}));
}

} // namespace
