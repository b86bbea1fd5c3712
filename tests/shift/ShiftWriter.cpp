// A terminal in the middle of a shift, for the test that kills it: opens a shift on the ledger
// and books one deposit of i cents after another (each recorded before it "leaves" and its
// answer after) until it is killed.
//
//   shift_writer <ledger file>

#include "ledger/MoneyLedger.h"
#include "shift/Shift.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ledger\n", argv[0]);
        return 64;
    }
    QCoreApplication app(argc, argv);
    TMoneyLedger ledger(QString::fromLocal8Bit(argv[1]));
    TShiftBook book(ledger);
    if (!book.Current(7) && !book.Open(7, QStringLiteral("maria"), 5000))
        return 1;
    for (qint64 i = 1;; ++i) {
        TMoneyRequestRecord request;
        request.Kind = TMoneyKind::Deposit;
        request.Command = QStringLiteral("PLACEDEPOSIT");
        request.RequestNumber = QString::number(i);
        request.AmountCents = i;
        request.Description = QStringLiteral("Deposit");
        request.TerminalId = 7;
        const auto entry = ledger.Record(request);
        if (!entry)
            return 1;
        TMoneyAnswer booked;
        booked.State = TMoneyState::Booked;
        booked.AmountCents = i;
        booked.Cash = true;
        if (!ledger.Answer(entry->Id, booked))
            return 1;
    }
}
