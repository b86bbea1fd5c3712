#pragma once

#include <QString>

// Starts one program and waits for it to end.
class TExecProcess {
public:
    explicit TExecProcess(const QString& commandLine) : CommandLine(commandLine) {}
    // A non-empty argument replaces CommandLine. The command line is the absolute path of the
    // program; it is started without a shell and without searching any folder.
    bool Run(const QString& commandLine);
    // Starts it without waiting (the updater's second run).
    bool Start();

    int ErrorCode = 0;
    QString Message;
    QString CommandLine;
    QString Reserved; // stays empty
    // Of the last program waited for.
    int ExitCode = 0;

private:
    bool Launch(bool wait);
};

// The update check of one installed package: its "uninstall.ini" names the installed version
// and the URL of a one-line version file; a newer version runs the package's "Updater.exe".
class TUpdateClass {
public:
    // Reads folder + "uninstall.ini" when it exists. A relative or empty folder is taken
    // below the program's own folder, never the current folder.
    explicit TUpdateClass(const QString& folder);

    // Fetch, compare and, when newer, run the updater: yes when it ran to its end.
    bool CheckAndRun();
    void FetchServerVersion();
    bool IsNewer();
    bool RunUpdater();
    // Folder + "Updater.exe".
    QString UpdaterPath() const;

    int ErrorCode = 0;
    QString AppName;
    QString Folder;
    QString ErrorMessage;
    double ServerVersion = 0;
    double InstalledVersion = 0;
    QString ServerVersionText;
    QString AppVersionText;
    QString UpdateUrl;
};
