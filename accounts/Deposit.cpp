/*
 * Builds and posts one deposit request and sorts what comes back into the outcomes a caller acts
 * on. Place compares the entry's fields with those of the last unanswered request to decide
 * whether its random number is used again, posts, and looks at the state of the connection before
 * it relies on the error code. pendingRnd and pendingFields carry this memory from call to call,
 * so a repeat must go through the same TDeposit object.
 */
#include "accounts/Deposit.h"

#include "betting/BetSlip.h"
#include "betting/UBBet.h"
#include "comms/HttpConnection.h"
#include "comms/OutcomeUnknown.h"
#include "comms/UrlList.h"
#include "foundation/DFValue.h"
#include "foundation/Errors.h"
#include "foundation/TextUtils.h"
#include "settings/AppTextStrings.h"

QString TDepositEntry::CustomerText() const {
    return CustID.isEmpty() ? IntTelCode + QStringLiteral("-") + MobNum : CustID;
}

QString TDepositEntry::WireAmount() const {
    TDFValueClass amount(0, 0, 2);
    amount.SetFromText(Amount);
    return amount.ToText();
}

QStringList TDeposit::Fields(const TDepositEntry& entry, quint32 rnd) {
    QStringList fields{QStringLiteral("BET_TYPE=%1").arg(BetType)};
    if (!entry.MobNum.isEmpty())
        fields << QStringLiteral("DACPHONE=") + entry.IntTelCode + entry.MobNum;
    if (!entry.CustID.isEmpty())
        fields << QStringLiteral("DAC=") + entry.CustID;
    fields << QStringLiteral("AMOUNT=") + entry.WireAmount() << QStringLiteral("RND=%1").arg(rnd);
    return fields;
}

TDeposit::TOutcome TDeposit::Place(const TDepositEntry& entry) {
    TOutcome outcome;
    // A fixed number of 0 keeps the random number out of the comparison, so that only the entries
    // decide whether this is the same deposit.
    const QStringList content = Fields(entry, 0);
    // A pendingRnd of 0 means that no request waits for an answer. If 10.00 went unanswered, 10.00
    // for the same customer keeps its number, while 20.00 changes the AMOUNT line and draws a new
    // one.
    if (pendingRnd == 0 || pendingFields != content)
        pendingRnd = TCheckNumber::DrawRequestNumber();
    pendingFields = content;
    THttpBaseConnection& connection = HttpConnection();
    const bool posted = connection.PostCommand(UrlList().CommandUrl(QStringLiteral("PLACEDEPOSIT")),
                                               QString(), Fields(entry, pendingRnd));
    const TBaseStringList& reply = connection.ReplyList();
    int errCode = 0;
    // This test comes before the one for a failed post, because an unknown outcome counts whatever
    // PostCommand returned. pendingRnd is left as it is, which lets the next call repeat the
    // request.
    if (connection.OutcomeUnknown() || (posted && !ReadErrCode(reply, errCode))) {
        outcome.Result = TResult::Unknown;
        outcome.Message = OutcomeUnknownMessage(
            connection, QStringLiteral("The deposit"),
            QStringLiteral("Press OK again with the same entries to find out: the same deposit "
                           "is sent once more, and the server books it only once."),
            QStringLiteral("The account report shows the deposits taken."));
        return outcome;
    }
    // Result still has its default, Failed, and the number is kept here too.
    if (!posted) {
        outcome.Message = AppTextStrings().Text(ConnectionFailedText) + QStringLiteral(", ") +
                          AppTextStrings().Text(DepositFailedText);
        return outcome;
    }
    pendingRnd = 0; // answered: the next deposit is a new one
    if (errCode != 0) {
        outcome.Result = TResult::Refused;
        outcome.Message = reply.GetString(QStringLiteral("ErrMsg"));
        if (outcome.Message.isEmpty())
            outcome.Message = AppTextStrings().Text(ConnectionFailedText);
        return outcome;
    }
    outcome.Result = TResult::Booked;
    outcome.ReceiptNo = StrToIntDef(reply.GetString(QStringLiteral("RECEIPT")), 0);
    // The booking stands by now, so an unreadable time must not escape as an exception: Result
    // stays Booked and the receipt number stays filled in.
    try {
        TUBDeposit deposit;
        deposit.ReadDepositReply(reply);
        outcome.TransTimeText = deposit.TransTimeText();
    } catch (const EKalvioError& error) {
        outcome.TimeError = error.Message;
    }
    return outcome;
}
