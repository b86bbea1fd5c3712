/*
 * Runs dialogs through the runner in force: exec() in the program, or a queued driver that works
 * the shown dialog and returns without waiting for a user.
 */
#include "platform/widgets/ModalRunner.h"

#include "platform/AppObject.h"

#include <QCoreApplication>
#include <QDialog>

namespace platform {
namespace {} // namespace

TModalRunner& ModalRunner() {
    return InForce<TModalRunner, TExecModalRunner>();
}

int RunModal(QDialog& dialog) {
    return ModalRunner().RunModal(dialog);
}

int TExecModalRunner::RunModal(QDialog& dialog) {
    return dialog.exec();
}

QString TScriptedModalRunner::ClassName(const QDialog& dialog) {
    return QString::fromLatin1(dialog.metaObject()->className());
}

int TScriptedModalRunner::RunModal(QDialog& dialog) {
    Opened.append(ClassName(dialog));
    // A dialog run before may still hold Accepted from that time.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    QCoreApplication::processEvents();
    if (!drivers.empty()) {
        // Taken off the queue before it is called, so a driver that opens another modal window
        // hands it to the next driver.
        const TDriver driver = std::move(drivers.front());
        drivers.pop_front();
        driver(dialog);
    }
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

} // namespace platform
