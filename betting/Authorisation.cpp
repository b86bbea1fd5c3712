/*
 * Asks the server how a bet's stake authorisation stands and turns the answer into instructions
 * for the window. Request posts the bet and stores the reply's fields through ReadReply; React
 * then reads that stored state and says whether to show text, poll again, finish or close.
 * LastShownStatus and OfferReceived carry over between calls, so the same answer can give a
 * different reaction the second time.
 */
#include "betting/Authorisation.h"

#include "comms/UrlList.h"
#include "settings/TextIds.h"

namespace {

TReplyOutcome Post(int betId, int code) {
    return PostRequest(UrlList().CommandUrl(QStringLiteral("BABAUTHURL")),
                       TAuthorisation::RequestFields(betId, code));
}

} // namespace

QStringList TAuthorisation::RequestFields(int betId, int code) {
    QStringList fields{QStringLiteral("data3=") + QString::number(betId)};
    if (code > 0)
        fields.append(QStringLiteral("data4=") + QString::number(code));
    return fields;
}

void TAuthorisation::ReadReply(const TBaseStringList& reply) {
    AuthStatus = reply.GetInt(QStringLiteral("AUSTATUS"));
    const QString amount = reply.GetString(QStringLiteral("AUTHAMOUNT"));
    // An amount that comes with another status, such as 12, still goes into AuthAmount but leaves
    // the allowed stake text alone.
    if (AuthStatus == AmountAuthorised)
        AllowedStakeText = amount;
    AuthAmount.SetFromText(amount);
    AuthTransNum = reply.GetInt(QStringLiteral("TRANSNUM"));
    RespStatus = reply.GetInt(QStringLiteral("RESPSTATUS"));
    // Replies without a transaction number do not overwrite a reply kept earlier.
    if (AuthTransNum != 0)
        AuthReply = reply;
}

TRequestOutcome<int> TAuthorisation::Request(int betId, int code) {
    return Post(betId, code).Then([this](const TBaseStringList& reply) {
        ReadReply(reply);
        return TRequestOutcome<int>::Answer(AuthStatus);
    });
}

void TAuthorisation::WithdrawRequest(int betId) {
    const TReplyOutcome withdrawn = Post(betId, Withdraw);
    // Without an answer the old status stands; the amount and the transaction number are left
    // alone either way.
    if (withdrawn.Answered())
        AuthStatus = withdrawn.Record.GetInt(QStringLiteral("AUSTATUS"));
}

QString TAuthorisation::StatusLine(int n, const QString& text) {
    return QStringLiteral("Status(%1): ").arg(n) + text;
}

TAuthorisation::TReaction TAuthorisation::Offer(int state, int messageText) {
    TReaction reaction;
    // Shown, so that a cancel from here on withdraws the open request.
    LastShownStatus = state;
    // The first offer neither polls nor finishes, even if a transaction number is already there.
    // The flag covers both offer states, so a 12 after an 11 takes the path below.
    if (!OfferReceived) {
        OfferReceived = true;
        reaction.Alert = true;
        reaction.ShowAmount = true;
        reaction.StatusText = messageText;
        reaction.MessageText = messageText;
        reaction.EnableAccept = true;
        return reaction;
    }
    if (state == AmountAuthorised)
        reaction.StatusText = TextIds::AuthConfirming;
    if (AuthTransNum != 0)
        reaction.Finish = true;
    else
        reaction.StartTimer = true;
    return reaction;
}

TAuthorisation::TReaction TAuthorisation::React() {
    TReaction reaction;
    switch (AuthStatus) {
    case Waiting:
    case Reviewed:
        // Answers 2, 2, 3 show the waiting text, nothing new, then the reviewed text, while the
        // timer restarts all three times.
        if (AuthStatus != LastShownStatus) {
            LastShownStatus = AuthStatus;
            reaction.StatusText =
                AuthStatus == Waiting ? TextIds::AuthWaiting : TextIds::AuthReviewed;
        }
        reaction.StartTimer = true;
        break;
    case Refused:
        LastShownStatus = Refused;
        reaction.Alert = true;
        reaction.StatusText = TextIds::AuthRefused;
        reaction.MessageText = TextIds::AuthRefused;
        reaction.Close = true;
        break;
    case AmountAuthorised:
        return Offer(AmountAuthorised, TextIds::AmountAuthorised);
    case StakeOffered:
        return Offer(StakeOffered, TextIds::StakeOffered);
    default:
        break; // the agent decides
    }
    return reaction;
}
