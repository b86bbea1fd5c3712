#include "comms/UpdateExit.h"
#include "foundation/BaseStringList.h"
#include "foundation/CommandLine.h"
#include "foundation/Errors.h"
#include "platform/widgets/Messages.h"
#include "updater/AppUpdater.h"

#include <QApplication>
#include <exception>

namespace {

const char* const Usage =
    "Usage: pellam [Qt options]\n"
    "\n"
    "Pellam checks whether the update server offers a newer version of the package in its\n"
    "own folder (its uninstall.ini) and, when it does, runs the package's updater.\n"
    "\n"
    "Options:\n"
    "  -h, --help       show this text and end\n"
    "  -v, --version    show the program's version and end\n"
    "\n" KALVIO_UPDATE_EXIT_HELP;

} // namespace

// Pellam takes no arguments: it checks the package it was installed with.
int main(int argc, char** argv) {
    if (CommandLine::AnswerInfo(argc, argv, "pellam", KALVIO_VERSION, Usage))
        return 0;
    QApplication app(argc, argv);
    platform::TMessageNotices notices;
    const platform::ScopedAppObject<platform::TNotices> tellInMessages(notices);
    QApplication::setApplicationName(QStringLiteral("Pellam"));
    try {
        const TBaseStringList program;
        TF_AppUpdater window(program.AppFolder);
        window.show();
        if (QApplication::exec() != 0)
            return int(TUpdateExit::Failed);
        return int(window.Outcome);
    } catch (const EKalvioError& e) {
        platform::ShowMessage(e.Message);
    } catch (const std::exception& e) {
        platform::ShowMessage(QString::fromUtf8(e.what()));
    }
    return int(TUpdateExit::Failed);
}
