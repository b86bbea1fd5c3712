#pragma once

#include "platform/EscPosPrinter.h"
#include "platform/PrintSurface.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The cash drawer that hangs off the thermal receipt printer and opens on a pulse the printer
// sends. The pulse goes out from a worker, so a printer slow to answer never holds a window.
class TCashDrawer {
public:
    explicit TCashDrawer(const QString& appKey);

    // A drawer is set up: the receipt printer is spoken to in ESC/POS and names a drawer pin.
    bool Present() const;
    // Sends the pulse when a drawer is present. A drawer that does not open is logged: the
    // cash is in the agent's hand, and the agent sees the drawer shut.
    void Open();

    // For tests: waits until every pulse asked for so far has gone to the printer.
    static void WaitForPulses();

private:
    std::optional<platform::TEscPosPrinter> printer;
};

// The one call the money code makes after it booked a movement of cash (a bet taken for cash,
// a deposit, a win payout, an account payout): opens the drawer when moved is true.
void OpenDrawerForCash(bool moved = true);

// Where a "No sale" opening of the drawer is recorded, with the agent and the time, like a
// movement of money.
class TDrawerOpenings {
public:
    virtual ~TDrawerOpenings() = default;
    virtual void NoSale(const QString& agent, const QDateTime& at) = 0;
};

// The record in force: a test's, else a line in the program's log.
TDrawerOpenings& DrawerOpenings();

// "No sale — open drawer": records the opening, opens the drawer and says so on the counter's
// status line. False, doing nothing, when no drawer is set up.
bool OpenDrawerForNoSale(const QString& agent);
// What the agent is told when there is no drawer to open.
extern const QString NoDrawerText;
