// Barcodes, reprints and the end of day: what the receipt journal adds to printing.

#include "tests/common/Barcodes.h"
#include "tests/settings/SettingsFixture.h"

#include "comms/WebSession.h"
#include "foundation/Errors.h"
#include "journal/JournaledPrint.h"
#include "platform/Clock.h"
#include "platform/EscPosCodePage.h"
#include "platform/EscPosLink.h"
#include "platform/PrinterSwitch.h"
#include "platform/QtPrintSurface.h"
#include "platform/RecordingPrintSurface.h"
#include "platform/widgets/Messages.h"
#include "printing/CounterStatus.h"
#include "printing/DayReport.h"
#include "printing/ReceiptBarcode.h"
#include "printing/ReceiptCode.h"
#include "printing/ReceiptPrinter.h"
#include "printing/ReceiptReprint.h"
#include "printing/windows/ReceiptRetry.h"
#include "settings/RegistryPrinterCfg.h"

#include "tests/common/EscPosDecoder.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using platform::TPrintOp;
using Kind = TPrintOp::TKind;
using Code = TReceiptCode::TKind;

const QString PrinterKey = QStringLiteral("Kalvio");

// The receipt printer on a fresh store with the journal and a clock of the test's own.
class JournalPrintTest : public SettingsTest {
protected:
    // Declared before the journal, so the folder exists when the journal opens its file and is
    // removed only after the journal is gone.
    QTemporaryDir dir;
    TReceiptJournal journal{dir.filePath(QStringLiteral("receipts.sqlite"))};
    platform::ScopedAppObject<TReceiptJournal> installedJournal{journal};
    // Journal entries are looked up by day, so a fixed clock keeps a test that runs over midnight
    // from losing its own entries.
    platform::TFixedClock clock{QDateTime(QDate(2024, 3, 4), QTime(9, 30))};
    platform::TScriptedMessages messages;
    TRegistryPrinterCfg config{PrinterKey};
};

