/*
 * Runs the update checks for two package folders and decides when the next is due. TUpdateChecks
 * makes a fresh TTerminalUpdate for each check, shows its faults and report, and passes on whether
 * the terminal must close.
 */
#include "shell/TerminalUpdate.h"

#include "comms/UpdateClass.h"
#include "comms/UrlList.h"
#include "comms/WebSession.h"
#include "platform/Clock.h"
#include "platform/widgets/Messages.h"

namespace {

constexpr qint64 DayMilliseconds = 24LL * 60 * 60 * 1000;

} // namespace

TTerminalUpdate::TTerminalUpdate(const QString& programFolder, const QString& pellamName)
    : programFolder(programFolder), pellamName(pellamName.trimmed()) {}

QString TTerminalUpdate::CompanionFolder() const {
    // Separators and the dot names would lead out of the sub-folder, so they give an empty result
    // and Run skips the second check.
    if (pellamName.isEmpty() || pellamName.contains(u'/') || pellamName.contains(u'\\') ||
        pellamName == u"." || pellamName == u"..")
        return QString();
    return programFolder + pellamName + u'/';
}

bool TTerminalUpdate::Run() {
    TUpdateClass own(programFolder);
    const bool updated = own.CheckAndRun();
    if (!own.FetchFault.isEmpty())
        Faults.append(own.FetchFault);
    // Set before the early return, so it holds after either outcome.
    AgentData.AppVersion.SetValue(own.InstalledVersion);
    Report = own.Report();
    if (updated)
        return true;
    const QString companion = CompanionFolder();
    if (!companion.isEmpty()) {
        TUpdateClass other(companion);
        // The result is dropped on purpose of the return value: only the terminal's own update
        // makes Run return true.
        other.CheckAndRun();
        if (!other.FetchFault.isEmpty())
            Faults.append(other.FetchFault);
        const QString told = other.Report();
        if (!told.isEmpty())
            Report += (Report.isEmpty() ? QString() : QStringLiteral("\n")) + told;
    }
    return false;
}

bool TTerminalUpdate::IsDailyCheckDue(const QDateTime& lastCheck, const QDateTime& now) {
    // Exactly 24 hours is not yet due. An unset lastCheck gives a distance of 0, so LastCheck
    // needs a time before RunIfDue can start a check.
    return lastCheck.msecsTo(now) > DayMilliseconds;
}

bool TUpdateChecks::RunNow() {
    TTerminalUpdate update(programFolder, UrlList().GetString(QStringLiteral("PellamName")));
    const bool installed = update.Run();
    for (const QString& fault : update.Faults)
        platform::ShowMessage(fault);
    // Only a repeat of the last report is held back; faults are shown at each check.
    if (!update.Report.isEmpty() && update.Report != reportTold) {
        reportTold = update.Report;
        platform::ShowMessage(update.Report);
    }
    return installed;
}

bool TUpdateChecks::RunIfDue() {
    const QDateTime now = platform::Now();
    if (!TTerminalUpdate::IsDailyCheckDue(LastCheck, now))
        return false;
    // Stamped before the check, so a failed one also waits a day.
    LastCheck = now;
    return RunNow();
}
