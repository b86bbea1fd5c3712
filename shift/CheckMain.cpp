// kalvio-check [--ledger FILE] [--journal FILE]: checks the chain of the money ledger and of
// the receipt journal (the agent's own by default). Exit code 0 when both are whole, 1 when a
// record was changed, removed or moved (the first one named), 2 when a file cannot be read.

#include "journal/ReceiptJournal.h"
#include "ledger/MoneyLedger.h"
#include "shift/RecordsCheck.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString ledgerPath = TMoneyLedger::DefaultPath();
    QString journalPath = TReceiptJournal::DefaultPath();
    QTextStream out(stdout), err(stderr);
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if ((arg == QStringLiteral("--ledger") || arg == QStringLiteral("--journal")) &&
            i + 1 < args.size()) {
            (arg == QStringLiteral("--ledger") ? ledgerPath : journalPath) = args[++i];
            continue;
        }
        err << "Usage: kalvio-check [--ledger FILE] [--journal FILE]\n";
        return 2;
    }
    // A check reads what is there: it never makes a store where there is none.
    for (const QString& path : {ledgerPath, journalPath})
        if (!QFileInfo::exists(path)) {
            err << path << ": no such file\n";
            return 2;
        }
    TMoneyLedger ledger(ledgerPath);
    TReceiptJournal journal(journalPath);
    const TRecordsCheck check = TRecordsCheck::Run(ledger, journal);
    out << check.Text() << '\n';
    if (!ledger.SetAside().isEmpty()) {
        err << "The money ledger could not be read and was set aside as " << ledger.SetAside()
            << '\n';
        return 2;
    }
    const bool unreadable = (!check.Ledger.Intact && check.Ledger.BrokenRecord == 0) ||
                            (!check.Journal.Intact && check.Journal.BrokenRecord == 0);
    return check.Intact() ? 0 : unreadable ? 2 : 1;
}