// Composed codes must parse back to the kind and number they came from. A small letter and a
// trailing line break are accepted, but a missing or unknown letter, a letter alone, a space
// inside or a character outside ASCII is not. A refused code gives None together with an empty
// number, so a caller never gets a number without its kind.
TEST(ReceiptCodeTest, TheLetterTellsWhatTheNumberIs) {
    const struct {
        QString text;
        Code kind;
        QString number;
    } cases[] = {
        {TReceiptCode::Compose(Code::BetReceipt, "1000101"), Code::BetReceipt, "1000101"},
        {TReceiptCode::Compose(Code::GeneratedBetReceipt, "2000007"), Code::GeneratedBetReceipt,
         "2000007"},
        {TReceiptCode::Compose(Code::PreBetCode, "PB000012"), Code::PreBetCode, "PB000012"},
        {"r1000101\n", Code::BetReceipt, "1000101"},
        {"1000101", Code::None, ""},
        {"R", Code::None, ""},
        {"X1000101", Code::None, ""},
        {"R10 01", Code::None, ""},
        {"R10\u00e901", Code::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const TReceiptCode code = TReceiptCode::Parse(c.text);
        EXPECT_EQ(code.Kind, c.kind);
        EXPECT_EQ(code.Number, c.number);
    }
    // The cases above would pass with other letters too, as long as both directions agree. This
    // one pins the printed form, which codes already on paper depend on.
    EXPECT_EQ(TReceiptCode::Compose(Code::BetReceipt, "5"), "R5");
}

// Prints each code to a PDF, turns the page into a picture at the same resolution and reads the
// bars back with a barcode decoder, so what is tested is the drawn bars and not the calls that
// drew them.
TEST_F(JournalPrintTest, EveryBarcodeKindDecodesToItsNumberAt203And300Dpi) {
    config.SetIsTillRollPrinter(true);
    for (const Code kind : {Code::BetReceipt, Code::GeneratedBetReceipt, Code::PreBetCode}) {
        for (const int dpi : {203, 300}) {
            const QString code = TReceiptCode::Compose(kind, QStringLiteral("1000123"));
            SCOPED_TRACE(testing::Message() << code.toStdString() << " at " << dpi);
            platform::TQtPrintOptions options;
            options.ToPdf = true;
            options.PdfFolder = dir.filePath(QStringLiteral("pdf"));
            options.PdfResolution = dpi;
            platform::TQtPrintSurface surface(options);
            // The receipt printer is given only a settings key and finds its surface through this
            // installation, which therefore has to come first.
            platform::ScopedAppObject<platform::TPrintSurface> installed(surface);
            {
                // The printer lives in a block of its own, so the document is ended and the
                // printer gone before the PDF is read.
                TReceiptPrinter printer(PrinterKey);
                printer.PrintLine(QStringLiteral("Receipt"), 1);
                PrintReceiptBarcode(printer, code);
                printer.EndDocument();
            }
            QString error;
            const QImage page =
                PdfPicture(surface.LastPdfFile(), dpi, dir.filePath(QStringLiteral("page")), error);
            ASSERT_FALSE(page.isNull()) << error.toStdString();
            const QStringList found = Decoded(page);
            ASSERT_EQ(found, QStringList{QStringLiteral("CODE-128:") + code});
            // The decoder puts the barcode type before the text, as in "CODE-128:R1000123", so the
            // part after the colon is the code itself.
            const TReceiptCode read = TReceiptCode::Parse(found[0].section(u':', 1));
            EXPECT_EQ(read.Kind, kind);
            EXPECT_EQ(read.Number, QStringLiteral("1000123"));
        }
    }
}

// A module, the narrowest bar, is a quarter millimetre rounded to whole dots: 203 dpi gives 203 *
// 0.25 / 25.4 = 1.998, so 2 dots, 300 dpi gives 2.95, so 3, and 600 dpi gives 5.9, so 6. Bars that
// are not whole dots wide would come out uneven and be harder to scan. On paper 200 dots wide at
// 300 dpi the module shrinks to 1 dot so that the code still fits.
TEST_F(JournalPrintTest, BarsAreWholeDotsAQuarterMillimetreWideAndStayOnThePaper) {
    const struct {
        int dpi;
        int width;
        int dots; // per module
    } cases[] = {
        {203, 575, 2},
        {300, 850, 3},
        {600, 1700, 6},
        // Narrower paper than the code at a quarter millimetre: fewer dots, still on the paper.
        {300, 200, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << c.width);
        platform::TRecordingPrintSurface surface;
        surface.Dpi = c.dpi;
        surface.Width = c.width;
        {
            TReceiptPrinter printer(PrinterKey);
            PrintReceiptBarcode(printer, QStringLiteral("R1000123"));
            printer.EndDocument();
        }
        const std::vector<TPrintOp> bars = surface.OfKind(Kind::Fill);
        ASSERT_FALSE(bars.empty());
        // Starts at the paper's width, which no bar may exceed, so the first bar already replaces
        // it or equals it.
        int narrowest = c.width;
        for (const TPrintOp& bar : bars) {
            EXPECT_GE(bar.Rect.left(), 0);
            // QRect's right() is the last dot inside the rectangle, so the largest allowed value
            // is the width less one.
            EXPECT_LE(bar.Rect.right(), c.width - 1);
            EXPECT_EQ(bar.Rect.width() % c.dots, 0);
            // Bars are 10 mm high: 80 dots at 203 dpi, 118 at 300 and 236 at 600.
            EXPECT_EQ(bar.Rect.height(), qRound(10 * c.dpi / 25.4));
            narrowest = std::min(narrowest, bar.Rect.width());
        }
        // Bars twice as wide would also pass the division check above. A Code 128 symbol has bars
        // of a single module, so the narrowest one shows the module's true width.
        EXPECT_EQ(narrowest, c.dots);
        // The number under the bars, for the agent to read.
        EXPECT_EQ(surface.TextLines().last(), "R1000123");
    }
}

TEST_F(JournalPrintTest, AReprintIsTheSameDrawingMarkedCopyAboveAndBelowAndJournaledAsACopy) {
    platform::TRecordingPrintSurface surface;
    // The journal keeps what the callback draws along with the record, and the reprint below is
    // made from that entry, without the callback.
    PrintJournaled({TReceiptKind::Deposit, QStringLiteral("7001"), 2500, 0}, [] {
        TReceiptPrinter printer(PrinterKey);
        printer.PrintLine(QStringLiteral("Deposit"), 1);
        printer.PrintLine(QStringLiteral("7001"), 0);
        printer.EndDocument();
    });
    const std::vector<TPrintOp> original = surface.Texts();
    ASSERT_EQ(original.size(), 2u);
    const qint64 id = journal.Day(clock.Now().date()).first().Id;
    // Emptied so that the texts read next are those of the reprint alone.
    surface.Ops.clear();
    // Later on the same day: the mark must carry the time of the reprint, while both entries are
    // still found under one date.
    clock.Set(QDateTime(QDate(2024, 3, 4), QTime(15, 45)));

    ReprintReceipt(id, PrinterKey);
    const std::vector<TPrintOp> copy = surface.Texts();
    const QString mark = CopyMark(clock.Now());
    EXPECT_TRUE(mark.contains(QStringLiteral("COPY")));
    ASSERT_EQ(copy.size(), 4u);
    EXPECT_EQ(copy[0].Text, mark);
    EXPECT_TRUE(copy[0].Font.Bold);
    EXPECT_EQ(copy[3].Text, mark);
    // The copy's first text is the mark, so the original drawing starts at copy[1]. All of it
    // moves down by one distance, at least the height the mark takes up, and keeps its left edge
    // and sizes.
    const int shift = copy[1].Rect.top() - original[0].Rect.top();
    EXPECT_GE(shift, copy[0].Rect.bottom());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(copy[size_t(i) + 1].Text, original[size_t(i)].Text);
        EXPECT_EQ(copy[size_t(i) + 1].Rect, original[size_t(i)].Rect.translated(0, shift));
    }
    // The closing mark starts below the last original text and does not print over it.
    EXPECT_GT(copy[3].Rect.top(), copy[2].Rect.bottom());

    const QList<TJournalEntry> day = journal.Day(clock.Now().date());
    ASSERT_EQ(day.size(), 2);
    // Day lists the newest entry first, so the copy comes before its original. It points to the
    // original through CopyOf and has the same number and kind.
    EXPECT_EQ(day[0].CopyOf, id);
    EXPECT_EQ(day[0].Record.Number, "7001");
    EXPECT_EQ(day[0].Record.Kind, TReceiptKind::Deposit);
    // A copy is no second deposit.
    ASSERT_EQ(journal.DayTotals(clock.Now().date()).size(), 1);
    // The journal holds two entries for the day but the totals count one deposit, as otherwise
    // each reprint would raise the day's takings.
    EXPECT_EQ(journal.DayTotals(clock.Now().date())[0].Count, 1);

    // An id the journal does not hold throws and does not print an empty copy.
    EXPECT_THROW(ReprintReceipt(id + 100, PrinterKey), EKalvioError);
}

