/*
 * Checks the layout and the job handling of TReceiptPrinter by reading back what it draws on a
 * recording surface. The printer opens a job at the first drawing, moves CurrentY down as it
 * prints, and ends the job in EndDocument or the destructor. Each test compares the recorded
 * rectangles with positions worked out from the simple font metrics. Printer choice, font and logo
 * settings come from a test store or the shared surface, so the tests also check what outlives a
 * printer and what is put back. The logo tests add picture files in a temporary folder.
 */
#include "tests/settings/SettingsFixture.h"

#include "foundation/Errors.h"
#include "platform/RecordingPrintSurface.h"
#include "printing/ReceiptPrinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

namespace {

using platform::TPrintFont;
using platform::TPrintOp;
using platform::TPrintPicture;
using Kind = TPrintOp::TKind;

const QString App = QStringLiteral("Kalvio");

// A recording printer on a fresh store. Its metrics make every position a sum by hand: in a
// font of s points a character is s units wide and a line 2 * s high; the page is 512 wide.
class ReceiptPrinterTest : public SettingsTest {
protected:
    std::vector<TPrintOp> Pictures() const { return surface.OfKind(Kind::Picture); }
    int Count(Kind kind) const { return int(surface.OfKind(kind).size()); }

    // The surface keeps recording across printers, so tests that build several of them look at the
    // last operation or remember where the list stood.
    platform::TRecordingPrintSurface surface;
    TRegistryPrinterCfg config{App};
};

TEST_F(ReceiptPrinterTest, NothingReachesThePrinterBeforeTheFirstDrawing) {
    {
        TReceiptPrinter printer{App};
        EXPECT_EQ(printer.CurrentY, 1);
        EXPECT_EQ(printer.PageWidth, 512);
        // Setting a font, measuring and reading the settings must not open a job, or a receipt
        // given up before its first line would still feed paper.
        printer.SetFontSize(8);
        printer.IsTillRoll();
        printer.LogoPosition();
        printer.AverageCharWidth();
        printer.SavePosition();
        EXPECT_TRUE(surface.Ops.empty());

        printer.PrintLine(QStringLiteral("first"), 0);
        // The first line brings two operations: the start of the job, opened on demand, and the
        // text itself.
        ASSERT_EQ(surface.Ops.size(), 2u);
        EXPECT_EQ(surface.Ops[0].Kind, Kind::BeginDoc);
        EXPECT_EQ(surface.Ops[1].Rect.topLeft(), QPoint(0, 1));
        // The cursor starts at 1 and a line in size 8 is 16 high, so it moves to 17.
        EXPECT_EQ(printer.CurrentY, 17);
        EXPECT_TRUE(surface.Printing());
    }
    // The destructor ended the job.
    EXPECT_EQ(surface.Ops.back().Kind, Kind::EndDoc);
    EXPECT_EQ(surface.JobsStarted, 1);
}

TEST_F(ReceiptPrinterTest, AnExplicitEndIsNotRepeatedByTheDestructor) {
    {
        TReceiptPrinter printer{App};
        printer.BeginDocument();
        // A second BeginDocument within an open job changes nothing; the count below shows that
        // one job was started.
        printer.BeginDocument();
        printer.PrintLine(QStringLiteral("x"), 0);
        printer.EndDocument();
        EXPECT_FALSE(surface.Printing());
    }
    EXPECT_EQ(surface.JobsStarted, 1);
    EXPECT_EQ(Count(Kind::EndDoc), 1);
}

TEST_F(ReceiptPrinterTest, APrinterFailureAtTheEndReachesTheCallerButNeverTheDestructor) {
    // The surface accepts the drawing and refuses the job at its end.
    surface.Refusal = QStringLiteral("Out of paper");
    {
        TReceiptPrinter printer{App};
        printer.PrintLine(QStringLiteral("x"), 0);
        EXPECT_THROW(printer.EndDocument(), platform::EPrinterError);
    }
    {
        // Ended by the destructor, which has nobody to tell.
        TReceiptPrinter printer{App};
        printer.PrintLine(QStringLiteral("y"), 0);
    }
    // Both jobs were brought to their end although each was refused, and the printer selection is
    // back at its default.
    EXPECT_EQ(Count(Kind::EndDoc), 2);
    EXPECT_EQ(surface.PrinterIndex(), -1);
}

TEST_F(ReceiptPrinterTest, TheReceiptPrinterIsSelectedOnlyWhileTheObjectLives) {
    ASSERT_TRUE(surface.SetPrinterIndex(1)); // what the rest of the program had chosen
    config.SetReceiptPrinterIndex(0);
    config.SetIsTillRollPrinter(true);
    {
        TReceiptPrinter printer{App};
        // The constructor remembers the current selection before it switches to the receipt
        // printer; the destructor needs that value to switch back.
        EXPECT_EQ(printer.PreviousPrinterIndex, 1);
        EXPECT_EQ(surface.PrinterIndex(), 0);
        EXPECT_EQ(printer.PrinterName(), "Till roll");
        EXPECT_TRUE(surface.RollPaper());
    }
    // Never used: no job, yet the selection is back.
    EXPECT_EQ(surface.JobsStarted, 0);
    EXPECT_TRUE(surface.Ops.empty());
    EXPECT_EQ(surface.PrinterIndex(), 1);
    EXPECT_FALSE(surface.RollPaper());
}

TEST_F(ReceiptPrinterTest, AFreshTerminalPrintsOnTheDefaultPrinter) {
    surface.DefaultPrinter = 1;
    TReceiptPrinter printer{App};
    // Without a stored choice the index is -1, which selects no printer by number and leaves the
    // choice to the system default.
    EXPECT_EQ(surface.PrinterIndex(), -1);
    EXPECT_EQ(printer.PrinterName(), "Office laser");
    EXPECT_EQ(Stored(keys::Printers, "ReceiptPrinterIndex"), Int(-1));
}

TEST_F(ReceiptPrinterTest, APrinterThatIsNotInstalledFailsTheConstructionWithAClearError) {
    // The recording surface has printers 0 and 1, so 2 is the first number past the end. -2 lies
    // below -1, which stands for the default printer.
    for (int index : {2, -2}) {
        SCOPED_TRACE(index);
        config.SetReceiptPrinterIndex(index);
        try {
            TReceiptPrinter printer{App};
            ADD_FAILURE() << "constructed";
        } catch (const EKalvioError& e) {
            EXPECT_TRUE(
                e.Message.contains(QStringLiteral("(number %1) is not installed").arg(index)))
                << e.Message.toStdString();
        }
        // No destructor runs for an object whose constructor throws, so the constructor itself has
        // to leave the old selection in place.
        EXPECT_EQ(surface.PrinterIndex(), -1);
    }
    EXPECT_EQ(surface.JobsStarted, 0);
    EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST_F(ReceiptPrinterTest, PrintLinePlacesTheTextByItsAlignment) {
    struct Case {
        int characters;
        int alignment;
        int x;
    };
    // Alignment 1 centres at (512 - width) / 2 in whole dots, 2 ends at the right edge at 512 -
    // width, and any other code starts at 0. The 511 case shows the half dot being dropped.
    const Case cases[] = {
        {512, 1, 0},   // exactly as wide as the page
        {511, 1, 0},   // (512 - 511) / 2
        {510, 1, 1},   //
        {100, 1, 206}, //
        {100, 2, 412}, //
        {100, 0, 0},   //
        {100, 3, 0},   // an unknown code prints as left
        {512, 2, 0},   // exactly as wide as the page
    };
    TReceiptPrinter printer{App};
    // In size 1 a character is one dot wide and a line two dots high, so character counts are
    // widths in dots and y grows by 2.
    printer.SetFontSize(1);
    int y = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.characters << " characters, alignment " << c.alignment);
        printer.PrintLine(QString(c.characters, u'x'), c.alignment);
        const TPrintOp& op = surface.Ops.back();
        EXPECT_EQ(op.Rect.topLeft(), QPoint(c.x, y));
        y += 2;
        EXPECT_EQ(printer.CurrentY, y);
    }
}

