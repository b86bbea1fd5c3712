/*
 * Filters a line edit's focus events, recolours and empties the field, and calls the optional
 * entered and left callbacks.
 */
#include "betting/windows/EntryField.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace {

void SetBackground(QLineEdit* field, const QColor& colour) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

} // namespace

TEntryField::TEntryField(QLineEdit* field, std::function<void()> entered,
                         std::function<void()> left)
    : QObject(field), field(field), entered(std::move(entered)), left(std::move(left)) {
    field->installEventFilter(this);
}

bool TEntryField::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return QObject::eventFilter(watched, event);
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Popups are passed over as well, so a context menu does not wipe the typed text.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        SetBackground(field, Qt::yellow);
        // clear() emits textChanged at once, so the flag must be up around it for handlers that
        // ask Entering().
        entering = true;
        field->clear();
        entering = false;
        if (entered)
            entered();
    } else {
        SetBackground(field, Qt::white);
        if (left)
            left();
    }
    // Passed on, so the line edit still handles its own focus.
    return QObject::eventFilter(watched, event);
}
