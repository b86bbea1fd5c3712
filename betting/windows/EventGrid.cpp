/*
 * Builds and fills the table of chosen events through static functions that hold no state; the
 * table itself is the only store. AddRow creates every cell of a row, and the later reads and
 * updates rely on that.
 */
#include "betting/windows/EventGrid.h"

#include "betting/BetSlip.h"
#include "betting/EventLookup.h"
#include "settings/AppTextStrings.h"
#include "settings/TextIds.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {

// The widths add up to 805, which Width() returns; New makes the grid 807 wide, and the entry
// window derives its own size from the same sum.
constexpr int ColumnWidths[TEventGrid::Columns] = {50, 200, 20, 200, 45, 45, 45, 100, 100};
constexpr int OutcomeColumn = TEventGrid::Columns - 1;

} // namespace

int TEventGrid::Width() {
    int sum = 0;
    for (int width : ColumnWidths)
        sum += width;
    return sum;
}

QTableWidget* TEventGrid::New(QWidget* parent) {
    auto* grid = new QTableWidget(0, Columns, parent);
    grid->setGeometry(5, 36, Width() + 2, 520);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    for (int column = 0; column < Columns; ++column)
        grid->setColumnWidth(column, ColumnWidths[column]);
    grid->setEnabled(false);
    return grid;
}

void TEventGrid::SetHeader(QTableWidget& grid) {
    grid.setHorizontalHeaderLabels(
        {InterfaceText(TextIds::EventNumber), InterfaceText(TextIds::Home), QStringLiteral(" v "),
         InterfaceText(TextIds::Away), InterfaceText(TextIds::Home), InterfaceText(TextIds::Draw),
         InterfaceText(TextIds::Away), InterfaceText(TextIds::Kickoff),
         InterfaceText(TextIds::Result)});
}

// Appends at the bottom, so rows keep the order in which they were added. The table takes
// ownership of the items. The last cell starts empty and is filled by ShowOutcome.
void TEventGrid::AddRow(QTableWidget& grid, const TEventReply& event,
                        const TBetEvent400& selection) {
    const int row = grid.rowCount();
    grid.insertRow(row);
    const QString cells[Columns] = {selection.EventCode,
                                    event.Outcome(TResultKey::Home).Description,
                                    QStringLiteral(" - "),
                                    event.Outcome(TResultKey::Away).Description,
                                    event.Outcome(TResultKey::Home).Odds.GetText(),
                                    event.Outcome(TResultKey::Draw).Odds.GetText(),
                                    event.Outcome(TResultKey::Away).Odds.GetText(),
                                    event.KickOffText,
                                    QString()};
    for (int column = 0; column < Columns; ++column)
        grid.setItem(row, column, new QTableWidgetItem(cells[column]));
    ShowOutcome(grid, row, selection);
}

// The second text wins when there is one. A row outside the table is ignored, so a caller may pass
// the result of a failed search.
void TEventGrid::ShowOutcome(QTableWidget& grid, int row, const TBetEvent400& selection) {
    if (row < 0 || row >= grid.rowCount())
        return;
    grid.item(row, OutcomeColumn)
        ->setText(selection.SelectionText2.isEmpty() ? selection.SelectionText
                                                     : selection.SelectionText2);
}

// The number is parsed back from the code in column 0, so that cell must keep the event code.
int TEventGrid::EventNumberAt(const QTableWidget& grid, int row) {
    if (row < 0 || row >= grid.rowCount())
        return 0;
    return EventNumberOf(grid.item(row, 0)->text());
}

// Removes from the bottom up, so the remaining row indexes stay valid; the header is untouched.
void TEventGrid::Clear(QTableWidget& grid) {
    for (int row = grid.rowCount() - 1; row >= 0; --row)
        grid.removeRow(row);
}
