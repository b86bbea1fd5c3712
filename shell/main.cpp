#include "controls/ProgressMonitor.h"
#include "foundation/CommandLine.h"
#include "foundation/Errors.h"
#include "platform/AppObject.h"
#include "platform/Memory.h"
#include "platform/widgets/Messages.h"
#include "platform/widgets/WebView.h"
#include "shell/Kalvio400Main.h"
#include "shell/KalvioApplication.h"
#include "shell/RequestWaitWindow.h"
#include "shell/SignalCloser.h"

#include <QApplication>
#include <exception>
#include <unistd.h>

namespace {

const char* const Usage =
    "Usage: kalvio [Qt options]\n"
    "\n"
    "Kalvio, the counter terminal of a retail betting shop. It reads Kalvio40.ini and\n"
    "MerrowParams.ini from its own folder, checks for updates, and asks the agent to log on.\n"
    "\n"
    "Options:\n"
    "  -h, --help       show this text and end\n"
    "  -v, --version    show the program's version and end\n"
    "  -platform NAME   Qt's display platform, for example offscreen or\n"
    "                   vnc:size=1280x800:port=5900\n"
    "\n"
    "Environment:\n"
    "  KALVIO_SETTINGS_STORE   the settings store file to use instead of\n"
    "                          ~/.config/kalvio/registry.sqlite\n";

} // namespace

int main(int argc, char** argv) {
    // Answered before Qt starts, so they work without a display.
    if (CommandLine::AnswerInfo(argc, argv, "kalvio", KALVIO_VERSION, Usage))
        return 0;

    platform::KeepFreedMemoryForReuse();
    platform::PrepareWebEngine(geteuid() == 0);
    TKalvioApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kalvio388"));
    // The main window decides when the program ends: after its logout, not when a message
    // box happens to be the last window to close.
    QApplication::setQuitOnLastWindowClosed(false);
    // The settings store's faults are told to the agent in a message box.
    platform::TMessageNotices notices;
    const platform::ScopedAppObject<platform::TNotices> tellInMessages(notices);
    try {
        TF_Kalvio400Main window;
        TF_ProgressMonitor progress(&window);
        const platform::ScopedAppObject<TF_ProgressMonitor> installed(progress);
        TF_RequestWait waitView(&window);
        const platform::ScopedAppObject<TRequestWaitView> installedWait(waitView);
        QObject::connect(&window, &TF_Kalvio400Main::Closed, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        // Stopped by the system or by Ctrl+C, the terminal still logs out.
        const TSignalCloser closer([&window](int) { CloseProgram(window); });
        window.show();
        return QApplication::exec();
    } catch (const EKalvioError& error) {
        platform::ShowMessage(error.Message);
    } catch (const std::exception& error) {
        platform::ShowMessage(QString::fromUtf8(error.what()));
    }
    return 1;
}
