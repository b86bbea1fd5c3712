/*
 * Drives the shift windows as an agent would, typing into fields and clicking buttons, and checks
 * the outcome in the ledger, the journal and the recorded printing. Messages, questions and modal
 * windows are caught by the fixture, which takes answers and window handlers from queues filled
 * beforehand. OpenWithDeposits gives the tests with a running shift one common start, a 60.00
 * float and 45.00 of deposits, so 105.00 expected; the scripted server report holds the same
 * deposits. The windows are not handed the ledger, so the installed objects must be in place
 * before a window is made.
 */
#include "shift/windows/CashUp.h"
#include "shift/windows/OpenShift.h"
#include "shift/windows/ShiftCounter.h"
#include "shift/windows/ShiftWindow.h"

#include "journal/ReceiptJournal.h"
#include "platform/RecordingPrintSurface.h"
#include "printing/CounterStatus.h"

#include "tests/accounts/AccountsFixture.h"
#include "tests/common/DrawerProbe.h"
#include "tests/common/SqlOutside.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int WindowTerminal = 7;

// The shift windows on the window seams, with a ledger and a journal of the test's own and
// the server's account report scripted, so the comparison's figures are the test's.
class ShiftWindowsTest : public TAccountsTest<ShiftWindowsTest> {
protected:
    void SetUp() override {
        TAccountsTest::SetUp();
        // The tests ask the journal for 4 January 2027, so this date and theirs go together.
        clock.Set(QDateTime(QDate(2027, 1, 4), QTime(9, 0)));
        Script("GETREPORT", "STATUS=0<br>ERRCODE=0<br>BCOUNT=0<br>STAKES=0<br>TAX=0<br>"
                            "WINSCOUNT=0<br>WINSAMOUNT=0<br>DCOUNT=2<br>DAMOUNT=45.00<br>"
                            "ACPAYCOUNT=0<br>ACPAYAMOUNT=0<br>BALANCE=0");
    }
    TShift OpenWithDeposits() {
        // Leaves five ledger records: 1 opens the shift, 2-3 and 4-5 are request and answer of the
        // two deposits. The logon test edits record 2 and counts on this order.
        const auto shift = TShiftBook(ledger).Open(WindowTerminal, QStringLiteral("maria"), 6000);
        EXPECT_TRUE(shift);
        for (qint64 cents : {2000, 2500}) {
            TMoneyRequestRecord r;
            r.Kind = TMoneyKind::Deposit;
            r.AmountCents = cents;
            r.TerminalId = WindowTerminal;
            const auto entry = ledger.Record(r);
            TMoneyAnswer a;
            a.State = TMoneyState::Booked;
            a.AmountCents = cents;
            a.Cash = true;
            ledger.Answer(entry->Id, a);
        }
        return *shift;
    }
    static void TypeCount(TF_CashUp& window, qint64 valueCents, int count) {
        // The value must be one of the listed denominations: for another, indexOf gives -1, and a
        // table has no item in row -1. Setting the text of the cell signals a change as typing
        // does, so the window recalculates.
        const int row = int(TCashCount::DenominationCents().indexOf(valueCents));
        window.gridCount->item(row, 1)->setText(QString::number(count));
    }

    QTemporaryDir dir;
    TMoneyLedger ledger{dir.filePath(QStringLiteral("ledger.sqlite"))};
    platform::ScopedAppObject<TMoneyLedger> installedLedger{ledger};
    TReceiptJournal journal{dir.filePath(QStringLiteral("receipts.sqlite"))};
    platform::ScopedAppObject<TReceiptJournal> installedJournal{journal};
    platform::TRecordingPrintSurface surface;
    TCounterStatus status;
    platform::ScopedAppObject<TCounterStatus> installedStatus{status};
};

TEST_F(ShiftWindowsTest, AFloatThatIsNoAmountIsRefusedAndKeptAndAnAmountOpensTheShift) {
    TF_OpenShift window(nullptr, WindowTerminal, QStringLiteral("maria"));
    window.show();
    QTest::keyClicks(window.edFloat, "150,5x");
    QTest::keyClick(window.edFloat, Qt::Key_Return);
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(messages.Shown[0].contains("\"150,5x\" is not an amount"));
    EXPECT_EQ(window.edFloat->text(), "150,5x");
    EXPECT_FALSE(TShiftBook(ledger).Current(WindowTerminal));

    // setText replaces the refused text, where keyClicks would add to it. The comma is read as
    // decimal separator: 150,50 becomes 15050 cents.
    window.edFloat->setText("150,50");
    QTest::keyClick(window.edFloat, Qt::Key_Return);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    const auto shift = TShiftBook(ledger).Current(WindowTerminal);
    ASSERT_TRUE(shift);
    EXPECT_EQ(shift->FloatCents, 15050);
    EXPECT_EQ(shift->Agent, "maria");
}

