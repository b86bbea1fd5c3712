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
