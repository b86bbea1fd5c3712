/*
 * Collects fixture grids into one printable list, shows it as a single picture in a scroll box and
 * prints it on the printer the agent picks. Showing the window makes a new Collection; each added
 * grid is copied into it row by row, and RefreshPreview then draws the entire collection again. A
 * grid of the other kind first goes through ConfirmKind, which clears the collection if the agent
 * agrees. Printing ends by closing the window unless an outright list fails, and done() drops the
 * collection, so the add and print methods do nothing without one.
 */
#include "printing/windows/PrintFixtures.h"

#include "comms/UrlList.h"
#include "controls/DesignControls.h"
#include "controls/PlainCaption.h"
#include "controls/TabOrder.h"
#include "controls/TerminalButton.h"
#include "platform/AppObject.h"
#include "platform/PageRangeSurface.h"
#include "platform/PrintSurface.h"
#include "platform/widgets/Messages.h"
#include "platform/widgets/PrinterSetupDialog.h"
#include "printing/FixturePreview.h"
#include "printing/FixturePrnList.h"
#include "settings/AppTextStrings.h"
#include "settings/Caption.h"
#include "settings/RegistryPrinterCfg.h"
#include "settings/TextIds.h"
#include "settings/windows/PictureButton.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableWidget>

namespace {

constexpr TCaption WindowCaption{TextIds::PrintFixturesTitle, "Print Fixtures"};
constexpr TCaption CloseCaption{TextIds::Exit, "Close"};
constexpr TCaption AddFixturesCaption{TextIds::AddFixtures, "Add Fixtures"};
constexpr TCaption PrintCaption{TextIds::Print, "Print"};
constexpr TCaption ClearCaption{TextIds::Clear, "Clear"};
constexpr TCaption PageCaption{TextIds::Page, "Page"};
constexpr TCaption KickoffCaption{TextIds::KickoffLabel, "Kick-off:"};
constexpr TCaption MatchCaption{TextIds::Match, "Match"};
constexpr TCaption HomeCaption{TextIds::Home, "Home"};
constexpr TCaption DrawCaption{TextIds::Draw, "Draw"};
constexpr TCaption AwayCaption{TextIds::Away, "Away"};
constexpr TCaption MinCaption{TextIds::Min, "Min"};
constexpr TCaption KickoffHeadCaption{TextIds::Kickoff, "Kick-off"};

const QString SavedToText = QStringLiteral("The fixture list was saved to %1");

// The preview lies this far inside the scroll box.
constexpr int PreviewMargin = 13;

// Without the blanks and control characters in front.
QString TrimLeft(const QString& text) {
    // Compares with the blank, so tabs and line breaks in front go too; "\t 1X2" gives "1X2", and
    // a text of blanks alone gives an empty string.
    qsizetype start = 0;
    while (start < text.size() && text[start] <= u' ')
        ++start;
    return text.mid(start);
}

QString Cell(const QTableWidget& grid, int row, int column) {
    // A table cell that was never filled has no item and reads as empty text.
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text() : QString();
}

} // namespace

TF_PrintFixtures::TF_PrintFixtures(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      panFixList(new QFrame(this)), sbFixList(new QScrollArea(panFixList)),
      panButtons(new QFrame(this)),
      btnPrint(NewButton(PrintCaption.DesignText(), QRect(8, 16, 130, 35), panButtons)),
      btnAbort(NewButton(ClearCaption.DesignText(), QRect(146, 16, 130, 35), panButtons)),
      btnAddFixtures(
          NewButton(AddFixturesCaption.DesignText(), QRect(284, 16, 130, 35), panButtons)),
      btnClose(NewButton(CloseCaption.DesignText(), QRect(621, 16, 130, 35), panButtons)),
      PrnDlg(new platform::TPrinterSetupDialog(this)), OwnerWindow(owner),
      previewArea(new QWidget) {
    // Captions get their design texts here; FormShow replaces them with the shown ones at each new
    // collection.
    setObjectName(QStringLiteral("F_PrintFixtures"));
    setWindowTitle(WindowCaption.DesignText());
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(759, 693);
    panFixList->setGeometry(0, 0, 759, 633);
    panFixList->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panButtons->setGeometry(0, 633, 759, 60);
    sbFixList->setGeometry(panFixList->rect());
    sbFixList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sbFixList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // previewArea is made without a parent; the scroll area becomes its owner here and deletes it.
    sbFixList->setWidget(previewArea);
    previewArea->resize(sbFixList->viewport()->width(), 0);

    connect(btnPrint, &QPushButton::clicked, this, &TF_PrintFixtures::btnPrintClick);
    connect(btnAbort, &QPushButton::clicked, this, &TF_PrintFixtures::btnAbortClick);
    connect(btnAddFixtures, &QPushButton::clicked, this, &TF_PrintFixtures::btnAddFixturesClick);
    connect(btnClose, &QPushButton::clicked, this, &TF_PrintFixtures::btnCloseClick);
}

// Defined here, where TFixturePrnList is complete: the header only declares it, and the unique_ptr
// needs the full type to delete it.
TF_PrintFixtures::~TF_PrintFixtures() = default;

// The order is that of the grid columns 0 to 6. AddMatchGrid takes the heads by position, so a
// change of order here must be made there and in the grids too.
QStringList TF_PrintFixtures::MatchHeads() {
    return {QStringLiteral("Code"),    MatchCaption.Shown(), HomeCaption.Shown(),
            DrawCaption.Shown(),       AwayCaption.Shown(),  MinCaption.Shown(),
            KickoffHeadCaption.Shown()};
}

void TF_PrintFixtures::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each showing by the owner starts a collection; the system's own (a restore) does not.
    if (!event->spontaneous() && !Collection)
        FormShow();
}

