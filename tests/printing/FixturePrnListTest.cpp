/*
 * Checks how a fixture list stores its rows, draws them and breaks them over pages. Tests fill one
 * list through two helpers, then either draw it straight on a recording surface or call a print
 * method, which finds the current surface itself, and compare the recorded operations with
 * positions worked out by hand. Fixture lists and outright lists go through separate draw and
 * print calls and report a printer failure differently. The last tests leave the recording surface
 * for a preview image and a real PDF.
 */
#include "printing/FixturePrnList.h"
#include "printing/FixturePreview.h"

#include "platform/Clock.h"
#include "platform/Locale.h"
#include "platform/QtPrintSurface.h"
#include "platform/RecordingPrintSurface.h"
#include "platform/widgets/Messages.h"

#include "tests/common/PdfPages.h"
#include "tests/common/QtPrinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::TPrintOp;
using Kind = TPrintOp::TKind;

// The colour of a title band, compared both with recorded fills and with pixels of the preview
// image.
const QColor Green(0, 190, 0);

// On the recording surface every character of a font of s points is s units wide and 2 s
// high: titles (8 points) are 16 high, rows (6 points) 12, on a page 512 wide (W = 312).
class FixturePrnListTest : public ::testing::Test {
protected:
    // Adds matches + 2 rows: one title, one column heading, then the matches, coded from 1001.
    // Section("Long", 20) therefore gives 22 rows, and the page break tests count on that.
    void Section(const QString& title, int matches) {
        list.AddSection("Code", title, "Match", "Home", "Draw", "Away", "Min", "Kick-off");
        for (int n = 1; n <= matches; ++n)
            list.AddRow(QStringLiteral("%1").arg(1000 + n), QStringLiteral("Match %1").arg(n),
                        "2.50", "3.10", "2.80", "2", "19 Dec 2026, 15:00");
    }
    // Adds one event heading and its competitors but no title, so a test that wants a title adds
    // it first with an empty kick-off. Prices follow the number: Team 1 is at 2.00, Team 3 at
    // 4.00.
    void Outright(const QString& event, int competitors) {
        list.AddOutrightHeading(event, "19 Dec 2026, 15:00");
        for (int n = 1; n <= competitors; ++n)
            list.AddRow("", QStringLiteral("Team %1").arg(n), QStringLiteral("%1.00").arg(n + 1),
                        "", "", "", "");
    }
    // The texts drawn, from the first drawing of text on.
    std::vector<TPrintOp> Drawn() const { return surface.OfKind(Kind::Text); }
    // Index in the record of the first op that is a new page / the text.
    int IndexOf(Kind kind, const QString& text = QString()) const {
        // Scans in drawing order and stops at the first match. An empty text matches every
        // operation of the kind, which is how the page break tests find the first NewPage.
        for (size_t i = 0; i < surface.Ops.size(); ++i)
            if (surface.Ops[i].Kind == kind && (text.isEmpty() || surface.Ops[i].Text == text))
                return int(i);
        return -1;
    }

    // The print methods take no surface argument, yet their output lands here. A surface
    // constructed later takes over from this one, as the test with tall lines shows.
    platform::TRecordingPrintSurface surface;
    platform::TScriptedMessages messages;
    // Page headers carry the current time, so a fixed clock is what makes their text and their
    // right-aligned position predictable.
    platform::TFixedClock clock;
    platform::ScopedLocale locale{platform::LocaleFormats{}};
    TFixturePrnList list;
};

