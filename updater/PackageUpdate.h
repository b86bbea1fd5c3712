#pragma once

#include "comms/HttpTransport.h"
#include "comms/UpdateExit.h"
#include "updater/PackageInstall.h"

#include <QString>
#include <atomic>
#include <functional>
#include <optional>

// The updater that the update check starts: it fetches the newer package named by the
// package folder's "uninstall.ini", checks its signature against the update key, installs it
// through the package manager and says what it did. Runs on any thread (it shows nothing).
class TPackageUpdate {
public:
    enum class TResult { NothingToDo, Installed, Refused, Failed };

    struct TSetup {
        QString Folder;       // the package folder, with its "uninstall.ini"
        QString KeyFile;      // the update key, a PEM public key
        QString DownloadDir;  // where the package is kept until it is installed
        QString Architecture; // of the package files, e.g. "amd64"
        // The version the caller's check decided on; only that one is installed. Empty: the
        // version file says which.
        QString Wanted;
    };

    // say receives each line of the report as it happens.
    TPackageUpdate(TSetup setup, std::function<void(const QString&)> say);

    TResult Run(const TPrivileges& privileges);

    // The name of the package file of a version; empty when the version text is not a
    // package version, so that nothing the server sends can become part of a path.
    static QString PackageFileName(const QString& version, const QString& architecture);
    // The exit code that tells the caller this result.
    static TUpdateExit ExitOf(TResult result);

private:
    std::optional<THttpOutcome> Fetch(const QString& url, qsizetype limit, const QString& what,
                                      THttpTransport::TBody kind = THttpTransport::TBody::Bytes);
    QString OfferedVersion(const QString& updateUrl, bool& fetched);
    bool Save(const QString& file, const QByteArray& bytes);
    TResult Install(const QString& file, const TPrivileges& privileges, const QString& version);

    TSetup setup;
    std::function<void(const QString&)> say;
};
