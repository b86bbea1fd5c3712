/*
 * Finds out how this process can become root and builds the apt-get command line to match.
 * OfThisProcess probes the system and fills a TPrivileges; Command only turns that and a file into
 * an argument list and starts nothing. Root goes before sudo, and sudo before pkexec.
 */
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

TPrivileges TPrivileges::OfThisProcess() {
    TPrivileges privileges;
    privileges.Root = geteuid() == 0;
    // Command looks at Root first, so the other two need no probing and stay false.
    if (privileges.Root)
        return privileges;
    // Without the program nothing is started. With -n, sudo fails instead of asking for a
    // password, so exit code 0 means that root is granted silently.
    privileges.Sudo = IsProgram(SudoPath) &&
                      platform::CommandRunner()
                              .Run(SudoPath, {QStringLiteral("-n"), QStringLiteral("true")})
                              .ExitCode == 0;
    // pkexec asks for the password through the desktop's agent: only where there is a desktop.
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    privileges.Pkexec = IsProgram(PkexecPath) && (env.contains(QStringLiteral("DISPLAY")) ||
                                                  env.contains(QStringLiteral("WAYLAND_DISPLAY")));
    return privileges;
}

std::optional<QStringList> TPackageInstall::Command(const QString& packageFile,
                                                    const TPrivileges& privileges, QString& why) {
    // Through env, because sudo and pkexec both clear the caller's environment: the package
    // manager must not stop to ask anything, and an upgrade keeps changed configuration files.
    const QStringList install{QStringLiteral("/usr/bin/env"),
                              QStringLiteral("DEBIAN_FRONTEND=noninteractive"),
                              QStringLiteral("/usr/bin/apt-get"),
                              QStringLiteral("install"),
                              QStringLiteral("-y"),
                              QStringLiteral("-o"),
                              QStringLiteral("Dpkg::Options::=--force-confold"),
                              packageFile};
    if (privileges.Root)
        return install;
    // Again with -n: if sudo wants a password after all, the command ends with an error instead of
    // waiting.
    if (privileges.Sudo)
        return QStringList{SudoPath, QStringLiteral("-n")} + install;
    if (privileges.Pkexec)
        return QStringList{PkexecPath} + install;
    why = QStringLiteral("Installing needs administrator rights, and neither sudo nor pkexec can "
                         "grant them here. Ask your IT to install %1 with apt-get.")
              .arg(packageFile);
    return std::nullopt;
}
