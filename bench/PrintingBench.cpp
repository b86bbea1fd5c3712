/*
 * Times one till-roll receipt printed to PDF against plain QPainter calls drawing the same lines,
 * and the receipt's ESC/POS bytes against its PDF. main builds one Terminal after the application
 * exists and lends it to the benchmarks through a pointer. PrintReceipt is told no target: it
 * prints on the surface installed at that moment, so a benchmark installs its surface first.
 */
#include "BenchRatio.h"
#include "platform/EscPosLink.h"
#include "platform/EscPosSurface.h"

#include "betting/BetReceipt.h"
#include "comms/WebSession.h"
#include "foundation/DateTime.h"
#include "platform/AppObject.h"
#include "platform/QtPrintSurface.h"
#include "platform/RecordingPrintSurface.h"
#include "platform/SqliteRegistryStore.h"
#include "settings/AppTextStrings.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <memory>

namespace {

const QString App = QStringLiteral("Kalvio");

// A terminal with a till-roll receipt printer that prints to PDF, its settings in a
// temporary store, and an accepted bet of 20 selections.
struct Terminal {
    // The members below are already built when this body runs, so the store and the texts are
    // installed before any setting is written.
    Terminal() {
        AgentData.ReceiptHeader = QStringLiteral("Corner Shop");
        AgentData.Currency = QStringLiteral("EUR");
        const std::pair<int, const char*> shown[] = {
            {21, "Selection"}, {23, "Selections"},     {38, "Receipt No"},    {121, "Stake"},
            {187, "Time"},     {218, "Potential win"}, {414, "Pre-bet code"},
        };
        for (const auto& [n, text] : shown)
            texts.StoreText(QStringLiteral("TEXTSTRING(%1)").arg(n), QString::fromLatin1(text));
        TRegistryPrinterCfg(App).SetIsTillRollPrinter(true);
        const double kickOff = DaysFromDateTime(QDateTime(QDate(2024, 5, 4), QTime(15, 0)));
        for (int n = 1; n <= TBetSlip400::MaxSelections; ++n) {
            auto s = std::make_unique<TBetEvent400>(
                1, n, n, 0, 1, QStringLiteral("E%1").arg(n), QStringLiteral("Match result"),
                QStringLiteral("League %1").arg(n), QStringLiteral("Home %1 v Away %1").arg(n),
                QString(), kickOff, 4, 100 + n, QStringLiteral("Home"), QStringLiteral("1"),
                TOdds::FromValue(1.5));
            slip.AddSelection(s);
        }
        TBaseStringList reply;
        reply.SetText("NETSTAKE=10\nGROSSTAKE=10\nMAXWIN=33252.55\nPREBETCODE=PB9\n"
                      "DATEDAY=15\nDATEMONTH=11\nDATEYEAR=2017\nDATEHOUR=12\nDATEMIN=5\n"
                      "DATESEC=9\n");
        bet.ReadBetDetails(reply);
    }

    void PrintReceipt() {
        TReceiptPrinter printer{App};
        TBetReceipt(slip, 4711, bet, QString()).Print(printer);
    }

    // The texts of the receipt, in order, as the layout draws them.
    QStringList Lines() {
        platform::TRecordingPrintSurface recording;
        PrintReceipt();
        return recording.TextLines();
    }

