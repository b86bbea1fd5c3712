#pragma once

#include <QList>
#include <QRect>
#include <QStringList>

class QTableWidget;
class QWidget;

// A read-only table of plain texts, chosen by whole rows: the journal's and the shift's lists.
QTableWidget* NewTextGrid(const QStringList& heads, const QRect& place, QWidget* parent);
// Fills the grid with rows of texts, shown as they are.
void FillTextGrid(QTableWidget* grid, const QList<QStringList>& rows);
