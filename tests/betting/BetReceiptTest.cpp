/*
 * Lays out a bet's receipt for the till roll and for the sheet and checks what reaches the
 * printer. The fixture supplies texts, formats, selections and the amounts of an accepted bet; its
 * Print stores the choice of layout and runs TBetReceipt on a new printer object. Most tests draw
 * on a recording surface and read it back by position with Lines or in drawing order with Trace,
 * while the PDF test measures real pages. Selections and recorded operations pile up within a
 * test, so loops clear the operations before each print, and the slip too where the number of
 * selections changes.
 */
#include "betting/BetReceipt.h"
#include "foundation/DateTime.h"
#include "platform/Locale.h"
#include "platform/QtPrintSurface.h"
#include "platform/Random.h"
#include "platform/RecordingPrintSurface.h"
#include "settings/AppTextStrings.h"

#include "tests/common/PdfPages.h"
#include "tests/settings/SettingsFixture.h"

#include <QDir>
#include <QImage>
#include <QMap>
#include <QPainter>

namespace {

using platform::TPrintOp;
using Kind = TPrintOp::TKind;

const QString App = QStringLiteral("Kalvio");

// A bet receipt laid out on a fresh store with the interface texts below, fixed date formats,
// a fixed random source and the shop "Corner Shop" trading in EUR.
class BetReceiptFixture : public SettingsTest {
protected:
    BetReceiptFixture() {
        // The keys are the numbers of the interface texts, stored under names such as
        // TEXTSTRING(18). The expected lines in the tests are built from these words, so changing
        // one changes the receipts they compare.
        const QMap<int, QString> shown{
            {18, "Event"},          {21, "Selection"},  {22, "Odds"},          {23, "Selections"},
            {24, "Total stake"},    {38, "Receipt No"}, {121, "Stake"},        {187, "Time"},
            {218, "Potential win"}, {219, "Stake tax"}, {414, "Pre-bet code"}, {418, "Gross stake"},
            {419, "Net stake"},     {423, "Pick"},
        };
        for (auto it = shown.begin(); it != shown.end(); ++it)
            texts.StoreText(QStringLiteral("TEXTSTRING(%1)").arg(it.key()), it.value());
        AgentData.ReceiptHeader = QStringLiteral("Corner Shop");
        AgentData.Currency = QStringLiteral("EUR");
        // Loads the default amounts, so a test that does not care about them has a complete
        // accepted bet without calling ReadBet.
        ReadBet(QString());
    }

    // Static because the first member below is initialised from it. The fixed patterns make
    // 15/11/2017 12:05:09 and 04/05/2024 15:00 come out the same on every machine.
    static platform::LocaleFormats Formats() {
        platform::LocaleFormats formats;
        formats.shortDateFormat = "dd/MM/yyyy";
        formats.longTimeFormat = "HH:mm:ss";
        return formats;
    }

    // Selection n (from 1) of a match result bet, with check number 10 + n.
    void AddSelections(int count, double kickOff = Kick()) {
        // Numbering goes on from what the slip already holds: after one call for a single
        // selection, the next call starts with "Home 2 v Away 2" and check number 12. The slip
        // takes at most 20 selections, so the counts must stay within that.
        for (int n = slip.Count() + 1; count-- > 0; ++n) {
            auto s = std::make_unique<TBetEvent400>(
                1, n, n, 0, 1, QStringLiteral("E%1").arg(n), QStringLiteral("Match result"),
                QStringLiteral("League %1").arg(n), QStringLiteral("Home %1 v Away %1").arg(n),
                QString(), kickOff, 4, 100 + n, QStringLiteral("Home"), QStringLiteral("1"),
                TOdds::FromValue(1.5));
            // Set before the selection is handed over, because the slip takes ownership of what it
            // accepts.
            s->CheckNumber = 10 + n;
            ASSERT_TRUE(slip.AddSelection(s));
        }
    }
    // The default kick-off as a number of days with the time as its fraction. Tests pass 0 instead
    // for a selection without a kick-off.
    static double Kick() { return DaysFromDateTime(QDateTime(QDate(2024, 5, 4), QTime(15, 0))); }

