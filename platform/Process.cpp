#include "platform/Process.h"

#include "platform/AppObject.h"

#include <QDir>
#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace platform {
namespace {} // namespace

TProcessLauncher& ProcessLauncher() {
    return InForce<TProcessLauncher, TSpawnLauncher>();
}

TProcessResult TSpawnLauncher::Start(const QString& program, bool wait) {
    TProcessResult result;
    if (!QDir::isAbsolutePath(program)) {
        result.ErrorCode = ENOENT;
        return result;
    }
    const QByteArray path = QFile::encodeName(program);
    char* argv[] = {const_cast<char*>(path.constData()), nullptr};
    pid_t pid = 0;
    // posix_spawn, not posix_spawnp: the path is used as given, never searched.
    const int error = posix_spawn(&pid, path.constData(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        result.ErrorCode = error;
        return result;
    }
    result.Started = true;
    if (wait) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    return result;
}

TProcessResult TRecordingLauncher::Start(const QString& program, bool wait) {
    Started.append(program);
    Waited.append(wait);
    return Result;
}

} // namespace platform
