#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// How this process may become root to install a package.
struct TPrivileges {
    bool Root = false;   // running as root already
    bool Sudo = false;   // sudo runs the install helper as root without asking for a password
    bool Pkexec = false; // pkexec is there and can ask on a desktop
    // Probes the running process (sudo -n -l for the helper, pkexec on a graphical session).
    static TPrivileges OfThisProcess();
};

// The command that installs one verified package file: the package's root helper, the only
// program the agent's account may run as root. It copies the file and its signature into a
// spool of root's, checks the copy again and installs that copy with apt-get, keeping the
// shop's configuration files as they are.
class TPackageInstall {
public:
    static const QString HelperPath;
    // The helper's exit code for a package it did not believe.
    static constexpr int HelperRefused = 3;

    // The command line, program first; none (and why) when root cannot be had.
    static std::optional<QStringList> Command(const QString& packageFile,
                                              const TPrivileges& privileges, QString& why);
};
