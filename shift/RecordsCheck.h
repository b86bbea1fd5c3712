#pragma once

#include "platform/HashChain.h"

#include <QString>

class TMoneyLedger;
class TReceiptJournal;

// The day's records checked link by link: the money ledger (movements and shift events) and
// the receipt journal. A broken chain is told, never repaired: the files stay as they are for
// whoever looks into it.
struct TRecordsCheck {
    TChainCheck Ledger;
    TChainCheck Journal;
    QString LedgerPath, JournalPath;

    bool Intact() const { return Ledger.Intact && Journal.Intact; }
    // One paragraph per store, as plain text.
    QString Text() const;

    static TRecordsCheck Run(TMoneyLedger& ledger, TReceiptJournal& journal);
    // The ledger and the journal in force.
    static TRecordsCheck Run();
};
