#include "comms/UpdateExit.h"
#include "foundation/BaseStringList.h"
#include "foundation/CommandLine.h"
#include "updater/PackageUpdateWindow.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

const char* const Usage =
    "Usage: kalvio-update [--install VERSION] [--unattended] [Qt options]\n"
    "\n"
    "The package updater that the update check runs (as Updater.exe in the package folders).\n"
    "It reads uninstall.ini in its own folder, asks the update server for the newest version,\n"
    "fetches kalvio_<version>_" KALVIO_DEB_ARCH ".deb and its signature from beside the version\n"
    "file, installs it with apt-get only when the signature matches the update key, and says\n"
    "what it did. Root comes from running as root, or from sudo without a password or pkexec\n"
    "for the package's installer /usr/lib/kalvio/install-update alone.\n"
    "\n"
    "Options:\n"
    "  --install VERSION  install this version, which the caller's check found, and no other\n"
    "                   (the version file is not read again)\n"
    "  --unattended     close when done instead of waiting for Close (also on the\n"
    "                   offscreen platform, where nobody could press it)\n"
    "  -h, --help       show this text and end\n"
    "  -v, --version    show the program's version and end\n"
    "\n" KALVIO_UPDATE_EXIT_HELP;

// The value after --install; empty when it is not given.
QString WantedVersion(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--install") == 0)
            return QString::fromLocal8Bit(argv[i + 1]);
    return {};
}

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
    setup.Wanted = WantedVersion(argc, argv);
    TF_PackageUpdate window(setup, unattended ||
                                       QApplication::platformName() == QLatin1String("offscreen"));
    window.show();
    window.Start();
    if (QApplication::exec() != 0)
        return int(TUpdateExit::Failed);
    return int(TPackageUpdate::ExitOf(window.Result()));
}