TEST_F(FixturePrnListTest, RowsKeepTheirKindsAndCountTheirPreviewLines) {
    Section("Premier Division", 2);
    EXPECT_EQ(list.ListMode, TFixturePrnList::FixtureLists);
    ASSERT_EQ(list.RowCount(), 4);
    EXPECT_EQ(list.RowKinds[0].Kind, FixturePrnItemType::Title);
    EXPECT_EQ(list.RowKinds[1].Kind, FixturePrnItemType::Heading);
    EXPECT_EQ(list.RowKinds[2].Kind, FixturePrnItemType::Data);
    EXPECT_EQ(list.Columns[1][0], "Premier Division");
    EXPECT_EQ(list.Columns[0][0], "");
    EXPECT_EQ(list.Columns[6][1], "Kick-off");
    // Five lines of 13, 65 in all: one for the title, three for the heading and two matches, and
    // one spare. An empty list keeps only the spare line, hence the 13 further down.
    EXPECT_EQ(list.PreviewHeight(), (1 + 3 + 1) * 13);
    EXPECT_EQ(list.PreviewHeight(), (1 + 3 + 1) * 13) << "asking again changes nothing";

    // The section filled rows 0 to 3, so this row has index 4 in each column.
    list.AddRow("", "Name", "", "", "", "", "");
    const QStringList cells{list.Columns[0][4], list.Columns[2][4], list.Columns[3][4],
                            list.Columns[6][4]};
    EXPECT_EQ(cells, (QStringList{"", "", " ", " "})) << "columns 3 to 6 keep a blank";

    // Clearing also sets the list mode back to 0, so the same list can take outright rows next.
    list.ClearRows();
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(list.ListMode, 0);
    EXPECT_EQ(list.PreviewHeight(), 13);

    // The second argument decides the kind of row: an empty kick-off makes a title, a filled one
    // makes an event heading.
    list.AddOutrightHeading("Winner", "");
    Outright("Event", 3);
    // The height below comes to six lines of 13, 78 in all. The heading and three competitors
    // count as (4 + 2) / 2 = 3 lines, since competitors share lines in pairs.
    EXPECT_EQ(list.ListMode, TFixturePrnList::OutrightLists);
    EXPECT_EQ(list.RowKinds[0].Kind, FixturePrnItemType::Title);
    EXPECT_EQ(list.RowKinds[1].Kind, FixturePrnItemType::Heading);
    EXPECT_EQ(list.Columns[6][1], "19 Dec 2026, 15:00");
    // One title; a heading and three competitors.
    EXPECT_EQ(list.PreviewHeight(), (1 + 2 + (4 + 2) / 2) * 13);
}

TEST_F(FixturePrnListTest, ASectionDrawsItsBandsAndEveryOtherMatchRed) {
    Section("Premier Division", 5);
    surface.BeginDoc();
    // The result is the Y below the last row: top margin 5, title 16, then the heading and five
    // matches at 12 each, which is 93.
    EXPECT_EQ(list.DrawList(surface, 512), 5 + 16 + 6 * 12);

    const auto fills = surface.OfKind(Kind::Fill);
    ASSERT_EQ(fills.size(), 2u);
    // Bands leave 15 units free on both sides: 512 - 2 * 15 = 482. The heading band follows at 5 +
    // 16 = 21.
    EXPECT_EQ(fills[0].Rect, QRect(15, 5, 482, 16));
    EXPECT_EQ(fills[1].Rect, QRect(15, 21, 482, 12));
    EXPECT_EQ(fills[0].Color, Green);

    const TPrintOp title = surface.FindText("Premier Division");
    EXPECT_EQ(title.Rect.topLeft(), QPoint(100, 5));
    EXPECT_EQ(title.Font.Size, 8);
    EXPECT_TRUE(title.Font.Bold);
    EXPECT_EQ(title.Font.Color, QColor(Qt::white));
    const TPrintOp head = surface.FindText("Match");
    EXPECT_EQ(head.Rect.topLeft(), QPoint(100 + 7 * 6, 21));
    EXPECT_EQ(head.Font, (platform::TPrintFont{"Default", 6, true, Qt::white}));

    for (int n = 1; n <= 5; ++n) {
        const TPrintOp code = surface.FindText(QString::number(1000 + n));
        // The first match lies below the title and heading bands, at 5 + 16 + 12 = 33.
        EXPECT_EQ(code.Rect.topLeft(), QPoint(100, 33 + 12 * (n - 1))) << n;
        EXPECT_FALSE(code.Font.Bold);
        // The heading counts as row 1, so the second and fourth matches have odd counts.
        EXPECT_EQ(code.Font.Color, n % 2 ? QColor(Qt::black) : QColor(Qt::red)) << n;
    }
    EXPECT_EQ(surface.Font().Size, 10) << "the canvas font is put back";
}

