#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The demo betting server on a free loopback port, started for a test and stopped after it.
// Each instance has its own database, so tests do not see each other's sessions.
class TDemoServer {
public:
    explicit TDemoServer(const QStringList& extraArguments = {});
    ~TDemoServer();
    TDemoServer(const TDemoServer&) = delete;
    TDemoServer& operator=(const TDemoServer&) = delete;

    bool IsRunning() const { return port > 0; }
    int Port() const { return port; }
    // "http://127.0.0.1:<port>"
    QString Origin() const;
    // A terminal folder holding the sample configuration files, pointed at this server.
    QString TerminalFolder() const { return folder.path() + u'/'; }
    // What the server wrote to its error output so far (one line per request).
    QString Log() const;

private:
    void WriteConfiguration() const;

    QTemporaryDir folder;
    QProcess process;
    int port = 0;
};
