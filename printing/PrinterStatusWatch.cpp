#include "printing/PrinterStatusWatch.h"

#include "settings/RegistryPrinterCfg.h"

#include <QThreadPool>

namespace {

// How often a finished answer is picked up: well below the refresh, so a change shows soon.
constexpr int PollMs = 100;

} // namespace

TPrinterStatusWatch::TPrinterStatusWatch(const QString& appKey, int refreshMs, QObject* parent)
    : QObject(parent), appKey(appKey), refreshMs(refreshMs) {
    connect(&poll, &QTimer::timeout, this, &TPrinterStatusWatch::Poll);
    poll.start(PollMs);
    Poll();
}

QString TPrinterStatusWatch::Text() const {
    return QStringLiteral("Receipt printer: ") +
           (known ? platform::PrinterStateText(state) : QStringLiteral("..."));
}

platform::TPrinterState TPrinterStatusWatch::QueryNow(const QString& appKey) {
    return platform::ReceiptPrinterState(TRegistryPrinterCfg(appKey).GetReceiptPrinterIndex());
}

void TPrinterStatusWatch::Poll() {
    if (answer->ready.exchange(false)) {
        const auto found = platform::TPrinterState(answer->state.load());
        if (!known || found != state) {
            known = true;
            state = found;
            emit Changed(state);
        }
    }
    if (answer->running || (sinceAsked.isValid() && sinceAsked.elapsed() < refreshMs))
        return;
    // The settings are read here, on the window's thread; only the scheduler is asked outside.
    const int index = TRegistryPrinterCfg(appKey).GetReceiptPrinterIndex();
    answer->running = true;
    sinceAsked.start();
    QThreadPool::globalInstance()->start([shared = answer, index] {
        shared->state = int(platform::ReceiptPrinterState(index));
        shared->ready = true;
        shared->running = false;
    });
}
