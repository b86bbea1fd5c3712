#pragma once

#include "platform/Clock.h"
#include "platform/PrinterStatus.h"
#include "platform/Process.h"
#include "platform/widgets/Messages.h"
#include "platform/widgets/ModalRunner.h"
#include "platform/widgets/WebView.h"

// What a window of the shell reaches outside besides its store, replaced while this lives:
// scripted messages and modal runs (nothing blocks), recording web views and process starts
// (no browser, no updater runs), a fixed clock, and a receipt printer that is ready whatever
// printers the machine has.
struct TWindowSeams {
    platform::TScriptedMessages messages;
    platform::TScriptedModalRunner modal;
    platform::TRecordingWebViews webViews;
    platform::TRecordingLauncher launcher;
    platform::TFixedClock clock;
    platform::ScopedPrinterState printerState{platform::TPrinterState::Ready};
};
