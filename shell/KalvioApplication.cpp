/*
 * Delivers each event inside a catch-all, so an exception thrown by a handler ends as a message
 * and an unhandled event.
 */
#include "shell/KalvioApplication.h"

#include "controls/WindowActivation.h"
#include "foundation/Errors.h"
#include "platform/widgets/Messages.h"

#include <exception>

TKalvioApplication::TKalvioApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Installed on the application itself, the filter sees events before the objects they are
    // meant for; the application owns it as its parent.
    installEventFilter(new TWindowActivation(this));
}

QString TKalvioApplication::FailureText(const QString& what) {
    return QStringLiteral("Something went wrong, and the action was stopped: ") + what +
           QStringLiteral("\n\nThe terminal goes on. Check the last action before you repeat it.");
}

bool TKalvioApplication::notify(QObject* receiver, QEvent* event) {
    return Guarded([&] { return QApplication::notify(receiver, event); });
}

bool TKalvioApplication::Guarded(const std::function<bool()>& deliver) {
    QString failure;
    try {
        return deliver();
    } catch (const std::exception& error) {
        failure = MessageOf(error);
    } catch (...) {
        failure = QStringLiteral("an unknown failure");
    }
    // Shown outside the catch blocks, when the exception has already been released.
    platform::ShowMessage(FailureText(failure));
    return false;
}
