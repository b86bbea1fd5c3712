#include "platform/EscPosSurface.h"
#include "platform/PrinterStatus.h"
#include "printing/CashDrawer.h"
#include "settings/RegistryPrinterCfg.h"

#include "tests/common/EscPosDecoder.h"
#include "tests/common/StoreFixture.h"
#include "tests/common/TestPrinter.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A raw queue of its own, in front of the loopback printer; it sorts after the machine's
// KalvioPDF queue, so that queue keeps its place in the list while this one exists.
const QString RawQueue = QStringLiteral("KalvioRawEscPosTest");
constexpr int RawJobMs = 30000;

bool RunAdminTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(RawJobMs) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

bool RawSchedulerRunning() {
    QProcess process;
    process.start(QStringLiteral("/usr/bin/lpstat"), {QStringLiteral("-r")});
    return process.waitForFinished(RawJobMs) &&
           process.readAllStandardOutput().contains("scheduler is running");
}

// Through a real CUPS raw queue with the socket device: the bytes the terminal hands to the
// queue reach the printer unchanged.
class EscPosQueueTest : public ::testing::Test, protected TTestStore {
protected:
    void SetUp() override {
        if (::geteuid() != 0 || !QFileInfo::exists(QStringLiteral("/usr/sbin/lpadmin")) ||
            !RawSchedulerRunning())
            GTEST_SKIP() << "no print scheduler to add a queue to: run as root with CUPS";
        ASSERT_TRUE(printer.IsRunning());
        RemoveQueue();
        ASSERT_TRUE(RunAdminTool(QStringLiteral("/usr/sbin/lpadmin"),
                                 {QStringLiteral("-p"), RawQueue, QStringLiteral("-E"),
                                  QStringLiteral("-v"),
                                  QStringLiteral("socket://127.0.0.1:%1").arg(printer.Port()),
                                  QStringLiteral("-m"), QStringLiteral("raw")}));
        added = true;
    }
    void TearDown() override {
        if (added)
            RemoveQueue();
    }
    static void RemoveQueue() {
        RunAdminTool(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-x"), RawQueue});
    }
    // What the printer received, once it holds at least size bytes.
    QByteArray Received(qsizetype size) const {
        QByteArray bytes;
        (void)QTest::qWaitFor(
            [&] {
                bytes = printer.Bytes();
                return bytes.size() >= size;
            },
            RawJobMs);
        return bytes;
    }

    TTestPrinter printer;
    bool added = false;
};

TEST_F(EscPosQueueTest, AReceiptAndADrawerPulseGoThroughTheRawQueueUnchanged) {
    platform::TEscPosOptions options;
    options.Address = RawQueue;
    platform::TEscPosSurface surface(options);
    surface.BeginDoc();
    surface.TextOut(0, 1, QStringLiteral("Deposit Receipt"));
    surface.Barcode(QRect(0, 40, 200, 60), QStringLiteral("D8001"), {});
    surface.EndDoc();
    const QByteArray job = surface.LastJob();
    EXPECT_EQ(Received(job.size()), job);
    const TDecodedEscPos decoded = DecodeEscPos(job);
    EXPECT_EQ(decoded.PrintedTexts(), QStringList{QStringLiteral("Deposit Receipt")});
    EXPECT_EQ(decoded.Barcodes, QStringList{QStringLiteral("D8001")});

    // The drawer through the same queue; the state from the scheduler and the printer behind.
    ASSERT_TRUE(printer.Clear());
    TRegistryPrinterCfg config(QStringLiteral("Kalvio"));
    config.SetIsTillRollPrinter(true);
    config.SetTillRollEscPos(true);
    config.SetEscPosOptions(options);
    TCashDrawer(QStringLiteral("Kalvio")).Open();
    TCashDrawer::WaitForPulses();
    const QByteArray pulse = platform::EscPos::DrawerPulse(options.DrawerPin, options.PulseMs);
    EXPECT_EQ(Received(pulse.size()), pulse);
    EXPECT_EQ(platform::EscPosPrinterState({-1, options}).State, platform::TPrinterState::Ready);
    // The printer behind the queue tells its paper, the queue being ready.
    ASSERT_TRUE(printer.SetState(QStringLiteral("paper-out")));
    EXPECT_EQ(platform::EscPosPrinterState({-1, options}).State, platform::TPrinterState::PaperOut);
    ASSERT_TRUE(RunAdminTool(QStringLiteral("/usr/sbin/cupsdisable"), {RawQueue}));
    EXPECT_EQ(platform::EscPosPrinterState({-1, options}).State, platform::TPrinterState::Paused);
}

} // namespace
