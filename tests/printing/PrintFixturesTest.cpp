/*
 * Drives the window that collects fixture grids, previews them and prints them. Each test hands it
 * grids of matches or outright events, which it turns into rows of one collection, and then clicks
 * its handlers. Dialog and question answers must be queued before the click that needs them. The
 * results are read from the collection, the preview label, the shown messages, the stored printer
 * settings and the recording printer. The collection lives from showing the window to closing it,
 * so tests that print twice show the window again.
 */
#include "printing/windows/PrintFixtures.h"

#include "platform/RecordingPrintSurface.h"
#include "platform/widgets/PrinterSetupDialog.h"
#include "printing/FixturePrnList.h"
#include "settings/RegistryPrinterCfg.h"

#include "tests/betting/BettingWindowFixture.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>

namespace {

using platform::TAnswer;
using platform::TPrintOp;

// A grid as the fixture selection for printing hands it over: captions in row 0.
std::unique_ptr<QTableWidget> Grid(const QList<QStringList>& rows) {
    // One row more than the data, for the captions. Row 0 and the cells a short row leaves out get
    // no item at all, so item() returns null for them.
    auto grid = std::make_unique<QTableWidget>(int(rows.size()) + 1, 7);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid->setItem(r + 1, c, new QTableWidgetItem(rows[r][c]));
    return grid;
}

// Every match has the same prices and kick-off. Only the code, from 1001, and the name differ.
std::unique_ptr<QTableWidget> Matches(int count) {
    QList<QStringList> rows;
    for (int n = 1; n <= count; ++n)
        rows << QStringList{QString::number(1000 + n),
                            QStringLiteral("Match %1").arg(n),
                            "2.50",
                            "3.10",
                            "2.80",
                            "2",
                            "19 Dec 2026, 15:00"};
    return Grid(rows);
}

// Event 7 with three competitors, and the empty row that ends every outright grid.
std::unique_ptr<QTableWidget> Outrights() {
    // An event row has its name in column 0 and its kick-off in column 3, while a competitor has
    // the name in column 1 and the price in column 2. In the collection both names end up in
    // column 1 and the kick-off in column 6.
    return Grid({{"Premier Division Winner", "", "", "19 Dec 2026, 15:00"},
                 {"", "Harbour City", "2.50", ""},
                 {"", "Northgate United", "3.00", ""},
                 {"", "Riverside Rovers", "4.00", ""},
                 {}});
}

// The window on the recording printer, with texts stored as "Text <n>", shown as its owner
// shows it.
class PrintFixturesTest : public BettingWindowTest {
protected:
    // The texts are stored before the window is shown, because showing it sets the title and
    // labels from them. The application name is the one config is opened with, so both work on the
    // same settings.
    PrintFixturesTest() {
        urls.AppName = "Kalvio";
        for (int n : {1, 6, 17, 45, 63, 64, 71, 92, 126, 346, 347, 357, 358, 359, 360})
            texts.StoreText(QStringLiteral("TEXTSTRING(%1)").arg(n),
                            QStringLiteral("Text %1").arg(n));
        window.show();
    }
    QStringList Titles() const {
        QStringList titles;
        // Dereferenced without a check: this may be called only while the window is open and has a
        // collection.
        const TFixturePrnList& list = *window.Collection;
        for (int r = 0; r < list.RowCount(); ++r)
            if (list.RowKinds[size_t(r)].Kind == FixturePrnItemType::Title)
                titles << list.Columns[1][r];
        return titles;
    }
    // The print dialog: the printer it offered first, then the one chosen.
    void ChoosePrinter(int row, int* offered = nullptr) {
        // Only queues the driver, which runs when the dialog opens. Call it before btnPrintClick,
        // and keep the variable behind offered alive until that click returns.
        modal.QueueFor<platform::TPrinterSetupDialog>([row, offered](auto& dialog) {
            // Read before the row is changed, or it would report the test's choice and not the
            // window's.
            if (offered)
                *offered = dialog.lbPrinters->currentRow();
            dialog.lbPrinters->setCurrentRow(row);
            dialog.accept();
        });
    }

