/*
 * Checks that receipts printed through the journal are kept with their drawing, listed and
 * totalled by day, and that a killed process or an edit from outside cannot pass unnoticed. The
 * fixture installs a journal, and PrintReceipt draws on the surface in force while PrintJournaled
 * runs, so one drawing reaches both the journal and the recording printer. Tests then compare what
 * the journal reads back with what was printed. A test that needs another journal installs its own
 * over the fixture's, and PrintReceipt then writes to that one.
 */
#include "journal/ReceiptJournal.h"
#include "journal/JournaledPrint.h"
#include "journal/JournalingSurface.h"
#include "journal/PrintOpsCodec.h"
#include "platform/Clock.h"
#include "platform/RecordingPrintSurface.h"
#include "platform/widgets/Messages.h"

#include "tests/common/QtPrinters.h"
#include "tests/common/SqlOutside.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

using platform::TPrintOp;

namespace {

// A journal in a folder of the test's own, installed for the test, on a clock of its own.
class JournalTest : public ::testing::Test {
protected:
    // The order of the members matters: path needs dir, and journal needs path. On the way out the
    // journal is gone before the folder is removed.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("receipts.sqlite"));
    TReceiptJournal journal{path};
    platform::ScopedAppObject<TReceiptJournal> installed{journal};
    // Receipts are dated by this clock, so the first one of a test is at 09:00 on 4 March 2024,
    // the day the queries ask for.
    platform::TFixedClock clock{QDateTime(QDate(2024, 3, 4), QTime(9, 0))};
    platform::TScriptedMessages messages;
    platform::TRecordingPrintSurface printer;

    // A receipt of two lines printed through the journal onto the recording printer.
    void PrintReceipt(const TReceiptRecord& record) {
        PrintJournaled(record, [&] {
            platform::TPrintSurface& surface = platform::PrintSurface();
            surface.BeginDoc();
            surface.TextOut(0, 0, ReceiptKindName(record.Kind));
            surface.TextOut(0, 20, record.Number);
            surface.EndDoc();
        });
        // A minute between receipts gives each its own time: three in a row are at 09:00, 09:01
        // and 09:02.
        clock.AdvanceSeconds(60);
    }
    // Keeps the order of the entries, so a comparison checks the sorting as well as the contents.
    QStringList Numbers(const QList<TJournalEntry>& entries) {
        QStringList numbers;
        for (const TJournalEntry& e : entries)
            numbers << e.Record.Number;
        return numbers;
    }
};

std::vector<TPrintOp> EveryKindOfOp() {
    QImage logo(4, 3, QImage::Format_RGB32);
    logo.fill(Qt::red);
    std::vector<TPrintOp> ops;
    // Characters outside ASCII, a bold font and a colour show up an encoding that loses any of
    // them.
    ops.push_back(TPrintOp::TextIn(QRect(1, 2, 30, 20), QStringLiteral("Ünïcode €"),
                                   {QStringLiteral("Fixedsys"), 8, true, Qt::blue}));
    ops.push_back(TPrintOp::FillOf(QRect(5, 6, 7, 8), Qt::black));
    ops.push_back(TPrintOp::PictureIn(QRect(0, 30, 4, 3),
                                      platform::TPrintPicture(logo, QStringLiteral("logo.bmp"))));
    // The bars differ in width, 3 and 6, so a codec that kept only their positions would fail.
    ops.push_back(TPrintOp::BarcodeIn(QRect(10, 40, 90, 30), QStringLiteral("R1000123"),
                                      {QRect(10, 40, 3, 30), QRect(16, 40, 6, 30)}));
    ops.push_back(TPrintOp::Marker(TPrintOp::TKind::NewPage));
    return ops;
}

// Compares field by field so that a failure names the op and the field that differ. The size check
// returns from this helper before an index could run past the shorter list, but the calling test
// goes on.
void ExpectSameOps(const std::vector<TPrintOp>& got, const std::vector<TPrintOp>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].Kind, expected[i].Kind);
        EXPECT_EQ(got[i].Rect, expected[i].Rect);
        EXPECT_EQ(got[i].Text, expected[i].Text);
        EXPECT_EQ(got[i].Font, expected[i].Font);
        EXPECT_EQ(got[i].Color, expected[i].Color);
        EXPECT_EQ(got[i].Image, expected[i].Image);
        EXPECT_EQ(got[i].Bars, expected[i].Bars);
    }
}

