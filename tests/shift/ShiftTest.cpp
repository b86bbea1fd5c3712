/*
 * Runs shifts on a real ledger and receipt journal in a temporary directory: opening with a float,
 * summing movements, cashing up, printing the Z report and finding records changed from outside.
 * Move writes requests and answers to the ledger, a TShiftBook on that ledger turns them into
 * figures, and TShiftReport turns figures into rows. The fixed clock advances by a minute with
 * each Move, so expected times follow from the number of moves. Two tests also start separate
 * programs, a writer that is killed and a checker whose exit code is read; the test's own ledger
 * is closed before either starts.
 */
#include "shift/Shift.h"
#include "shift/RecordsCheck.h"
#include "shift/ShiftPrint.h"
#include "shift/ShiftReport.h"

#include "foundation/BaseStringList.h"
#include "journal/ReceiptJournal.h"
#include "platform/Clock.h"
#include "platform/QtPrintSurface.h"
#include "platform/RecordingPrintSurface.h"
#include "printing/ReceiptReprint.h"
#include "settings/RegistryPrinterCfg.h"

#include "tests/common/Barcodes.h"
#include "tests/common/SqlOutside.h"
#include "tests/settings/SettingsFixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

namespace {

const QString PrinterKey = QStringLiteral("Kalvio");
constexpr int Terminal = 7;

// A ledger and a journal of the test's own, on a clock of its own.
class ShiftTest : public SettingsTest {
protected:
    // Declared first because the paths below are built from it and members die in reverse order:
    // ledger and journal are closed before the directory is removed.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("ledger.sqlite"));
    platform::TFixedClock clock{QDateTime(QDate(2027, 1, 4), QTime(8, 0))};
    // Optional so that a test can close the file with reset, let another process or a raw SQL edit
    // at it, and open it again with emplace.
    std::optional<TMoneyLedger> ledger{std::in_place, path};
    TReceiptJournal journal{dir.filePath(QStringLiteral("receipts.sqlite"))};
    platform::ScopedAppObject<TReceiptJournal> installedJournal{journal};

    TShiftBook Book() { return TShiftBook(*ledger); }

    // One money request recorded and answered as the send path does, a minute later.
    qint64 Move(TMoneyKind kind, qint64 cents, TMoneyState state = TMoneyState::Booked,
                bool cash = true, qint64 tax = 0, int terminal = Terminal) {
        // An answered move leaves two ledger records, request and answer. TMoneyState::Unknown is
        // played by writing no answer, so the request stands alone.
        TMoneyRequestRecord r;
        r.Kind = kind;
        r.RequestNumber = QString::number(++requests);
        r.Description = MoneyKindName(kind) + QStringLiteral(" of ") + QString::number(cents);
        r.AmountCents = cents;
        r.TerminalId = terminal;
        const auto entry = ledger->Record(r);
        EXPECT_TRUE(entry) << ledger->Problem().toStdString();
        if (state != TMoneyState::Unknown) {
            TMoneyAnswer a;
            a.State = state;
            a.AmountCents = cents;
            a.TaxCents = tax;
            a.Cash = cash;
            ledger->Answer(entry->Id, a);
        }
        clock.AdvanceSeconds(60);
        return entry ? entry->Id : 0;
    }
    // A shop's morning: every kind, a forced payout not paid in cash, a refusal, an unknown,
    // and another terminal's deposit that is not this shift's.
    void Morning() {
        // Booked cash in is 10.00 + 5.00 + 200.00 + 25.00 + 25.00 = 265.00, booked cash out 125.50
        // + 40.00 = 165.50. The tests below rely on these sums, on the order and on one minute per
        // move, so a line added here changes their expected figures and times.
        Move(TMoneyKind::Bet, 1000, TMoneyState::Booked, true, 50);
        Move(TMoneyKind::GeneratedBet, 500);
        Move(TMoneyKind::AuthorisedBet, 20000, TMoneyState::Booked, true, 1000);
        Move(TMoneyKind::Deposit, 2500);
        Move(TMoneyKind::Deposit, 2500);
        Move(TMoneyKind::NewAccount, 0);
        Move(TMoneyKind::WinPayout, 12550);
        Move(TMoneyKind::AccountPayout, 4000);
        // Booked but not cash: it enters the count and amount of its kind, yet the drawer is not
        // expected to be short of it.
        Move(TMoneyKind::AccountPayout, 3000, TMoneyState::Booked, false);
        Move(TMoneyKind::Deposit, 9900, TMoneyState::Refused);
        Move(TMoneyKind::Deposit, 700, TMoneyState::Unknown);
        Move(TMoneyKind::Deposit, 100000, TMoneyState::Booked, true, 0, Terminal + 1);
    }
    // Also works when the ledger is already closed, as reset on an empty optional does nothing. It
    // always leaves the ledger open.
    void Sql(const char* statement) {
        ledger.reset(); // the program is gone; someone edits its file
        EditOutside(path, statement);
        ledger.emplace(path);
    }