    // The order of these members matters: the folder comes before the database file in it, and the
    // store before the texts. Destruction runs in reverse, so the store is gone before its folder
    // is removed.
    QTemporaryDir dir;
    platform::TSqliteRegistryStore store{dir.filePath(QStringLiteral("registry.sqlite"))};
    platform::ScopedAppObject<platform::TRegistryStore> installedStore{store};
    TAppTextStrings texts{App};
    platform::ScopedAppObject<TAppTextStrings> installedTexts{texts};
    TBetSlip400 slip;
    TUBBet bet;
};

// Made in main, while the application lives.
Terminal* shop = nullptr;

// Usable only between main's two assignments to shop; a call outside them would dereference null.
Terminal& Shop() {
    return *shop;
}

platform::TQtPrintOptions PdfInto(const QString& folder) {
    platform::TQtPrintOptions options;
    options.ToPdf = true;
    options.PdfFolder = folder;
    return options;
}

// A receipt printed into a PDF file by the terminal, and the same lines drawn one under the
// other with plain QPainter calls, on a roll page of the same size, in the same font, into a PDF
// file of its own each time; in turns.
void BM_TillRollReceiptAndPlainQPainter(benchmark::State& state) {
    Terminal& shop = Shop();
    platform::TQtPrintSurface surface{PdfInto(shop.dir.filePath(QStringLiteral("receipts")))};
    platform::ScopedAppObject<platform::TPrintSurface> installed{surface};
    // Taken once before the turns begin, so the recording run is in neither timing.
    const QStringList lines = shop.Lines();
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    // 8 points at 300 dots per inch are 33.3 pixels, rounded to 33.
    font.setPixelSize(qRound(8 * 300 / 72.0));
    const int lineHeight = qCeil(QFontMetricsF(font).height());
    // Turns dots into millimetres and adds the 2 mm margins at top and bottom: 50 lines of 39 dots
    // are 1950 dots or 165.1 mm, so the page is 169.1 mm long.
    const double lengthMm = lines.size() * lineHeight * 25.4 / 300 + 4;
    const QPageLayout layout(
        QPageSize(QSizeF(80, lengthMm), QPageSize::Millimeter, "Roll", QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(4, 2, 4, 2), QPageLayout::Millimeter);
    const QString folder = shop.dir.filePath(QStringLiteral("plain"));
    QDir().mkpath(folder);
    int n = 0;
    kalvio_bench::TakeInTurns(
        state, "receipt_ms",
        [&shop] {
            shop.PrintReceipt();
            return true;
        },
        "qpainter_ms",
        [&] {
            QFile file(QDir(folder).filePath(QStringLiteral("plain-%1.pdf").arg(++n)));
            if (!file.open(QIODevice::WriteOnly))
                return false;
            QPdfWriter writer(&file);
            // The resolution must stay the 300 used for the font and the page length, and the
            // layout must be set before the painter begins, or the first page would not have it.
            writer.setResolution(300);
            writer.setPageLayout(layout);
            QPainter painter(&writer);
            painter.setFont(font);
            const qreal ascent = painter.fontMetrics().ascent();
            int y = 1;
            for (const QString& line : lines) {
                // The point given to drawText is the baseline, not the top of the line, hence the
                // added ascent.
                painter.drawText(QPointF(0, y + ascent), line);
                y += lineHeight;
            }
            // Ended explicitly while the writer and the file are still alive, so that a failure to
            // finish the PDF becomes the turn's result.
            return painter.end();
        });
}
BENCHMARK(BM_TillRollReceiptAndPlainQPainter)->Unit(benchmark::kMillisecond);

// A thermal printer that takes every job at once, so only the making of its bytes is timed.
class TDiscardingLink : public platform::TEscPosLink {
public:
    QString Send(const QString&, const QByteArray& bytes) override {
        benchmark::DoNotOptimize(bytes.constData());
        return QString();
    }
    std::optional<platform::TEscPosStatus> AskStatus(const QString&) override { return {}; }

private:
    // The link installs itself, so a benchmark only has to declare one and keep it alive while it
    // prints.
    platform::ScopedAppObject<platform::TEscPosLink> installed{*this};
};

// The same receipt as ESC/POS bytes for a thermal printer and as a PDF page, taken in turns.
void BM_TillRollReceiptEscPosAndPdf(benchmark::State& state) {
    Terminal& shop = Shop();
    platform::TQtPrintSurface pdf{PdfInto(shop.dir.filePath(QStringLiteral("receipts")))};
    platform::TEscPosOptions options;
    options.Address = QStringLiteral("socket://till:9100");
    platform::TEscPosSurface escPos{options};
    TDiscardingLink link;
    // Makes the turn for one surface. The returned lambda refers to the caller's surface, not to a
    // copy, so both surfaces must outlive the TakeInTurns call.
    const auto printOn = [&shop](platform::TPrintSurface& surface) {
        return [&shop, &surface] {
            // Installed inside the turn because the two surfaces alternate; the scope ends with
            // the turn, before the other one is installed.
            const platform::ScopedAppObject<platform::TPrintSurface> installed{surface};
            shop.PrintReceipt();
            return true;
        };
    };
    kalvio_bench::TakeInTurns(state, "escpos_ms", printOn(escPos), "pdf_ms", printOn(pdf));
}
BENCHMARK(BM_TillRollReceiptEscPosAndPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must come before the application is made, since Qt picks its platform plugin there. A value
    // already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Terminal terminal;
    shop = &terminal;
    // The names are a benchmark's function name, a # and a label given to TakeInTurns, so renaming
    // either means changing it here too.
    const int result = kalvio_bench::RunWithRatios(
        argc, argv,
        {{"BM_TillRollReceiptAndPlainQPainter#receipt_ms",
          "BM_TillRollReceiptAndPlainQPainter#qpainter_ms", 2.0,
          "20-selection till-roll receipt vs QPainter"},
         {"BM_TillRollReceiptEscPosAndPdf#escpos_ms", "BM_TillRollReceiptEscPosAndPdf#pdf_ms", 1.0,
          "20-selection receipt ESC/POS vs PDF"}});
    shop = nullptr;
    return result;
}