TEST_F(ReceiptPrinterTest, PrintLinesPrintsEachLineInOrder) {
    TReceiptPrinter printer{App};
    printer.SetFontSize(2);
    printer.PrintLines({QStringLiteral("a"), QStringLiteral("bb")}, 2);
    EXPECT_EQ(surface.TextLines(), QStringList({"a", "bb"}));
    // Size 2 makes "a" 2 wide and "bb" 4 wide, so right-aligned they start at 510 and 508. Lines
    // are 4 high, which puts the second at 5 and the cursor at 9.
    EXPECT_EQ(surface.FindText("a").Rect.topLeft(), QPoint(510, 1));
    EXPECT_EQ(surface.FindText("bb").Rect.topLeft(), QPoint(508, 5));
    EXPECT_EQ(printer.CurrentY, 9);
}

TEST_F(ReceiptPrinterTest, ASeparatorRepeatsItsCharacterAcrossThePage) {
    struct Case {
        QString character;
        int size;
        int count;
    };
    // The count is the whole number of characters that fit: 73 of size 7 take 511 of the 512 dots,
    // and one more would run off the paper.
    const Case cases[] = {
        {"-", 7, 73}, // 512 / 7
        {".", 8, 64},
        {"", 8, 0}, // nothing to repeat: an empty line, no division by zero
    };
    TReceiptPrinter printer{App};
    int y = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character.toStdString());
        printer.SetFontSize(c.size);
        printer.PrintSeparator(c.character);
        const TPrintOp& op = surface.Ops.back();
        EXPECT_EQ(op.Text, c.character.repeated(c.count));
        EXPECT_EQ(op.Rect.topLeft(), QPoint(0, y));
        y += 2 * c.size;
        EXPECT_EQ(printer.CurrentY, y);
    }
}