TEST(PrintOpsCodecTest, EveryOpComesBackAndADamagedDrawingIsRefused) {
    const std::vector<TPrintOp> ops = EveryKindOfOp();
    const QByteArray bytes = EncodePrintOps(ops);
    const auto back = DecodePrintOps(bytes);
    ASSERT_TRUE(back);
    ExpectSameOps(*back, ops);

    // The length stays the same here, so the decoder has to notice the damage from the content
    // alone.
    QByteArray flipped = bytes;
    flipped[10] = char(flipped[10] ^ 0x01);
    const struct {
        const char* what;
        QByteArray bytes;
    } damaged[] = {
        {"empty", QByteArray()},
        {"cut short", bytes.left(bytes.size() - 1)},
        {"cut in half", bytes.left(bytes.size() / 2)},
        {"one bit flipped", flipped},
        {"something else", QByteArray(64, 'x')},
    };
    // Empty bytes must be refused too, not read as a drawing without ops.
    for (const auto& c : damaged)
        EXPECT_FALSE(DecodePrintOps(c.bytes)) << c.what;
}

TEST_F(JournalTest, KeepsEachReceiptWithItsDrawingAndListsADayNewestFirst) {
    PrintReceipt({TReceiptKind::Bet, QStringLiteral("1000101"), 1050, 50});
    PrintReceipt({TReceiptKind::Deposit, QStringLiteral("7001"), 2500, 0});
    PrintReceipt({TReceiptKind::GeneratedBet, QStringLiteral("1000102"), 300, 15});
    // Moves to the next day, so 1000103 must stay out of the lists for 4 March although its number
    // also contains 0010.
    clock.Set(QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
    PrintReceipt({TReceiptKind::Bet, QStringLiteral("1000103"), 999, 0});
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join(u'\n').toStdString();

    const QDate day(2024, 3, 4);
    const TReceiptKind bet = TReceiptKind::Bet;
    const struct {
        const char* what;
        // A null pointer leaves the kind open, which is why the kind is passed by address.
        const TReceiptKind* kind;
        QString number;
        QStringList expected;
    } filters[] = {
        {"the whole day", nullptr, QString(), {"1000102", "7001", "1000101"}},
        {"one kind", &bet, QString(), {"1000101"}},
        {"part of a number", nullptr, QStringLiteral("0010"), {"1000102", "1000101"}},
        {"a wildcard is a character", nullptr, QStringLiteral("%"), {}},
        {"kind and number", &bet, QStringLiteral("7001"), {}},
    };
    for (const auto& f : filters)
        EXPECT_EQ(Numbers(journal.Day(day, f.kind, f.number)), f.expected) << f.what;

    // The newest comes first, so the last entry is the day's first receipt, 1000101 at 09:00.
    const TJournalEntry first = journal.Day(day).last();
    EXPECT_EQ(first.Time, QDateTime(day, QTime(9, 0)));
    EXPECT_EQ(first.Record.AmountCents, 1050);
    EXPECT_EQ(first.Record.TaxCents, 50);
    // The entry holds exactly what the printer drew.
    const TJournalEntry read = journal.Entry(first.Id);
    // Stops here if the entry was not found, before its drawing is compared.
    ASSERT_EQ(read.Id, first.Id);
    EXPECT_EQ(read.PageWidth, printer.Width);
    // The printer holds the ops of all four receipts. The first two texts are those of the first
    // receipt, and the comparison also shows that its journal entry holds nothing besides them.
    std::vector<TPrintOp> printed;
    for (const TPrintOp& op : printer.Ops)
        if (op.Kind == TPrintOp::TKind::Text && printed.size() < 2)
            printed.push_back(op);
    ExpectSameOps(read.Ops, printed);
    // Qt reports the owner's rights both as owner and as user, so both pairs are masked out.
    // Nothing may remain: the group and others can neither read nor write the journal.
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::Permissions());
}

