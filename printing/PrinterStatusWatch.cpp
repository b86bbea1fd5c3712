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
    QString name = printer.GetReceiptPrinterName();
    // A thermal printer spoken to on its own socket is named by its address.
    if (const auto escPos = printer.GetEscPosPrinter();
        escPos && escPos->Options.Address.startsWith(QStringLiteral("socket://")))
        name = escPos->Options.Address;
    return (name.isEmpty() ? QStringLiteral("system default") : name) +
           (printer.GetIsTillRollPrinter() ? QStringLiteral(" (till roll)")
                                           : QStringLiteral(" (sheet)"));
}

QString TPrinterStatusWatch::Text() const {
    const QString configured = Configured();
    if (configured.isEmpty())
        return NoneChosen;
    QString text = QStringLiteral("Receipt printer: ") + configured + QStringLiteral(", ") +
                   (known ? platform::PrinterStateText(report.State) : QStringLiteral("..."));
    if (known && report.DrawerOpen)
        text += *report.DrawerOpen ? QStringLiteral(", drawer open")
                                   : QStringLiteral(", drawer closed");
    return text;
}

TPrinterStatusWatch::TQuestion TPrinterStatusWatch::QuestionFor(const QString& appKey) {
    TRegistryPrinterCfg config(appKey);
    return {config.GetReceiptPrinterIndex(), config.GetEscPosPrinter()};
}

platform::TPrinterReport TPrinterStatusWatch::Ask(const TQuestion& question) {
    if (question.EscPos)
        return platform::EscPosPrinterState(*question.EscPos);
    return {platform::ReceiptPrinterState(question.Index), std::nullopt};
}

platform::TPrinterState TPrinterStatusWatch::QueryNow(const QString& appKey) {
    return Ask(QuestionFor(appKey)).State;
}

void TPrinterStatusWatch::Poll() {
    if (answer->ready.exchange(false)) {
        platform::TPrinterReport found{platform::TPrinterState(answer->state.load()), {}};
        if (const int drawer = answer->drawer.load(); drawer >= 0)
            found.DrawerOpen = drawer == 1;
        known = true;
        report = found;
        // A change of state, or of the printer chosen in the settings since the last answer.
        if (const QString text = Text(); text != shown) {
            shown = text;
            emit Changed(report.State);
        }
    }
    if (answer->running || (sinceAsked.isValid() && sinceAsked.elapsed() < refreshMs))
        return;
    // The settings are read here, on the window's thread; only the printer is asked outside.
    const TQuestion question = QuestionFor(appKey);
    answer->running = true;
    sinceAsked.start();
    QThreadPool::globalInstance()->start([shared = answer, question] {
        const platform::TPrinterReport found = Ask(question);
        shared->state = int(found.State);
        shared->drawer = found.DrawerOpen ? int(*found.DrawerOpen) : -1;
        shared->ready = true;
        shared->running = false;
    });
}