TEST_F(ReceiptPrinterTest, PrintColumnsPlacesCellsOnTheCharacterGrid) {
    // Size 2: a character unit of 2 and 256 characters across the page.
    struct Case {
        const char* what;
        QStringList cells;
        QList<int> widths;
        int startMode;
        QList<QPoint> places; // the character each cell starts at, and its line (0 the first)
    };
    // Cells start from character 1, or 129 in mode 1, and the size of each width is added up along
    // the way. A zero or negative width prints from there; a positive one ends that same width
    // further right. For {-20, 20} the label starts at 21, the sum reaches 41, and the value ends
    // at 61, so its five characters start at 56. For {0, 3} seven characters would start at 4 + 3
    // - 7 = 0, over the label, and so go one line down.
    const Case cases[] = {
        {"label from 21, value ending at 61", {"Stake", "12345"}, {-20, 20}, 0, {{21, 0}, {56, 0}}},
        {"from the middle of the page", {"Label", "1"}, {-10, 10}, 1, {{139, 0}, {158, 0}}},
        {"any other start mode starts at the left", {"Label"}, {-10}, 3, {{11, 0}}},
        {"an over-long right-aligned value that would cover its neighbour goes below it",
         {"Label", "1234567"},
         {0, 3},
         0,
         {{1, 0}, {0, 1}}},
        {"the sheet's three columns",
         {"a", "b", "c"},
         {0, -40, -20},
         0,
         {{1, 0}, {41, 0}, {61, 0}}},
        {"a cell without a width goes below the one it would cover",
         {"a", "b"},
         {-5},
         0,
         {{6, 0}, {6, 1}}},
        {"a long label wraps within its column, indented",
         {"Potential win after tax", "9.50"},
         {0, 10},
         0,
         {{1, 0}, {3, 1}, {17, 0}}},
    };
    TReceiptPrinter printer{App};
    printer.SetFontSize(2);
    ASSERT_EQ(printer.AverageCharWidth(), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int y = printer.CurrentY;
        // The list still holds the earlier cases, so only operations from this index on belong to
        // the current one.
        const size_t first = surface.Ops.size();
        printer.PrintColumns(c.cells, c.widths, c.startMode);
        QList<QPoint> places;
        int lines = 0;
        for (size_t i = first; i < surface.Ops.size(); ++i) {
            // The first drawing also records the start of the job, which has no place on the grid.
            if (surface.Ops[i].Kind != Kind::Text)
                continue;
            // Lines are 4 high and characters 2 wide in this font, which turns dots back into grid
            // places.
            const int line = (surface.Ops[i].Rect.y() - y) / 4;
            places << QPoint(surface.Ops[i].Rect.x() / 2, line);
            lines = std::max(lines, line + 1);
        }
        EXPECT_EQ(places, c.places);
        // The cursor moves below the lowest line used, even when the last cell stands higher, as
        // in the wrapped label where the value stays on the first line.
        EXPECT_EQ(printer.CurrentY, y + 4 * lines);
    }
}

