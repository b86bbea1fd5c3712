/*
 * Builds an empty grid with its headings and whole-row selection, whose rows FillTextGrid then
 * sets from lists of texts.
 */
#include "controls/TextGrid.h"

#include <QHeaderView>
#include <QTableWidget>

QTableWidget* NewTextGrid(const QStringList& heads, const QRect& place, QWidget* parent) {
    auto* grid = new QTableWidget(0, int(heads.size()), parent);
    grid->setHorizontalHeaderLabels(heads);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setGeometry(place);
    return grid;
}

void FillTextGrid(QTableWidget* grid, const QList<QStringList>& rows) {
    grid->setRowCount(int(rows.size()));
    // setItem hands each new item to the grid, which deletes the one it replaces.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    // Widths follow the new texts, so this comes after the items are set.
    grid->resizeColumnsToContents();
}