    int requests = 0;
};

TEST_F(ShiftTest, TheXReportSumsEveryBookedMovementAndListsTheUnknownOnesApart) {
    Move(TMoneyKind::Deposit, 777); // before the shift
    TShiftBook book = Book();
    const auto shift = book.Open(Terminal, QStringLiteral("maria"), 20000);
    ASSERT_TRUE(shift);
    Morning();
    const TShiftFigures f = book.Figures(*shift);
    // Deposit is 2 and 5000 out of six in the ledger: the earlier 777, the refused 9900, the
    // unknown 700 and the other terminal's 100000 stay out. A new account without money still
    // counts once, and account payouts are 7000 in amount but 4000 in cash.
    const struct {
        TMoneyKind kind;
        int count;
        qint64 amount, tax, cash;
    } kinds[] = {
        {TMoneyKind::Bet, 1, 1000, 50, 1000},
        {TMoneyKind::GeneratedBet, 1, 500, 0, 500},
        {TMoneyKind::AuthorisedBet, 1, 20000, 1000, 20000},
        {TMoneyKind::Deposit, 2, 5000, 0, 5000},
        {TMoneyKind::NewAccount, 1, 0, 0, 0},
        {TMoneyKind::WinPayout, 1, 12550, 0, 12550},
        {TMoneyKind::AccountPayout, 2, 7000, 0, 4000},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(MoneyKindName(k.kind).toStdString());
        const TKindFigures got = f.Figures(k.kind);
        EXPECT_EQ(got.Count, k.count);
        EXPECT_EQ(got.AmountCents, k.amount);
        EXPECT_EQ(got.TaxCents, k.tax);
        EXPECT_EQ(got.CashCents, k.cash);
    }
    EXPECT_EQ(f.CashInCents, 1000 + 500 + 20000 + 5000);
    EXPECT_EQ(f.CashOutCents, 12550 + 4000);
    EXPECT_EQ(f.ExpectedCents(), 20000 + 26500 - 16550);
    ASSERT_EQ(f.Open.size(), 1);
    EXPECT_EQ(f.Open[0].AmountCents, 700);
    // The deposit of 777 moved the clock to 08:01, where the shift opens and Morning begins; ten
    // more moves bring it to 08:11.
    EXPECT_EQ(f.Open[0].Title, QStringLiteral("Deposit of 700 at 08:11"));

    const QList<QStringList> rows = TShiftReport(*shift, f).Rows();
    EXPECT_TRUE(rows.contains(QStringList{"Cash expected", "", "299.50"}));
    EXPECT_TRUE(rows.contains(QStringList{"Account payout", "2", "70.00"}));
    EXPECT_TRUE(rows.contains(QStringList{"  not in cash", "", "30.00"}));
    EXPECT_TRUE(rows.contains(QStringList{"Outcome unknown: Deposit of 700 at 08:11", "", "7.00"}));
}

// Tries a refused, an accepted and a repeated cash-up. The refusal must leave the shift open, or
// the second try could not succeed.
TEST_F(ShiftTest, ACashUpShortOfTheExpectedNeedsAReasonClosesTheShiftOnceAndStaysAsCounted) {
    TShiftBook book = Book();
    const auto shift = book.Open(Terminal, QStringLiteral("maria"), 10000);
    ASSERT_TRUE(shift);
    Move(TMoneyKind::Deposit, 2500);
    TCashUp count;
    count.Figures = book.Figures(*shift);
    // 100.00 float + 25.00 deposit = 125.00 expected, so 120.00 is counted; the difference is
    // counted minus expected, -5.00.
    count.CountedCents = count.Figures.ExpectedCents() - 500;
    count.Denominations = {{5000, 2}, {1000, 2}, {500, 1}};
    EXPECT_FALSE(book.CashUp(*shift, count)) << "a difference without a reason";
    count.Reason = QStringLiteral("Change given twice");
    ASSERT_TRUE(book.CashUp(*shift, count));
    EXPECT_FALSE(book.CashUp(*shift, count)) << "a shift is cashed up once";
    EXPECT_FALSE(book.Current(Terminal));

    // What comes after the cash-up is not the closed shift's.
    Move(TMoneyKind::Deposit, 99999);
    const auto closed = book.Find(shift->Number);
    ASSERT_TRUE(closed && closed->Closed);
    EXPECT_EQ(closed->Closed->DifferenceCents(), -500);
    // The clock stands still between the cash-up and the deposit of 999.99, so both fall on 08:01:
    // the late movement stays out even at the very moment of closing.
    EXPECT_EQ(book.Figures(*closed).ExpectedCents(), 12500);
    const TShiftReport z(*closed);
    EXPECT_TRUE(z.IsZReport());
    const QList<QStringList> rows = z.Rows();
    EXPECT_TRUE(rows.contains(QStringList{"Cash counted", "", "120.00"}));
    EXPECT_TRUE(rows.contains(QStringList{"Difference", "", "-5.00"}));
    EXPECT_TRUE(rows.contains(QStringList{"Reason: Change given twice", "", ""}));
    EXPECT_TRUE(rows.contains(QStringList{"  2 x 50.00", "", "100.00"}));
}

TEST_F(ShiftTest, ANewAgentFindsThePreviousShiftOpenAndCannotOpenAnotherOverIt) {
    TShiftBook book = Book();
    ASSERT_TRUE(book.Open(Terminal, QStringLiteral("maria"), 0));
    EXPECT_FALSE(book.Open(Terminal, QStringLiteral("demo"), 5000));
    ASSERT_TRUE(book.Current(Terminal));
    EXPECT_EQ(book.Current(Terminal)->Agent, QStringLiteral("maria"));
    // Another terminal keeps shifts of its own.
    EXPECT_TRUE(book.Open(Terminal + 1, QStringLiteral("demo"), 5000));
    // Two and not three: the refused opening leaves no shift behind. Day covers both terminals.
    EXPECT_EQ(book.Day(QDate(2027, 1, 4)).size(), 2);
    EXPECT_TRUE(book.Day(QDate(2027, 1, 5)).isEmpty());
}

TEST_F(ShiftTest, ATerminalKilledMidShiftLosesNoMovementAndItsShiftStaysOpen) {
    ledger.reset();
    QProcess writer;
    writer.start(QStringLiteral(SHIFT_WRITER), {path});
    ASSERT_TRUE(writer.waitForStarted());
    {
        TMoneyLedger reader(path);
        QElapsedTimer waited;
        waited.start();
        // Waits for 50 movements or 30 seconds. Running out of time is not reported here but by
        // the check for at least 50 movements below. The range ends by the machine's clock, not by
        // the fixture's fixed one.
        while (reader.Between(QDateTime(QDate(2000, 1, 1), QTime()),
                              QDateTime::currentDateTime().addDays(1))
                       .size() < 50 &&
               waited.elapsed() < 30000)
            QThread::msleep(20);
    }
    ::kill(pid_t(writer.processId()), SIGKILL);
    // The killed process must be gone before its file is opened again, so that its locks are
    // released.
    ASSERT_TRUE(writer.waitForFinished());
    ledger.emplace(path);
    EXPECT_TRUE(ledger->VerifyChain().Intact) << ledger->VerifyChain().Reason.toStdString();
    TShiftBook book = Book();
    const auto shift = book.Current(Terminal);
    ASSERT_TRUE(shift) << "the shift stays open";
    EXPECT_EQ(shift->Agent, QStringLiteral("maria"));
    const QList<TLedgerEntry> movements = book.Movements(*shift);
    ASSERT_GE(movements.size(), 50);
    // Deposit i was of i cents: every one is there, booked, but perhaps the last, whose answer
    // the kill may have cut off and which is then open, never lost.
    const TShiftFigures f = book.Figures(*shift);
    const qint64 n = movements.size();
    const qint64 booked = f.Figures(TMoneyKind::Deposit).Count;
    EXPECT_TRUE(booked == n || (booked == n - 1 && f.Open.size() == 1));
    // Deposits of 1, 2, 3 and so on add up to n(n+1)/2. With 50 movements and the last unanswered,
    // 49 are booked: 49 * 50 / 2 = 1225 cents, and with the float of 5000 the drawer should hold
    // 6225.
    EXPECT_EQ(f.Figures(TMoneyKind::Deposit).AmountCents, booked * (booked + 1) / 2);
    EXPECT_EQ(f.ExpectedCents(), 5000 + booked * (booked + 1) / 2);
}

TEST_F(ShiftTest, ADayEditedRemovedOrSwappedOutsideFailsTheCheckAtThatRecord) {
    // 1 shift opened, 2-3 and 4-5 two deposits (request, answer), 6 the cash-up.
    {
        TShiftBook book = Book();
        const auto shift = book.Open(Terminal, QStringLiteral("maria"), 1000);
        Move(TMoneyKind::Deposit, 200);
        Move(TMoneyKind::Deposit, 300);
        TCashUp count;
        count.Figures = book.Figures(*shift);
        count.CountedCents = count.Figures.ExpectedCents();
        ASSERT_TRUE(book.CashUp(*shift, count));
    }
    // broken is the record the check must name. An edit is found at the edited record, the removed
    // record 4 at its follower 5, as 4 is no longer there to be named, and the swap of 2 and 4 at
    // the earlier one. The counted text is 1500 because 1000 + 200 + 300 were counted in full.
    const struct {
        const char* what;
        const char* sql;
        qint64 broken; // 0: intact
    } cases[] = {
        {"untouched", "SELECT 1", 0},
        {"a movement's amount edited",
         "UPDATE records SET body = replace(body, '\"amount\":\"200\"', '\"amount\":\"20000\"') "
         "WHERE id = 3",
         3},
        {"a movement removed", "DELETE FROM records WHERE id = 4", 5},
        {"two movements swapped",
         "UPDATE records SET body = CASE id WHEN 2 THEN (SELECT body FROM records WHERE id = 4) "
         "ELSE (SELECT body FROM records WHERE id = 2) END WHERE id IN (2, 4)",
         2},
        {"the count edited",
         "UPDATE records SET body = replace(body, '\"counted\":\"1500\"', '\"counted\":\"1\"') "
         "WHERE id = 6",
         6},
    };
    ledger.reset();
    const QString untouched = dir.filePath(QStringLiteral("untouched.sqlite"));
    ASSERT_TRUE(QFile::copy(path, untouched));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // QFile::copy does not overwrite, so the previous case's file has to go first.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(untouched, path));
        Sql(c.sql);
        const TRecordsCheck check = TRecordsCheck::Run(*ledger, journal);
        EXPECT_EQ(check.Intact(), c.broken == 0) << check.Text().toStdString();
        EXPECT_EQ(check.Ledger.BrokenRecord, c.broken);
        if (c.broken != 0) {
            // The blank after the number keeps record 3 from matching record 30.
            EXPECT_TRUE(check.Text().contains(QStringLiteral("record %1 ").arg(c.broken)))
                << check.Text().toStdString();
        }
        // The same from the command line: its exit code, and the record named.
        ledger.reset();
        QProcess checker;
        checker.start(QStringLiteral(KALVIO_CHECK), {QStringLiteral("--ledger"), path,
                                                     QStringLiteral("--journal"), journal.Path()});
        ASSERT_TRUE(checker.waitForFinished(30000));
        EXPECT_EQ(checker.exitCode(), c.broken == 0 ? 0 : 1);
        const QString said = QString::fromUtf8(checker.readAllStandardOutput());
        // In the untouched case this looks for record 0, which must not be named.
        EXPECT_EQ(said.contains(QStringLiteral("record %1 ").arg(c.broken)), c.broken != 0)
            << said.toStdString();
        ledger.emplace(path);
    }
}