TEST_F(ReceiptPrinterTest, TheLeftBlockOfTwoSideBySideEndsAtTheMiddle) {
    TReceiptPrinter printer{App};
    printer.SetFontSize(2); // 256 characters, the middle at 128
    printer.SavePosition();
    // The text has 201 characters and would fit on the page of 256, but it would run under the
    // right block. LeftHalf limits it to the middle, so it breaks at the blank.
    printer.PrintColumns({QString(100, u'a') + u' ' + QString(100, u'b')}, {0},
                         TReceiptPrinter::LeftHalf);
    printer.RestorePosition();
    printer.PrintColumns({QStringLiteral("right")}, {0}, 1);
    const std::vector<TPrintOp> texts = surface.Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].Text, QString(100, u'a'));
    EXPECT_EQ(texts[1].Text, QString(100, u'b'));
    EXPECT_EQ(texts[1].Rect.topLeft(), QPoint(2 * 3, 5)); // indented on the next line
    // Restoring the position puts the right block on the first line of the left one. It starts at
    // character 129, one past the middle, which is dot 258.
    EXPECT_EQ(texts[2].Rect.topLeft(), QPoint(2 * 129, 1));
    for (const TPrintOp& left : {texts[0], texts[1]})
        EXPECT_LE(left.Rect.right(), 2 * 128);
}

TEST_F(ReceiptPrinterTest, ALineTooLongForThePaperWrapsAtABlankOntoAnIndentedLine) {
    struct Case {
        const char* what;
        QString text;
        int alignment;
        QStringList lines;
        QList<int> xs;
    };
    // Size 10: 51 characters on the page.
    const QString words = QStringLiteral("Manchester United Football Club - Borussia "
                                         "Moenchengladbach, Match result");
    // The first part of the names has 42 characters, and the next word would make 60, over the
    // limit of 51. Later lines are indented by two characters, 20 dots, unless the text is
    // centred. The check line has no blank and breaks after its last dash that fits, at 49
    // characters. A word without any break is cut at 51.
    const Case cases[] = {
        {"at the last blank that fits",
         words,
         0,
         {"Manchester United Football Club - Borussia", "Moenchengladbach, Match result"},
         {0, 20}},
        {"centred lines each centred",
         words,
         1,
         {"Manchester United Football Club - Borussia", "Moenchengladbach, Match result"},
         {(512 - 420) / 2, (512 - 300) / 2}},
        {"a check line after a dash",
         QStringLiteral("-1234567-2345678-3456789-4567890-5678901-6789012-7890123-"),
         0,
         {"-1234567-2345678-3456789-4567890-5678901-6789012-", "7890123-"},
         {0, 20}},
        {"a word longer than a line where the line ends",
         QString(60, u'W'),
         0,
         {QString(51, u'W'), QString(9, u'W')},
         {0, 20}},
    };
    TReceiptPrinter printer{App};
    printer.SetFontSize(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int y = printer.CurrentY;
        const size_t first = surface.Ops.size();
        printer.PrintLine(c.text, c.alignment);
        QStringList lines;
        QList<int> xs;
        for (size_t i = first; i < surface.Ops.size(); ++i) {
            if (surface.Ops[i].Kind != Kind::Text)
                continue;
            lines << surface.Ops[i].Text;
            xs << surface.Ops[i].Rect.x();
            EXPECT_EQ(surface.Ops[i].Rect.y(), y + 20 * int(lines.size() - 1));
            // The page's last column is 511, so no line may reach beyond it.
            EXPECT_LE(surface.Ops[i].Rect.right(), 511);
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(printer.CurrentY, y + 20 * int(c.lines.size()));
    }
}

// A label with its value right-aligned on the same line: the value goes below a label that
// leaves it no room, and a label longer than the paper wraps.
TEST_F(ReceiptPrinterTest, AValueBesideATextAtAPointKeepsClearOfIt) {
    struct Case {
        QString label;
        QString value;
        QList<QPoint> places; // x and the line of each text
    };
    // The value is 80 wide and starts at 432. A label of 46 characters reaches 460 and pushes it
    // down a line. The long label wraps, and the value shares its last line because the rest of
    // the label is short.
    const Case cases[] = {
        {"Stake", "EUR 9.50", {{0, 0}, {432, 0}}},
        {QString(46, u'L'), "EUR 9.50", {{0, 0}, {432, 1}}},
        {"Win after tax and bonus of this bet, as booked by the server",
         "EUR 9.50",
         {{0, 0}, {20, 1}, {432, 1}}},
    };
    TReceiptPrinter printer{App};
    printer.SetFontSize(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        const int y = printer.CurrentY;
        const size_t first = surface.Ops.size();
        // PrintTextAt leaves the cursor on the label's line, so the PrintLine after it has to find
        // out for itself whether the label is in the way.
        printer.PrintTextAt(c.label, 0);
        printer.PrintLine(c.value, 2);
        QList<QPoint> places;
        for (size_t i = first; i < surface.Ops.size(); ++i)
            if (surface.Ops[i].Kind == Kind::Text)
                places << QPoint(surface.Ops[i].Rect.x(), (surface.Ops[i].Rect.y() - y) / 20);
        EXPECT_EQ(places, c.places);
        EXPECT_EQ(printer.CurrentY, y + 20 * (c.places.back().y() + 1));
    }
}

TEST_F(ReceiptPrinterTest, PrintColumnsAtPlacesCellsAtFractionsOfThePage) {
    struct Case {
        QStringList cells;
        QList<double> fractions;
        QList<int> xs;
    };
    // A fraction is multiplied by the page width and cut to whole dots, so 0.333 gives 170. The
    // value -1 does not mean a place but the right edge: "Total" is 10 wide and starts at 502.
    const Case cases[] = {
        {{"Total", "Amount"}, {-1, 0.0}, {502, 0}}, // flush right, then the left edge
        {{"a", "b"}, {0.0, 0.5}, {0, 256}},
        {{"a"}, {0.333}, {170}}, // truncated toward zero
    };
    TReceiptPrinter printer{App};
    printer.SetFontSize(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells.join(",").toStdString());
        const int y = printer.CurrentY;
        const size_t first = surface.Ops.size();
        printer.PrintColumnsAt(c.cells, c.fractions);
        QList<int> xs;
        for (size_t i = first; i < surface.Ops.size(); ++i) {
            if (surface.Ops[i].Kind != Kind::Text)
                continue;
            EXPECT_EQ(surface.Ops[i].Rect.y(), y);
            xs << surface.Ops[i].Rect.x();
        }
        EXPECT_EQ(xs, c.xs);
        // All cells share one line, so the cursor moves by one line height, not by one for each
        // cell.
        EXPECT_EQ(printer.CurrentY, y + 4);
    }
}

