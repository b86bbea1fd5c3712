#pragma once

#include "shell/Kalvio400Main.h"

#include <QSignalSpy>

// Shows the main window and waits for the start-up that follows its first paint; false when
// it did not come.
inline bool ShowStarted(TF_Kalvio400Main& window) {
    QSignalSpy startedUp(&window, &TF_Kalvio400Main::StartedUp);
    window.show();
    return startedUp.wait(10000);
}
