#include "controls/TabOrder.h"

#include <QWidget>
#include <algorithm>

namespace {

struct TStop {
    QWidget* Control;
    QRect Place; // in the window's coordinates
};

bool IsTabStop(const QWidget& control) {
    return (control.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !control.isWindow();
}

// Hidden by the window itself (a design button under its picture), not merely inside a panel
// that is not shown yet.
bool HiddenOnPurpose(const QWidget& control) {
    return control.isHidden() && control.testAttribute(Qt::WA_WState_ExplicitShowHide);
}

bool Counts(const QWidget& window, const QWidget& control) {
    if (!IsTabStop(control) || HiddenOnPurpose(control))
        return false;
    for (const QWidget* up = control.parentWidget(); up && up != &window; up = up->parentWidget())
        if (up->isWindow() || IsTabStop(*up))
            return false;
    return true;
}

bool Within(int y, const QRect& place) {
    return y >= place.top() && y <= place.bottom();
}

// Each one's middle within the other's height: a tall control beside a column of fields (a
// web page, a list) makes a row of its own.
bool SameRow(const QRect& a, const QRect& b) {
    return Within(a.center().y(), b) && Within(b.center().y(), a);
}

} // namespace

QList<QWidget*> VisualTabStops(const QWidget& window) {
    std::vector<TStop> stops;
    for (QWidget* control : window.findChildren<QWidget*>())
        if (Counts(window, *control))
            stops.push_back(
                {control, QRect(control->mapTo(&window, QPoint(0, 0)), control->size())});
    std::stable_sort(stops.begin(), stops.end(),
                     [](const TStop& a, const TStop& b) { return a.Place.top() < b.Place.top(); });
    // Rows from the top: a row takes every stop that shares it with its first one.
    QList<QWidget*> ordered;
    for (std::size_t first = 0; first < stops.size();) {
        std::size_t end = first + 1;
        while (end < stops.size() && SameRow(stops[first].Place, stops[end].Place))
            ++end;
        std::stable_sort(
            stops.begin() + std::ptrdiff_t(first), stops.begin() + std::ptrdiff_t(end),
            [](const TStop& a, const TStop& b) { return a.Place.left() < b.Place.left(); });
        for (std::size_t i = first; i < end; ++i)
            ordered.append(stops[i].Control);
        first = end;
    }
    return ordered;
}

void SetVisualTabOrder(QWidget& window) {
    const QList<QWidget*> stops = VisualTabStops(window);
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}