    // The amounts of an accepted bet; a stake of 10 and a potential win of 35 unless given.
    void ReadBet(const QString& amounts) {
        TBaseStringList reply;
        reply.SetText("NETSTAKE=10\nGROSSTAKE=10\nMAXWIN=35\nWBDESC=Bonus\nWTDESC=Win tax\n"
                      "WINBTCAPTION=Win before tax\nWINATCAPTION=Win after tax\nPREBETCODE=PB9\n"
                      "DATEDAY=15\nDATEMONTH=11\nDATEYEAR=2017\nDATEHOUR=12\nDATEMIN=5\n"
                      "DATESEC=9\n");
        // The first line of a name wins, so the case's amounts go in front.
        const QStringList lines = amounts.split(u'\n', Qt::SkipEmptyParts);
        // Inserting at i and not at 0 keeps the case's own order. With "MAXWIN=100\nWINBONUS=10\n"
        // the two lines become 0 and 1, and the default MAXWIN=35 further down is not reached.
        for (int i = 0; i < lines.size(); ++i)
            reply.Insert(i, lines[i]);
        // Starts from an empty bet, so a stake tax or bonus read for an earlier case cannot remain
        // when the new reply does not name it.
        bet = TUBBet();
        bet.ReadBetDetails(reply);
    }

    // The printer object is built anew after the layout has been stored, so it cannot carry
    // anything over from a print in the other layout.
    void Print(bool tillRoll) {
        config.SetIsTillRollPrinter(tillRoll);
        TReceiptPrinter printer{App};
        TBetReceipt(slip, 4711, bet, logoFolder).Print(printer);
    }

    platform::ScopedLocale locale{Formats()};
    platform::TFixedRandom random;
    // The texts must exist before the next member installs them, and must outlive it; the order of
    // declaration gives both.
    TAppTextStrings texts{App};
    platform::ScopedAppObject<TAppTextStrings> installedTexts{texts};
    TRegistryPrinterCfg config{App};
    TBetSlip400 slip;
    TUBBet bet;
    // Only a path at this point. The tests that need a logo create the folder themselves, and the
    // others print without one.
    const QString logoFolder = storeDir.filePath(QStringLiteral("Pellam"));
};

// On the recording surface: a page 512 units wide for the till roll (64 characters of the
// 8-point font), 1024 for a sheet.
class BetReceiptTest : public BetReceiptFixture {
protected:
    // Hides the fixture's method, which is not virtual, so the width is set only for calls made
    // through this class. It has to be set before the layout runs, since centring and right
    // alignment are worked out from it.
    void Print(bool tillRoll) {
        surface.Width = tillRoll ? 512 : 1024;
        BetReceiptFixture::Print(tillRoll);
    }

    // The printed lines from top to bottom, the texts of each line from left to right
    // joined by "|"; a separator shows as "---".
    QStringList Lines() const {
        // The maps sort by y and then by x, so the result follows the page and not the order of
        // drawing. Texts share a line only if their y is exactly equal, and of two texts at the
        // same point the later one replaces the earlier.
        QMap<int, QMap<int, QString>> byY;
        for (const TPrintOp& op : surface.Texts())
            byY[op.Rect.y()][op.Rect.x()] = Shown(op.Text);
        QStringList lines;
        for (const auto& line : byY)
            lines << QStringList(line.values()).join(u'|');
        return lines;
    }
    // Only a run of more than 20 dashes and nothing else is shortened. The 20 dashes under
    // "Selections", a lone "-" and check lines such as "-11-" stay as they were printed.
    static QString Shown(const QString& text) {
        return text.size() > 20 && text.count(u'-') == text.size() ? QStringLiteral("---") : text;
    }
    // From the first stake line to the last line before the pre-bet code's block.
    QStringList Totals() const {
        const QStringList lines = Lines();
        const qsizetype end =
            lines.indexOf(QRegularExpression(QStringLiteral("Pre-bet code: .*"))) - 2;
        // The pattern has to match a whole line, so it finds "Stake|..." or "Gross stake|..." but
        // neither "Stake tax|..." nor "Total stake|...".
        const qsizetype start =
            lines.indexOf(QRegularExpression(QStringLiteral("(Gross s|S)take\\|.*")));
        return lines.mid(start, end - start);
    }
    // Pictures as "[logo]", separators as "---", the job's ends as "[begin]" and "[end]".
    QStringList Trace() const {
        // Keeps the order of drawing, which Lines loses, so it can show where the logo comes
        // between the texts. Operations of other kinds are skipped.
        QStringList trace;
        for (const TPrintOp& op : surface.Ops) {
            if (op.Kind == Kind::Text)
                trace << Shown(op.Text);
            else if (op.Kind == Kind::Picture)
                trace << QStringLiteral("[logo]");
            else if (op.Kind == Kind::BeginDoc)
                trace << QStringLiteral("[begin]");
            else if (op.Kind == Kind::EndDoc)
                trace << QStringLiteral("[end]");
        }
        return trace;
    }