// A value placed at the middle of a narrow roll, such as a Greek date-time of 22 characters,
// must not run off the paper: it ends at the edge, below its label when there is no room.
TEST_F(ReceiptPrinterTest, PrintColumnsAtKeepsEveryCellOnThePage) {
    struct Case {
        const char* name;
        QStringList cells;
        QList<double> fractions;
        QList<QPoint> places; // x and the line (0 the first) of each cell
    };
    const QString dateTime = QStringLiteral("30/12/24 11:59:59 μ.μ."); // 22 characters
    const QString label30 = QString(30, u'L');
    // A value of 30 characters is 300 wide and would run from 256 to 556, so it is moved left to
    // 212. A label of 20 characters ends at 200 and leaves the needed blank of 10. One of 30 would
    // reach 300 and wraps instead. A value of 40 characters starts at 112, inside the label, and
    // goes below it. The 60 letters split into 25, 23 and 12, since the indented lines start at
    // 276.
    const Case cases[] = {
        {"fits", {"Time:", dateTime}, {0.0, 0.5}, {{0, 0}, {256, 0}}},
        {"ends at the edge", {"Time:", dateTime + "12345678"}, {0.0, 0.5}, {{0, 0}, {212, 0}}},
        {"a long label wraps beside it",
         {label30, dateTime + "12345678"},
         {0.0, 0.5},
         {{0, 0}, {20, 1}, {212, 0}}},
        {"below a label that it leaves too little room",
         {QString(20, u'L'), dateTime + QString(18, u'9')},
         {0.0, 0.5},
         {{0, 0}, {112, 1}}},
        {"one blank between",
         {QString(20, u'L'), dateTime + "12345678"},
         {0.0, 0.5},
         {{0, 0}, {212, 0}}},
        {"wider than the page: wrapped from its place",
         {QString(60, u'W')},
         {0.5},
         {{256, 0}, {276, 1}, {276, 2}}},
    };
    TReceiptPrinter printer{App};
    printer.SetFontSize(10); // 51 characters on the page, lines 20 high
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int y = printer.CurrentY;
        const size_t first = surface.Ops.size();
        printer.PrintColumnsAt(c.cells, c.fractions);
        QList<QPoint> places;
        int lines = 0;
        for (size_t i = first; i < surface.Ops.size(); ++i) {
            if (surface.Ops[i].Kind != Kind::Text)
                continue;
            const QRect rect = surface.Ops[i].Rect;
            places << QPoint(rect.x(), (rect.y() - y) / 20);
            lines = std::max(lines, places.back().y() + 1);
            EXPECT_LE(rect.right(), 511) << surface.Ops[i].Text.toStdString();
        }
        EXPECT_EQ(places, c.places);
        EXPECT_EQ(printer.CurrentY, y + 20 * lines);
    }
}

