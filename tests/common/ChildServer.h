#pragma once

#include <QString>
#include <QStringList>
#include <sys/types.h>

// A helper server of the tests (the demo server, the fault proxy) in a child process whose
// first line of output is "PORT=<n>". Started with posix_spawn rather than QProcess, so the
// suites also run under ThreadSanitizer, which cannot follow Qt's clone-based start.
class TChildServer {
public:
    // Its standard error goes to errorFile (appended; empty: discarded).
    TChildServer(const QString& program, const QStringList& arguments,
                 const QString& errorFile = {});
    // Asks it to stop, and ends it when it has not within 5 seconds.
    ~TChildServer();
    TChildServer(const TChildServer&) = delete;
    TChildServer& operator=(const TChildServer&) = delete;

    // 0 when it did not start or did not name its port within 15 seconds.
    int Port() const { return port; }

private:
    pid_t pid = -1;
    int output = -1;
    int port = 0;
};
