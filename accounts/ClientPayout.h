#pragma once

#include "settings/TextIds.h"

#include <QString>
#include <QStringList>

// The requests of a payout out of a customer's account and what their replies mean, without a
// window: the payout parameters ("PAYOUTPARAMS"), the withdrawal behind a request code
// ("REQUESTPAYOUT") and its completion, normal or forced ("EFFECTPAYOUT").
class TClientPayout {
public:
    // Request codes are always eight letters.
    static constexpr int RequestCodeLength = 8;
    // A forced payout's reason takes at most this many characters.
    static constexpr int MaxCommentLength = 120;

    // Interface texts of the outcomes.
    enum : int {
        ConnectionFailedText = TextIds::ConnectionFailed,
        CompletedText = TextIds::Completed,
        ReceiptOrForceText = TextIds::ReceiptOrForce,
        WrongLengthText = TextIds::WrongLength,
    };

    struct TParams {
        bool Loaded = false;
        // Not loaded: the message for the agent.
        QString Message;
        int MinCommentLength = 0;
        int ReceiptCodeLength = 0;
    };

    // What the server said of a request code.
    enum class TStatus {
        Failed,         // the request failed: nothing is known
        Refused,        // the server's ERRMSG
        Immediate,      // 11: completed at once
        ReceiptOrForce, // 12: the customer's receipt code, or a forced payout
        Locked,         // 17
        ReceiptOnly,    // 18: only the receipt code completes it
        AlreadyPaid,    // 20, 21
        Unexpected,
    };

    struct TWithdrawal {
        TStatus Status = TStatus::Failed;
        // The message for the agent; for Immediate the one to show once it is completed.
        QString Message;
        // Set for the states that show the amounts.
        QString WithdrawalId;
        QString Amount; // currency, a blank and the amount with two decimals
        QString Charge;
        QString Total;
        // The net amount the customer is paid, in cents, as the ledger records it.
        qint64 NetCents = 0;

        bool HasAmounts() const {
            return Status == TStatus::Immediate || Status == TStatus::ReceiptOrForce ||
                   Status == TStatus::ReceiptOnly;
        }
    };

    struct TEffect {
        // False when the request failed or its answer was lost.
        bool Answered = false;
        // Sent, but no readable answer: the payout may be done. The server answers a repeat
        // by this terminal with the payout it holds.
        bool Unknown = false;
        bool Done = false;
        QString Message;
    };

    // The server's page of the terminal's withdrawals.
    static QString WithdrawalPage();
    // Posts "PAYOUTPARAMS".
    static TParams LoadParams();
    // Posts "REQUESTPAYOUT" for the code as typed. Raises EKalvioError when the reply's
    // REQSTATUS is not a whole number.
    static TWithdrawal Request(const QString& requestCode);
    // Posts "EFFECTPAYOUT" with the customer's receipt code; success shows message.
    // netCents: the net amount of the withdrawal looked up, recorded with the payout.
    static TEffect Complete(const QString& receiptCode, const QString& withdrawalId,
                            qint64 netCents, const QString& message);
    // What the agent is told of a recorded forced payout: it is not completed yet.
    static QString ForcedText();
    // Posts "EFFECTPAYOUT" as a forced payout with the agent's reason.
    static TEffect Force(const QString& comment, const QString& withdrawalId, qint64 netCents);

    static QStringList CompleteFields(const QString& receiptCode, const QString& withdrawalId);
    // The forced payout travels in the URL: its pairs, each part form-encoded.
    static QString ForceData(const QString& comment, const QString& withdrawalId);
    // The length of a reason as the agent counts it: a line break is two characters.
    static int MemoLength(const QString& text);
    // False when key would type the reason past its limit; keys that type nothing pass.
    static bool MemoTakes(const QString& before, QChar key);
    // The reason cut to its limit.
    static QString CutMemo(QString text);
    // Currency, a blank and the value read tolerantly, with two decimals.
    static QString MoneyText(const QString& value);
};
