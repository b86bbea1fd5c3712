#pragma once

#include "accounts/DepositReceipt.h"
#include "ledger/MoneyLedger.h"
#include "settings/TextIds.h"

#include <QString>
#include <QStringList>

class TBaseStringList;

// What the agent typed for one deposit.
struct TDepositEntry {
    QString IntTelCode;
    QString MobNum;
    QString CustID;
    QString Amount;

    // The account as typed, or else the dialling code and the number joined by "-".
    QString CustomerText() const;
    // The amount as the server reads it: two decimals after a point, whatever the agent's
    // decimal separator (the receipt prints the same value).
    QString WireAmount() const;
    // An amount and one identification are there.
    bool Complete() const { return !Amount.isEmpty() && (!MobNum.isEmpty() || !CustID.isEmpty()); }
};

// A deposit into a customer's account without a window: the "PLACEDEPOSIT" request and what
// its reply means.
class TDeposit {
public:
    static constexpr int BetType = 40000;

    // Interface texts of the outcomes.
    enum : int {
        ConnectionFailedText = TextIds::ConnectionFailed,
        DepositFailedText = TextIds::DepositFailed,
    };

    enum class TResult {
        Failed,  // the request never reached the server, or it ended the session
        Refused, // the server did not book it
        Booked,
        Unknown, // sent, but no readable answer: the deposit may be booked
    };

    struct TOutcome {
        TResult Result = TResult::Failed;
        // Failed and Refused: the message for the agent.
        QString Message;
        // Booked: the receipt number (0 when the reply's is not a number) and the time.
        int ReceiptNo = 0;
        QString TransTimeText;
        // Booked, but the reply's transaction time could not be read: why. No receipt can be
        // printed for it, though the money is on the account.
        QString TimeError;
        // The ledger's entry of the request.
        TLedgerEntry Entry;
    };

    // The request's field lines, in the order the server reads them; rnd is the request's
    // random number.
    static QStringList Fields(const TDepositEntry& entry, quint32 rnd);

    // Posts "PLACEDEPOSIT" through the money ledger. The same deposit keyed again while its
    // outcome is unknown goes under the request number of that request, in any window and
    // after a restart, and the server books it only once.
    static TOutcome Place(const TDepositEntry& entry);

    // The transaction time of a booked deposit's reply. Raises EKalvioError when the reply's
    // date and time cannot be read.
    static QString TransTimeText(const TBaseStringList& reply);
    // The receipt of a deposit the ledger holds as booked, from what the ledger kept: the
    // customer and amount sent, the receipt and time of the server's reply. Raises
    // EKalvioError as TransTimeText does.
    static TDepositSlip BookedSlip(const TLedgerEntry& booked, const QString& customerCaption);
};
