/*
 * Fetches the account figures of a range of days, shows them in a grid of labels and prints that
 * grid. OK runs the request through TACReport::Fetch and Read, and ShowFigures writes the result
 * into the boxes. Printing does not go back to the reply: Page gathers the texts from the labels,
 * so the labels are the state shared by the two steps. Print therefore stays disabled until a
 * first report has been shown.
 */
#include "accounts/windows/GetACReport.h"

#include "accounts/windows/ButtonEnabling.h"
#include "controls/DesignControls.h"
#include "controls/EnterKey.h"
#include "controls/TabOrder.h"
#include "controls/TerminalButton.h"
#include "foundation/DateTime.h"
#include "foundation/Errors.h"
#include "journal/JournaledPrint.h"
#include "platform/Clock.h"
#include "platform/PrintSurface.h"
#include "platform/widgets/Messages.h"
#include "settings/AppTextStrings.h"
#include "settings/Caption.h"
#include "settings/RegistryTermApp.h"
#include "settings/TextIds.h"

#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace {

constexpr TCaption TitleCaption{TextIds::AccountReportTitle, "Account Report"};
constexpr TCaption FromDateCaption{TextIds::FromDate, "From Date"};
constexpr TCaption ToDateCaption{TextIds::ToDate, "To Date"};
constexpr TCaption CountHdrCaption{TextIds::CountHeader, "Count"};
constexpr TCaption AmountHdrCaption{TextIds::AmountHeader, "Amount"};
constexpr TCaption BetsCaption{TextIds::Bets, "Bets:"};
constexpr TCaption TaxCaption{TextIds::Tax, "Tax:"};
constexpr TCaption WinsCaption{TextIds::Wins, "Wins:"};
constexpr TCaption DepCaption{TextIds::Deposits, "Deposits:"};
constexpr TCaption PayCaption{TextIds::Withdrawals, "Withdrawals:"};
constexpr TCaption TotalCaption{TextIds::Total, "Total:"};
constexpr TCaption BalanceCaption{TextIds::Balance, "Balance:"};
constexpr TCaption OkCaption{TextIds::Ok, "OK"};
constexpr TCaption PrintCaption{TextIds::Print, "Print"};
constexpr TCaption CloseCaption{TextIds::Close, "Close"};
// Has no text id, so FormShow leaves its label out of the captions it replaces, and both screen
// and printout keep this wording.
const QString CancelCaption = QStringLiteral("Cancelled Bets:");

constexpr int LabelX = 24;
constexpr int CountX = 200;
constexpr int AmountX = 320;
constexpr int RowTop = 110;
constexpr int RowStep = 28;

// Row 0 lies at y 110 and row 6 at 110 + 6 * 28 = 278. Row -1 is allowed and gives 82, where the
// column heads stand above the grid. A height of 22 in a step of 28 leaves 6 pixels between rows.
QRect Row(int x, int row, int width) {
    return QRect(x, RowTop + row * RowStep, width, 22);
}

// A box of the grid: white, right-aligned.
QLabel* NewBox(const QRect& place, QWidget* parent) {
    QLabel* box = NewLabel(QString(), place, parent);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A plain label does not fill its background, so the white set below would not show without
    // this.
    box->setAutoFillBackground(true);
    QPalette colours = box->palette();
    colours.setColor(QPalette::Window, Qt::white);
    box->setPalette(colours);
    return box;
}

// The locale's short date with the year in full: the long one with its weekday does not fit
// the picker, and a two-digit year is easy to misread.
QString PickerFormat() {
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // Turns dd/MM/yy into dd/MM/yyyy. Without the test, a format that already has yyyy would have
    // both of its pairs doubled and end up with eight letters.
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

QDateEdit* NewDatePicker(const QRect& place, QWidget* parent) {
    auto* picker = new QDateEdit(parent);
    picker->setDisplayFormat(PickerFormat());
    picker->setCalendarPopup(true);
    picker->setGeometry(place);
    return picker;
}

// Midnight is taken in UTC because it exists there on every day; in some local zones a clock
// change skips it.
QString DateText(const QDateEdit* picker) {
    return ShortDateText(QDateTime(picker->date(), QTime(0, 0), Qt::UTC));
}

} // namespace