    platform::TRecordingPrintSurface printer;
    TRegistryPrinterCfg config{"Kalvio"};
    // Declared before the window so that it is destroyed after it. A Qt parent deletes the
    // children it still has, which must not happen to a member.
    QWidget owner;
    TF_PrintFixtures window{&owner};
};

TEST_F(PrintFixturesTest, ShowingStartsAnEmptyCollectionWithTheTextsAndPictureButtons) {
    EXPECT_EQ(window.windowTitle(), "Text 346");
    ASSERT_TRUE(window.Collection);
    // Mode 0 means that no kind is chosen yet, so the first grid of either kind is taken without a
    // question.
    EXPECT_EQ(window.Collection->ListMode, 0);
    EXPECT_EQ(window.Collection->PageLabel, "Text 357");
    EXPECT_EQ(window.Collection->KickoffLabel, "Text 358");
    QStringList captions;
    for (const TTerminalButton* button : window.panButtons->findChildren<TTerminalButton*>())
        captions << button->Caption();
    EXPECT_EQ(captions, (QStringList{"Text 45", "Text 347", "Text 1", "Text 126"}));
    EXPECT_EQ(window.Preview, nullptr);
    // The first caption is a fixed word, the other six come from the stored texts.
    EXPECT_EQ(TF_PrintFixtures::MatchHeads(), (QStringList{"Code", "Text 17", "Text 64", "Text 63",
                                                           "Text 6", "Text 92", "Text 71"}));
}

TEST_F(PrintFixturesTest, TwoMatchGridsMakeOneCollectionPreviewedTogether) {
    window.AddMatchGrid(*Matches(3), "  Premier Division");
    window.AddMatchGrid(*Matches(2), "First Division");
    // Both grids are of the same kind, so the second is appended without asking.
    EXPECT_TRUE(messages.Questions.isEmpty());
    EXPECT_EQ(Titles(), (QStringList{"Premier Division", "First Division"})) << "leading blanks go";
    // Each grid adds a title and a heading to its matches: 5 rows and 4 rows, 9 in all.
    EXPECT_EQ(window.Collection->RowCount(), 2 + 3 + 2 + 2);
    EXPECT_EQ(window.Collection->Columns[1][1], "Text 17");
    EXPECT_EQ(window.Collection->Columns[6][2], "19 Dec 2026, 15:00");
    ASSERT_NE(window.Preview, nullptr);
    EXPECT_EQ(window.Preview->geometry().topLeft(), QPoint(13, 13));
    // The label starts 13 units in, so with 25 taken off the width 12 remain free on the right.
    EXPECT_EQ(window.Preview->width(), window.sbFixList->width() - 25);
    EXPECT_GE(window.Preview->height(), window.Collection->PreviewHeight());
    EXPECT_FALSE(window.Preview->pixmap().isNull());
}

TEST_F(PrintFixturesTest, AnOutrightGridGivesATitleEventHeadingsCompetitorsAndAnEmptyTitle) {
    window.AddOutrightGrid(*Outrights(), "  Championship Winner");
    const TFixturePrnList& list = *window.Collection;
    EXPECT_EQ(list.ListMode, TFixturePrnList::OutrightLists);
    const std::vector<int> kinds{FixturePrnItemType::Title, FixturePrnItemType::Heading,
                                 FixturePrnItemType::Data,  FixturePrnItemType::Data,
                                 FixturePrnItemType::Data,  FixturePrnItemType::Title};
    ASSERT_EQ(list.RowCount(), int(kinds.size()));
    for (size_t r = 0; r < kinds.size(); ++r)
        EXPECT_EQ(list.RowKinds[r].Kind, kinds[r]) << r;
    EXPECT_EQ(list.Columns[1][0], "  Championship Winner") << "an outright title keeps its blanks";
    EXPECT_EQ(list.Columns[1][1], "Premier Division Winner");
    EXPECT_EQ(list.Columns[6][1], "19 Dec 2026, 15:00");
    EXPECT_EQ((QStringList{list.Columns[0][2], list.Columns[1][2], list.Columns[2][2]}),
              (QStringList{"", "Harbour City", "2.50"}));
    // The empty row that ends the grid becomes a title without text, the sixth row of the
    // collection.
    EXPECT_EQ(list.Columns[1][5], "");
    EXPECT_NE(window.Preview, nullptr);
}

TEST_F(PrintFixturesTest, AChangeOfKindAsksAndOnlyYesReplacesTheCollection) {
    // Rows left after the second grid: Cancel keeps the first grid's count, Yes leaves only the
    // second's. Outrights give 6 rows, two matches with title and heading give 4.
    const struct {
        bool outrightFirst;
        TAnswer answer;
        const char* question;
        int rows;
    } cases[] = {{true, TAnswer::Cancel, "Text 359", 6},
                 {true, TAnswer::Yes, "Text 359", 2 + 2},
                 {false, TAnswer::Cancel, "Text 360", 4},
                 {false, TAnswer::Yes, "Text 360", 6}};
    for (const auto& c : cases) {
        // Empties the collection left by the previous case. Otherwise adding the first grid could
        // already ask about a change of kind and use up an answer.
        window.btnAbortClick();
        messages.Questions.clear();
        if (c.outrightFirst)
            window.AddOutrightGrid(*Outrights(), "Winner");
        else
            window.AddMatchGrid(*Matches(2), "League");
        // Watched, not compared by address: a new preview may be given the old one's memory.
        const QPointer<QLabel> before = window.Preview;
        messages.QueueAnswer(c.answer);
        if (c.outrightFirst)
            window.AddMatchGrid(*Matches(2), "League");
        else
            window.AddOutrightGrid(*Outrights(), "Winner");
        EXPECT_EQ(messages.Questions, QStringList{c.question});
        EXPECT_EQ(window.Collection->RowCount(), c.rows);
        const bool kept = c.answer != TAnswer::Yes;
        // The guarded pointer turns null when the old label is deleted, so a replaced preview
        // gives false even if the new label has the same address.
        EXPECT_EQ(!before.isNull() && window.Preview == before, kept)
            << "the preview stays as it was on Cancel";
        // The list is an outright one if it began so and was kept, or began as matches and was
        // replaced. Both sides being equal covers the two.
        EXPECT_EQ(window.Collection->ListMode == TFixturePrnList::OutrightLists,
                  c.outrightFirst == kept);
    }
}

TEST_F(PrintFixturesTest, AConfirmedPrintStoresThePrinterAndTheNextPrintStartsOnIt) {
    window.AddMatchGrid(*Matches(2), "League");
    // A value currentRow() cannot give, as it returns -1 when nothing is selected. A driver that
    // never ran would show up as -2.
    int offered = -2;
    ChoosePrinter(1, &offered);
    window.btnPrintClick();
    EXPECT_EQ(offered, 0) << "the current (default) printer";
    EXPECT_EQ(printer.JobsStarted, 1);
    EXPECT_EQ(printer.PrinterIndex(), 1);
    EXPECT_TRUE(config.GetPrintoutPrinterExist());
    EXPECT_EQ(config.GetPrintoutPrinterIdx(), 1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.Collection, nullptr) << "closing discards the collection";

    // Moves the printer back to the first one, so that the offer of 1 below can only come from the
    // stored setting.
    printer.SetPrinterIndex(0);
    window.show();
    ASSERT_TRUE(window.Collection);
    EXPECT_EQ(window.Collection->RowCount(), 0) << "a new, empty collection";
    window.AddOutrightGrid(*Outrights(), "Winner");
    ChoosePrinter(1, &offered);
    window.btnPrintClick();
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(printer.JobsStarted, 2);
    EXPECT_TRUE(messages.Shown.isEmpty());
}

// The pages that carry a page number, from what reached the printer.
QList<int> PrintedPages(const platform::TRecordingPrintSurface& printer) {
    QList<int> pages;
    // The label and its blank are 9 characters, so the number starts at at + 9. Lines without the
    // label, such as the matches, are skipped.
    for (const QString& line : printer.TextLines())
        if (const qsizetype at = line.indexOf("Text 357 "); at >= 0)
            pages << line.mid(at + 9).toInt();
    return pages;
}

TEST_F(PrintFixturesTest, APageRangeSendsOnlyThosePages) {
    const auto printPages = [this](int from, int to) {
        // Drops the pages of the run before, which would otherwise be counted again. Each print
        // closes the window, so it is shown again and filled anew.
        printer.Ops.clear();
        window.show();
        window.AddMatchGrid(*Matches(250), "League");
        modal.QueueFor<platform::TPrinterSetupDialog>([from, to](auto& dialog) {
            // The dialog may not be on screen while the driver runs. isVisibleTo tells whether the
            // field would show if the dialog did.
            EXPECT_TRUE(dialog.sePageFrom->isVisibleTo(&dialog));
            dialog.sePageFrom->setValue(from);
            dialog.sePageTo->setValue(to);
            dialog.accept();
        });
        window.btnPrintClick();
        return PrintedPages(printer);
    };
    // A last page of 0 sets no upper limit, so this run gives the full list of pages to compare
    // with.
    const QList<int> all = printPages(1, 0);
    ASSERT_GE(all.size(), 4) << "a list of several pages";
    EXPECT_EQ(printPages(2, 3), (QList<int>{2, 3}));
    // Two pages need a single break between them. The pages left out before and after add none of
    // their own.
    EXPECT_EQ(printer.OfKind(platform::TPrintOp::TKind::NewPage).size(), 1u);
    // From page 3 to the end is the full list without its first two entries.
    EXPECT_EQ(printPages(3, 0), all.mid(2));
    EXPECT_EQ(printPages(3, 1), QList<int>{3}) << "a last page before the first is the first";
    EXPECT_TRUE(messages.Shown.isEmpty()) << "printed on a printer, no file to tell";
}

// The "PDF file" printer: its file's path is what the agent is told.
TEST_F(PrintFixturesTest, AListPrintedToAFileSaysWhere) {
    // Constructed after the fixture's printer and so used in its place. A surface that names a
    // last file is what makes the window show the message.
    struct TFileSurface : platform::TRecordingPrintSurface {
        QString LastFile() const override { return QStringLiteral("/home/shop/fixtures.pdf"); }
    } file;
    window.AddMatchGrid(*Matches(2), "League");
    ChoosePrinter(0);
    window.btnPrintClick();
    EXPECT_EQ(file.JobsStarted, 1);
    EXPECT_EQ(messages.Shown, QStringList{"The fixture list was saved to /home/shop/fixtures.pdf"});
}

TEST_F(PrintFixturesTest, ACancelledDialogPrintsNothingKeepsTheChoiceAndClosesTheWindow) {
    window.AddMatchGrid(*Matches(2), "League");
    window.btnPrintClick(); // no driver: the dialog is cancelled
    // The dialog did open, once. With no driver queued it ends as cancelled, and no printer is
    // stored.
    EXPECT_EQ(modal.Opened, QStringList{"platform::TPrinterSetupDialog"});
    EXPECT_EQ(printer.JobsStarted, 0);
    EXPECT_FALSE(config.GetPrintoutPrinterExist());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PrintFixturesTest, PrintingAfterClearPrintsTheHeaderReportsTheErrorAndCloses) {
    window.AddMatchGrid(*Matches(2), "League");
    // Clearing removes the rows and the preview but leaves the window open, so printing is still
    // possible.
    window.btnAbortClick();
    EXPECT_EQ(window.Preview, nullptr);
    ChoosePrinter(0);
    window.btnPrintClick();
    EXPECT_EQ(messages.Shown, QStringList{"Error when printing..."});
    // The one text is the page header, drawn before the empty list is found to have nothing to
    // print.
    EXPECT_EQ(printer.Texts().size(), 1u);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PrintFixturesTest, AFailedOutrightPrintKeepsTheWindowAndItsCollection) {
    printer.Refusal = "Out of paper";
    window.AddOutrightGrid(*Outrights(), "Winner");
    ChoosePrinter(0);
    window.btnPrintClick();
    // For outrights the printer's own message is shown, and the window stays open with its rows so
    // that the agent can try again. A failed fixture list closes the window.
    EXPECT_EQ(messages.Shown, QStringList{"Out of paper"});
    EXPECT_FALSE(printer.Printing());
    EXPECT_TRUE(window.isVisible());
    ASSERT_TRUE(window.Collection);
    EXPECT_EQ(window.Collection->RowCount(), 6);
}

TEST_F(PrintFixturesTest, TheSheetLogoIsPrintedWhenSelected) {
    const QString logo = pictureFolder() + "BtnBlank1.jpg";
    // The file name and the choice to print it are separate settings, and the test sets both.
    config.SetSheetLogoFileName(logo);
    config.SetSheetLogoSelected(true);
    window.AddMatchGrid(*Matches(1), "League");
    ChoosePrinter(0);
    window.btnPrintClick();
    const auto pictures = printer.OfKind(TPrintOp::TKind::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    // A picture operation records the path of its file as its text.
    EXPECT_EQ(pictures[0].Text, logo);
}

TEST_F(PrintFixturesTest, AddFixturesHandsTheFocusBackAndKeepsTheCollection) {
    owner.show();
    window.AddMatchGrid(*Matches(1), "League");
    window.btnAddFixturesClick();
    EXPECT_TRUE(window.isVisible());
    // Title, heading and one match are still there: going back for more fixtures discards nothing,
    // whereas closing drops both the preview and the collection.
    EXPECT_EQ(window.Collection->RowCount(), 3);
    window.btnCloseClick();
    EXPECT_EQ(window.Preview, nullptr);
    EXPECT_EQ(window.Collection, nullptr);
}

} // namespace
