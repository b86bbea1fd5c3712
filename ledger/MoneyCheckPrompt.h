#pragma once

#include "ledger/MoneyRequest.h"

// What the windows ask and tell the agent about open (unknown) money requests. It speaks only
// through the message seam, so every window and the main window ask the same way.
class TMoneyCheckPrompt {
public:
    // Sends an open entry again and tells what the server said of it; the outcome.
    static TMoneyOutcome CheckAgain(const TLedgerEntry& entry);
    // When a window of the kind opens: offers to check each open entry of the kind first.
    static void OfferCheck(TMoneyKind kind);
    // Before a new request of the kind that is not the open one: the agent checks the open one
    // (false: the new one waits) or confirms it is to be left unknown (recorded; true).
    static bool ClearForNew(TMoneyKind kind, const QString& content);

    // What the agent is told of a checked entry.
    static QString OutcomeText(const TMoneyOutcome& outcome);
};
