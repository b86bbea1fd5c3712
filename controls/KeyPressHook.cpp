#include "controls/KeyPressHook.h"

#include "platform/widgets/Messages.h"

#include <QKeyEvent>

TKeyPressHook::TKeyPressHook(QObject* control, THandler handler)
    : QObject(control), handler(std::move(handler)) {
    control->installEventFilter(this);
}

bool TKeyPressHook::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Tab, Backtab and Escape keep their meaning in the dialog whatever the field accepts.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Escape)
        return QObject::eventFilter(watched, event);
    // Backspace types "\b"; a shortcut with Ctrl or Alt types nothing into the field.
    QString text = key->text();
    if (key->key() == Qt::Key_Backspace)
        text = QStringLiteral("\b");
    if (text.size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return QObject::eventFilter(watched, event);
    return handler(text.at(0));
}

TKeyPressHook* TKeyPressHook::AcceptOnly(QObject* control, const QString& accepted,
                                         std::function<void()> onEnter) {
    return new TKeyPressHook(control, [accepted, onEnter](QChar key) {
        if (key == u'\r') {
            // Without a handler of its own, Enter is the window's (TEnterKey).
            if (!onEnter)
                return false;
            onEnter();
            return true;
        }
        if (key == u'\b' || !key.isPrint() || accepted.contains(key))
            return false;
        platform::Beep();
        return true;
    });
}
