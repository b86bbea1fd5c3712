#pragma once

#include "journal/ReceiptJournal.h"

#include <functional>

// One receipt printed through the journal: the layout runs with a journaling surface in front
// of the printer in force, so what it draws is written to the journal before it goes to the
// printer. Printing again through the same object (after a printer failure) journals nothing
// more: the receipt is one receipt however often its print is tried. A journal that cannot be
// written never stops the print; the agent is told.
class TJournaledPrint {
public:
    explicit TJournaledPrint(const TReceiptRecord& record, qint64 copyOf = 0)
        : record(record), copyOf(copyOf) {}

    // Runs print (a layout on a TReceiptPrinter); its failures reach the caller.
    void Run(const std::function<void()>& print);

    // The entry written; Id 0 while none is.
    const TJournalEntry& Entry() const { return entry; }

private:
    TReceiptRecord record;
    qint64 copyOf = 0;
    bool kept = false;
    TJournalEntry entry;
};

// The shorthand for a receipt printed once.
void PrintJournaled(const TReceiptRecord& record, const std::function<void()>& print);