TEST_F(ShiftWindowsTest, ACountFiveShortNeedsItsReasonThenClosesTheShiftAndPrintsTheZReport) {
    const TShift shift = OpenWithDeposits(); // 60.00 + 20.00 + 25.00 expected
    TF_CashUp window(nullptr, shift, QStringLiteral("Kalvio"));
    window.show();
    QCoreApplication::processEvents(); // the server's report is asked for once shown
    EXPECT_EQ(window.labExpected->text(), "Cash expected: 105.00");
    ASSERT_TRUE(window.Server);
    ASSERT_EQ(window.gridServer->rowCount(), 5);
    // Row 2 is deposits: column 2 holds the server's count and amount, column 3 the difference,
    // 45.00 - 45.00.
    EXPECT_EQ(window.gridServer->item(2, 2)->text(), "2 / 45.00");
    EXPECT_EQ(window.gridServer->item(2, 3)->text(), "0.00");
    EXPECT_TRUE(window.labServer->text().contains("whole shop"));

    // Two notes of 50.00 make 100.00 against 105.00 expected. The labels follow the cell before OK
    // is clicked.
    TypeCount(window, 5000, 2);
    EXPECT_EQ(window.labCounted->text(), "Cash counted: 100.00");
    EXPECT_EQ(window.labDifference->text(), "Difference: -5.00");
    window.btnOk->click();
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(messages.Shown[0].contains("-5.00")) << messages.Shown[0].toStdString();
    EXPECT_TRUE(TShiftBook(ledger).Current(WindowTerminal)) << "still open";

    window.edReason->setText("Change given twice");
    window.btnOk->click();
    // Still the one message of the first try: the accepted cash-up and its printing add none.
    EXPECT_EQ(messages.Shown.size(), 1) << messages.Shown.join('|').toStdString();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    const auto closed = TShiftBook(ledger).Find(shift.Number);
    ASSERT_TRUE(closed && closed->Closed);
    EXPECT_EQ(closed->Closed->DifferenceCents(), -500);
    EXPECT_EQ(closed->Closed->Reason, "Change given twice");
    // Of the rows in the count grid, just the one filled in is kept.
    EXPECT_EQ(closed->Closed->Denominations.size(), 1);
    ASSERT_TRUE(closed->Closed->Server);
    const QList<TJournalEntry> printed = journal.Day(QDate(2027, 1, 4));
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].Record.Kind, TReceiptKind::ZReport);
    EXPECT_EQ(closed->ZReportEntry, printed[0].Id);
    EXPECT_FALSE(surface.FindText("-5.00").Text.isEmpty());
    EXPECT_FALSE(surface.FindText("Reason: Change given twice").Text.isEmpty());
}

TEST_F(ShiftWindowsTest, ACountTypedAsOneSumThatIsNoAmountIsToldAndLosesNothing) {
    const TShift shift = OpenWithDeposits();
    TF_CashUp window(nullptr, shift, QStringLiteral("Kalvio"));
    window.show();
    TypeCount(window, 5000, 2);
    // With both counts and a sum entered the sum decides, even when it is unreadable: the label
    // does not fall back to the 100.00 counted above, and OK is refused.
    QTest::keyClicks(window.edSum, "105.0.0");
    EXPECT_TRUE(window.labCounted->text().contains("is not an amount"));
    window.btnOk->click();
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(TShiftBook(ledger).Current(WindowTerminal));
    EXPECT_EQ(window.edSum->text(), "105.0.0");
    window.edSum->setText("105");
    window.btnOk->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    const auto closed = TShiftBook(ledger).Find(shift.Number);
    EXPECT_EQ(closed->Closed->DifferenceCents(), 0);
    EXPECT_TRUE(closed->Closed->Denominations.isEmpty()) << "one sum, not the counts";
}

