/*
 * Runs a helper server as a child process and learns its port from the first line it prints. The
 * constructor connects the child's standard output to a pipe, spawns it and waits for that line;
 * the destructor stops the child, reaps it and closes the pipe. Whatever fails on the way leaves
 * the port at 0 instead of throwing.
 */
#include "tests/common/ChildServer.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The first line the child prints, or empty when none came within the time.
QByteArray FirstLine(int fd, int milliseconds) {
    QByteArray line;
    QElapsedTimer clock;
    clock.start();
    char c = 0;
    while (clock.elapsed() < milliseconds) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, int(milliseconds - clock.elapsed())) <= 0)
            break;
        // Reading single bytes takes nothing beyond the line break. If the child closes its output
        // first, the partial line is dropped.
        if (read(fd, &c, 1) != 1)
            break;
        if (c == '\n')
            return line;
        line += c;
    }
    return {};
}

// A successful waitpid also reaps the child, so it must not be waited for again after true.
bool Ended(pid_t pid, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    do {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return true;
        usleep(20000);
    } while (clock.elapsed() < milliseconds);
    return false;
}

} // namespace

TChildServer::TChildServer(const QString& program, const QStringList& arguments,
                           const QString& errorFile) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return;
    const QByteArray programBytes = program.toLocal8Bit();
    const QByteArray errorBytes =
        errorFile.isEmpty() ? QByteArrayLiteral("/dev/null") : errorFile.toLocal8Bit();
    std::vector<QByteArray> argumentBytes{programBytes};
    for (const QString& argument : arguments)
        argumentBytes.push_back(argument.toLocal8Bit());
    // These pointers lead into argumentBytes, which must be complete before they are taken and
    // must outlive the spawn.
    std::vector<char*> argv;
    for (QByteArray& argument : argumentBytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorBytes.constData(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    const int failed =
        posix_spawn(&pid, programBytes.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the write end closed, a child that dies early ends the read at
    // once.
    close(pipeEnds[1]);
    output = pipeEnds[0];
    if (failed != 0) {
        pid = -1;
        return;
    }
    const auto match = QRegularExpression(QStringLiteral("^PORT=(\\d+)$"))
                           .match(QString::fromUtf8(FirstLine(output, 15000)).trimmed());
    if (match.hasMatch())
        port = match.captured(1).toInt();
}

TChildServer::~TChildServer() {
    // The check matters: kill with -1 would signal every process the user may signal.
    if (pid > 0) {
        kill(pid, SIGTERM);
        if (!Ended(pid, 5000)) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    if (output >= 0)
        close(output);
}
