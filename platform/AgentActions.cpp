#include "platform/AgentActions.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace platform {
namespace {

quint64 actions = 0;

// The top-level window of a widget, found through the object tree: this library stays below the
// widgets, and a widget's parent chain ends at its window.
const QObject* TopWindow(const QObject* object) {
    while (object->parent() && object->parent()->isWidgetType())
        object = object->parent();
    return object;
}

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
        if (watched->isWidgetType() && !TopWindow(watched)->inherits("QMessageBox"))
            ++actions;
    }
    return false;
}

} // namespace platform