void TF_PrintFixtures::FormShow() {
    // The labels below are set on the collection, so it must exist first.
    Collection = std::make_unique<TFixturePrnList>();
    setWindowTitle(WindowCaption.Shown());
    const std::pair<QPushButton*, TCaption> buttons[] = {{btnPrint, PrintCaption},
                                                         {btnAddFixtures, AddFixturesCaption},
                                                         {btnClose, CloseCaption},
                                                         {btnAbort, ClearCaption}};
    Collection->PageLabel = PageCaption.Shown();
    Collection->KickoffLabel = KickoffCaption.Shown();
    for (const auto& [button, caption] : buttons) {
        button->setText(PlainCaption(caption.Shown()));
        // Kept in a list because they live for one showing only: FormClose removes them, else each
        // new showing would lay another set over the buttons.
        pictureButtons.push_back(NewPictureButton(button));
    }
    SetVisualTabOrder(*this);
}

void TF_PrintFixtures::FormClose() {
    // Later: the close may come from a click that one of them is still handling.
    for (TTerminalButton* button : pictureButtons) {
        // Hidden at once, since deleteLater deletes only when control is back in the event loop.
        button->hide();
        button->deleteLater();
    }
    pictureButtons.clear();
    // An empty Collection is also what lets the next showEvent start a new one. Running FormClose
    // twice does no harm: the list is empty and the reset has nothing to delete.
    Collection.reset();
}

void TF_PrintFixtures::done(int result) {
    // Comes first because QDialog::done hides the dialog and emits its signals; whatever reacts to
    // them finds the collection already gone.
    FormClose();
    QDialog::done(result);
}

// Asks only when ListMode is otherMode. Any answer but Yes leaves rows and preview as they were,
// and the caller must then add nothing.
bool TF_PrintFixtures::ConfirmKind(int otherMode, int question) {
    if (Collection->ListMode != otherMode)
        return true;
    if (platform::Messages().AskYesCancel(AppTextStrings().Text(question)) !=
        platform::TAnswer::Yes)
        return false;
    // The same path as the Clear button, so the old preview goes together with the rows it shows.
    btnAbortClick();
    return true;
}

// Ignored while no collection is held; that test stands first because ConfirmKind reads the
// collection. The heads come from MatchHeads and not from row 0, so a grid of 3 rows adds one
// section with rows 1 and 2.
void TF_PrintFixtures::AddMatchGrid(const QTableWidget& grid, const QString& title) {
    if (!Collection || !ConfirmKind(TFixturePrnList::OutrightLists, TextIds::ReplaceOutrights))
        return;
    const QStringList heads = MatchHeads();
    Collection->AddSection(heads[0], TrimLeft(title), TrimLeft(heads[1]), heads[2], heads[3],
                           heads[4], heads[5], heads[6]);
    for (int row = 1; row < grid.rowCount(); ++row)
        Collection->AddRow(Cell(grid, row, 0), Cell(grid, row, 1), Cell(grid, row, 2),
                           Cell(grid, row, 3), Cell(grid, row, 4), Cell(grid, row, 5),
                           Cell(grid, row, 6));
    RefreshPreview();
}

