#include "updater/PackageUpdate.h"

#include "comms/DebianVersion.h"
#include "comms/UpdateClass.h"
#include "comms/VersionFile.h"
#include "platform/Process.h"
#include "updater/PackageSignature.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

namespace {

// Upper limits for the three downloads, passed to the transport as the largest reply; this one is
// 536,870,912 bytes.
constexpr qsizetype MaxPackageBytes = qsizetype(512) * 1024 * 1024;
constexpr qsizetype MaxSignatureBytes = 4096;
constexpr qsizetype MaxVersionFileBytes = 4096;
// How much of the package manager's output a failure report repeats.
constexpr int OutputLinesTold = 12;

// Empty lines are dropped before counting: of 15 lines with text and a count of 12, the first
// three are cut off.
QString LastLines(const QString& output, int count) {
    QStringList lines = output.split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() > count)
        lines = lines.mid(lines.size() - count);
    return lines.join(u'\n');
}

bool ReadFile(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return true;
}

} // namespace

// say is called directly from Run, on the thread that runs it.
TPackageUpdate::TPackageUpdate(TSetup setup, std::function<void(const QString&)> say)
    : setup(std::move(setup)), say(std::move(say)) {}

QString TPackageUpdate::PackageFileName(const QString& version, const QString& architecture) {
    // Anchored whole: "$" alone would let a final line break through.
    static const QRegularExpression arch(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-z0-9]{1,16}")));
    if (!TDebianVersion::IsValid(version) || !arch.match(architecture).hasMatch())
        return {};
    return QStringLiteral("kalvio_%1_%2.deb")
        .arg(TDebianVersion::WithoutEpoch(version), architecture);
}

TUpdateExit TPackageUpdate::ExitOf(TResult result) {
    switch (result) {
    case TResult::NothingToDo:
        return TUpdateExit::UpToDate;
    case TResult::Installed:
        return TUpdateExit::Installed;
    case TResult::Refused:
        return TUpdateExit::Refused;
    case TResult::Failed:
        break;
    }
    return TUpdateExit::Failed;
}

std::optional<THttpOutcome> TPackageUpdate::Fetch(const QString& url, qsizetype limit,
                                                  const QString& what, THttpTransport::TBody kind) {
    THttpLimits limits;
    limits.MaxReplyBytes = limit;
    limits.TotalSeconds = 600;
    THttpOutcome outcome = THttpTransport().Get(url, limits, kind);
    if (!outcome.Ok) {
        say(QStringLiteral("The %1 could not be fetched from %2: %3")
                .arg(what, url, outcome.ErrorMessage));
        return std::nullopt;
    }
    return outcome;
}

QString TPackageUpdate::OfferedVersion(const QString& updateUrl, bool& fetched) {
    fetched = true;
    if (!setup.Wanted.isEmpty())
        return setup.Wanted;
    const std::optional<THttpOutcome> page =
        Fetch(updateUrl, MaxVersionFileBytes, QStringLiteral("version file"),
              THttpTransport::TBody::Text);
    fetched = page.has_value();
    return page ? TVersionFile::Version(page->Body) : QString();
}

