#include "controls/EnterKey.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

TEnterKey::TEnterKey(QWidget* window, QAbstractButton* mainButton)
    : QObject(window), window(window), mainButton(mainButton) {
    window->installEventFilter(this);
}

bool TEnterKey::eventFilter(QObject* watched, QEvent* event) {
    // A key reaches the window itself only when the control with the focus did not take it.
    if (watched != window || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    QWidget* focused = QApplication::focusWidget();
    // A button with the focus (a row's "+"): Enter presses it, as Space does.
    if (auto* button = qobject_cast<QPushButton*>(focused); button && button->window() == window) {
        if (button->isEnabled())
            button->click();
        return true;
    }
    // The design button acts whether or not a picture button stands over it.
    if (mainButton && mainButton->isEnabled()) {
        mainButton->click();
        return true;
    }
    if (focused && focused->window() == window) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(focused, &tab);
    }
    return true;
}
