/*
 * Narrows a control's key presses to single typed characters and lets the handler's answer decide
 * whether the control receives each one.
 */
#include "betting/KeyPressHook.h"

#include <QKeyEvent>

TKeyPressHook::TKeyPressHook(QObject* control, THandler handler)
    : QObject(control), handler(std::move(handler)) {
    control->installEventFilter(this);
}

bool TKeyPressHook::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Backspace types "\b"; a shortcut with Ctrl or Alt types nothing into the field.
    QString text = key->text();
    if (key->key() == Qt::Key_Backspace)
        text = QStringLiteral("\b");
    if (text.size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return QObject::eventFilter(watched, event);
    // True ends delivery here, so the control never sees the key; false lets it through.
    return handler(text.at(0));
}