TEST_F(ReceiptPrinterTest, ASavedPositionPrintsTwoBlocksSideBySide) {
    TReceiptPrinter printer{App};
    printer.SetFontSize(2);
    printer.PrintLine(QStringLiteral("above"), 0);
    printer.SavePosition();
    printer.PrintColumns({QStringLiteral("L1")}, {0}, 0);
    printer.PrintColumns({QStringLiteral("L2")}, {0}, 0);
    // The left block has moved the cursor from 5 to 13. Going back to 5 lets the right block start
    // level with it, and its one line then leaves the cursor at 9, in the middle of the left
    // block.
    printer.RestorePosition();
    printer.PrintColumns({QStringLiteral("R1")}, {0}, 1);
    printer.PrintTextAt(QStringLiteral("note"), 30);

    EXPECT_EQ(surface.FindText("R1").Rect.topLeft(), QPoint(2 * 129, 5));
    EXPECT_EQ(surface.FindText("L1").Rect.topLeft(), QPoint(2, 5));
    EXPECT_EQ(surface.FindText("note").Rect.topLeft(), QPoint(30, 9));
    EXPECT_EQ(printer.CurrentY, 9); // text at a point leaves the cursor where it was
}

TEST_F(ReceiptPrinterTest, ATitleUsesTheTitleFontLeavesAGapAndPutsTheFontBack) {
    TReceiptPrinter printer{App};
    printer.SetFontName(QStringLiteral("Arial"));
    printer.SetFontSize(8);
    printer.PrintTitle(QStringLiteral("SHOP"), 1);

    const TPrintOp title = surface.FindText("SHOP");
    // The title has a font of its own, whatever was set before. In size 15 the four letters are 60
    // wide, so centred they start at 226.
    EXPECT_EQ(title.Font, (TPrintFont{"Fixedsys", 15, false}));
    EXPECT_EQ(title.Rect.topLeft(), QPoint((512 - 4 * 15) / 2, 1));
    // The height of "WWW" in the title font, then a gap as high as the title.
    EXPECT_EQ(printer.CurrentY, 1 + 30 + 30);
    // The font set before the title is back, so the lines that follow need not set it again.
    EXPECT_EQ(surface.Font(), (TPrintFont{"Arial", 8, false}));
}

TEST_F(ReceiptPrinterTest, TheFontStaysAsSetBeyondThePrintout) {
    {
        TReceiptPrinter printer{App};
        printer.SetFontName(QStringLiteral("Fixedsys"));
        printer.SetFontSize(9);
        EXPECT_EQ(printer.AverageCharWidth(), 9);
    }
    // The printer selection is put back when a printer goes, but the font is not. The next printer
    // below starts with it, so code that needs a certain font has to set it.
    EXPECT_EQ(surface.Font(), (TPrintFont{"Fixedsys", 9, false}));
    TReceiptPrinter next{App};
    next.PrintLine(QStringLiteral("x"), 0);
    EXPECT_EQ(surface.FindText("x").Font, (TPrintFont{"Fixedsys", 9, false}));
}

