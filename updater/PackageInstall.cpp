#include "updater/PackageInstall.h"

#include "platform/Process.h"

#include <QFileInfo>
#include <QProcessEnvironment>
#include <unistd.h>

namespace {

// Full paths, so the PATH of the caller has no say in which program is run.
const QString SudoPath = QStringLiteral("/usr/bin/sudo");
const QString PkexecPath = QStringLiteral("/usr/bin/pkexec");

bool IsProgram(const QString& path) {
    const QFileInfo file(path);
    return file.isFile() && file.isExecutable();
}

} // namespace

const QString TPackageInstall::HelperPath = QStringLiteral("/usr/lib/kalvio/install-update");

TPrivileges TPrivileges::OfThisProcess() {
    TPrivileges privileges;
    privileges.Root = geteuid() == 0;
    if (privileges.Root)
        return privileges;
    privileges.Sudo =
        IsProgram(SudoPath) && platform::CommandRunner()
                                       .Run(SudoPath, {QStringLiteral("-n"), QStringLiteral("-l"),
                                                       TPackageInstall::HelperPath})
                                       .ExitCode == 0;
    // pkexec asks for the password through the desktop's agent: only where there is a desktop.
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    privileges.Pkexec = IsProgram(PkexecPath) && (env.contains(QStringLiteral("DISPLAY")) ||
                                                  env.contains(QStringLiteral("WAYLAND_DISPLAY")));
    return privileges;
}

std::optional<QStringList> TPackageInstall::Command(const QString& packageFile,
                                                    const TPrivileges& privileges, QString& why) {
    // The helper takes the file's name and nothing else: apt-get's options are its own.
    const QStringList install{HelperPath, packageFile};
    if (privileges.Root)
        return install;
    if (privileges.Sudo)
        return QStringList{SudoPath, QStringLiteral("-n")} + install;
    if (privileges.Pkexec)
        return QStringList{PkexecPath} + install;
    why = QStringLiteral("Installing needs administrator rights, and neither sudo nor pkexec can "
                         "grant them here for %1. Ask your IT to install %2 with it.")
              .arg(HelperPath, packageFile);
    return std::nullopt;
}