TEST_F(FixturePrnListTest, PricesAreCentredInTheirCellsAndAWideOneStartsLeftOfIt) {
    list.AddRow("1001", "A v B", "2.50", "123.4567", "", "2", "19 Dec 2026, 15:00");
    surface.BeginDoc();
    list.DrawList(surface, 512);
    const auto texts = Drawn();
    // Seven texts for seven cells: the empty price is stored as a blank and drawn too, one
    // character wide, so it is centred at 268 + 9 = 277.
    ASSERT_EQ(texts.size(), 7u);
    // Cells at 100 + 0.38 W (24 wide), 0.46 W, 0.54 W, 0.62 W (15 wide), 0.67 W (68 wide).
    const int xs[] = {100, 142, 218, 243 + (24 - 48) / 2, 268 + (24 - 6) / 2, 293 + (15 - 6) / 2,
                      // would start at 309 + (68 - 108) / 2 = 289, over the "2": starts after it
                      293 + (15 - 6) / 2 + 6};
    // The wide price is 8 characters, 48 units, in a cell of 24, so centring moves it 12 units
    // left of the cell, to 231. The date may not move left freely: it starts at 303, where the "2"
    // ends.
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(texts[i].Rect.x(), xs[i]) << texts[i].Text.toStdString();
}

TEST_F(FixturePrnListTest, OutrightCompetitorsPrintTwoToALine) {
    // The label is put before the kick-off with a space, which gives the 27 characters used for
    // the width below. At 200 + 0.55 W = 371 those 162 units would end at 533, past the page width
    // of 512.
    list.KickoffLabel = "Kick-off";
    list.AddOutrightHeading("Championship Winner", "");
    Outright("Premier Division Winner", 3);
    surface.BeginDoc();
    list.DrawOutrightList(surface, 512);

    EXPECT_EQ(surface.FindText("Championship Winner").Rect.topLeft(), QPoint(15, 5));
    EXPECT_EQ(surface.FindText("Premier Division Winner").Rect.topLeft(), QPoint(15, 21));
    // From 200 + 0.55 W it would run off the page: it ends at the band's end instead.
    EXPECT_EQ(surface.FindText("Kick-off 19 Dec 2026, 15:00").Rect.x(), 512 - 15 - 27 * 6);
    const auto fills = surface.OfKind(Kind::Fill);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[1].Rect, QRect(15, 21, 482, 12)) << "a heading's band is a row high";

    // Both bands grow the line by the title height; pairs then go side by side.
    const struct {
        const char* text;
        QPoint at;
    } cells[] = {{"Team 1", {168, 37}}, {"2.00", {236, 37}},   {"Team 2", {271, 37}},
                 {"3.00", {339, 37}},   {"Team 3", {168, 49}}, {"4.00", {236, 49}}};
    // The second pair of a line starts 103 units right of the first, and in both the price stands
    // 68 units after the name. The first line is at 21 + 16 = 37, the next one 12 lower.
    for (const auto& c : cells)
        EXPECT_EQ(surface.FindText(c.text).Rect.topLeft(), c.at) << c.text;
    EXPECT_EQ(Drawn().size(), 3u + 6u) << "the odd one out has the line to itself";
}

TEST_F(FixturePrnListTest, APrintHasAPageHeaderAndTheLogoOnTheFirstPage) {
    QTemporaryDir dir;
    const QString logo = dir.filePath("logo.jpg");
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // Without a saved file the print would follow the missing logo path and the checks below would
    // fail for the wrong reason.
    ASSERT_TRUE(picture.save(logo));
    list.PageLabel = "Page";
    Section("Premier Division", 2);
    const QString failed = list.PrintList(logo);

    EXPECT_EQ(surface.JobsStarted, 1);
    EXPECT_FALSE(surface.Printing());
    const TPrintOp header = Drawn().front();
    EXPECT_EQ(header.Text, "01/03/2024 09:00:00    Page 1");
    // The header is 29 characters of 6 units and ends 50 units before the right edge: 512 - 50 -
    // 174 = 288.
    EXPECT_EQ(header.Rect.topLeft(), QPoint(512 - 50 - 29 * 6, 5));
    EXPECT_EQ(header.Font.Color, QColor(Qt::black));
    const auto pictures = surface.OfKind(Kind::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].Rect, QRect(0, 0, 160, 80)) << "a tenth of the page high";
    // The section starts 5 units below the logo, which is 80 high.
    EXPECT_EQ(surface.FindText("Premier Division").Rect.y(), 85);
    EXPECT_TRUE(failed.isEmpty()) << failed.toStdString();
}