TEST_F(ReceiptPrinterTest, APictureIsScaledDownToThePageAndAligned) {
    // The width is set before the printers are built, so each of them works with 500.
    surface.Width = 500;
    struct Case {
        QSize picture;
        int alignment;
        QRect printed;
    };
    // A picture wider than the page is shrunk in both directions by the same factor and then fills
    // the width, whatever its alignment. A height of 3 at 500 / 1001 is 1.498 and is cut to 1.
    // Narrower pictures keep their size and are only placed; 5 is an unknown alignment and prints
    // at the left.
    const Case cases[] = {
        {{1000, 400}, 0, {0, 1, 500, 200}}, // half the width, half the height
        {{1000, 400}, 2, {0, 1, 500, 200}},  {{1001, 3}, 0, {0, 1, 500, 1}}, // height truncated
        {{300, 120}, 2, {200, 1, 300, 120}}, {{300, 120}, 1, {100, 1, 300, 120}},
        {{300, 120}, 0, {0, 1, 300, 120}},   {{300, 120}, 5, {0, 1, 300, 120}},
        {{500, 10}, 2, {0, 1, 500, 10}}, // as wide as the page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height()
                                        << " alignment " << c.alignment);
        // A new printer for each case starts again at 1, so the expected rectangles do not depend
        // on the cases before.
        TReceiptPrinter printer{App};
        QImage image(c.picture, QImage::Format_RGB32);
        image.fill(Qt::black);
        // The return value is the new cursor position, the same as CurrentY, so a caller can go on
        // from it.
        EXPECT_EQ(printer.PrintGraphic(TPrintPicture(image), c.alignment), 1 + c.printed.height());
        EXPECT_EQ(printer.CurrentY, 1 + c.printed.height());
        EXPECT_EQ(Pictures().back().Rect, c.printed);
    }
}

// Logo files in the companion package's folder, as the server's parameters name them.
class ReceiptLogoTest : public ReceiptPrinterTest {
protected:
    // The member folder is declared further down but is initialised before this body runs, so it
    // can be used here. mkpath creates the folder and its subfolder in one call.
    ReceiptLogoTest() {
        surface.Width = 500;
        QDir().mkpath(folder + QStringLiteral("/sub"));
    }
    // The format is given apart from the name, so the content of a file does not depend on its
    // extension.
    void WriteLogo(const QString& name, const char* format, QSize size = {100, 40}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        ASSERT_TRUE(image.save(QDir(folder).filePath(name), format));
    }
    // The server's logo parameters as the terminal parameters leave them.
    void Logos(const QString& tillRoll, const QString& sheet, bool sheetSelected, int sheetAlign,
               int tillRollAlign) {
        Put(keys::Parameters, "PARAM_4", Str(tillRoll));
        Put(keys::Parameters, "PARAM_5", Str(sheet));
        Put(keys::Parameters, "SheetReceiptLogoSelected", Int(sheetSelected));
        Put(keys::Parameters, "PARAM_6", Int(sheetAlign));
        Put(keys::Parameters, "PARAM_9", Int(tillRollAlign));
    }

    const QString folder = storeDir.filePath(QStringLiteral("Pellam"));
};

