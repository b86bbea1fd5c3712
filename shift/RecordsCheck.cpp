/*
 * Verifies the hash chains of the ledger and the journal, one after the other, and words the
 * outcome. A break in the first does not keep the second from being checked, and Run copies paths
 * and results, so Text needs neither store.
 */
#include "shift/RecordsCheck.h"

#include "journal/ReceiptJournal.h"
#include "ledger/MoneyLedger.h"

namespace {

QString Told(const QString& store, const QString& path, const TChainCheck& check) {
    if (check.Intact)
        return QStringLiteral("%1: %2 records, every one follows from the one before it.")
            .arg(store)
            .arg(check.Records);
    // All three texts go into one arg call, so a "%1" within the path is not taken for a
    // placeholder.
    return QStringLiteral("%1 (%2) is not as it was written: %3. Nothing has been changed; keep "
                          "the file as it is and tell the shop's IT.")
        .arg(store, path, check.Reason);
}

} // namespace

QString TRecordsCheck::Text() const {
    return Told(QStringLiteral("The money ledger"), LedgerPath, Ledger) + u'\n' +
           Told(QStringLiteral("The receipt journal"), JournalPath, Journal);
}

TRecordsCheck TRecordsCheck::Run(TMoneyLedger& ledger, TReceiptJournal& journal) {
    TRecordsCheck check;
    check.Ledger = ledger.VerifyChain();
    check.Journal = journal.VerifyChain();
    check.LedgerPath = ledger.Path();
    check.JournalPath = journal.Path();
    return check;
}

TRecordsCheck TRecordsCheck::Run() {
    return Run(MoneyLedger(), ReceiptJournal());
}