// Column 2 decides what a row becomes. With "3.50" there, columns 1 and 2 make a competitor row;
// with nothing there, or no item at all, columns 0 and 3 make a further heading under the title.
void TF_PrintFixtures::AddOutrightGrid(const QTableWidget& grid, const QString& title) {
    if (!Collection || !ConfirmKind(TFixturePrnList::FixtureLists, TextIds::ReplaceFixtures))
        return;
    Collection->AddOutrightHeading(title, QString());
    for (int row = 1; row < grid.rowCount(); ++row) {
        const QString price = Cell(grid, row, 2);
        if (!price.isEmpty())
            Collection->AddRow(QString(), Cell(grid, row, 1), price, QString(), QString(),
                               QString(), QString());
        else
            Collection->AddOutrightHeading(Cell(grid, row, 0), Cell(grid, row, 3));
    }
    RefreshPreview();
}

// Needs a Collection. The old label is deleted before the new one is made, so just one is ever in
// the box.
void TF_PrintFixtures::RefreshPreview() {
    FreePreview();
    // The box is 759 wide, which leaves 734 for the drawing; from its left margin of 13 it ends at
    // 747.
    const int width = sbFixList->width() - 25;
    const QImage image = FixturePreview(*Collection, width);
    Preview = NewLabel(QString(), QRect(PreviewMargin, PreviewMargin, width, image.height()),
                       previewArea);
    Preview->setPixmap(QPixmap::fromImage(image));
    // A child added to a parent that is already visible stays hidden until it is shown.
    Preview->show();
    // The margin counts above and below: an image 600 high gives an area of 626, and the scroll
    // range follows from that.
    previewArea->resize(sbFixList->viewport()->width(), image.height() + 2 * PreviewMargin);
}

void TF_PrintFixtures::FreePreview() {
    // Deleting the label also takes it out of previewArea, and deleting null does nothing, so this
    // may be called with no preview.
    delete Preview;
    Preview = nullptr;
    previewArea->resize(previewArea->width(), 0);
}

void TF_PrintFixtures::btnAbortClick() {
    FreePreview();
    if (Collection)
        Collection->ClearRows();
}

// Leaves this window and its collection open, so grids picked next in the owner are added to what
// is already there.
void TF_PrintFixtures::btnAddFixturesClick() {
    if (!OwnerWindow)
        return;
    OwnerWindow->activateWindow();
    OwnerWindow->raise();
    OwnerWindow->setFocus();
}

void TF_PrintFixtures::btnCloseClick() {
    FreePreview();
    // On a visible dialog close() leads through reject() to done(), where the collection is
    // discarded.
    close();
}

void TF_PrintFixtures::btnPrintClick() {
    if (!Collection)
        return;
    {
        TRegistryPrinterCfg config(UrlList().AppName);
        // An empty path stands for no logo.
        const QString logoPath =
            config.GetSheetLogoSelected() ? config.GetSheetLogoFileName() : QString();
        platform::TPrintSurface& printer = platform::PrintSurface();
        printer.SetEscPosPrinter(config.GetEscPosPrinter());
        // A stored printer that is no longer installed leaves the dialog on the current one.
        if (config.GetPrintoutPrinterExist())
            printer.SetPrinterIndex(config.GetPrintoutPrinterIdx());
        // A long list may be printed in parts, or again from a page that jammed.
        PrnDlg->OfferPageRange();
        // A cancelled dialog stores no printer and prints nothing, but the window still closes at
        // the end.
        if (PrnDlg->Execute()) {
            // Stored before printing, so the choice is remembered even when the print fails.
            config.SetPrintoutPrinterIdx(printer.PrinterIndex());
            platform::TPageRangeSurface pages(printer, PrnDlg->FromPage(), PrnDlg->ToPage());
            // Until the end of this block the application's print surface is the page range one,
            // which passes on to the chosen printer. Declared after pages, it is taken down before
            // the surface it refers to.
            const platform::ScopedAppObject<platform::TPrintSurface> installed(pages);
            // The two kinds report failure differently: the outright list throws, the match list
            // returns the message, empty on success.
            if (Collection->ListMode == TFixturePrnList::OutrightLists) {
                try {
                    Collection->PrintOutrightList(logoPath);
                } catch (const std::exception& error) {
                    // The collection stays, so the agent can try again.
                    platform::ShowMessage(QString::fromUtf8(error.what()));
                    // Leaves before the btnCloseClick at the end, which would discard the
                    // collection.
                    return;
                }
            } else if (const QString failed = Collection->PrintList(logoPath); !failed.isEmpty()) {
                platform::ShowMessage(failed);
            }
            // The "PDF file" printer writes a file: the agent must know where it is.
            if (const QString file = printer.LastFile(); !file.isEmpty())
                platform::ShowMessage(SavedToText.arg(file));
        }
    }
    btnCloseClick();
}
