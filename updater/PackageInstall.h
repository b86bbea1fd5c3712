#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// How this process may become root to install a package.
struct TPrivileges {
    bool Root = false;   // running as root already
    bool Sudo = false;   // sudo grants root without asking for a password
    bool Pkexec = false; // pkexec is there and can ask on a desktop
    // Probes the running process (sudo -n true, pkexec on a graphical session).
    static TPrivileges OfThisProcess();
};

// The package manager's command that installs one verified package file, keeping the
// shop's configuration files as they are.
class TPackageInstall {
public:
    // The command line, program first; none (and why) when root cannot be had.
    static std::optional<QStringList> Command(const QString& packageFile,
                                              const TPrivileges& privileges, QString& why);
};
