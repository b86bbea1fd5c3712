#include "platform/AppObject.h"
#include "platform/Clock.h"
#include "platform/QtPrintSurface.h"
#include "platform/widgets/Messages.h"
#include "printing/FixturePrnList.h"
#include "printing/ReceiptPrinter.h"
#include "settings/RegistryPrinterCfg.h"

#include "tests/common/QtPrinters.h"
#include "tests/common/StoreFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The cups-pdf queue that scripts/start-cups.sh sets up where the tests run as root.
const QString PdfQueue = QStringLiteral("KalvioPDF");
constexpr double PointsPerMm = 72 / 25.4;
// A job goes through the scheduler, its filters and ghostscript: seconds, never minutes.
constexpr int JobMs = 30000;

QString Output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(JobMs))
        process.kill();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Where cups-pdf writes a job of this user: its configuration's "Out" folder, ${HOME} being
// the user's home.
QString CupsPdfFolder() {
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    QString out = QStringLiteral("/var/spool/cups-pdf/${USER}");
    if (conf.open(QIODevice::ReadOnly)) {
        static const QRegularExpression line(QStringLiteral(R"(^\s*Out\s+(\S+))"),
                                             QRegularExpression::MultilineOption);
        const auto m = line.match(QString::fromUtf8(conf.readAll()));
        if (m.hasMatch())
            out = m.captured(1);
    }
    out.replace(QStringLiteral("${HOME}"), QDir::homePath());
    out.replace(QStringLiteral("${USER}"), qEnvironmentVariable("USER", QStringLiteral("root")));
    return out;
}

// Through the real print path: Qt hands the job to the CUPS queue, whose cups-pdf backend
// writes what would reach the paper as a PDF. The page size and the text are read back.
class PrintQueueTest : public ::testing::Test, protected TTestStore {
protected:
    void SetUp() override {
        if (::geteuid() != 0 || !QPrinterInfo::availablePrinterNames().contains(PdfQueue))
            GTEST_SKIP() << "no " << PdfQueue.toStdString()
                         << " queue: run as root after scripts/start-cups.sh";
        index = int(surface.Printers().indexOf(PdfQueue));
        ASSERT_GE(index, 0);
        folder = CupsPdfFolder();
    }

    // The PDF the queue wrote for the job that started at start, once the job is done.
    QString WaitForPdf(const QDateTime& start) {
        QString found;
        const bool done = QTest::qWaitFor(
            [&] {
                if (!Output(QStringLiteral("lpstat"), {QStringLiteral("-o"), PdfQueue}).isEmpty())
                    return false;
                const QFileInfoList pdfs =
                    QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
                if (pdfs.isEmpty() || pdfs.first().lastModified() < start)
                    return false;
                found = pdfs.first().filePath();
                return true;
            },
            JobMs);
        return done ? found : QString();
    }

    // The first page's size in points, from pdfinfo.
    static QSizeF PageSize(const QString& pdf) {
        static const QRegularExpression size(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+))"));
        const auto m = size.match(Output(QStringLiteral("pdfinfo"), {pdf}));
        return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
    }
    static QString Text(const QString& pdf) {
        return Output(QStringLiteral("pdftotext"),
                      {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }

    platform::TQtPrintOptions options; // printers, not PDF files of our own
    platform::TQtPrintSurface surface{options};
    platform::ScopedAppObject<platform::TPrintSurface> installed{surface};
    platform::TScriptedMessages messages;
    int index = -1;
    QString folder;
};

TEST_F(PrintQueueTest, ATillRollReceiptIsCutToItsLength) {
    TRegistryPrinterCfg config(QStringLiteral("Kalvio"));
    config.SetReceiptPrinterIndex(index);
    config.SetIsTillRollPrinter(true);
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    int length = 0;
    int resolution = 0;
    {
        TReceiptPrinter printer(QStringLiteral("Kalvio"));
        printer.PrintTitle(QStringLiteral("Corner Shop"), 1);
        printer.PrintColumnsAt({QStringLiteral("Receipt number"), QStringLiteral("4711")},
                               {0.0, -1});
        // Longer than the roll is wide, as a receipt with its selections is.
        for (int n = 1; n <= 30; ++n)
            printer.PrintColumnsAt({QStringLiteral("Selection %1").arg(n), QStringLiteral("1.85")},
                                   {0.0, -1});
        printer.PrintColumnsAt({QStringLiteral("Stake"), QStringLiteral("EUR 12.50")}, {0.0, -1});
        printer.PrintColumnsAt({QStringLiteral("Potential win"), QStringLiteral("EUR 87.25")},
                               {0.0, -1});
        length = printer.CurrentY;
        resolution = surface.Resolution();
        printer.EndDocument();
    }
    const QString pdf = WaitForPdf(start);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF from " << PdfQueue.toStdString() << " in "
                                << folder.toStdString();
    const QSizeF page = PageSize(pdf);
    EXPECT_NEAR(page.width(), 80 * PointsPerMm, 2) << pdf.toStdString();
    // The content and the roll's 2 mm margin at either end.
    EXPECT_NEAR(page.height(), length * 72.0 / resolution + 4 * PointsPerMm, 2);
    const QString text = Text(pdf);
    for (const char* shown : {"Corner Shop", "Receipt number", "4711", "EUR 12.50", "EUR 87.25"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << " in\n" << text.toStdString();
    EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST_F(PrintQueueTest, AFixtureListPrintsOnA4) {
    const platform::TFixedClock clock;
    ASSERT_TRUE(surface.SetPrinterIndex(index));
    surface.SetRollPaper(false);
    TFixturePrnList list;
    list.PageLabel = QStringLiteral("Page");
    list.AddSection(QStringLiteral("Code"), QStringLiteral("Premier Division"),
                    QStringLiteral("Match"), QStringLiteral("Kick-off"), QStringLiteral("1"),
                    QStringLiteral("X"), QStringLiteral("2"), QStringLiteral("More"));
    list.AddRow(QStringLiteral("1001"), QStringLiteral("Leeds United - Sheffield Wednesday"),
                QStringLiteral("15:00"), QStringLiteral("2.10"), QStringLiteral("3.30"),
                QStringLiteral("3.60"), QString());
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    const QString failed = list.PrintList(QString());
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    const QString pdf = WaitForPdf(start);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF from " << PdfQueue.toStdString();
    const QSizeF page = PageSize(pdf);
    EXPECT_NEAR(page.width(), 595, 2);
    EXPECT_NEAR(page.height(), 842, 2);
    const QString text = Text(pdf);
    for (const char* shown : {"Premier Division", "Leeds United - Sheffield Wednesday", "3.30"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << " in\n" << text.toStdString();
}

} // namespace
