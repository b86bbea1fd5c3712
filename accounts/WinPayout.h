#pragma once

#include "ledger/MoneyLedger.h"
#include "settings/TextIds.h"

#include <QString>

class TBaseStringList;
struct TReceiptCode;

// The two requests of a win payout and what their replies mean, without a window: the lookup
// of a receipt ("GETWIN") and the registration of its payout ("INSPAY").
class TWinPayout {
public:
    // Interface texts of the outcomes.
    enum : int {
        ConnectionFailedText = TextIds::ConnectionFailed,
        NotSettledText = TextIds::NotSettled,
        NoWinText = TextIds::NoWin,
        AlreadyPaidText = TextIds::AlreadyPaid,
        PaidText = TextIds::Paid,
        NotRegisteredText = TextIds::NotRegistered,
    };

    struct TLookup {
        // The amount to pay; set only when the bet may be paid out.
        bool Payable = false;
        QString Amount;
        // Interface text to show when it may not; 0 when it may.
        int MessageText = 0;
    };

    struct TPayout {
        // False when the request failed or its answer was lost.
        bool Answered = false;
        // Sent, but no readable answer: the payout may be registered. Paying again asks the
        // server, which answers the terminal that paid with the payout it holds.
        bool Unknown = false;
        bool Registered = false;
        // Interface text to show, or 0 when Message says it.
        int MessageText = 0;
        QString Message;
        // The ledger's entry of the request.
        TLedgerEntry Entry;
    };

    // What a "GETWIN" reply means; resultCode stands in for a missing PAYSTATUS.
    static TLookup ReadLookup(const TBaseStringList& reply, int resultCode);

    // Posts "GETWIN" for the receipt number as typed.
    TLookup Lookup(const QString& receiptNo) const;
    // The server's ERRCODE for a receipt paid out before (by another terminal).
    static constexpr int AlreadyPaidCode = 4;

    // Posts "INSPAY" for the receipt number through the money ledger; amount is the one the
    // look-up showed. A registration needs a payout id in the reply.
    TPayout Pay(const QString& receiptNo, const QString& amount = QString()) const;

    // Why a scanned code that is not a receipt's pays nothing out; scanned is the code as read.
    static QString NotAReceipt(const TReceiptCode& code, const QString& scanned);

    static QString ReceiptField(const QString& receiptNo) {
        return QStringLiteral("RECEIPT=") + receiptNo;
    }
};