TEST_F(JournalTest, DayTotalsCountOriginalsPerKindAndLeaveCopiesOut) {
    PrintReceipt({TReceiptKind::Bet, QStringLiteral("1"), 1000, 50});
    PrintReceipt({TReceiptKind::Deposit, QStringLiteral("2"), 2500, 0});
    PrintReceipt({TReceiptKind::Bet, QStringLiteral("3"), 500, 25});
    // Repeats the first bet with its amounts. If copies counted, the bets would come to 3 receipts
    // and 2500 cents instead of 2 and 1500.
    TJournaledPrint copy({TReceiptKind::Bet, QStringLiteral("1"), 1000, 50}, 1);
    copy.Run([] {
        platform::PrintSurface().BeginDoc();
        platform::PrintSurface().EndDoc();
    });
    ASSERT_TRUE(copy.Entry().IsCopy());

    // One row for each kind printed that day, bets before deposits: 1000 + 500 = 1500 cents and 50
    // + 25 = 75 cents of tax. A day without receipts gives no rows rather than rows of zeros.
    const QList<TKindTotals> totals = journal.DayTotals(QDate(2024, 3, 4));
    ASSERT_EQ(totals.size(), 2);
    EXPECT_EQ(totals[0].Kind, TReceiptKind::Bet);
    EXPECT_EQ(totals[0].Count, 2);
    EXPECT_EQ(totals[0].AmountCents, 1500);
    EXPECT_EQ(totals[0].TaxCents, 75);
    EXPECT_EQ(totals[1].Kind, TReceiptKind::Deposit);
    EXPECT_EQ(totals[1].Count, 1);
    EXPECT_EQ(totals[1].AmountCents, 2500);
    EXPECT_TRUE(journal.DayTotals(QDate(2024, 3, 5)).isEmpty());
}

TEST_F(JournalTest, APrintTriedAgainAfterAPrinterFailureIsJournaledOnce) {
    printer.Refusal = QStringLiteral("out of paper");
    // The same job object is run twice; that is what makes the second run a retry and not a new
    // receipt.
    TJournaledPrint job({TReceiptKind::Deposit, QStringLiteral("7002"), 100, 0});
    auto print = [] {
        platform::TPrintSurface& surface = platform::PrintSurface();
        surface.BeginDoc();
        surface.TextOut(0, 0, QStringLiteral("deposit"));
        surface.EndDoc();
    };
    // The printer's error must come through Run to the caller, who decides whether to try again.
    EXPECT_THROW(job.Run(print), platform::EPrinterError);
    printer.Refusal.clear();
    job.Run(print);
    // The refused attempt counts as a started job too, so two jobs stand against one journal
    // entry.
    EXPECT_EQ(printer.JobsStarted, 2);
    EXPECT_EQ(journal.Day(QDate(2024, 3, 4)).size(), 1);
}

TEST_F(JournalTest, AJournalThatCannotBeWrittenStillLetsTheReceiptPrintAndTellsTheAgent) {
    // A file where the journal's folder should be: nothing can be made there.
    QFile blocker(dir.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path leads through the plain file as if it were a folder, so opening the database has to
    // fail.
    const QString brokenPath = dir.filePath(QStringLiteral("blocked/receipts.sqlite"));
    TReceiptJournal broken(brokenPath);
    platform::ScopedAppObject<TReceiptJournal> brokenInstalled(broken);

    PrintReceipt({TReceiptKind::Bet, QStringLiteral("1000104"), 100, 0});
    // The receipt comes out complete, and the agent gets a single message naming both the receipt
    // and the journal file.
    EXPECT_EQ(printer.TextLines(), QStringList({"Bet", "1000104"}));
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(messages.Shown[0].contains(QStringLiteral("Bet 1000104")));
    EXPECT_TRUE(messages.Shown[0].contains(brokenPath));
    EXPECT_TRUE(messages.Shown[0].contains(QStringLiteral("prints all the same")));
}

TEST_F(JournalTest, ATerminalKilledMidPrintLeavesEveryReceiptWholeOrAbsent) {
    QProcess writer;
    // A count of 0 keeps the writer printing until it is killed. It writes to the same file that
    // this test reads.
    writer.start(QStringLiteral(JOURNAL_WRITER), {path, QStringLiteral("0")});
    ASSERT_TRUE(writer.waitForStarted());
    // Killed while it writes: once a few receipts are in, at a moment of its own choosing.
    TReceiptJournal reader(path);
    // The writer is a process of its own and does not see the fixed clock, so its receipts carry
    // the real date.
    const QDate today = QDate::currentDate();
    QElapsedTimer waited;
    waited.start();
    // The time limit keeps a writer that never gets going from hanging the test; the check for
    // five entries then fails instead.
    while (reader.Day(today).size() < 5 && waited.elapsed() < 20000)
        QThread::msleep(5);
    ::kill(pid_t(writer.processId()), SIGKILL);
    // Waits until the process is really gone. CrashExit then shows that the signal ended it, not
    // an error exit of its own.
    ASSERT_TRUE(writer.waitForFinished());
    EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit);

    // Opened afresh, as a restarted terminal would find the file after the kill.
    TReceiptJournal after(path);
    const QList<TJournalEntry> entries = after.Day(today);
    ASSERT_GE(entries.size(), 5);
    // Entries come newest first and receipt i is numbered i, so with 7 entries the numbers must
    // run 7, 6, down to 1. A gap anywhere breaks the countdown.
    qint64 expected = entries.size();
    for (const TJournalEntry& listed : entries) {
        SCOPED_TRACE(listed.Record.Number.toStdString());
        // Receipts go in one after the other: none is missing before the last one.
        EXPECT_EQ(listed.Record.Number, QString::number(expected--));
        const TJournalEntry e = after.Entry(listed.Id);
        ASSERT_EQ(e.Id, listed.Id);
        ASSERT_EQ(e.Ops.size(), 400u);
        EXPECT_EQ(e.Ops.back().Text, QStringLiteral("receipt %1 line 399").arg(e.Record.Number));
    }
}