TEST_F(FixturePrnListTest, AMissingLogoIsLeftOutQuietly) {
    Section("Premier Division", 1);
    EXPECT_EQ(list.PrintList("/no/such/logo.jpg"), QString());
    EXPECT_TRUE(surface.OfKind(Kind::Picture).empty());
    // Without a logo the section starts one fixed step of 13 below the header's top at 5.
    EXPECT_EQ(surface.FindText("Premier Division").Rect.y(), 18) << "below the page header";
    EXPECT_TRUE(messages.Shown.isEmpty()) << "a missing logo is no failure";
}

// At a printer's resolution a line is taller than the layout's fixed step: the first band
// still starts below the header, never over it.
TEST_F(FixturePrnListTest, TheFirstSectionStartsBelowATallPageHeader) {
    // A 6 point header becomes 30 high here. With a fixed step of 13 the band would start inside
    // it.
    struct TTallLines : platform::TRecordingPrintSurface {
        int TextHeight(const QString&) override { return 5 * Font().Size; }
    } tall;
    list.PageLabel = "Page";
    Section("Premier Division", 1);
    EXPECT_EQ(list.PrintList(""), QString());
    const TPrintOp header = tall.OfKind(Kind::Text).front();
    const TPrintOp band = tall.OfKind(Kind::Fill).front();
    EXPECT_EQ(header.Rect.height(), 30);
    EXPECT_GT(band.Rect.top(), header.Rect.bottom());
    // Nothing on the fixture's surface shows that the whole job went to the later one.
    EXPECT_TRUE(surface.Ops.empty());
}

TEST_F(FixturePrnListTest, AnEmptyListPrintsItsHeaderThenReportsTheFailureAndEndsTheJob) {
    EXPECT_EQ(list.PrintList(""), "Error when printing...");
    EXPECT_TRUE(messages.Shown.isEmpty()) << "the caller tells it";
    EXPECT_EQ(Drawn().size(), 1u) << "the page header";
    // The job must be closed even when nothing could be drawn, so EndDoc is the last operation
    // recorded.
    EXPECT_EQ(surface.Ops.back().Kind, Kind::EndDoc);
    EXPECT_FALSE(surface.Printing());
}

TEST_F(FixturePrnListTest, APrinterFailureIsReportedForFixtureListsAndRaisedForOutrightLists) {
    surface.Refusal = "Paper jam";
    Section("Premier Division", 1);
    // The printer's own text is replaced by the general one here, whereas the outright print lets
    // the exception through to its caller.
    EXPECT_EQ(list.PrintList(""), "Error when printing...");

    list.ClearRows();
    Outright("Winner", 2);
    EXPECT_THROW(list.PrintOutrightList(""), platform::EPrinterError);
    EXPECT_FALSE(surface.Printing()) << "the job is ended all the same";
    EXPECT_EQ(surface.Font().Size, 10);
}

// A page 200 high: the header leaves Y at 18, so 13 rows fit below it.
TEST_F(FixturePrnListTest, ASectionThatDoesNotFitStartsANewPageOnceThePageHasMoreThanThreeRows) {
    // Two matches make four rows with title and heading, which is more than three, so the second
    // section moves to a new page. One match makes three rows, and the second section starts on
    // the same page.
    const struct {
        int firstMatches;
        bool newPage;
    } cases[] = {{2, true}, {1, false}};
    for (const auto& c : cases) {
        // The surface is reused for both cases, and old operations would make IndexOf find the
        // first case's page break.
        surface.Ops.clear();
        surface.Height = 200;
        list.ClearRows();
        Section("First", c.firstMatches);
        Section("Second", 12);
        EXPECT_EQ(list.PrintList(""), QString());
        const int second = IndexOf(Kind::Text, "Second");
        const int page = IndexOf(Kind::NewPage);
        // Title, heading and 12 matches are 14 rows against the 13 that fit, so a break occurs in
        // both cases. Only its place before or after the second title differs.
        ASSERT_GE(page, 0) << "the second section is longer than a page";
        EXPECT_EQ(page < second, c.newPage) << c.firstMatches;
        // No page label is set here, so only blanks stand between the time and the page number.
        // Content starts at 30 on a later page, 12 lower than the 18 of the first.
        if (c.newPage) {
            // The new page: its header, then the section right below it.
            EXPECT_EQ(surface.Ops[size_t(page) + 1].Text, "01/03/2024 09:00:00     2");
            EXPECT_EQ(surface.Ops[size_t(second)].Rect.y(), 12 + 5 + 13);
        }
    }
}

