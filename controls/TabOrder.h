#pragma once

#include <QList>

class QWidget;

// The controls Tab stops at in a window, in the order the agent reads the window: rows from
// the top, each row from the left. Controls share a row when the middle of each lies within
// the other's height. A control hidden on purpose takes no part; one inside a hidden panel
// does, in its place, for when the panel shows. A control inside another tab stop (a list's
// rows, a combo box's field) is left to that control's own keys.
QList<QWidget*> VisualTabStops(const QWidget& window);

// Orders Tab and Backtab through the window's tab stops as VisualTabStops finds them. A window
// calls it once its controls are placed and made, and again when it adds controls.
void SetVisualTabOrder(QWidget& window);
