/*
 * Shows one day's shifts of this terminal and acts on the selected one. Refresh reloads Listed and
 * the grid, finds the earlier selection again by shift number and calls ShowChosen, which sets the
 * buttons and the figures. Chosen uses the grid's current row as an index into Listed, so the two
 * must hold the same shifts in the same order. Printing, a no sale and a cash-up are each followed
 * by a Refresh, as is a change of the counter's status.
 */
#include "shift/windows/ShiftWindow.h"

#include "printing/CashDrawer.h"

#include "controls/TextGrid.h"
#include "platform/Clock.h"
#include "platform/widgets/Messages.h"
#include "platform/widgets/ModalRunner.h"
#include "printing/CounterStatus.h"
#include "printing/DayReport.h"
#include "shift/ShiftPrint.h"
#include "shift/ShiftReport.h"
#include "shift/windows/CashUp.h"

#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The expected cash is asked of the book for open and closed shifts alike, while the difference
// comes from the cash-up record and stays blank until there is one.
QStringList ShiftRow(TShiftBook& book, const TShift& s) {
    const QLocale locale;
    const TShiftFigures f = book.Figures(s);
    return {QString::number(s.Number),
            s.Agent,
            locale.toString(s.Opened.time(), QLocale::ShortFormat),
            s.Closed ? locale.toString(s.Closed->At, QLocale::ShortFormat) : QStringLiteral("open"),
            TDayReport::Money(f.ExpectedCents()),
            s.Closed ? TDayReport::Money(s.Closed->DifferenceCents()) : QString()};
}

} // namespace

