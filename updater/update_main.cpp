/*
 * Runs one package update in a window and turns its outcome into the exit code. The package folder
 * and the key file come from the program's own folder, while the download goes below the user's
 * cache. The event loop has to run before the result is read, because the worker's outcome reaches
 * the window through it.
 */
#include "foundation/BaseStringList.h"
#include "foundation/CommandLine.h"
#include "updater/PackageUpdateWindow.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

const char* const Usage =
    "Usage: kalvio-update [--unattended] [Qt options]\n"
    "\n"
    "The package updater that the update check runs (as Updater.exe in the package folders).\n"
    "It reads uninstall.ini in its own folder, asks the update server for the newest version,\n"
    "fetches kalvio_<version>_" KALVIO_DEB_ARCH ".deb and its signature from beside the version\n"
    "file, installs it with apt-get only when the signature matches the update key, and says\n"
    "what it did. Root comes from running as root, sudo without a password, or pkexec.\n"
    "\n"
    "Options:\n"
    "  --unattended     close when done instead of waiting for Close (also on the\n"
    "                   offscreen platform, where nobody could press it)\n"
    "  -h, --help       show this text and end\n"
    "  -v, --version    show the program's version and end\n"
    "\n"
    "Exit code: 0 when the newest version is installed, 1 when it is not.\n";

} // namespace

int main(int argc, char** argv) {
    if (CommandLine::AnswerInfo(argc, argv, "kalvio-update", KALVIO_VERSION, Usage))
        return 0;
    const bool unattended = CommandLine::Asked(argc, argv, nullptr, "--unattended");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kalvio-update"));
    const TBaseStringList program;
    TPackageUpdate::TSetup setup;
    setup.Folder = program.AppFolder;
    setup.KeyFile = program.AppFolder + QStringLiteral("update-signing-key.pem");
    setup.DownloadDir = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                            .filePath(QStringLiteral("kalvio/updates"));
    setup.Architecture = QStringLiteral(KALVIO_DEB_ARCH);
    // The platform name is known only once app exists, so this half of the test can't move up to
    // the command line check.
    TF_PackageUpdate window(setup, unattended ||
                                       QApplication::platformName() == QLatin1String("offscreen"));
    window.show();
    // However fast the worker is, its outcome stays queued until exec() runs, so the window can't
    // close before the loop has started.
    window.Start();
    const int code = QApplication::exec();
    if (code != 0)
        return code;
    // NothingToDo and Installed both give 0. Failed gives 1, and it is also what Result() holds
    // until an outcome has arrived.
    return window.Result() == TPackageUpdate::TResult::Failed ? 1 : 0;
}