TEST_F(ShiftTest, TheCashUpShowsTheServersReportKindByKindAndSaysItIsTheWholeShop) {
    TShiftBook book = Book();
    const auto shift = book.Open(Terminal, QStringLiteral("maria"), 0);
    Morning();
    TBaseStringList reply;
    // STAKES is the three bets together, 10.00 + 5.00 + 200.00, and TAX their 0.50 + 10.00.
    // DAMOUNT is 25.00 + 25.00 + the other terminal's 1000.00, while ACPAYAMOUNT leaves out the
    // 30.00 not paid in cash.
    reply.SetText("BCOUNT=3\nSTAKES=215.00\nTAX=10.50\nCCOUNT=0\nCAMOUNT=0.00\nWINSCOUNT=1\n"
                  "WINSAMOUNT=125.50\nDCOUNT=3\nDAMOUNT=1050.00\nACPAYCOUNT=1\n"
                  "ACPAYAMOUNT=40.00\nBALANCE=0.00\n");
    const TServerReport server = TServerReport::Read(reply, QDate(2027, 1, 4), QDate(2027, 1, 4));
    const QList<TReportComparison> rows = server.Compare(book.Figures(*shift));
    ASSERT_EQ(rows.size(), 5);
    for (const TReportComparison& row : rows) {
        SCOPED_TRACE(row.Kind.toStdString());
        // The other terminal's deposit is the shop's, not this shift's; the forced payout not
        // yet paid is in neither report.
        EXPECT_EQ(row.Agrees(), row.Kind != QStringLiteral("Deposit"));
    }
    // Shift minus server: 5000 - 105000. The index relies on deposits being the third row.
    EXPECT_EQ(rows[2].DifferenceCents(), -100000);
    EXPECT_TRUE(server.Coverage().contains(QStringLiteral("whole shop")));
    // Kept with the cash-up and printed on the Z report as it was.
    TCashUp count;
    // Counted as expected, so no reason is needed; the deposit of unknown outcome does not hold up
    // the cash-up.
    count.Figures = book.Figures(*shift);
    count.CountedCents = count.Figures.ExpectedCents();
    count.Server = server;
    ASSERT_TRUE(book.CashUp(*shift, count));
    const QList<QStringList> shown = TShiftReport(*book.Find(shift->Number)).ComparisonRows();
    EXPECT_TRUE(shown.contains(QStringList{"Deposit", "2 / 50.00", "3 / 1050.00", "-1000.00"}));
}