    platform::TRecordingPrintSurface surface;
};

TEST_F(BetReceiptTest, TheTillRollFromTheHeaderToTheFirstSelection) {
    AddSelections(1);
    Print(true);
    const QStringList lines = Lines();
    ASSERT_GE(lines.size(), 11);
    EXPECT_EQ(lines.mid(0, 11),
              QStringList({"---", "Corner Shop", "---", " ", "Time|15/11/2017 12:05:09",
                           "Receipt No|4711", "Selections", "--------------------",
                           "Home 1 v Away 1, 04/05/2024 15:00", "  E1 League 1", "Match result"}));
    EXPECT_EQ(lines[11], "Selection: 1     1.50");
    const TPrintOp title = surface.FindText("Corner Shop");
    EXPECT_EQ(title.Font, (platform::TPrintFont{"Fixedsys", 15, false}));
    // A character is as wide as the font size: 11 characters of 15 units take 165, and (512 - 165)
    // / 2 gives 173 in whole units.
    EXPECT_EQ(title.Rect.x(), (512 - 11 * 15) / 2);
    EXPECT_EQ(surface.FindText("4711").Rect.x(), 512 - 4 * 8); // right-aligned value
    EXPECT_EQ(surface.FindText("Receipt No").Font, (platform::TPrintFont{"Fixedsys", 8, false}));
}

TEST_F(BetReceiptTest, TheSheetListsUpToTenSelectionsInOneColumnAndMoreInTwo) {
    // The two counts on either side of the limit: ten selections still fit the single column, and
    // the eleventh switches the layout.
    for (int count : {10, 11}) {
        SCOPED_TRACE(count);
        // Without clearing the slip the second round would hold 21 selections, and without
        // clearing the operations FindText could return a text of the first round.
        slip.Clear();
        surface.Ops.clear();
        AddSelections(count);
        Print(false);
        const TPrintOp event = surface.FindText("Event");
        if (count == 10) {
            // Columns from characters 1, 41 and 61 of 8 units.
            EXPECT_EQ(event.Rect.x(), 8);
            EXPECT_EQ(surface.FindText("Selection").Rect.topLeft(), QPoint(328, event.Rect.y()));
            EXPECT_EQ(surface.FindText("Odds").Rect.topLeft(), QPoint(488, event.Rect.y()));
            EXPECT_EQ(surface.FindText("E10 League 10").Rect.x(), 8);
            continue;
        }
        // The heading at the left edge and from the middle (character 65 of 128).
        EXPECT_EQ(Lines().filter(QRegularExpression("^Event\\|Event$")).size(), 1);
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            const TPrintOp teams =
                surface.FindText(QStringLiteral("Home %1 v Away %1, Match result").arg(i + 1));
            // Counted from 0, even selections stand on the left at 1 * 8 and odd ones on the right
            // at 65 * 8 = 520. The eleventh has index 10, so it stands alone on the left.
            EXPECT_EQ(teams.Rect.x(), i % 2 == 0 ? 8 : 520);
            if (i % 2 == 1) {
                const TPrintOp left =
                    surface.FindText(QStringLiteral("Home %1 v Away %1, Match result").arg(i));
                EXPECT_EQ(teams.Rect.y(), left.Rect.y()); // beside the one before it
            }
        }
        EXPECT_EQ(surface.FindText("E11 League 11, 04/05/2024 15:00").Rect.x(), 8);
        // In two columns the outcome carries the caption "Pick" on its own line, as there is no
        // "Selection" column to hold it.
        EXPECT_EQ(surface.FindText("Pick: 1  1.50").Rect.x(), 8);
    }
}

