/*
 * Opens the cash drawer by queueing a pulse on a single worker thread, so the caller does not wait
 * for the printer. Both ways in build a new TCashDrawer from the printer settings under the
 * application's key; a cash booking just opens it, while a no-sale opening is also recorded and
 * shown on the counter's status line. A refused pulse comes back only as a warning in the log.
 */
#include "printing/CashDrawer.h"

#include "platform/AppObject.h"
#include "platform/Clock.h"
#include "platform/EscPosLink.h"
#include "printing/CounterStatus.h"
#include "settings/RegistryPrinterCfg.h"
#include "settings/RegistryTermApp.h"

#include <QThreadPool>

namespace {

// One pulse after the other, in the order asked for.
QThreadPool& DrawerPool() {
    static QThreadPool pool;
    pool.setMaxThreadCount(1);
    return pool;
}

class TLoggedDrawerOpenings : public TDrawerOpenings {
public:
    void NoSale(const QString& agent, const QDateTime& at) override {
        qInfo("No sale: the cash drawer was opened by agent %s at %s", qPrintable(agent),
              qPrintable(at.toString(Qt::ISODate)));
    }
};

} // namespace

TCashDrawer::TCashDrawer(const QString& appKey)
    : printer(TRegistryPrinterCfg(appKey).GetEscPosPrinter()) {}

bool TCashDrawer::Present() const {
    return printer && printer->Options.DrawerPin != 0;
}

void TCashDrawer::Open() {
    if (!Present())
        return;
    const QString address = printer->Options.Address;
    const QByteArray pulse =
        platform::EscPos::DrawerPulse(printer->Options.DrawerPin, printer->Options.PulseMs);
    // The link is taken here, on the caller's thread, where tests install theirs.
    platform::TEscPosLink& link = platform::EscPosLink();
    // Address and pulse are copied because the drawer object may be gone before the worker runs,
    // as with the temporary in OpenDrawerForCash. The link is only referenced and must live until
    // the pulse is sent.
    DrawerPool().start([&link, address, pulse] {
        const QString refusal = link.Send(address, pulse);
        if (!refusal.isEmpty())
            qWarning("The cash drawer did not open: %s", qPrintable(refusal));
    });
}

void TCashDrawer::WaitForPulses() {
    DrawerPool().waitForDone();
}

void OpenDrawerForCash(bool moved) {
    if (moved)
        TCashDrawer(RegTermApp().AppKey).Open();
}

TDrawerOpenings& DrawerOpenings() {
    return platform::InForce<TDrawerOpenings, TLoggedDrawerOpenings>();
}

const QString NoDrawerText =
    QStringLiteral("No cash drawer is set up. A drawer opens through a till-roll receipt printer "
                   "that speaks ESC/POS, with its drawer pin chosen in the settings.");

bool OpenDrawerForNoSale(const QString& agent) {
    TCashDrawer drawer(RegTermApp().AppKey);
    if (!drawer.Present())
        return false;
    // One reading of the clock gives the record and the status line the same time.
    const QDateTime at = platform::Now();
    DrawerOpenings().NoSale(agent, at);
    // This only queues the pulse, so the true returned below means that a drawer is set up, not
    // that it opened.
    drawer.Open();
    CounterStatus().Tell(QStringLiteral("No sale: cash drawer opened at ") +
                         at.toString(QStringLiteral("HH:mm:ss")));
    return true;
}
