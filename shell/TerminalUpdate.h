#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The terminal's update check: its own package first, then, when that one did not update,
// the updater's package in its sub-folder. Both are looked for by absolute path below the
// program's folder, never in the current folder.
class TTerminalUpdate {
public:
    // programFolder ends with "/"; pellamName is the sub-folder of the updater's package.
    TTerminalUpdate(const QString& programFolder, const QString& pellamName);

    // Runs both checks. True when the terminal's own updater installed a newer version: the
    // terminal must close for its restart. Sets AgentData.AppVersion to the installed version
    // whatever the outcome, and Report to what the agent is to be told of an update that was
    // not installed.
    bool Run();

    QString Report;
    // A version file that could not be fetched, one line per package.
    QStringList Faults;

    // The updater's package folder; empty when the name is not a plain folder name (so
    // nothing outside the program's folder is ever checked).
    QString CompanionFolder() const;

    // True when more than one day has passed since the last check.
    static bool IsDailyCheckDue(const QDateTime& lastCheck, const QDateTime& now);

private:
    QString programFolder;
    QString pellamName;
};

// The update checks of a running terminal: one at its start-up, then one a day after a function
// window. What the agent is told goes through the messages seam; an update that keeps failing
// is told once, not at every check.
class TUpdateChecks {
public:
    explicit TUpdateChecks(const QString& programFolder) : programFolder(programFolder) {}

    // A check now; true when a newer version was installed (the terminal must then close).
    bool RunNow();
    // A check when a day has passed since the last one.
    bool RunIfDue();

    QDateTime LastCheck;

private:
    QString programFolder;
    QString reportTold;
};