TEST_F(FixturePrnListTest, ALongSectionGoesOnAfterAPageBreakWithTheCountStartedAgain) {
    surface.Height = 200;
    Section("Long", 20);
    EXPECT_EQ(list.PrintList(""), QString());
    EXPECT_EQ(surface.OfKind(Kind::NewPage).size(), 1u);
    // 13 rows fit: the title, the heading and matches 1 to 12 on page 1 (match 12 is row 13).
    const int page = IndexOf(Kind::NewPage);
    EXPECT_LT(IndexOf(Kind::Text, "1012"), page);
    const TPrintOp next = surface.FindText("1013");
    EXPECT_GT(IndexOf(Kind::Text, "1013"), page);
    EXPECT_EQ(next.Rect.y(), 30);
    // Red proves the restart: had the count gone on, match 13 would be row 14, an even count, and
    // black.
    EXPECT_EQ(next.Font.Color, QColor(Qt::red)) << "the first row of a page counts 1";
}

TEST_F(FixturePrnListTest, ThePreviewDrawsTheListOnAPicture) {
    Section("Premier Division", 3);
    const QImage preview = FixturePreview(list, 600);
    EXPECT_EQ(preview.width(), 600);
    EXPECT_GE(preview.height(), list.PreviewHeight());
    // The three points lie on the frame, inside the title band, which starts at x = 15, and in the
    // white margin left of it.
    EXPECT_EQ(preview.pixelColor(1, 1), QColor(Qt::black)) << "the frame";
    EXPECT_EQ(preview.pixelColor(20, 7), Green) << "the title band";
    EXPECT_EQ(preview.pixelColor(10, 7), QColor(Qt::white));
}

TEST_F(FixturePrnListTest, AnOutrightPreviewIsAsHighAsItsDrawingNeeds) {
    // With one competitor per event no line can be shared, so twelve events need twenty-four
    // lines. A height that assumed pairs would cut off the end.
    for (int n = 1; n <= 12; ++n)
        Outright(QStringLiteral("Event %1").arg(n), 1);
    const QImage preview = FixturePreview(list, 600);
    // A second, much taller canvas of the same width measures the drawing: DrawOutrightList
    // returns the Y it ends at.
    QImage canvasImage(600, 2000, QImage::Format_RGB32);
    TPreviewCanvas canvas(canvasImage);
    EXPECT_GE(preview.height(), list.DrawOutrightList(canvas, 600));
}

// The program's own surface, writing a PDF: a list longer than a page gives two pages.
TEST_F(FixturePrnListTest, ALongListPrintsToPdfInPages) {
    // Declared first and so destroyed last: the folder outlives the surface that writes into it.
    QTemporaryDir dir;
    platform::TQtPrintOptions options;
    options.ToPdf = true;
    options.PdfFolder = dir.path();
    platform::TQtPrintSurface pdf(options);
    // Puts the PDF surface in place of the fixture's recording one until the end of the test, so
    // PrintList writes the file.
    platform::ScopedAppObject<platform::TPrintSurface> installed{pdf};
    for (int n = 0; n < 8; ++n)
        Section(QStringLiteral("League %1").arg(n), 12);
    EXPECT_EQ(list.PrintList(""), QString());
    EXPECT_TRUE(messages.Shown.isEmpty());
    EXPECT_GE(PdfPageSizes(pdf.LastPdfFile()).size(), 2);
}

} // namespace
