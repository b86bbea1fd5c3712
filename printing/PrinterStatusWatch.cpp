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

QString TPrinterStatusWatch::Configured() const {
    TRegistryPrinterCfg printer(appKey);
    if (!printer.GetPrnTypeSelected())
        return {};
    const QString name = printer.GetReceiptPrinterName();
    return (name.isEmpty() ? QStringLiteral("system default") : name) +
           (printer.GetIsTillRollPrinter() ? QStringLiteral(" (till roll)")
                                           : QStringLiteral(" (sheet)"));
}

QString TPrinterStatusWatch::Text() const {
    const QString configured = Configured();
    if (configured.isEmpty())
        return NoneChosen;
    return QStringLiteral("Receipt printer: ") + configured + QStringLiteral(", ") +
           (known ? platform::PrinterStateText(state) : QStringLiteral("..."));
}

platform::TPrinterState TPrinterStatusWatch::QueryNow(const QString& appKey) {
    return platform::ReceiptPrinterState(TRegistryPrinterCfg(appKey).GetReceiptPrinterIndex());
}

void TPrinterStatusWatch::Poll() {
    if (answer->ready.exchange(false)) {
        const auto found = platform::TPrinterState(answer->state.load());
        known = true;
        state = found;
        // A change of state, or of the printer chosen in the settings since the last answer.
        if (const QString text = Text(); text != shown) {
            shown = text;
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
