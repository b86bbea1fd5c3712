#pragma once

#include "updater/PackageInstall.h"

#include <QString>
#include <atomic>
#include <functional>

// The updater that the update check starts: it fetches the newer package named by the
// package folder's "uninstall.ini", checks its signature against the update key, installs it
// through the package manager and says what it did. Runs on any thread (it shows nothing).
class TPackageUpdate {
public:
    enum class TResult { NothingToDo, Installed, Failed };

    struct TSetup {
        QString Folder;       // the package folder, with its "uninstall.ini"
        QString KeyFile;      // the update key, a PEM public key
        QString DownloadDir;  // where the package is kept until it is installed
        QString Architecture; // of the package files, e.g. "amd64"
    };

    // say receives each line of the report as it happens.
    TPackageUpdate(TSetup setup, std::function<void(const QString&)> say);

    TResult Run(const TPrivileges& privileges);

    // The name of the package file of a version; empty when the version text is not a
    // version number, so that nothing the server sends can become part of a path.
    static QString PackageFileName(const QString& version, const QString& architecture);

private:
    bool Fetch(const QString& url, qsizetype limit, QByteArray& bytes, const QString& what);
    TResult Install(const QString& file, const TPrivileges& privileges, const QString& version);

    TSetup setup;
    std::function<void(const QString&)> say;
};