// Rows 0 to 6 hold the figures. Row 7 stays empty to set the balance apart in row 8, at y 110 + 8
// * 28 = 334; its box ends at 356, clear of the buttons at 380. A further row has to fit into that
// space or the buttons and the fixed height must move.
TF_GetACReport::TF_GetACReport(QWidget* owner)
    : TTerminalDialog(owner),
      labFromDate(NewLabel(FromDateCaption.DesignText(), QRect(LabelX, 16, 150, 22), this)),
      FromDate(NewDatePicker(QRect(LabelX, 40, 200, 26), this)),
      labToDate(NewLabel(ToDateCaption.DesignText(), QRect(250, 16, 150, 22), this)),
      ToDate(NewDatePicker(QRect(250, 40, 200, 26), this)),
      labCountHdr(NewLabel(CountHdrCaption.DesignText(), Row(CountX, -1, 100), this)),
      labAmountHdr(NewLabel(AmountHdrCaption.DesignText(), Row(AmountX, -1, 110), this)),
      labBets(NewLabel(BetsCaption.DesignText(), Row(LabelX, 0, 160), this)),
      labBetCount(NewBox(Row(CountX, 0, 100), this)),
      labBetAmount(NewBox(Row(AmountX, 0, 110), this)),
      labTax(NewLabel(TaxCaption.DesignText(), Row(LabelX, 1, 160), this)),
      labTaxAmount(NewBox(Row(AmountX, 1, 110), this)),
      labCancel(NewLabel(CancelCaption, Row(LabelX, 2, 160), this)),
      labCancelCount(NewBox(Row(CountX, 2, 100), this)),
      labCancelAmount(NewBox(Row(AmountX, 2, 110), this)),
      labWins(NewLabel(WinsCaption.DesignText(), Row(LabelX, 3, 160), this)),
      labWinCount(NewBox(Row(CountX, 3, 100), this)),
      labWinAmount(NewBox(Row(AmountX, 3, 110), this)),
      labDep(NewLabel(DepCaption.DesignText(), Row(LabelX, 4, 160), this)),
      labDepCount(NewBox(Row(CountX, 4, 100), this)),
      labDepAmount(NewBox(Row(AmountX, 4, 110), this)),
      labPay(NewLabel(PayCaption.DesignText(), Row(LabelX, 5, 160), this)),
      labPayCount(NewBox(Row(CountX, 5, 100), this)),
      labPayAmount(NewBox(Row(AmountX, 5, 110), this)),
      labTotal(NewLabel(TotalCaption.DesignText(), Row(LabelX, 6, 160), this)),
      labTotCount(NewBox(Row(CountX, 6, 100), this)),
      labTotAmount(NewBox(Row(AmountX, 6, 110), this)),
      labBalance(NewLabel(BalanceCaption.DesignText(), Row(LabelX, 8, 160), this)),
      labBalanceAmount(NewBox(Row(AmountX, 8, 110), this)),
      btnOk(NewButton(OkCaption.DesignText(), QRect(LabelX, 380, 130, 35), this)),
      btnPrint(NewButton(PrintCaption.DesignText(), QRect(164, 380, 130, 35), this)),
      btnClose(NewButton(CloseCaption.DesignText(), QRect(304, 380, 130, 35), this)) {
    setObjectName(QStringLiteral("F_GetACReport"));
    setWindowTitle(TitleCaption.DesignText());
    setFixedSize(460, 430);
    labCountHdr->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labAmountHdr->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The total has no count: ShowFigures does not fill this box and Page passes no count for the
    // row.
    labTotCount->hide();
    // There are no figures to print until btnOkClick has shown a report.
    btnPrint->setEnabled(false);

    // A report only reads: Enter in a date shows it.
    new TEnterKey(this, btnOk);
    connect(btnOk, &QPushButton::clicked, this, &TF_GetACReport::btnOkClick);
    connect(btnPrint, &QPushButton::clicked, this, &TF_GetACReport::btnPrintClick);
    connect(btnClose, &QPushButton::clicked, this, &TF_GetACReport::btnCloseClick);
}

TF_GetACReport::~TF_GetACReport() = default;

// Puts the configured captions in place of the design wording, creates the picture buttons and
// sets both dates to today, so a plain OK asks for the current day.
void TF_GetACReport::FormShow() {
    setWindowTitle(TitleCaption.Shown());
    const std::pair<QLabel*, TCaption> captions[] = {
        {labFromDate, FromDateCaption}, {labToDate, ToDateCaption},
        {labCountHdr, CountHdrCaption}, {labAmountHdr, AmountHdrCaption},
        {labBets, BetsCaption},         {labTax, TaxCaption},
        {labWins, WinsCaption},         {labDep, DepCaption},
        {labPay, PayCaption},           {labTotal, TotalCaption},
        {labBalance, BalanceCaption},
    };
    for (const auto& [label, caption] : captions)
        SetCaption(label, caption);

    for (const auto& [button, caption] :
         {std::pair{btnOk, OkCaption}, {btnPrint, PrintCaption}, {btnClose, CloseCaption}})
        SetCaption(button, caption);
    OkButton = Picture(btnOk);
    PrintButton = Picture(btnPrint);
    CloseButton = Picture(btnClose);

    // The pickers hold days: the range runs from midnight of the first to the end of the last.
    const QDate today = platform::Now().date();
    FromDate->setDate(today);
    ToDate->setDate(today);
    SetVisualTabOrder(*this);
    // The agent starts in the first date, where Enter already stands for OK.
    FromDate->setFocus();
}

