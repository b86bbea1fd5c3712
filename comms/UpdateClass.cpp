#include "comms/UpdateClass.h"

#include "comms/DebianVersion.h"
#include "comms/HttpConnection.h"
#include "comms/VersionFile.h"
#include "foundation/BaseStringList.h"
#include "foundation/TextUtils.h"
#include "platform/Process.h"

#include <QDir>
#include <QFileInfo>

bool TExecProcess::Run(const QString& commandLine) {
    if (!commandLine.isEmpty())
        CommandLine = commandLine;
    return Launch(true);
}

bool TExecProcess::Start() {
    return Launch(false);
}

bool TExecProcess::Launch(bool wait) {
    if (CommandLine.isEmpty())
        return false;
    const platform::TProcessResult result =
        platform::ProcessLauncher().Start(CommandLine, Arguments, wait);
    if (!result.Started) {
        ErrorCode = result.ErrorCode;
        Message = QStringLiteral("Error Code: %1").arg(ErrorCode);
        return false;
    }
    ExitCode = result.ExitCode;
    return true;
}

TUpdateClass::TUpdateClass(const QString& folder) {
    const TBaseStringList program;
    QString absolute = QDir::isAbsolutePath(folder) ? folder : program.AppFolder + folder;
    if (!absolute.endsWith(u'/'))
        absolute += u'/';
    Folder = absolute;
    TBaseStringList ini;
    if (!QFileInfo(Folder + QStringLiteral("uninstall.ini")).isFile() ||
        !ini.LoadFromFile(Folder + QStringLiteral("uninstall.ini")))
        return;
    UpdateUrl = ini.GetString(QStringLiteral("UpdateURL"));
    AppVersionText = ini.GetString(QStringLiteral("AppVersion"));
    AppName = ini.GetString(QStringLiteral("AppName"));
    TBaseStringList rolledBack;
    if (QFileInfo(Folder + QStringLiteral("rolled-back.ini")).isFile() &&
        rolledBack.LoadFromFile(Folder + QStringLiteral("rolled-back.ini")))
        RolledBackVersion = rolledBack.GetString(QStringLiteral("Version"));
}

bool TUpdateClass::FetchServerVersion() {
    if (UpdateUrl.isEmpty())
        return true;
    THttpBaseConnection& http = HttpConnection();
    if (!http.GetPlain(UpdateUrl, QString())) {
        FetchFault = QStringLiteral("An Error occured, the Connection failed.");
        return false;
    }
    const QString version = TVersionFile::Version(http.RawReply);
    if (!version.isEmpty())
        ServerVersionText = version;
    return true;
}

bool TUpdateClass::IsNewer() {
    // The numbers are for showing the version; the order is Debian's.
    ServerVersion = ParseNumber(ServerVersionText);
    InstalledVersion = ParseNumber(AppVersionText);
    const auto after = [this](const QString& version) {
        return TDebianVersion::IsValid(version) &&
               TDebianVersion::Compare(ServerVersionText, version) > 0;
    };
    return TDebianVersion::IsValid(ServerVersionText) && after(AppVersionText) &&
           (RolledBackVersion.isEmpty() || after(RolledBackVersion));
}

QString TUpdateClass::UpdaterPath() const {
    return Folder + QStringLiteral("Updater.exe");
}

bool TUpdateClass::RunUpdater() {
    TExecProcess process(UpdaterPath(), {QStringLiteral("--install"), ServerVersionText});
    if (!process.Run(QString())) {
        Outcome = TUpdateExit::Failed;
        ErrorCode = process.ErrorCode;
        ErrorMessage = process.Message;
        return false;
    }
    // Only "installed" closes the program, and only when the package file shows it: anything
    // else leaves the old version in place, and a program that closed for it would close
    // again at every start while the server offers that version.
    Outcome = UpdateExitOf(process.ExitCode);
    if (Outcome == TUpdateExit::UpToDate)
        return false;
    if (Outcome != TUpdateExit::Installed) {
        ErrorCode = process.ExitCode;
        ErrorMessage = QStringLiteral("The updater ended with code %1.").arg(process.ExitCode);
        return false;
    }
    const TUpdateClass now(Folder);
    if (!TDebianVersion::IsValid(now.AppVersionText) ||
        TDebianVersion::Compare(now.AppVersionText, AppVersionText) <= 0) {
        Outcome = TUpdateExit::Failed;
        ErrorMessage = QStringLiteral("The updater said it installed version %1, but %2 is still "
                                      "installed.")
                           .arg(ServerVersionText, now.AppVersionText);
        return false;
    }
    return true;
}

QString TUpdateClass::Report() const {
    const QString name = AppName.isEmpty() ? QStringLiteral("Kalvio") : AppName;
    switch (Outcome) {
    case TUpdateExit::UpToDate:
    case TUpdateExit::Installed:
        return {};
    case TUpdateExit::Refused:
        return QStringLiteral("The update to %1 %2 was refused: its package could not be "
                              "trusted. %1 %3 goes on; the updater's report says why.")
            .arg(name, ServerVersionText, AppVersionText);
    case TUpdateExit::Failed:
        break;
    }
    return QStringLiteral("The update to %1 %2 was not installed (%3). %1 %4 goes on.")
        .arg(name, ServerVersionText, ErrorMessage, AppVersionText);
}

bool TUpdateClass::CheckAndRun() {
    FetchServerVersion();
    return IsNewer() && RunUpdater();
}