// On a thermal printer spoken to in ESC/POS a reprint is the original's lines and barcode
// between two COPY marks, cut once; the end of day prints there too.
TEST_F(JournalPrintTest, AReprintAndTheEndOfDayOnAThermalPrinter) {
    platform::TRecordingPrintSurface page;
    // The switch stands in front of the page printer and sends a job either there or to the
    // ESC/POS link, as the settings say. Nothing may reach the page printer in this test.
    platform::TPrinterSwitch printers(page);
    const platform::ScopedAppObject<platform::TPrintSurface> inForce(printers);
    platform::TRecordingEscPosLink link;
    config.SetIsTillRollPrinter(true);
    config.SetTillRollEscPos(true);
    platform::TEscPosOptions options;
    options.Address = QStringLiteral("socket://till:9100");
    config.SetEscPosOptions(options);
    PrintJournaled({TReceiptKind::Deposit, QStringLiteral("7001"), 2500, 0}, [] {
        TReceiptPrinter printer(PrinterKey);
        printer.PrintTitle(QStringLiteral("Deposit"), 1);
        printer.PrintColumnsAt({QStringLiteral("Amount"), QStringLiteral("25.00")}, {0, -1});
        PrintReceiptBarcode(printer, QStringLiteral("D7001"));
        printer.EndDocument();
    });
    const qint64 id = journal.Day(clock.Now().date()).first().Id;
    ReprintReceipt(id, PrinterKey);
    {
        TReceiptPrinter printer(PrinterKey);
        TDayReport(QDate(2024, 3, 4), {{TReceiptKind::Deposit, 1, 2500, 0}}).Print(printer);
    }
    // One job for each document, in the order printed: the original, its copy and the end of day.
    ASSERT_EQ(link.Sent().size(), 3);
    EXPECT_TRUE(page.Ops.empty()) << "the page printer printed too";
    const TDecodedEscPos original = DecodeEscPos(link.Sent()[0].Bytes);
    const TDecodedEscPos copy = DecodeEscPos(link.Sent()[1].Bytes);
    const QStringList lines = copy.PrintedTexts();
    ASSERT_EQ(lines.size(), original.PrintedTexts().size() + 2);
    // As the printer's character table has it ("π.μ." of a Greek time is "?.?." there).
    const platform::TEscPosCodePage& table = platform::TEscPosCodePage::Named(options.CodePage);
    // Encoding and decoding the expected mark gives it the same losses as the printed one, so the
    // two compare equal in any locale.
    const QString mark = table.Decode(table.Encode(CopyMark(clock.Now())));
    EXPECT_EQ(lines.first().trimmed(), mark);
    EXPECT_EQ(lines.last().trimmed(), mark);
    // Without its first and last line, the marks, the copy must match the original line for line.
    EXPECT_EQ(lines.mid(1, lines.size() - 2), original.PrintedTexts());
    EXPECT_EQ(copy.Barcodes, QStringList{QStringLiteral("D7001")});
    EXPECT_EQ(copy.Cuts, 1);
    const TDecodedEscPos day = DecodeEscPos(link.Sent()[2].Bytes);
    EXPECT_TRUE(day.PrintedTexts().join(u'|').contains(QStringLiteral("End of day")));
    EXPECT_TRUE(day.PrintedTexts().join(u'|').contains(QStringLiteral("25.00")));
    EXPECT_EQ(day.Cuts, 1);
    // A line longer than the printer's columns would wrap on the paper and break the alignment.
    for (const TDecodedEscPos& job : {original, copy, day})
        for (const QString& line : job.Texts())
            EXPECT_LE(line.size(), options.Columns) << line.toStdString();
}

