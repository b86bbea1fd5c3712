#pragma once

#include <QString>

// The result of checking a chain of records.
struct TChainCheck {
    bool Intact = true;
    // The first record that does not follow from the one before it (0 when intact).
    qint64 BrokenRecord = 0;
    QString Reason;
    qint64 Records = 0;
};

// Records that each carry the SHA-256 of the one before them, so that a record changed,
// removed or put in another order after it was written breaks the chain at that record. The
// stores that keep a day's records (the money ledger, the receipt journal) share this one form.
class THashChain {
public:
    // The "previous" of the first record.
    static const QString First;

    static QString Hash(const QString& previous, qint64 id, const QString& at, const QString& type,
                        qint64 entry, const QString& body);

    // Checks the records in the order of their ids, one call per record; false once the chain
    // is broken (Result then names the record).
    bool Next(qint64 id, const QString& at, const QString& type, qint64 entry, const QString& body,
              const QString& previousHash, const QString& hash);

    // Ids need not start at 1: a store that began its chain later starts at its first record.
    void StartAt(qint64 id) { expectedId = id; }

    const TChainCheck& Result() const { return check; }

private:
    TChainCheck check;
    QString previous = First;
    qint64 expectedId = 1;
};