TEST_F(ShiftTest, TheZReportIsJournaledWithABarcodeOfTheShiftAndReprintsOnlyAsACopy) {
    TRegistryPrinterCfg config{PrinterKey};
    config.SetIsTillRollPrinter(true);
    TShiftBook book = Book();
    const auto shift = book.Open(Terminal, QStringLiteral("maria"), 1000);
    Move(TMoneyKind::Deposit, 2500);
    TCashUp count;
    count.Figures = book.Figures(*shift);
    count.CountedCents = count.Figures.ExpectedCents();
    ASSERT_TRUE(book.CashUp(*shift, count));

    platform::TQtPrintOptions options;
    options.ToPdf = true;
    options.PdfFolder = dir.filePath(QStringLiteral("pdf"));
    options.PdfResolution = 203;
    platform::TQtPrintSurface surface(options);
    platform::ScopedAppObject<platform::TPrintSurface> installed(surface);
    PrintZReport(book, *shift, PrinterKey);
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join(u'|').toStdString();
    QString error;
    const QImage page =
        PdfPicture(surface.LastPdfFile(), 203, dir.filePath(QStringLiteral("z")), error);
    ASSERT_FALSE(page.isNull()) << error.toStdString();
    // Comparing with a list of one also rules out a second barcode on the page.
    EXPECT_EQ(Decoded(page),
              QStringList{QStringLiteral("CODE-128:") + QString::number(shift->Number)});

    // Read back because shift dates from before the printing; ZReportEntry is the id of the
    // journaled original.
    const auto printed = book.Find(shift->Number);
    ASSERT_NE(printed->ZReportEntry, 0);
    const QList<TJournalEntry> day = journal.Day(QDate(2027, 1, 4));
    ASSERT_EQ(day.size(), 1);
    EXPECT_EQ(day[0].Record.Kind, TReceiptKind::ZReport);
    EXPECT_FALSE(day[0].IsCopy());

    // Printed again, it is the journaled original marked as a copy, whatever the ledger now
    // holds.
    Move(TMoneyKind::Deposit, 99900);
    PrintZReport(book, *printed, PrinterKey);
    const QList<TJournalEntry> after = journal.Day(QDate(2027, 1, 4));
    ASSERT_EQ(after.size(), 2);
    // The newest entry comes first, so after[0] is the copy. The shift goes on naming the
    // original, not the copy.
    EXPECT_EQ(after[0].CopyOf, printed->ZReportEntry);
    EXPECT_EQ(book.Find(shift->Number)->ZReportEntry, printed->ZReportEntry);
}

} // namespace