TEST_F(JournalPrintTest, TheEndOfDayListsEachKindWithItsCountAndMoney) {
    // Amounts are whole cents. 5 needs a zero filled in to read 0.05, and -250 keeps one sign in
    // front of the whole amount.
    EXPECT_EQ(TDayReport::Money(0), "0.00");
    EXPECT_EQ(TDayReport::Money(5), "0.05");
    EXPECT_EQ(TDayReport::Money(123456), "1234.56");
    EXPECT_EQ(TDayReport::Money(-250), "-2.50");

    // Each total is a kind, a count, an amount and a tax. The bets' tax of 75 gets a row of its
    // own without a count, the deposit's tax of 0 gets none, and the end of day report itself is
    // left out of the list.
    const TDayReport report(QDate(2024, 3, 4), {{TReceiptKind::Bet, 2, 1500, 75},
                                                {TReceiptKind::Deposit, 1, 2500, 0},
                                                {TReceiptKind::DayReport, 1, 0, 0}});
    const QList<QStringList> expected{
        {"Bet", "2", "15.00"}, {"  of which tax", "", "0.75"}, {"Deposit", "1", "25.00"}};
    EXPECT_EQ(report.Rows(), expected);

    platform::TRecordingPrintSurface surface;
    {
        TReceiptPrinter printer(PrinterKey);
        report.Print(printer);
    }
    const QStringList lines = surface.TextLines();
    EXPECT_TRUE(lines.contains("End of day"));
    EXPECT_TRUE(lines.contains("15.00"));
    EXPECT_TRUE(lines.contains("25.00"));
}

} // namespace

namespace {

// Each booked receipt leaves one line for the main window's status line: what was booked, its
// amount, and whether the receipt printed.
TEST_F(JournalPrintTest, ABookedReceiptLeavesItsStatusForTheStatusLine) {
    // PrintBookedReceipt is not handed the status object. It finds the installed one, which must
    // therefore be in place before the first print.
    TCounterStatus status;
    platform::ScopedAppObject<TCounterStatus> installedStatus{status};
    platform::TRecordingPrintSurface surface;
    // The currency is taken from AgentData and not from the record. It is emptied again at the end
    // so that it does not carry over into other tests.
    AgentData.Currency = "EUR";
    const TReceiptRecord record{TReceiptKind::Bet, "4711", 400, 0};
    const auto draw = [] {
        platform::PrintSurface().BeginDoc();
        platform::PrintSurface().TextOut(0, 0, QStringLiteral("Bet"));
        platform::PrintSurface().EndDoc();
    };
    // The status line writes amounts in the user's locale, so 400 cents may be "4.00" or "4,00",
    // and the expected text is built the same way.
    const QString amount = QLocale().toString(4.0, 'f', 2);
    EXPECT_TRUE(PrintBookedReceipt(record, draw, "Bet 105004 (receipt 4711)"));
    EXPECT_EQ(status.Last(),
              "Bet 105004 (receipt 4711) booked, EUR " + amount + ", receipt printed");
    surface.Refusal = "out of paper";
    // The answer has to be waiting before the print fails, since the question comes up inside the
    // call. No gives up on the receipt, and the call returns false.
    messages.QueueAnswer(platform::TAnswer::No);
    EXPECT_FALSE(PrintBookedReceipt(record, draw, "Bet 105005 (receipt 4712)"));
    // The booking stands though the paper failed: the line still says booked and only the printing
    // part changes.
    EXPECT_EQ(status.Last(),
              "Bet 105005 (receipt 4712) booked, EUR " + amount + ", receipt not printed");
    AgentData.Currency.clear();
}

} // namespace