// Runs the whole fetch for the two chosen days. Only an answered request gets as far as the boxes
// and the Print button.
void TF_GetACReport::btnOkClick() {
    const TReplyOutcome report = TACReport::Fetch(FromDate->date(), ToDate->date());
    if (!report.Answered()) {
        platform::ShowMessage(AppTextStrings().Text(TextIds::ConnectionFailed));
        // Without an answer the window closes after the message, which also takes away any figures
        // of an earlier fetch.
        reject();
        return;
    }
    ShowFigures(TACReport::Read(report.Record));
    // Switches the design button and its picture together; setting btnPrint alone would leave the
    // picture button, the one the agent sees, as it was.
    EnableButton(btnPrint, PrintButton, true);
}

// The table pairs each box with the address of its text in f, so it is good only while f lives,
// which a local table respects. A figure added to the report needs a pair here and a line in Page,
// or it is missing from the screen or the paper.
void TF_GetACReport::ShowFigures(const TACReport::TFigures& f) {
    const std::pair<QLabel*, const QString*> boxes[] = {
        {labBetCount, &f.BetCount},           {labBetAmount, &f.BetAmount},
        {labCancelCount, &f.CancelCount},     {labCancelAmount, &f.CancelAmount},
        {labTaxAmount, &f.TaxAmount},         {labWinCount, &f.WinCount},
        {labWinAmount, &f.WinAmount},         {labDepCount, &f.DepCount},
        {labDepAmount, &f.DepAmount},         {labPayCount, &f.PayCount},
        {labPayAmount, &f.PayAmount},         {labTotAmount, &f.TotAmount},
        {labBalanceAmount, &f.BalanceAmount},
    };
    // A period without tax clears the box: a tax from an earlier period must not be printed.
    for (const auto& [box, text] : boxes)
        box->setText(*text);
}

// Built from the labels and not from the reply, so the paper carries the captions and number
// formats seen on the screen. Before ShowFigures has run the boxes are empty and the page would
// have no amounts.
TACReportPage TF_GetACReport::Page() const {
    // A null count marks a row without one and gives an empty text. The label and the amount are
    // read without a test and must not be null.
    auto line = [](const QLabel* label, const QLabel* count, const QLabel* amount) {
        return TACReportLine{label->text(), count ? count->text() : QString(), amount->text()};
    };
    TACReportPage page;
    page.Title = windowTitle();
    // The time of printing, not that of the fetch.
    page.Now = DateTimeText(platform::Now());
    page.FromDate = DateText(FromDate);
    page.ToDate = DateText(ToDate);
    page.CountHead = labCountHdr->text();
    page.AmountHead = labAmountHdr->text();
    page.Bets = line(labBets, labBetCount, labBetAmount);
    page.Tax = line(labTax, nullptr, labTaxAmount);
    page.Cancel = line(labCancel, labCancelCount, labCancelAmount);
    page.Wins = line(labWins, labWinCount, labWinAmount);
    page.Dep = line(labDep, labDepCount, labDepAmount);
    page.Pay = line(labPay, labPayCount, labPayAmount);
    page.Total = line(labTotal, nullptr, labTotAmount);
    page.Balance = line(labBalance, nullptr, labBalanceAmount);
    return page;
}

void TF_GetACReport::btnPrintClick() {
    // Taken once, so the journal's title and the receipt carry the same two dates. The callback
    // below refers to it, and it lives until the end of this method.
    const TACReportPage page = Page();
    // A missing or refusing printer is told to the agent; the report stays on the screen.
    try {
        PrintJournaled(
            {TReceiptKind::AccountReport, page.FromDate + QStringLiteral(" - ") + page.ToDate},
            [&page] {
                // The printer is created inside the callback and so exists only while the receipt
                // is being printed. An error that PrintJournaled lets through ends in the handlers
                // below.
                TReceiptPrinter printer(RegTermApp().AppKey);
                TACReportReceipt(page).Print(printer);
            });
    } catch (const EKalvioError& error) {
        // Uncaught, the exception would leave a slot called from Qt's event loop, which Qt does
        // not support.
        platform::ShowMessage(error.Message);
    } catch (const platform::EPrinterError& error) {
        platform::ShowMessage(error.Message);
    }
}

void TF_GetACReport::btnCloseClick() {
    reject();
}
