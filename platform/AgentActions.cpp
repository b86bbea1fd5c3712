#include "platform/AgentActions.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace platform {
namespace {

quint64 actions = 0;

} // namespace

TAgentActions::TAgentActions(QObject* application) : QObject(application) {
    application->installEventFilter(this);
}

quint64 TAgentActions::Count() {
    // Owned by the application, so it goes with it; made again if another one comes.
    static QPointer<TAgentActions> watcher;
    if (!watcher && QCoreApplication::instance())
        watcher = new TAgentActions(QCoreApplication::instance());
    return actions;
}

bool TAgentActions::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress) {
        // The native window sees the press first and hands it on to the widget, which is
        // where it is told apart.
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && !qobject_cast<QMessageBox*>(widget->window()))
            ++actions;
    }
    return false;
}

} // namespace platform
