/*
 * Sits between an edit field and the keyboard and rules on each key press: returning true swallows
 * the press, returning false lets the field have it.
 */
#include "accounts/KeyFilter.h"

#include "platform/Messages.h"

#include <QKeyEvent>

TKeyFilter::TKeyFilter(const QString& accepted, QObject* parent)
    : QObject(parent), accepted(accepted) {}

TKeyFilter* TKeyFilter::ReceiptNumber(QObject* parent) {
    return new TKeyFilter(QStringLiteral("0123456789."), parent);
}

bool TKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (OnEnter)
            OnEnter();
        return true;
    }
    if (key->key() == Qt::Key_Backspace)
        return false;
    const QString text = key->text();
    // Keys that type nothing (arrows, Home, Tab...) are not typing and pass.
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    // A press that yields more than one character is refused as a whole. With the receipt set a
    // "7" passes, while a "," beeps.
    if (text.size() == 1 && accepted.contains(text.at(0)))
        return false;
    platform::Beep();
    return true;
}
