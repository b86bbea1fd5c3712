#pragma once

#include "platform/AppObject.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

struct TProcessResult {
    bool Started = false;
    int ErrorCode = 0; // the system's error number when the start failed
    int ExitCode = 0;  // of a program waited for; -1 when it did not end normally
};

// Starting another program. Programs are started by absolute path, with no shell and no
// search of the current folder or the search path, so nothing planted there can run.
class TProcessLauncher {
public:
    virtual ~TProcessLauncher() = default;
    // Starts the program with its arguments (handed over as they are, no shell reads them)
    // and, when wait is set, blocks until it has ended.
    virtual TProcessResult Start(const QString& program, const QStringList& arguments,
                                 bool wait) = 0;
};

// The launcher in force: posix_spawn unless a test installed a recorder.
TProcessLauncher& ProcessLauncher();

class TSpawnLauncher : public TProcessLauncher {
public:
    TProcessResult Start(const QString& program, const QStringList& arguments, bool wait) override;
};

// For tests: installs itself while it lives, records every start and answers from Answer
// (which may also do what the program would), else with Result.
class TRecordingLauncher : public TProcessLauncher {
public:
    TProcessResult Start(const QString& program, const QStringList& arguments, bool wait) override;

    QStringList Started;          // programs, in order
    QList<QStringList> Arguments; // the arguments of each start
    QList<bool> Waited;           // whether each start waited
    TProcessResult Result{true, 0};
    std::function<TProcessResult(const QString& program, const QStringList& arguments)> Answer;

private:
    ScopedAppObject<TProcessLauncher> installed{*this};
};

// A program run to its end with arguments, its output read: the package manager and the
// tools that grant it root. Started by absolute path without a shell; no argument is ever
// interpreted by one.
struct TCommandOutcome {
    bool Started = false;
    int ExitCode = -1;
    QString Output; // standard output and error, interleaved
};

class TCommandRunner {
public:
    virtual ~TCommandRunner() = default;
    // environment: NAME=VALUE entries added to the caller's own.
    virtual TCommandOutcome Run(const QString& program, const QStringList& arguments,
                                const QStringList& environment = {}) = 0;
};

TCommandRunner& CommandRunner();

class TProcessCommandRunner : public TCommandRunner {
public:
    TCommandOutcome Run(const QString& program, const QStringList& arguments,
                        const QStringList& environment) override;
};

// For tests: installs itself while it lives; records each command line and answers from
// Answer (a function of the program and its arguments), else with Default.
class TRecordingCommandRunner : public TCommandRunner {
public:
    TCommandOutcome Run(const QString& program, const QStringList& arguments,
                        const QStringList& environment) override;

    QList<QStringList> Commands; // program followed by its arguments, in order
    std::function<TCommandOutcome(const QStringList& command)> Answer;
    TCommandOutcome Default{true, 0, {}};

private:
    ScopedAppObject<TCommandRunner> installed{*this};
};

} // namespace platform
