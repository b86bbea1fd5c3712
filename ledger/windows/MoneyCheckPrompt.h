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
    // Before a new request while another of its kind is open: the agent checks the open one
    // (false: the new one waits) or confirms it is to be left unknown (recorded; true).
    static bool ClearForNew(const TLedgerEntry& open);

    // What the agent is told of a checked entry; printed: its receipt was printed now.
    static QString OutcomeText(const TMoneyOutcome& outcome, bool printed = false);

    // How the receipt of an entry of the kind is printed and journaled when a check away from
    // its window finds it booked (the window installs it; none: the agent is told it did not
    // print). True when it printed.
    using TReceiptPrint = std::function<bool(const TLedgerEntry&)>;
    static void SetReceiptPrint(TMoneyKind kind, TReceiptPrint print);
};

// The policy the program installs: a new request asks about the open one first.
class TPromptedOpenPolicy : public TOpenRequestPolicy {
public:
    bool MayGoOn(const TLedgerEntry& open) override { return TMoneyCheckPrompt::ClearForNew(open); }
};
