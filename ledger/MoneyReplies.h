#pragma once

#include "ledger/MoneyLedger.h"

class TBaseStringList;

// What a money command's reply means, read once for the ledger. A reply that says booked but
// lacks the fields a booking carries (in their form) is not believed: its outcome is unknown,
// since a reply cut short can look like a complete one without them.
class TMoneyReplies {
public:
    // The answer a reply to the request gives; State is Unknown when it proves nothing.
    static TMoneyAnswer Read(const TMoneyRequestRecord& sent, const TBaseStringList& reply);

    // The value of NAME in the sent field lines ("" when there is none).
    static QString SentField(const TMoneyRequestRecord& sent, const QString& name);
    // A whole number above 0, as the server writes numbers.
    static bool IsPositiveNumber(const QString& text);
    // Money text to cents; false when it is not a number.
    static bool ToCents(const QString& text, qint64& cents);
};
