// A money ledger file as found on disk, whatever it holds: opening it never crashes and never
// reads it in part. Either it is read as a ledger (every entry it lists stands whole) or it is
// set aside untouched and a new ledger begun; either way the next request can be kept.
#include "FuzzSupport.h"

#include "ledger/MoneyLedger.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Environment::Get();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ledger.sqlite"));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    TMoneyLedger ledger(path);
    const TChainCheck chain = ledger.VerifyChain();
    FUZZ_CHECK(chain.Intact == (chain.BrokenRecord == 0) || !chain.Reason.isEmpty());
    if (!ledger.SetAside().isEmpty()) {
        QFile aside(ledger.SetAside());
        FUZZ_CHECK(aside.open(QIODevice::ReadOnly));
        FUZZ_CHECK(aside.readAll() ==
                   QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    }
    for (const TLedgerEntry& entry : ledger.Open(7))
        FUZZ_CHECK(entry.Id > 0 && entry.IsOpen());
    ledger.Between(QDateTime(QDate(2000, 1, 1), QTime()), QDateTime(QDate(2100, 1, 1), QTime()));
    TMoneyRequestRecord request;
    request.Kind = TMoneyKind::Deposit;
    request.Command = QStringLiteral("PLACEDEPOSIT");
    request.TerminalId = 7;
    request.Content = QStringLiteral("fuzz");
    const auto kept = ledger.Record(request);
    // A file that SQLite reads but cannot write (a read-only header flag) may refuse; it must
    // then say why.
    FUZZ_CHECK(kept || !ledger.Problem().isEmpty());
    if (kept)
        FUZZ_CHECK(ledger.OpenFor(7, TMoneyKind::Deposit, QStringLiteral("fuzz")).has_value());
    return 0;
}
