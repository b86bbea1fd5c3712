/*
 * Compares the version of an installed package with the one its server offers and runs the
 * package's updater when the server's is higher. The constructor fills in the address and the
 * installed version, the fetch adds the server's version text, and the comparison turns both texts
 * into numbers, so it has to come after the fetch. Starting the updater goes through the process
 * class, whose error code and message are copied back on failure.
 */
#include "comms/UpdateClass.h"

#include "comms/HttpConnection.h"
#include "foundation/BaseStringList.h"
#include "foundation/TextUtils.h"
#include "platform/Messages.h"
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
    // Started only says that the program could be launched. How it ended is in ExitCode, which a
    // failed launch leaves as it was.
    const platform::TProcessResult result = platform::ProcessLauncher().Start(CommandLine, wait);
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
    // AppFolder is joined without a separator and so has to end in a slash: "pkg" becomes
    // AppFolder + "pkg/", and an empty folder gives AppFolder itself.
    QString absolute = QDir::isAbsolutePath(folder) ? folder : program.AppFolder + folder;
    if (!absolute.endsWith(u'/'))
        absolute += u'/';
    Folder = absolute;
    TBaseStringList ini;
    // Without a readable file UpdateUrl stays empty, and FetchServerVersion then returns without a
    // request.
    if (!QFileInfo(Folder + QStringLiteral("uninstall.ini")).isFile() ||
        !ini.LoadFromFile(Folder + QStringLiteral("uninstall.ini")))
        return;
    UpdateUrl = ini.GetString(QStringLiteral("UpdateURL"));
    AppVersionText = ini.GetString(QStringLiteral("AppVersion"));
    AppName = ini.GetString(QStringLiteral("AppName"));
}

void TUpdateClass::FetchServerVersion() {
    if (UpdateUrl.isEmpty())
        return;
    THttpBaseConnection& http = HttpConnection();
    if (!http.GetPlain(UpdateUrl, QString())) {
        platform::ShowMessage(QStringLiteral("An Error occured, the Connection failed."));
        return;
    }
    // An empty reply leaves ServerVersionText as it was, just as a failed request does.
    if (http.ReplyList().Count() > 0)
        ServerVersionText = http.ReplyList().GetLine(0);
}

bool TUpdateClass::IsNewer() {
    ServerVersion = ParseNumber(ServerVersionText);
    InstalledVersion = ParseNumber(AppVersionText);
    // Equal numbers are not newer, so an up-to-date package does not start its updater.
    return ServerVersion > InstalledVersion;
}

QString TUpdateClass::UpdaterPath() const {
    return Folder + QStringLiteral("Updater.exe");
}

bool TUpdateClass::RunUpdater() {
    TExecProcess process(UpdaterPath());
    // The empty argument keeps the path given to the constructor.
    if (!process.Run(QString())) {
        ErrorCode = process.ErrorCode;
        ErrorMessage = process.Message;
        return false;
    }
    // An updater that says it installed nothing (a package refused, no rights) leaves the old
    // version in place: the program goes on instead of closing as if it had been updated, and
    // closing again at every start while the server offers that package.
    if (process.ExitCode != 0) {
        // Here ErrorCode is the updater's own exit code, while after a failed launch it is the
        // launcher's code; ErrorMessage tells the two apart.
        ErrorCode = process.ExitCode;
        ErrorMessage = QStringLiteral("The updater ended with code %1.").arg(process.ExitCode);
        return false;
    }
    return true;
}

bool TUpdateClass::CheckAndRun() {
    FetchServerVersion();
    return IsNewer() && RunUpdater();
}
