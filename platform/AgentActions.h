#pragma once

#include <QObject>

namespace platform {

// Counts the agent's actions: each mouse press or key press on a window starts one, except on
// the boxes of the messages seam, whose answer belongs to the action that asked. A fault that
// repeats is told once per action with it, not once per value nor once per run.
class TAgentActions : public QObject {
public:
    // The number of actions so far. The first call starts watching, when an application exists.
    static quint64 Count();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TAgentActions(QObject* application);
};

} // namespace platform
