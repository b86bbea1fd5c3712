#pragma once

#include "tests/common/ChildServer.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    // Its SQLite database, to count what it booked.
    QString DatabasePath() const { return folder.filePath(QStringLiteral("demo.sqlite")); }
    // What the server wrote to its error output so far: one line per request, written before
    // its reply goes out.
    QString Log() const;

private:
    void WriteConfiguration() const;

    QTemporaryDir folder;
    TChildServer process;
    int port = 0;
};

// A demo server shared by every test of a suite, since starting one takes a moment:
// `class MyTest : public TWithDemoServer<MyTest> {...}`. A fixture that needs the server
// started differently hides ServerArguments.
template <class Fixture, class Base = ::testing::Test> class TWithDemoServer : public Base {
public:
    static void SetUpTestSuite() { server = new TDemoServer(Fixture::ServerArguments()); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    static QStringList ServerArguments() { return {QStringLiteral("--test-endpoints")}; }

protected:
    static inline TDemoServer* server = nullptr;
};
