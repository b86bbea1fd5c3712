/*
 * Runs other programs in two ways: a launcher that spawns one and waits for its exit code only on
 * request, and a command runner that blocks until the program ends and returns its output. The
 * real ones refuse a path that is not absolute and report a failed start in the result. The
 * recording ones start nothing: they note the call and give a prepared answer.
 */
#include "platform/Process.h"

#include "platform/AppObject.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace platform {

TProcessLauncher& ProcessLauncher() {
    return InForce<TProcessLauncher, TSpawnLauncher>();
}

TProcessResult TSpawnLauncher::Start(const QString& program, const QStringList& arguments,
                                     bool wait) {
    TProcessResult result;
    if (!QDir::isAbsolutePath(program)) {
        result.ErrorCode = ENOENT;
        return result;
    }
    const QByteArray path = QFile::encodeName(program);
    QList<QByteArray> encoded;
    for (const QString& argument : arguments)
        encoded.append(argument.toLocal8Bit());
    // These are bare pointers into path and encoded, so both must stay alive and unchanged until
    // the spawn returns.
    std::vector<char*> argv{const_cast<char*>(path.constData())};
    for (QByteArray& argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn, not posix_spawnp: the path is used as given, never searched.
    const int error = posix_spawn(&pid, path.constData(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        result.ErrorCode = error;
        return result;
    }
    result.Started = true;
    if (wait) {
        int status = 0;
        // A signal handler can interrupt the wait before the program ends; only then is it
        // repeated.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A program that exits with 3 gives 3; one killed by a signal has no exit code and gives
        // -1.
        result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return result;
}

TProcessResult TRecordingLauncher::Start(const QString& program, const QStringList& arguments,
                                         bool wait) {
    Started.append(program);
    Arguments.append(arguments);
    Waited.append(wait);
    return Answer ? Answer(program, arguments) : Result;
}

TCommandRunner& CommandRunner() {
    return InForce<TCommandRunner, TProcessCommandRunner>();
}

TCommandOutcome TProcessCommandRunner::Run(const QString& program, const QStringList& arguments,
                                           const QStringList& environment) {
    TCommandOutcome outcome;
    if (!QDir::isAbsolutePath(program))
        return outcome;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : environment) {
        const qsizetype equals = entry.indexOf(u'=');
        // Splits at the first equals sign, so "A=b=c" sets A to "b=c"; an entry without a name or
        // sign is skipped.
        if (equals > 0)
            env.insert(entry.left(equals), entry.mid(equals + 1));
    }
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // With empty input, a program that asks a question reads end of file instead of waiting
    // forever.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted())
        return outcome;
    outcome.Started = true;
    // A package manager may take minutes; it is never cut off halfway.
    process.waitForFinished(-1);
    outcome.Output = QString::fromLocal8Bit(process.readAll());
    outcome.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return outcome;
}

TCommandOutcome TRecordingCommandRunner::Run(const QString& program, const QStringList& arguments,
                                             const QStringList&) {
    QStringList command{program};
    command += arguments;
    Commands.append(command);
    return Answer ? Answer(command) : Default;
}

} // namespace platform
