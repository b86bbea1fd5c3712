#pragma once

#include "betting/BetSlip.h"
#include "betting/UBBet.h"
#include "foundation/BaseStringList.h"
#include "ledger/MoneyLedger.h"

#include <QString>
#include <QStringList>

// The "PLACE" command: the field lines of a slip and what placement reads of the reply.
class TPlaceRequest {
public:
    // The server's coupon kind, sent as "BET_TYPE", "LC" and "COUPON_TYPE".
    static constexpr int CouponKind = 35000;

    // Every selection gets a check number from the one draw, so that all check numbers of a
    // request derive from the same random number.
    static void RenewCheckNumbers(TBetSlip400& slip, const TCheckNumber& draw);
    // The field lines in the order the server reads them; the connection form-encodes them.
    static QStringList Fields(const TBetSlip400& slip);
    // What the bet is: stake and selections, without the request's number.
    static QString Content(const TBetSlip400& slip);
    // The request number for this content (the unanswered one again for the same bet), the
    // check numbers derived from it, then the field lines: what is sent. A repeat of an
    // unanswered request is therefore the same request, field for field.
    static QStringList Compose(TBetSlip400& slip);
    // The ledger's record of the placement Compose makes.
    static TMoneyRequestRecord Request(TBetSlip400& slip);
};

// A "PLACE" reply, read once: the bet record, the keys placement acts on and what the agent is
// told of it.
class TPlaceReply {
public:
    // What the agent is offered when the server refuses the stake.
    enum class TStakeRefusal { AskAuthorisation, ShowBetErrMsg, ShowErrMsg };

    // The keys alone (the final answer of an authorisation names its bet the same way).
    explicit TPlaceReply(const TBaseStringList& reply);
    // The whole reply: record takes in the bet; Told and AskAuthorisation say what placement
    // tells and asks, feature 12 and the minimum stake taken from the terminal's settings.
    static TPlaceReply Read(const TBaseStringList& reply, TUBBet& record);

    // A refusal of the stake that may lead to an authorisation.
    static bool IsStakeRefusal(int code);
    static TStakeRefusal StakeRefusal(bool authorizeEnabled, bool authorisationFeatureOff);

    int ErrCode = 0; // 0 when missing or not a number
    int Receipt = 0;
    int BetId = 0;
    bool AuthorizeEnabled = false;
    QString BetErrMsg;
    QString ErrMsg;

    // Read: the record's ERRCODE (TUBBet::ReadError when it cannot be read: nobody knows
    // whether the server took the bet).
    int Code = TUBBet::ReadError;
    // Read: the texts the agent is shown, in order, before the question of an authorisation.
    QStringList Told;
    bool AskAuthorisation = false;

private:
    void Decide(bool authorisationFeatureOff, const QString& minimumStake);
};
