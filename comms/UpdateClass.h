#pragma once

#include "comms/UpdateExit.h"

#include <QString>
#include <QStringList>

// Starts one program and waits for it to end.
class TExecProcess {
public:
    explicit TExecProcess(const QString& commandLine, const QStringList& arguments = {})
        : CommandLine(commandLine), Arguments(arguments) {}
    // A non-empty argument replaces CommandLine. The command line is the absolute path of the
    // program; it is started without a shell and without searching any folder.
    bool Run(const QString& commandLine);
    // Starts it without waiting (the updater's second run).
    bool Start();

    int ErrorCode = 0;
    QString Message;
    QString CommandLine;
    QString Reserved;      // stays empty
    QStringList Arguments; // handed to the program as they are
    // Of the last program waited for.
    int ExitCode = 0;

private:
    bool Launch(bool wait);
};

// The update check of one installed package: its "uninstall.ini" names the installed version
// and the URL of a one-line version file; a newer version runs the package's "Updater.exe",
// told which version to install, so that what it installs is what this check decided on.
class TUpdateClass {
public:
    // Reads folder + "uninstall.ini" when it exists. A relative or empty folder is taken
    // below the program's own folder, never the current folder.
    explicit TUpdateClass(const QString& folder);

    // Fetch, compare and, when newer, run the updater: yes exactly when a newer version is now
    // installed (the updater says so and "uninstall.ini" names it).
    bool CheckAndRun();
    // False when the version file could not be fetched; FetchFault says so for the agent.
    bool FetchServerVersion();
    // Versions in Debian's order; an empty or malformed text on either side is never newer,
    // nor is a version that was rolled back, or one before it.
    bool IsNewer();
    bool RunUpdater();
    // What the agent is told when the updater ran and the installed version stayed; empty
    // when there is nothing to tell.
    QString Report() const;
    // Folder + "Updater.exe".
    QString UpdaterPath() const;

    int ErrorCode = 0;
    QString AppName;
    QString Folder;
    QString ErrorMessage;
    QString FetchFault;
    double ServerVersion = 0;
    double InstalledVersion = 0;
    QString ServerVersionText;
    QString AppVersionText;
    QString UpdateUrl;
    // "Version" of the package folder's "rolled-back.ini": a version that was installed and
    // never started, put back by the version before it.
    QString RolledBackVersion;
    // Of the last updater run: what its exit code said, confirmed against "uninstall.ini".
    TUpdateExit Outcome = TUpdateExit::UpToDate;
};
