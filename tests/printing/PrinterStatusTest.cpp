/*
 * Checks the receipt printer's state and the line of text shown for it, once against a real CUPS
 * queue and otherwise against states forced by the test. The tests on the real queue write
 * settings that choose it, then pause, resume and delete it with the CUPS tools while the watch
 * refreshes by itself. A ScopedPrinterState answers in place of the scheduler for as long as it
 * lives, so the other tests need no queue. The real queue is shared with other tests, so it has to
 * be there again when a test ends.
 */
#include "printing/PrinterStatusWatch.h"
#include "settings/RegistryPrinterCfg.h"

#include "tests/common/StoreFixture.h"

#include <QPrinterInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using platform::TPrinterState;

// The cups-pdf queue that scripts/start-cups.sh sets up where the tests run as root.
const QString Queue = QStringLiteral("KalvioPDF");

// Gives false if the tool cannot start, needs more than 20 seconds or exits with a code other than
// 0. A tool still running then is killed as the QProcess goes out of scope.
bool RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(20000) && process.exitCode() == 0;
}

// Against the real print scheduler: what an agent does to the printer shows on the counter
// within the refresh time.
class PrinterStatusTest : public ::testing::Test, protected TTestStore {
protected:
    void SetUp() override {
        if (::geteuid() != 0 || !QPrinterInfo::availablePrinterNames().contains(Queue))
            GTEST_SKIP() << "no " << Queue.toStdString()
                         << " queue: run as root after scripts/start-cups.sh";
        TRegistryPrinterCfg printer(QStringLiteral("Kalvio"));
        // The position depends on which printers are installed, so it is looked up on each run.
        // The check above rules out -1.
        printer.SetReceiptPrinterIndex(int(QPrinterInfo::availablePrinterNames().indexOf(Queue)));
        printer.SetReceiptPrinterName(Queue);
        printer.SetPrnTypeSelected(true);
        printer.SetIsTillRollPrinter(true);
    }
    void TearDown() override {
        // A passing test has put the queue back itself and a skipped one never touched it. A
        // failed ASSERT leaves the test at once, perhaps with the queue paused or deleted.
        if (!HasFailure() && !IsSkipped())
            return;
        // Whatever happened, the queue is left ready for the other tests.
        RunTool(QStringLiteral("/usr/bin/bash"),
                {QStringLiteral(KALVIO_SOURCE_DIR "/scripts/start-cups.sh")});
    }
    // qWaitFor keeps processing events between its checks. At a refresh of 300 ms, 3000 ms leaves
    // room for about ten refreshes.
    static bool Shows(const TPrinterStatusWatch& watch, TPrinterState state) {
        return QTest::qWaitFor([&] { return watch.Known() && watch.State() == state; }, 3000);
    }
};

TEST_F(PrinterStatusTest, PausedReadyAndRemovedShowWithinTheRefresh) {
    TPrinterStatusWatch watch(QStringLiteral("Kalvio"), 300);
    ASSERT_TRUE(Shows(watch, TPrinterState::Ready)) << watch.Text().toStdString();
    EXPECT_EQ(watch.Text(), "Receipt printer: KalvioPDF (till roll), ready");

    ASSERT_TRUE(RunTool(QStringLiteral("/usr/sbin/cupsdisable"), {Queue}));
    EXPECT_TRUE(Shows(watch, TPrinterState::Paused)) << watch.Text().toStdString();
    // QueryNow needs only the settings key, not a watch, and must agree with what the watch found.
    EXPECT_EQ(TPrinterStatusWatch::QueryNow(QStringLiteral("Kalvio")), TPrinterState::Paused);

    ASSERT_TRUE(RunTool(QStringLiteral("/usr/sbin/cupsenable"), {Queue}));
    EXPECT_TRUE(Shows(watch, TPrinterState::Ready)) << watch.Text().toStdString();

    // The settings still name the deleted queue, so this must read as not installed rather than as
    // no printer chosen.
    ASSERT_TRUE(RunTool(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-x"), Queue}));
    EXPECT_TRUE(Shows(watch, TPrinterState::NotInstalled)) << watch.Text().toStdString();
    ASSERT_TRUE(RunTool(QStringLiteral("/usr/bin/bash"),
                        {QStringLiteral(KALVIO_SOURCE_DIR "/scripts/start-cups.sh")}));
}

class PrinterStatusTextTest : public ::testing::Test, protected TTestStore {};

// The line tells what the settings chose, so an agent sees why print is not offered; a choice
// made in the settings shows within the refresh.
TEST_F(PrinterStatusTextTest, NamesTheChosenPrinterAndItsKindOrThatNoneIsChosen) {
    const platform::ScopedPrinterState pdf(TPrinterState::PdfFile);
    TPrinterStatusWatch watch(QStringLiteral("Kalvio"), 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.Known(); }, 3000));
    EXPECT_EQ(watch.Text(), "No receipt printer chosen \u2014 F12 Settings");

    // The spy has to be connected before the settings change, or it could miss the signal.
    QSignalSpy changed(&watch, &TPrinterStatusWatch::Changed);
    TRegistryPrinterCfg printer(QStringLiteral("Kalvio"));
    printer.SetReceiptPrinterName(QStringLiteral("Counter TM-T88"));
    printer.SetPrnTypeSelected(true);
    printer.SetIsTillRollPrinter(true);
    // Read without waiting: the text follows the settings at once, while Changed may come with a
    // later refresh.
    EXPECT_EQ(watch.Text(), "Receipt printer: Counter TM-T88 (till roll), PDF file");
    EXPECT_TRUE(changed.wait(3000));
    printer.SetIsTillRollPrinter(false);
    // With a kind of printer selected, an empty name means the system default. Before that
    // selection the same empty name read as none chosen.
    printer.SetReceiptPrinterName(QString());
    EXPECT_EQ(watch.Text(), "Receipt printer: system default (sheet), PDF file");
}

TEST(PrinterStateTest, ReceiptsToPdfFilesAndFixedStates) {
    qputenv("KALVIO_PRINT_TO_PDF", "1");
    EXPECT_EQ(platform::ReceiptPrinterState(0), TPrinterState::PdfFile);
    qunsetenv("KALVIO_PRINT_TO_PDF");
    {
        // The states nest: when the inner one ends, the outer one is in force again, so 3 reads
        // Offline inside and Paused after it.
        const platform::ScopedPrinterState paused(TPrinterState::Paused);
        {
            const platform::ScopedPrinterState offline(TPrinterState::Offline);
            EXPECT_EQ(platform::ReceiptPrinterState(3), TPrinterState::Offline);
        }
        EXPECT_EQ(platform::ReceiptPrinterState(3), TPrinterState::Paused);
    }
    for (const TPrinterState state :
         {TPrinterState::Paused, TPrinterState::Offline, TPrinterState::NotInstalled})
        EXPECT_TRUE(platform::WontPrint(state));
    for (const TPrinterState state :
         {TPrinterState::Ready, TPrinterState::Printing, TPrinterState::PdfFile})
        EXPECT_FALSE(platform::WontPrint(state));
}

} // namespace
