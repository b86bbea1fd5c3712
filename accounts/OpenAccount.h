#pragma once

#include "accounts/NewAccountReceipt.h"
#include "settings/TextIds.h"

#include <QString>
#include <QStringList>

struct TLedgerEntry;

// What the agent typed for a new account, and the rules that follow from it.
struct TNewAccountEntry {
    QString IntTelCode;
    QString MobNum;
    QString UserName;
    QString Email;

    // A number this long may be a mobile number: it identifies the customer alone.
    static constexpr int MobileMinimumLength = 5;
    static constexpr int UserNameMinimumLength = 5;
    // A user name taken from an address keeps at most this many characters.
    static constexpr int UserNameFromEmailLength = 19;

    bool MobileSet() const { return MobNum.size() >= MobileMinimumLength; }
    // A mobile number or a user name long enough.
    bool Complete() const { return MobileSet() || UserName.size() >= UserNameMinimumLength; }
    // The dialling code and the number, each trimmed, joined; empty without a number.
    QString PhoneText() const;
    // The part of the address before its "@" (at most 19 characters) when the address makes
    // the user name: it is longer than 6 characters, holds an "@" and no mobile number is
    // there. Otherwise the user name as it is.
    QString UserNameFromEmail() const;
};

// Opening a customer account on the server without a window: the "OPENAC" request and the
// message its reply's code stands for.
class TOpenAccount {
public:
    enum : int {
        ConnectionFailedText = TextIds::ConnectionFailed,
        OpenedText = TextIds::Opened,
    };

    struct TOutcome {
        // False when the request failed or its answer was lost.
        bool Answered = false;
        // Sent, but no readable answer: the account may be open. The server answers the
        // same request from this terminal with the account it opened.
        bool Unknown = false;
        bool Opened = false;
        int ErrCode = 0;
        QString Message;
        // The user name the server made up, when it did.
        QString UserName;
    };

    static QStringList Fields(const TNewAccountEntry& entry);
    // The message for the agent of a reply's code.
    static QString Message(int errCode, const QString& errMsg);

    // Posts "OPENAC". The ledger keeps the entries with the request, for the receipt of an
    // account that a check away from the window finds opened.
    static TOutcome Open(const TNewAccountEntry& entry);
    // The receipt's slip of an opened account from what the ledger kept: the entries sent and,
    // when no user name was typed, the one the server made up; printed at now.
    static TNewAccountSlip BookedSlip(const TLedgerEntry& booked, const QString& now);
};