TEST_F(JournalTest, AReceiptEditedRemovedOrSwappedOutsideBreaksTheChainAtThatReceipt) {
    const struct {
        const char* what;
        const char* sql;
        // The id of the first record that no longer fits. Receipts 1000 to 1003 get the ids 1 to
        // 4, so a removed record 2 is noticed at 3, the one that followed it, while swapped
        // numbers show at 2, the first one changed.
        qint64 broken; // 0: intact
    } cases[] = {
        {"untouched", "SELECT 1", 0},
        {"an amount edited", "UPDATE receipts SET amount_cents = 1 WHERE id = 2", 2},
        {"a drawing edited", "UPDATE receipts SET drawing = x'00' WHERE id = 3", 3},
        {"a receipt removed", "DELETE FROM receipts WHERE id = 2", 3},
        {"two receipts swapped",
         "UPDATE receipts SET number = CASE id WHEN 2 THEN '1002' ELSE '1001' END "
         "WHERE id IN (2, 3)",
         2},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a file of its own, day1 to day5, so that one edit cannot affect the next
        // case.
        const QString file = dir.filePath(QStringLiteral("day%1.sqlite").arg(++n));
        {
            // The inner block closes the journal before the file is edited from outside.
            TReceiptJournal day(file);
            platform::ScopedAppObject<TReceiptJournal> using_(day);
            for (const char* number : {"1000", "1001", "1002", "1003"})
                PrintReceipt({TReceiptKind::Deposit, QString::fromLatin1(number), 500, 0});
            // The chain must hold before the edit, or a break found later would prove nothing.
            ASSERT_TRUE(day.VerifyChain().Intact);
        }
        EditOutside(file, c.sql);
        TReceiptJournal reopened(file);
        const TChainCheck check = reopened.VerifyChain();
        EXPECT_EQ(check.Intact, c.broken == 0) << check.Reason.toStdString();
        EXPECT_EQ(check.BrokenRecord, c.broken);
    }
}

TEST_F(JournalTest, AJournalFromBeforeTheChainKeepsItsReceiptsAndChainsTheNewOnes) {
    const QString file = dir.filePath(QStringLiteral("old.sqlite"));
    // A table without any chain columns and with one receipt, number 900 at 08:00, which opening
    // the journal has to take over as it is.
    EditOutside(file, "CREATE TABLE receipts (id INTEGER PRIMARY KEY AUTOINCREMENT, at TEXT NOT "
                      "NULL, day TEXT NOT NULL, kind INTEGER NOT NULL, number TEXT NOT NULL, "
                      "amount_cents INTEGER NOT NULL, tax_cents INTEGER NOT NULL, copy_of INTEGER "
                      "NOT NULL, page_width INTEGER NOT NULL, roll INTEGER NOT NULL, drawing BLOB "
                      "NOT NULL);"
                      "INSERT INTO receipts VALUES (1, '2024-03-04T08:00:00.000', '2024-03-04', "
                      "3, '900', 100, 0, 0, 576, 1, x'');");
    TReceiptJournal old(file);
    platform::ScopedAppObject<TReceiptJournal> using_(old);
    // Both are printed after 08:00, at 09:00 and 09:01, so the day lists 902, 901 and then the old
    // 900.
    PrintReceipt({TReceiptKind::Deposit, QStringLiteral("901"), 200, 0});
    PrintReceipt({TReceiptKind::Deposit, QStringLiteral("902"), 300, 0});
    EXPECT_EQ(Numbers(old.Day(QDate(2024, 3, 4))), (QStringList{"902", "901", "900"}));
    const TChainCheck check = old.VerifyChain();
    EXPECT_TRUE(check.Intact) << check.Reason.toStdString();
    // Counts chained receipts only: the two new ones. The old receipt is listed but has no place
    // in the chain, and that must not count as a break.
    EXPECT_EQ(check.Records, 2);
}

} // namespace