TF_Shift::TF_Shift(QWidget* owner, int terminalId, const QString& agent, const QString& appKey)
    : QDialog(owner), edDay(new QDateEdit(this)),
      gridShifts(NewTextGrid({QStringLiteral("Shift"), QStringLiteral("Agent"),
                              QStringLiteral("Opened"), QStringLiteral("Cashed up"),
                              QStringLiteral("Expected"), QStringLiteral("Difference")},
                             QRect(16, 52, 470, 420), this)),
      labFigures(new QLabel(this)),
      gridFigures(
          NewTextGrid({QStringLiteral("What"), QStringLiteral("Count"), QStringLiteral("Amount")},
                      QRect(502, 52, 490, 420), this)),
      btnPrintX(new QPushButton(QStringLiteral("Print X report"), this)),
      btnNoSale(new QPushButton(QStringLiteral("No sale"), this)),
      btnCashUp(new QPushButton(QStringLiteral("Cash up"), this)),
      btnPrintZ(new QPushButton(QStringLiteral("Print Z report"), this)),
      btnClose(new QPushButton(QStringLiteral("Close"), this)), terminalId(terminalId),
      agent(agent), appKey(appKey) {
    setObjectName(QStringLiteral("F_Shift"));
    setWindowTitle(QStringLiteral("Shifts"));
    setFixedSize(1008, 540);
    edDay->setGeometry(16, 16, 150, 26);
    edDay->setCalendarPopup(true);
    // Set before dateChanged is connected, so the first load is the explicit Refresh at the end of
    // the constructor.
    edDay->setDate(platform::Now().date());
    labFigures->setGeometry(502, 20, 490, 22);
    labFigures->setTextFormat(Qt::PlainText);
    btnPrintX->setGeometry(16, 486, 150, 35);
    btnNoSale->setGeometry(176, 486, 120, 35);
    btnCashUp->setGeometry(306, 486, 150, 35);
    btnPrintZ->setGeometry(466, 486, 150, 35);
    btnClose->setGeometry(862, 486, 130, 35);
    connect(edDay, &QDateEdit::dateChanged, this, &TF_Shift::Refresh);
    connect(gridShifts, &QTableWidget::itemSelectionChanged, this, &TF_Shift::ShowChosen);
    connect(btnPrintX, &QPushButton::clicked, this, &TF_Shift::btnPrintXClick);
    connect(btnNoSale, &QPushButton::clicked, this, &TF_Shift::btnNoSaleClick);
    connect(btnCashUp, &QPushButton::clicked, this, &TF_Shift::btnCashUpClick);
    connect(btnPrintZ, &QPushButton::clicked, this, &TF_Shift::btnPrintZClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Every booking is told to the counter's status: the running figures follow it.
    connect(&CounterStatus(), &TCounterStatus::Changed, this, &TF_Shift::Refresh);
    Refresh();
}

void TF_Shift::Refresh() {
    // Remembered as a number because Chosen points into Listed, which is about to be cleared. 0
    // stands for no selection.
    const qint64 chosen = Chosen() ? Chosen()->Number : 0;
    TShiftBook book = ShiftBook();
    Listed.clear();
    for (const TShift& s : book.Day(edDay->date()))
        if (s.TerminalId == terminalId)
            Listed.append(s);
    QList<QStringList> rows;
    // The last shift is the fallback when the earlier choice is not in the new list. With three
    // shifts this starts at 2 and goes to 0 if the first is the one chosen before; an empty list
    // gives -1 and selects nothing.
    int select = int(Listed.size()) - 1;
    for (int i = 0; i < Listed.size(); ++i) {
        rows.append(ShiftRow(book, Listed[i]));
        if (Listed[i].Number == chosen)
            select = i;
    }
    // Refilling would otherwise emit itemSelectionChanged and run ShowChosen on a half-filled
    // grid. Since the signal is held back, ShowChosen is called by hand below.
    const QSignalBlocker quiet(gridShifts);
    FillTextGrid(gridShifts, rows);
    if (select >= 0)
        gridShifts->selectRow(select);
    ShowChosen();
}

const TShift* TF_Shift::Chosen() const {
    const int row = gridShifts->currentRow();
    // The pointer is good only until the next Refresh rebuilds Listed. The range check covers a
    // grid without a current row, where currentRow is -1.
    return row >= 0 && row < Listed.size() ? &Listed[row] : nullptr;
}

void TF_Shift::ShowChosen() {
    const TShift* s = Chosen();
    // An open shift offers the X report, no sale and cash-up, a closed one its Z report; without a
    // choice all four are off.
    btnPrintX->setEnabled(s && s->IsOpen());
    btnNoSale->setEnabled(s && s->IsOpen());
    btnCashUp->setEnabled(s && s->IsOpen());
    btnPrintZ->setEnabled(s && !s->IsOpen());
    if (!s) {
        labFigures->setText(QStringLiteral("No shift that day"));
        FillTextGrid(gridFigures, {});
        return;
    }
    TShiftBook book = ShiftBook();
    // An open shift is shown with its running figures, a closed one with those recorded at its
    // cash-up, so the screen agrees with the printed Z report.
    const TShiftReport report = s->IsOpen() ? TShiftReport(*s, book.Figures(*s)) : TShiftReport(*s);
    labFigures->setText(
        QStringLiteral("%1 of shift %2, %3").arg(report.Title()).arg(s->Number).arg(s->Agent));
    FillTextGrid(gridFigures, report.Rows() + report.ComparisonRows());
}

// The list is refreshed after a failed print too, once the agent has seen the message.
void TF_Shift::Print(const std::function<void()>& print) {
    if (const QString problem = PrintProblem(print); !problem.isEmpty())
        platform::ShowMessage(problem);
    Refresh();
}

void TF_Shift::btnPrintXClick() {
    // The state is tested again although ShowChosen disables the button, because this method is
    // public and can be called without it.
    if (const TShift* s = Chosen(); s && s->IsOpen()) {
        TShiftBook book = ShiftBook();
        // Copied because s points into Listed: a Refresh set off while the report prints would
        // clear the list under it.
        const TShift shift = *s;
        Print([&] { PrintXReport(book, shift, appKey); });
    }
}

void TF_Shift::btnPrintZClick() {
    if (const TShift* s = Chosen(); s && !s->IsOpen()) {
        TShiftBook book = ShiftBook();
        const TShift shift = *s;
        Print([&] { PrintZReport(book, shift, appKey); });
    }
}

void TF_Shift::btnNoSaleClick() {
    if (const TShift* s = Chosen(); s && s->IsOpen()) {
        // The no sale goes into the book first, and the drawer opens only if that succeeded, so an
        // opening by this button has its record.
        if (!ShiftBook().NoSale(*s, agent))
            platform::ShowMessage(ShiftBook().Problem());
        else if (TCashDrawer drawer(appKey); drawer.Present())
            drawer.Open();
    }
    Refresh();
}

void TF_Shift::btnCashUpClick() {
    if (const TShift* s = Chosen(); s && s->IsOpen()) {
        // The window takes its own copy of the shift while it is constructed, so a Refresh of this
        // list behind it does no harm.
        TF_CashUp window(this, *s, appKey);
        platform::RunModal(window);
    }
    Refresh();
}
