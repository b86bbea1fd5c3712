/*
 * Turns a bet slip into the field lines and ledger record of a placement, and the server's reply
 * into what the agent is told or asked. Going out, Request has Compose settle the request number
 * on the slip, and the check numbers and fields follow from that number. Coming back, Read lets
 * the bet record take the reply first, then decides from its code and the terminal's settings.
 */
#include "betting/PlaceRequest.h"

#include "ledger/MoneyRequest.h"
#include "settings/RegistryTermApp.h"

void TPlaceRequest::RenewCheckNumbers(TBetSlip400& slip, const TCheckNumber& draw) {
    for (const auto& selection : slip.Selections)
        selection->CheckNumber = draw.MakeCheckNumber(selection->ObjectID);
}

QStringList TPlaceRequest::Fields(const TBetSlip400& slip) {
    const QString kind = QString::number(CouponKind);
    QStringList lines{QStringLiteral("BET_TYPE=") + kind};
    // Field names count from 1 and items from 0: a slip of two sends BET_TYPE_1 from Item(0) and
    // BET_TYPE_2 from Item(1).
    for (int n = 1; n <= slip.Count(); ++n)
        lines.append(QStringLiteral("BET_TYPE_%1=%2").arg(n).arg(slip.Item(n - 1)->BetType));
    lines << QStringLiteral("LC=") + kind << QStringLiteral("COUPON_TYPE=") + kind
          << QStringLiteral("MCOUNT=%1").arg(slip.Count())
          << QStringLiteral("STAKE=") + slip.StakeText()
          << QStringLiteral("OBJECTS_ARR=") + slip.ObjectsArray()
          << QStringLiteral("EVENT_ARR=") + slip.EventsArray()
          << QStringLiteral("ODDS_ARR=") + slip.OddsArray()
          << QStringLiteral("TOT_ODDS=") + slip.TotalOddsText()
          << QStringLiteral("RND=") + QString::number(slip.RandomNumber)
          << QStringLiteral("OBJ_DATA_ARR=") + slip.ObjectDataArray();
    return lines;
}

// Identifies the bet when a repeat is looked up. Check numbers stay out because they derive from
// the request number and would make the same bet look different. Selection order counts: the same
// selections in another order give another text.
QString TPlaceRequest::Content(const TBetSlip400& slip) {
    QStringList parts{slip.StakeText()};
    for (const auto& s : slip.Selections)
        parts << QStringLiteral("%1,%2,%3,%4,%5")
                     .arg(s->BetType)
                     .arg(s->EventID)
                     .arg(s->ObjectID)
                     .arg(s->Odds.GetText())
                     .arg(s->ResultCode);
    return parts.join(u';');
}

QStringList TPlaceRequest::Compose(TBetSlip400& slip) {
    const QString content = Content(slip);
    uint32_t number = slip.RequestNumberFor(content);
    // The same slip keyed again, in any window or after a restart, while its placement is
    // unresolved: the ledger's request once more.
    const QString open =
        TMoneyRequest::NumberFor(TMoneyKind::Bet, content, [] { return QString(); });
    // The supplier passed above returns empty text, so an empty result leaves the slip's own
    // number in force. A number found is stored in the slip as well, because Fields sends RND from
    // there.
    if (!open.isEmpty())
        slip.RandomNumber = number = open.toUInt();
    RenewCheckNumbers(slip, TCheckNumber(number));
    return Fields(slip);
}

TMoneyRequestRecord TPlaceRequest::Request(TBetSlip400& slip) {
    TMoneyRequestRecord request;
    request.Kind = TMoneyKind::Bet;
    request.Command = QStringLiteral("PLACE");
    // Must come before RequestNumber is filled in: Compose may replace slip.RandomNumber.
    request.Fields = Compose(slip);
    request.Content = Content(slip);
    request.RequestNumber = QString::number(slip.RandomNumber);
    request.Description = QStringLiteral("Bet of ") + slip.StakeText();
    // Rounded, not truncated: 19.99 * 100 can come out just below 1999 in binary floating point
    // and would lose a cent.
    request.AmountCents = qRound64(slip.Stake * 100);
    request.Receipt = slip.ReceiptData();
    return request;
}

TPlaceReply::TPlaceReply(const TBaseStringList& reply)
    : ErrCode(reply.GetInt(QStringLiteral("ERRCODE"))),
      Receipt(reply.GetInt(QStringLiteral("RECEIPT"))),
      BetId(reply.GetInt(QStringLiteral("BETID"))),
      AuthorizeEnabled(reply.GetInt(QStringLiteral("AuthorizeEnabled")) != 0),
      BetErrMsg(reply.GetString(QStringLiteral("BETERRMSG"))),
      ErrMsg(reply.GetString(QStringLiteral("ERRMSG"))) {}

TPlaceReply TPlaceReply::Read(const TBaseStringList& reply, TUBBet& record) {
    TPlaceReply place(reply);
    place.Code = record.ReadBetReply(reply);
    if (!record.ReadProblem.isEmpty())
        place.Told.append(record.ReadProblem);
    // An accepted bet whose details could not be read has code 0, so it skips the decision and
    // only its read problem is told.
    if (place.Code != TUBBet::ReadError && place.Code != TBetCodes::Accepted)
        place.Decide(RegTermApp().IsFeatureOff(12), RegTermApp().GetMinStake().ToText());
    return place;
}

// Code -3800 with authorisation disabled tells BetErrMsg, then ErrMsg. Code -3516 with
// authorisation enabled and the feature on tells nothing here and only sets AskAuthorisation.
void TPlaceReply::Decide(bool authorisationFeatureOff, const QString& minimumStake) {
    // A stake refused outright has its bet's message before anything else.
    if (Code == TBetCodes::StakeRefused)
        Told.append(BetErrMsg);
    if (!IsStakeRefusal(Code)) {
        Told.append(Code == TBetCodes::StakeBelowMinimum ? BetErrMsg + u' ' + minimumStake
                                                         : BetErrMsg);
        return;
    }
    switch (StakeRefusal(AuthorizeEnabled, authorisationFeatureOff)) {
    case TStakeRefusal::AskAuthorisation:
        AskAuthorisation = true;
        break;
    case TStakeRefusal::ShowErrMsg:
        Told.append(ErrMsg);
        break;
    case TStakeRefusal::ShowBetErrMsg:
        // StakeRefused has already put this message in Told above.
        if (Code != TBetCodes::StakeRefused)
            Told.append(BetErrMsg);
        break;
    }
}

bool TPlaceReply::IsStakeRefusal(int code) {
    return TUBBet::NamesAllowedStake(code) || code == TBetCodes::StakeRefused;
}

TPlaceReply::TStakeRefusal TPlaceReply::StakeRefusal(bool authorizeEnabled,
                                                     bool authorisationFeatureOff) {
    if (!authorizeEnabled)
        return TStakeRefusal::ShowErrMsg;
    return authorisationFeatureOff ? TStakeRefusal::ShowBetErrMsg : TStakeRefusal::AskAuthorisation;
}