TPackageUpdate::TResult TPackageUpdate::Run(const TPrivileges& privileges) {
    TUpdateClass installed(setup.Folder);
    const QString name = installed.AppName.isEmpty() ? QStringLiteral("Kalvio") : installed.AppName;
    if (installed.UpdateUrl.isEmpty()) {
        say(QStringLiteral("%1uninstall.ini names no update address: nothing to do.")
                .arg(installed.Folder));
        return TResult::NothingToDo;
    }
    if (setup.Wanted.isEmpty())
        say(QStringLiteral("%1 %2 is installed. Asking %3 for the newest version.")
                .arg(name, installed.AppVersionText, installed.UpdateUrl));
    else
        say(QStringLiteral("%1 %2 is installed; version %3 is asked for.")
                .arg(name, installed.AppVersionText, setup.Wanted));
    bool fetched = false;
    installed.ServerVersionText = OfferedVersion(installed.UpdateUrl, fetched);
    if (!fetched)
        return TResult::Failed;
    const QString fileName = PackageFileName(installed.ServerVersionText, setup.Architecture);
    if (!installed.ServerVersionText.isEmpty() && fileName.isEmpty()) {
        say(QStringLiteral("The version \"%1\" is not a version number: nothing was installed.")
                .arg(installed.ServerVersionText));
        return TResult::Refused;
    }
    if (!installed.IsNewer()) {
        say(QStringLiteral("The server offers %1: %2 %3 is up to date.")
                .arg(installed.ServerVersionText.isEmpty() ? QStringLiteral("no version")
                                                           : installed.ServerVersionText,
                     name, installed.AppVersionText));
        return TResult::NothingToDo;
    }
    // The package and its signature lie beside the version file.
    const QUrl base(installed.UpdateUrl);
    const QString packageUrl = base.resolved(QUrl(fileName)).toString();
    say(QStringLiteral("Version %1 is on the server. Fetching %2.")
            .arg(installed.ServerVersionText, packageUrl));
    const std::optional<THttpOutcome> fetchedPackage =
        Fetch(packageUrl, MaxPackageBytes, QStringLiteral("package"));
    if (!fetchedPackage)
        return TResult::Failed;
    const std::optional<THttpOutcome> fetchedSignature =
        Fetch(packageUrl + QStringLiteral(".sig"), MaxSignatureBytes,
              QStringLiteral("package's signature"));
    if (!fetchedSignature)
        return TResult::Failed;
    const QByteArray& package = fetchedPackage->Bytes;
    const QByteArray& signature = fetchedSignature->Bytes;
    QByteArray key;
    if (!ReadFile(setup.KeyFile, key)) {
        say(QStringLiteral("The update key %1 cannot be read: nothing was installed.")
                .arg(setup.KeyFile));
        return TResult::Failed;
    }
    QString why;
    if (!TPackageSignature::Verify(package, signature, key, why)) {
        say(why + QStringLiteral(" The package was refused: nothing was installed."));
        return TResult::Refused;
    }
    say(QStringLiteral("The package's signature matches the update key."));

    // Kept in a folder of the agent's own, so nobody else can change it between the check
    // and the install; it stays there when it cannot be installed now.
    if (!QDir().mkpath(setup.DownloadDir) ||
        !QFile::setPermissions(setup.DownloadDir,
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        say(QStringLiteral("The folder %1 cannot be made: nothing was installed.")
                .arg(setup.DownloadDir));
        return TResult::Failed;
    }
    // The helper checks the signature again on its own copy: it lies beside the package.
    const QString file = QDir(setup.DownloadDir).filePath(fileName);
    if (!Save(file, package) || !Save(file + QStringLiteral(".sig"), signature))
        return TResult::Failed;
    return Install(file, privileges, installed.ServerVersionText);
}

bool TPackageUpdate::Save(const QString& file, const QByteArray& bytes) {
    QSaveFile saved(file);
    if (!saved.open(QIODevice::WriteOnly) || saved.write(bytes) != bytes.size() ||
        !saved.commit()) {
        say(QStringLiteral("The package cannot be saved as %1: nothing was installed.").arg(file));
        return false;
    }
    return true;
}

TPackageUpdate::TResult TPackageUpdate::Install(const QString& file, const TPrivileges& privileges,
                                                const QString& version) {
    QString why;
    const std::optional<QStringList> command = TPackageInstall::Command(file, privileges, why);
    if (!command) {
        say(why);
        return TResult::Failed;
    }
    say(QStringLiteral("Installing: %1").arg(command->join(u' ')));
    const platform::TCommandOutcome outcome =
        platform::CommandRunner().Run(command->first(), command->mid(1));
    if (!outcome.Started) {
        say(QStringLiteral("%1 could not be started: nothing was installed.")
                .arg(command->first()));
        return TResult::Failed;
    }
    if (outcome.ExitCode != 0) {
        say(QStringLiteral("The installation ended with code %1:\n%2")
                .arg(outcome.ExitCode)
                .arg(LastLines(outcome.Output, OutputLinesTold)));
        say(QStringLiteral("The package stays in %1.").arg(file));
        return outcome.ExitCode == TPackageInstall::HelperRefused ? TResult::Refused
                                                                  : TResult::Failed;
    }
    QFile::remove(file);
    QFile::remove(file + QStringLiteral(".sig"));
    const TUpdateClass now(setup.Folder);
    if (now.AppVersionText != version) {
        say(QStringLiteral("The package manager finished, but %1uninstall.ini names version %2, "
                           "not %3.")
                .arg(now.Folder, now.AppVersionText, version));
        return TResult::Failed;
    }
    say(QStringLiteral("Version %1 is installed. Start the terminal again to use it.")
            .arg(version));
    return TResult::Installed;
}
