#pragma once

#include "comms/RequestOutcome.h"
#include "foundation/BaseStringList.h"
#include "foundation/DFValue.h"

#include <QString>
#include <QStringList>

// The state of one stake authorisation and what the window does on each of the server's
// answers. Waiting states (2, 3) poll; an offer (11, 12) waits for the agent to accept, then
// polls until a transaction number arrives; 9 is a refusal.
class TAuthorisation {
public:
    enum Codes { Withdraw = 14, AcceptOffer = 15 };
    enum States {
        Waiting = 2,
        Reviewed = 3,
        Refused = 9,
        AmountAuthorised = 11,
        StakeOffered = 12
    };

    // What the window does after a request.
    struct TReaction {
        int StatusText = 0;  // shows "Status(n): " and this text; 0 shows nothing
        bool Alert = false;  // beep and bring the window forward
        int MessageText = 0; // information box; 0 none
        bool ShowAmount = false;
        bool EnableAccept = false;
        bool StartTimer = false;
        bool Finish = false;
        bool Close = false; // closes as cancelled
    };

    explicit TAuthorisation(const QString& allowedStakeText) : AllowedStakeText(allowedStakeText) {}

    // "data3" names the bet; "data4" only when there is a code to send.
    static QStringList RequestFields(int betId, int code);
    void ReadReply(const TBaseStringList& reply);
    // Asks the server how the bet's authorisation stands ("BABAUTHURL", the fields of
    // RequestFields) and, when it answers, reads the answer into this state; answered with the
    // new AuthStatus. Any other outcome leaves the state as it was.
    TRequestOutcome<int> Request(int betId, int code);
    // Withdraws the bet's request: the server's answer only sets AuthStatus.
    void WithdrawRequest(int betId);
    // The reaction to AuthStatus; notes what was shown and whether an offer was seen.
    TReaction React();
    // Cancelling withdraws the request once the server has answered it.
    bool WithdrawOnCancel() const { return LastShownStatus != 0; }

    static QString StatusLine(int n, const QString& text);

    int AuthStatus = 1;
    int LastShownStatus = 0;
    int AuthTransNum = 0;
    int RespStatus = 0;
    TDFValueClass AuthAmount;
    QString AllowedStakeText;
    bool OfferReceived = false;
    TBaseStringList AuthReply;

private:
    TReaction Offer(int state, int messageText);
};
