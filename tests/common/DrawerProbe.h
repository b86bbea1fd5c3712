#pragma once

#include "platform/EscPosLink.h"
#include "printing/CashDrawer.h"
#include "settings/RegistryPrinterCfg.h"

#include "tests/common/EscPosDecoder.h"

// A thermal receipt printer with a cash drawer on a recording link, set up in the store in
// force: what the money code sends it is counted as drawer pulses.
class TDrawerProbe {
public:
    explicit TDrawerProbe(const QString& appKey = QStringLiteral("Kalvio")) {
        TRegistryPrinterCfg config(appKey);
        config.SetIsTillRollPrinter(true);
        config.SetTillRollEscPos(true);
        platform::TEscPosOptions options;
        options.Address = QStringLiteral("socket://till:9100");
        config.SetEscPosOptions(options);
    }
    ~TDrawerProbe() { TCashDrawer::WaitForPulses(); }
    TDrawerProbe(const TDrawerProbe&) = delete;
    TDrawerProbe& operator=(const TDrawerProbe&) = delete;

    // The pulses sent so far, receipts' bytes included.
    int Pulses() const {
        TCashDrawer::WaitForPulses();
        int pulses = 0;
        for (const platform::TRecordingEscPosLink::TSent& sent : link.Sent())
            pulses += int(DecodeEscPos(sent.Bytes).Pulses.size());
        return pulses;
    }

    platform::TRecordingEscPosLink link;
};