TEST_F(ShiftWindowsTest, TheShiftWindowFollowsEveryMovementAndRecordsANoSale) {
    const TShift shift = OpenWithDeposits();
    TF_Shift window(nullptr, WindowTerminal, QStringLiteral("maria"), QStringLiteral("Kalvio"));
    window.show();
    ASSERT_EQ(window.Listed.size(), 1);
    // Finds the row by its caption, so the order of rows does not matter; a missing row gives an
    // empty string, which fails the comparison without a crash.
    const auto expectedShown = [&] {
        for (int r = 0; r < window.gridFigures->rowCount(); ++r)
            if (window.gridFigures->item(r, 0)->text() == "Cash expected")
                return window.gridFigures->item(r, 2)->text();
        return QString();
    };
    EXPECT_EQ(expectedShown(), "105.00");
    // The request carries no amount; the 125.50 comes with the answer, and that is what the
    // figures use: 105.00 - 125.50 = -20.50. A drawer paid out beyond its content is shown as a
    // negative sum, not cut off at zero.
    TMoneyRequestRecord r;
    r.Kind = TMoneyKind::WinPayout;
    r.TerminalId = WindowTerminal;
    const auto entry = ledger.Record(r);
    TMoneyAnswer paid;
    paid.State = TMoneyState::Booked;
    paid.AmountCents = 12550;
    paid.Cash = true;
    ledger.Answer(entry->Id, paid);
    // Told after the answer is in the ledger, so that a window refreshing on the message reads the
    // booked payout.
    status.Tell("Win payout 100005 booked");
    EXPECT_EQ(expectedShown(), "-20.50");
    EXPECT_FALSE(window.btnPrintZ->isEnabled());
    {
        // A thermal printer with its drawer: No sale opens it once, and so does the cash-up.
        TDrawerProbe drawer;
        window.btnNoSale->click();
        EXPECT_EQ(TShiftBook(ledger).Find(shift.Number)->NoSales, 1);
        EXPECT_EQ(drawer.Pulses(), 1);
        // Not shown at all: constructing the cash-up window is enough to open the drawer.
        TF_CashUp cashUp(nullptr, shift, QStringLiteral("Kalvio"));
        EXPECT_EQ(drawer.Pulses(), 2);
        TRegistryPrinterCfg(QStringLiteral("Kalvio")).SetTillRollEscPos(false);
    }
    window.btnPrintX->click();
    // One entry: neither the no sale nor the cash-up window left a receipt in the journal.
    ASSERT_EQ(journal.Day(QDate(2027, 1, 4)).size(), 1);
    EXPECT_EQ(journal.Day(QDate(2027, 1, 4))[0].Record.Kind, TReceiptKind::XReport);
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
}

TEST_F(ShiftWindowsTest, ALogonIsToldABrokenChainAndRepairsNothing) {
    OpenWithDeposits();
    // Just the time of the first deposit's request is changed, from 09:00 to 08:00, and its body
    // is left alone, so the chain has to cover the time as well.
    EditOutside(ledger.Path(), "UPDATE records SET at = '2027-01-04T08:00:00.000' WHERE id = 2");
    ShiftCounter::AtLogon(nullptr, WindowTerminal, QStringLiteral("maria"),
                          QStringLiteral("Kalvio"));
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(messages.Shown[0].contains("record 2 was changed"))
        << messages.Shown[0].toStdString();
    EXPECT_TRUE(modal.Opened.isEmpty()) << "the agent's own shift goes on";
    EXPECT_EQ(ledger.VerifyChain().BrokenRecord, 2) << "told, not repaired";
}

TEST_F(ShiftWindowsTest, ANewAgentIsToldTheOpenShiftAndMayCashItUpFirst) {
    // No answer is queued for the first logon, and the question then counts as No.
    const TShift maria = OpenWithDeposits();
    // No: demo works in maria's shift.
    ShiftCounter::AtLogon(nullptr, WindowTerminal, QStringLiteral("demo"),
                          QStringLiteral("Kalvio"));
    ASSERT_EQ(messages.Questions.size(), 1);
    EXPECT_TRUE(messages.Questions[0].startsWith("The shift of maria"))
        << messages.Questions[0].toStdString();
    EXPECT_TRUE(modal.Opened.isEmpty());
    EXPECT_EQ(TShiftBook(ledger).Current(WindowTerminal)->Number, maria.Number);

    // Yes: the cash-up first, then demo's own float.
    messages.QueueAnswer(platform::TAnswer::Yes);
    modal.QueueFor<TF_CashUp>([](TF_CashUp& window) {
        window.edSum->setText("105.00");
        window.btnOk->click();
    });
    modal.QueueFor<TF_OpenShift>([](TF_OpenShift& window) {
        window.edFloat->setText("50");
        window.btnOk->click();
    });
    ShiftCounter::AtLogon(nullptr, WindowTerminal, QStringLiteral("demo"),
                          QStringLiteral("Kalvio"));
    EXPECT_EQ(modal.Opened, (QStringList{"TF_CashUp", "TF_OpenShift"}));
    EXPECT_TRUE(TShiftBook(ledger).Find(maria.Number)->Closed);
    const auto demo = TShiftBook(ledger).Current(WindowTerminal);
    ASSERT_TRUE(demo);
    EXPECT_EQ(demo->Agent, "demo");
    EXPECT_EQ(demo->FloatCents, 5000);
    // The new shift has no movements yet, so the cash shown is demo's float.
    EXPECT_EQ(ShiftCounter::StatusText(WindowTerminal), "demo: cash 50.00");

    // At logout the cash-up is offered; No leaves the shift open.
    ShiftCounter::OfferCashUp(nullptr, WindowTerminal, QStringLiteral("Kalvio"));
    EXPECT_EQ(messages.Questions.last(), "Cash up the shift of demo now?");
    EXPECT_TRUE(TShiftBook(ledger).Current(WindowTerminal));
}

} // namespace
