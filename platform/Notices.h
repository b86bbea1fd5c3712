#pragma once

#include "platform/AppObject.h"

#include <QString>

namespace platform {

// What code below the windows must tell the agent although no window asked it anything (the
// settings store that can no longer be written). The program's windows install the teller that
// shows it; without one the notice goes to the log.
class TNotices {
public:
    virtual ~TNotices() = default;
    virtual void Tell(const QString& text) = 0;
};

// Logs the notice: the teller of a program without windows.
class TLoggedNotices : public TNotices {
public:
    void Tell(const QString& text) override;
};

// The teller in force.
TNotices& Notices();
void TellAgent(const QString& text);

} // namespace platform