TEST_F(ReceiptLogoTest, TheLogoOfEachKindFollowsTheServersParameters) {
    WriteLogo("till.jpg", "JPEG");
    WriteLogo("sheet.bmp", "BMP");
    WriteLogo("sub/inner.jpeg", "JPEG");
    struct Case {
        const char* what;
        int kind;
        QString tillRoll;
        QString sheet;
        bool sheetSelected;
        int x; // -1: no logo
    };
    // Kind 0 takes the till-roll logo, kind 1 the sheet logo, and any other kind prints none. Only
    // the sheet logo has a switch of its own. The pictures are 100 wide on a page of 500, so
    // right-aligned they start at 400 and centred at 200.
    const Case cases[] = {
        {"till roll, right", 0, "till.jpg", "", false, 400},
        {"sheet, centred", 1, "", "sheet.bmp", true, 200},
        {"sheet logo switched off", 1, "", "sheet.bmp", false, -1},
        {"no till-roll logo named", 0, "", "sheet.bmp", true, -1},
        {"a kind that has no logo", 2, "till.jpg", "sheet.bmp", true, -1},
        {"a folder named with a backslash", 0, "sub\\inner.jpeg", "", false, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Logos(c.tillRoll, c.sheet, c.sheetSelected, 1, 2);
        TReceiptPrinter printer{App};
        // Counted before the call because the pictures of earlier cases are still recorded.
        const size_t pictures = Pictures().size();
        const int y = printer.PrintLogo(c.kind, folder);
        if (c.x < 0) {
            // Without a logo nothing is drawn and the cursor stays at 1, so the receipt starts at
            // the top without a gap.
            EXPECT_EQ(Pictures().size(), pictures);
            EXPECT_EQ(y, 1);
            continue;
        }
        ASSERT_EQ(Pictures().size(), pictures + 1);
        EXPECT_EQ(Pictures().back().Rect, QRect(c.x, 1, 100, 40));
        EXPECT_EQ(y, 41);
        // The name is kept as the server wrote it, with its backslash, although the file is found
        // under a forward slash.
        EXPECT_EQ(printer.LogoFileName, c.kind == 0 ? c.tillRoll : c.sheet);
    }
}

TEST_F(ReceiptLogoTest, ALogoThatCannotBePrintedIsLeftOutAndForgottenQuietly) {
    WriteLogo("shop.png", "PNG");
    QFile broken(QDir(folder).filePath("broken.bmp"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    // Three ways to fail: a file that is not there, a format that is not supported, and a bmp file
    // whose content is no picture.
    for (const QString name : {"gone.jpg", "shop.png", "broken.bmp"}) {
        SCOPED_TRACE(name.toStdString());
        Logos(name, "", false, 0, 0);
        // These two values are filled beforehand so that the checks below can see them being
        // cleared.
        config.SetSheetLogoFileName(QStringLiteral("fixtures.jpg"));
        Put(keys::Parameters, "SlipLogoSelected", Int(1));

        TReceiptPrinter printer{App};
        // The cursor does not move, so the next line takes the logo's place, and no message holds
        // up the receipt.
        EXPECT_EQ(printer.PrintLogo(0, folder), 1);
        printer.PrintLine(QStringLiteral("the receipt goes on"), 0);

        EXPECT_TRUE(Pictures().empty());
        EXPECT_EQ(surface.FindText("the receipt goes on").Rect.y(), 1);
        EXPECT_TRUE(messages.Shown.isEmpty());
        EXPECT_EQ(printer.LogoFileName, "");
        EXPECT_EQ(Stored(keys::Parameters, "SlipLogoSelected"), Int(0));
        EXPECT_EQ(config.GetSheetLogoFileName(), "");
        EXPECT_FALSE(config.GetSheetLogoSelected());
        // The server's setting stays, so the next receipt tries again.
        EXPECT_EQ(config.GetTillRollLogoFile(), name);
    }
}

TEST_F(ReceiptLogoTest, ARelativeFolderIsTheProgramsSubfolder) {
    // The folder has to lie beside the program to be found by a relative name. The X characters
    // are replaced to make the name unique, and the folder is removed again at the end.
    QTemporaryDir beside(QCoreApplication::applicationDirPath() + QStringLiteral("/logoXXXXXX"));
    ASSERT_TRUE(beside.isValid());
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(beside.filePath("till.bmp"), "BMP"));
    Logos("till.bmp", "", false, 0, 0);

    TReceiptPrinter printer{App};
    // Only the last part of the path is passed, so the printer has to add the program's folder
    // itself.
    printer.PrintLogo(0, QFileInfo(beside.path()).fileName());
    ASSERT_EQ(Pictures().size(), 1u);
    EXPECT_EQ(Pictures().back().Rect, QRect(0, 1, 10, 10));
}

TEST_F(ReceiptPrinterTest, TheKindAndTheLogoPlaceAreReadAtEachAsking) {
    Put(keys::Parameters, "PARAM_7", Int(1)); // sheet: below
    Put(keys::Parameters, "PARAM_8", Int(0)); // till roll: above
    TReceiptPrinter printer{App};
    EXPECT_FALSE(printer.IsTillRoll());
    EXPECT_EQ(printer.LogoPosition(), 1);
    // The setting changes while the printer object is alive. Both answers follow at once, because
    // LogoPosition picks the parameter for the kind of printer set at that moment.
    config.SetIsTillRollPrinter(true);
    EXPECT_TRUE(printer.IsTillRoll());
    EXPECT_EQ(printer.LogoPosition(), 0);
}

} // namespace
