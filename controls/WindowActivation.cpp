/*
 * Watches Show and Hide events and moves the keyboard to match. A window that shows is activated
 * itself; one that hides passes activation to the window Beneath picks. Both go through
 * ActivateLater, and the filter returns false throughout, so the events still reach their target.
 */
#include "controls/WindowActivation.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

bool TWindowActivation::TakesKeyboard(const QWidget& window) {
    if (!window.isWindow() || window.testAttribute(Qt::WA_ShowWithoutActivating) ||
        window.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
        return false;
    // Popups, tools and tool tips have window types of their own, so they fail this test.
    const Qt::WindowType type = window.windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

bool TWindowActivation::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (window == nullptr || !TakesKeyboard(*window))
        return false;
    if (event->type() == QEvent::Show)
        ActivateLater(window);
    else if (QWidget* next = Beneath(*window))
        ActivateLater(next);
    return false;
}

QWidget* TWindowActivation::Beneath(const QWidget& window) {
    // A modal window blocks input to others, so it comes before the owner.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &window)
        return modal;
    if (QWidget* owner = window.parentWidget(); owner && owner->window()->isVisible())
        return owner->window();
    for (QWidget* other : QApplication::topLevelWidgets())
        if (other != &window && other->isVisible() && TakesKeyboard(*other))
            return other;
    return nullptr;
}

void TWindowActivation::ActivateLater(QWidget* window) {
    // Once the show or hide is done, so the platform window exists and is mapped.
    QTimer::singleShot(0, window, [guarded = QPointer<QWidget>(window)] {
        // By now the window may be deleted, hidden again or already active; then nothing is done.
        if (guarded && guarded->isVisible() && !guarded->isActiveWindow()) {
            guarded->raise();
            guarded->activateWindow();
        }
    });
}