// A line starts and ends with a dash, and so does the line it continues on. On the till roll 16
// numbers split into 8, 7 and 1. Exactly eight numbers fill the first line and leave a single "-"
// on the next, while the sheet keeps nine on one line.
TEST_F(BetReceiptTest, CheckNumbersFollowEachOtherOnTheSheetAndBreakOnTheTillRoll) {
    struct Case {
        bool tillRoll;
        int count;
        QStringList lines; // the check lines, in order
    };
    const QString firstEight = "-11-12-13-14-15-16-17-18-";
    const Case cases[] = {
        {true, 1, {"-11-"}},
        {true, 8, {firstEight, "-"}},
        {true, 9, {firstEight, "-19-"}},
        {true, 16, {firstEight, "-19-20-21-22-23-24-25-", "-26-"}},
        {false, 9, {"-11-12-13-14-15-16-17-18-19-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << (c.tillRoll ? " on the till roll" : ""));
        slip.Clear();
        surface.Ops.clear();
        AddSelections(c.count);
        Print(c.tillRoll);
        const QStringList lines = Lines();
        const qsizetype first = lines.indexOf(c.lines.first());
        // Stops the test when the first check line is missing, because the comparisons below use
        // its index.
        ASSERT_GE(first, 0) << lines.join("\n").toStdString();
        EXPECT_EQ(lines.mid(first, c.lines.size()), c.lines);
        // The till roll centres each part between two separators; the sheet starts at the left.
        for (const QString& line : c.lines) {
            // The eight numbers make 8 * 3 + 1 = 25 characters, so their line starts at (512 -
            // 200) / 2 = 156, and a lone "-" starts at 252.
            const int x = c.tillRoll ? (512 - 8 * int(line.size())) / 2 : 0;
            EXPECT_EQ(surface.FindText(line).Rect.x(), x) << line.toStdString();
        }
        if (c.tillRoll) {
            EXPECT_EQ(lines[first - 1], "---");
            EXPECT_EQ(lines[first + c.lines.size()], "---");
        }
    }
}

TEST_F(BetReceiptTest, ACheckNumberIsPrintedWithoutLeadingZeros) {
    AddSelections(3);
    // Overwrites the numbers given by AddSelections with one digit, zero and four digits. The
    // receipt shows 7 as it is, whereas the slip's request data pads it to 0007.
    slip.Item(0)->CheckNumber = 7;
    slip.Item(1)->CheckNumber = 0;
    slip.Item(2)->CheckNumber = 1234;
    Print(false);
    EXPECT_TRUE(Lines().contains("-7-0-1234-"));
}

// An amount is padded to ten characters. The till roll prints it as one text with the currency,
// and the sheet puts the two in separate columns, hence the extra "|" in its expected lines.
TEST_F(BetReceiptTest, TotalsByStakeTaxWinBonusAndWinTax) {
    struct Case {
        const char* what;
        bool tillRoll;
        QString amounts;
        QStringList totals;
    };
    // The gross stake stays at the default 10, which is the net 9.50 plus the tax of 0.50. The
    // till roll counts down from gross to net, and the sheet counts up from net to the total.
    const QString tax = "NETSTAKE=9.50\nSTAKETAX=0.50\n";
    // The win of 100 excludes the bonus, so the receipt has to add them up to 110. With the win
    // tax of 11 used further down, 110 - 11 leaves 99.00.
    const QString bonus = "MAXWIN=100\nWINBONUS=10\n";
    const Case cases[] = {
        {"till roll, one stake line",
         true,
         "",
         {"Stake|EUR     10.00", "Potential win|EUR     35.00"}},
        {"till roll, stake tax: gross, tax, net",
         true,
         tax,
         {"Gross stake|EUR     10.00", "Stake tax|EUR     -0.50", "Net stake|EUR      9.50",
          "Potential win|EUR     35.00"}},
        {"sheet, one stake line",
         false,
         "",
         {"Stake|EUR|     10.00", "Potential win|EUR|     35.00"}},
        {"sheet, stake tax: stake, tax, gross",
         false,
         tax,
         {"Stake|EUR|      9.50", "Stake tax|EUR|     -0.50", "Total stake|EUR|     10.00",
          "Potential win|EUR|     35.00"}},
        {"till roll, bonus: the potential win includes it",
         true,
         bonus,
         {"Stake|EUR     10.00", "Bonus|EUR     10.00", "Win before tax|EUR    100.00",
          "Potential win|EUR    110.00"}},
        {"sheet, bonus",
         false,
         bonus,
         {"Stake|EUR|     10.00", "Bonus|EUR|     10.00", "Win before tax|EUR|    100.00",
          "Potential win|EUR|    110.00"}},
        {"till roll, win tax: each caption with its own amount",
         true,
         bonus + "WINTAX=11\n",
         {"Stake|EUR     10.00", "Bonus|EUR     10.00", "Win before tax|EUR    100.00",
          "Win before tax|EUR    110.00", "Win tax|EUR    -11.00", "Win after tax|EUR     99.00"}},
        {"sheet, win tax",
         false,
         bonus + "WINTAX=11\n",
         {"Stake|EUR|     10.00", "Bonus|EUR|     10.00", "Win before tax|EUR|    100.00",
          "Win before tax|EUR|    100.00", "Win tax|EUR|    -11.00",
          "Win after tax|EUR|     99.00"}},
    };
    AddSelections(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        surface.Ops.clear();
        // Only the amounts change between the cases; the two selections are added once and stay on
        // the slip.
        ReadBet(c.amounts);
        Print(c.tillRoll);
        EXPECT_EQ(Totals(), c.totals);
    }
}

TEST_F(BetReceiptTest, APrinterFailureReachesTheCallerInBothLayouts) {
    AddSelections(1);
    // The refusal stays set on the surface, so it meets both layouts. The exception has to leave
    // Print, or the caller would take the receipt as printed.
    surface.Refusal = QStringLiteral("Out of paper");
    for (bool tillRoll : {true, false}) {
        SCOPED_TRACE(tillRoll);
        EXPECT_THROW(Print(tillRoll), platform::EPrinterError);
    }
}

TEST_F(BetReceiptTest, ASelectionWithoutKickOff) {
    // The first selection has no kick-off and the second has one, so a single till-roll print
    // shows both forms of the line.
    AddSelections(1, 0);
    AddSelections(1);
    Print(true);
    EXPECT_TRUE(Lines().contains("Home 1 v Away 1"));
    EXPECT_TRUE(Lines().contains("Home 2 v Away 2, 04/05/2024 15:00"));
    surface.Ops.clear();
    Print(false);
    // The till roll drops the comma along with the date, while the sheet's line keeps its ", "
    // with nothing after it.
    EXPECT_TRUE(Lines().contains("Home 1 v Away 1, "));
}

TEST_F(BetReceiptTest, AnOutrightShowsItsCompetitorIndented) {
    AddSelections(1);
    // Only the type is changed, so the teams text now stands for the competitor. It is indented by
    // three spaces, and the match text must not take that indented line.
    slip.Item(0)->BetType = 2;
    Print(false);
    EXPECT_TRUE(Lines().contains("   Home 1 v Away 1"));
    EXPECT_FALSE(Lines().contains("   Match result"));
}

TEST_F(BetReceiptTest, TheLogoGoesAboveOrBelowTheReceipt) {
    QDir().mkpath(logoFolder);
    QImage logo(120, 30, QImage::Format_RGB32);
    logo.fill(Qt::black);
    ASSERT_TRUE(logo.save(QDir(logoFolder).filePath("till.bmp"), "BMP"));
    ASSERT_TRUE(logo.save(QDir(logoFolder).filePath("sheet.jpg"), "JPEG"));
    // Each layout has a logo setting of its own. Different files in different formats make sure
    // that both settings and both formats are exercised.
    config.SetTillRollLogoFile("till.bmp");
    config.SetSheetReceiptLogoFile("sheet.jpg");
    AddSelections(1);
    struct Case {
        bool tillRoll;
        int position;
        QStringList start;
        QStringList end;
    };
    const Case cases[] = {
        // The receipt's barcode (its number under the bars) is always at the foot.
        {true,
         0,
         {"[begin]", "[logo]", "---", "Corner Shop"},
         {"Pre-bet code: PB9", "---", "R4711", "[end]"}},
        {true,
         1,
         {"[begin]", "---"},
         {"Pre-bet code: PB9", "---", "[logo]", "---", "R4711", "[end]"}},
        {false, 0, {"[begin]", "[logo]", "Corner Shop"}, {"Pre-bet code: PB9", "R4711", "[end]"}},
        {false,
         1,
         {"[begin]", "Corner Shop"},
         {"Pre-bet code: PB9", "---", "[logo]", "R4711", "[end]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.tillRoll ? "till roll " : "sheet ") << c.position);
        // The till roll reads its logo position from PARAM_8 and the sheet from PARAM_7, with 0
        // for above and 1 for below. The value is written before each print, because the cases
        // alternate between the two.
        Put(keys::Parameters, c.tillRoll ? "PARAM_8" : "PARAM_7", Int(c.position));
        surface.Ops.clear();
        Print(c.tillRoll);
        const QStringList trace = Trace();
        EXPECT_EQ(trace.mid(0, c.start.size()), c.start);
        EXPECT_EQ(trace.mid(trace.size() - c.end.size()), c.end);
        // The start and the end of the trace do not cover the middle, so the count excludes a
        // second logo anywhere else.
        EXPECT_EQ(trace.count("[logo]"), 1);
    }
}

// The program's own Qt printing, to PDF files: a person can look at the result (set
// KALVIO_SAMPLE_RECEIPTS_DIR to keep them).
class BetReceiptPdfTest : public BetReceiptFixture {
protected:
    BetReceiptPdfTest() {
        QDir().mkpath(logoFolder);
        QImage logo(1200, 300, QImage::Format_RGB32);
        logo.fill(Qt::white);
        QPainter painter(&logo);
        painter.setFont(QFont("DejaVu Sans", 60, QFont::Bold));
        painter.drawText(logo.rect(), Qt::AlignCenter, "CORNER SHOP");
        // Painting has to be finished before the image is saved.
        painter.end();
        logo.save(QDir(logoFolder).filePath("logo.jpg"), "JPEG");
        config.SetTillRollLogoFile("logo.jpg");
        config.SetSheetReceiptLogoFile("logo.jpg");
        Put(keys::Parameters, "PARAM_6", Int(1));
        AddSelections(8);
        // The ninth selection has no kick-off, so the samples show both forms. Nine also stays
        // within the ten that the sheet lists in one column.
        AddSelections(1, 0);
        // Stake tax, bonus and win tax are all given, so the optional lines of the totals are
        // printed and the page is measured with its fullest block of amounts.
        ReadBet("NETSTAKE=9.50\nSTAKETAX=0.50\nMAXWIN=57.67\nWINBONUS=5\nWINTAX=6.27\n");
    }

    // Lays the receipt out on a surface of its own, as a fresh program would, and returns the
    // file and the printer's final cursor.
    std::pair<QString, int> PrintToPdf(bool tillRoll) {
        platform::TQtPrintOptions options;
        options.ToPdf = true;
        options.PdfFolder = storeDir.filePath(QStringLiteral("receipts"));
        platform::TQtPrintSurface surface{options};
        // Makes this surface the current one before the printer object is built. Declared after
        // the surface, it is withdrawn before the surface is destroyed.
        platform::ScopedAppObject<platform::TPrintSurface> installed{surface};
        config.SetIsTillRollPrinter(tillRoll);
        TReceiptPrinter printer{App};
        TBetReceipt(slip, 4711, bet, logoFolder).Print(printer);
        Keep(surface.LastPdfFile(),
             tillRoll ? "bet-receipt-till-roll.pdf" : "bet-receipt-sheet.pdf");
        // Both values are copied out before the local surface and printer go. The cursor is the
        // bottom of the content in printer units, which the test converts to points.
        return {surface.LastPdfFile(), printer.CurrentY};
    }
    static void Keep(const QString& file, const QString& name) {
        const QString folder = qEnvironmentVariable("KALVIO_SAMPLE_RECEIPTS_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        // QFile::copy does not overwrite an existing file, so a sample from an earlier run has to
        // go first.
        QFile::remove(QDir(folder).filePath(name));
        QFile::copy(file, QDir(folder).filePath(name));
    }
};

TEST_F(BetReceiptPdfTest, BothLayoutsPrintOnePageAndTheRollIsAsLongAsItsContent) {
    constexpr double PointsPerMm = 72 / 25.4;
    const auto [roll, rollBottom] = PrintToPdf(true);
    QList<QSizeF> pages = PdfPageSizes(roll);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_NEAR(pages[0].width(), 80 * PointsPerMm, 1);
    // 300 units to the inch, and the roll's 2 mm margin at either end.
    EXPECT_NEAR(pages[0].height(), rollBottom * 72.0 / 300 + 4 * PointsPerMm, 1);

    const auto [sheet, sheetBottom] = PrintToPdf(false);
    pages = PdfPageSizes(sheet);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_NEAR(pages[0].width(), 595, 1);
    EXPECT_NEAR(pages[0].height(), 842, 1);
    // A sheet is A4, 595 by 842 points. Taking off 20 mm, about 56.7 points, leaves 785.3, so the
    // cursor has to stop before roughly unit 3272.
    EXPECT_LT(sheetBottom * 72.0 / 300, 842 - 20 * PointsPerMm); // it fits on its sheet
    EXPECT_TRUE(messages.Shown.isEmpty());
}

} // namespace
