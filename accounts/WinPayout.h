#pragma once

#include <QString>

// The two requests of a win payout and what their replies mean, without a window: the lookup
// of a receipt ("GETWIN") and the registration of its payout ("INSPAY").
class TWinPayout {
public:
    // Interface texts of the outcomes.
    enum : int {
        ConnectionFailedText = 384,
        NotSettledText = 399,
        NoWinText = 173,
        AlreadyPaidText = 216,
        PaidText = 217,
        NotRegisteredText = 424,
    };

    struct TLookup {
        // The amount to pay; set only when the bet may be paid out.
        bool Payable = false;
        QString Amount;
        // Interface text to show when it may not; 0 when it may.
        int MessageText = 0;
    };

    struct TPayout {
        // False when the request failed: nothing is known of the payout.
        bool Answered = false;
        bool Registered = false;
        int MessageText = 0;
    };

    // Posts "GETWIN" for the receipt number as typed.
    TLookup Lookup(const QString& receiptNo) const;
    // Posts "INSPAY" for the receipt number.
    TPayout Pay(const QString& receiptNo) const;

    static QString ReceiptField(const QString& receiptNo) {
        return QStringLiteral("RECEIPT=") + receiptNo;
    }
};
