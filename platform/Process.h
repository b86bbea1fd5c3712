#pragma once

#include "platform/AppObject.h"

#include <QString>
#include <QStringList>

namespace platform {

struct TProcessResult {
    bool Started = false;
    int ErrorCode = 0; // the system's error number when the start failed
};

// Starting another program. Programs are started by absolute path, with no shell and no
// search of the current folder or the search path, so nothing planted there can run.
class TProcessLauncher {
public:
    virtual ~TProcessLauncher() = default;
    // Starts the program and, when wait is set, blocks until it has ended.
    virtual TProcessResult Start(const QString& program, bool wait) = 0;
};

// The launcher in force: posix_spawn unless a test installed a recorder.
TProcessLauncher& ProcessLauncher();

class TSpawnLauncher : public TProcessLauncher {
public:
    TProcessResult Start(const QString& program, bool wait) override;
};

// For tests: installs itself while it lives, records every start and answers with Result.
class TRecordingLauncher : public TProcessLauncher {
public:
    TProcessResult Start(const QString& program, bool wait) override;

    QStringList Started; // programs, in order
    QList<bool> Waited;  // whether each start waited
    TProcessResult Result{true, 0};

private:
    ScopedAppObject<TProcessLauncher> installed{*this};
};

} // namespace platform
