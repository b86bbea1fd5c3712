/*
 * Lets a layout draw on a journaling surface put in force over the real printer, so that at the
 * end of a job the receipt and its drawing go to the journal first and to the printer after. What
 * was captured, kept and entry, lives in the object and outlasts a print that throws.
 */
#include "journal/JournaledPrint.h"

#include "journal/JournalingSurface.h"
#include "platform/AppObject.h"
#include "platform/Notices.h"

void TJournaledPrint::Run(const std::function<void()>& print) {
    platform::TPrintSurface& printer = platform::PrintSurface();
    TJournalingSurface journaling(printer, [&](const std::vector<platform::TPrintOp>& ops) {
        if (kept)
            return;
        // Set before the append, so a journal that refuses the receipt is not tried again on a
        // second Run.
        kept = true;
        entry = TJournalEntry{};
        entry.Record = record;
        entry.CopyOf = copyOf;
        entry.PageWidth = printer.PageWidth();
        entry.Roll = printer.RollPaper();
        entry.Ops = ops;
        TReceiptJournal& journal = ReceiptJournal();
        if (journal.Append(entry))
            return;
        platform::TellAgent(
            QStringLiteral("%1 %2 could not be written to the receipt journal %3: %4.\n\nIt "
                           "prints all the same, but cannot be printed again from the journal.")
                .arg(ReceiptKindName(record.Kind), record.Number, journal.Path(),
                     journal.Problem()));
    });
    platform::ScopedAppObject<platform::TPrintSurface> inFront(journaling);
    print();
}

void PrintJournaled(const TReceiptRecord& record, const std::function<void()>& print) {
    TJournaledPrint(record).Run(print);
}
