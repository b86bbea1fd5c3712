/*
 * Looks up a receipt and registers its payout, turning each server reply into a result that
 * carries an interface text number or a message. Lookup and Pay send through Post, then read the
 * reply back from the connection, so no other request may use that connection in between.
 * ReadLookup and ReadPayout judge a reply without sending anything.
 */
#include "accounts/WinPayout.h"

#include "comms/HttpConnection.h"
#include "comms/OutcomeUnknown.h"
#include "comms/UrlList.h"
#include "foundation/TextUtils.h"

namespace {

// Stands for an ERRCODE that is missing or not a number. Being nonzero it counts as a refusal, so
// an unreadable lookup reply ends as NoWinText, not as payable.
constexpr int MissingErrCode = 9999;

bool Post(const QString& command, const QString& type, const QString& receiptNo) {
    return HttpConnection().PostCommand(UrlList().CommandUrl(command), QString(),
                                        {type, TWinPayout::ReceiptField(receiptNo)});
}

} // namespace

TWinPayout::TLookup TWinPayout::Lookup(const QString& receiptNo) const {
    TLookup result;
    if (!Post(QStringLiteral("GETWIN"), QStringLiteral("Type=1"), receiptNo)) {
        result.MessageText = ConnectionFailedText;
        return result;
    }
    return ReadLookup(HttpConnection().ReplyList(), HttpConnection().ResultCode());
}

TWinPayout::TLookup TWinPayout::ReadLookup(const TBaseStringList& reply, int resultCode) {
    TLookup result;
    const QString errCodeText = reply.GetString(QStringLiteral("ERRCODE"));
    if (StrToIntDef(errCodeText, MissingErrCode) != 0) {
        result.MessageText = errCodeText == QStringLiteral("2") ? NotSettledText : NoWinText;
        return result;
    }
    if (StrToIntDef(reply.GetString(QStringLiteral("BETID")), 0) <= 0) {
        result.MessageText = NoWinText;
        return result;
    }
    QString payStatus = reply.GetString(QStringLiteral("PAYSTATUS"));
    // With PAYSTATUS missing, a resultCode of 1 means already paid, while 0 goes on to Payable.
    if (payStatus.isEmpty())
        payStatus = QString::number(resultCode);
    if (payStatus == QStringLiteral("1")) {
        result.MessageText = AlreadyPaidText;
        return result;
    }
    result.Payable = true;
    result.Amount = reply.GetString(QStringLiteral("AMOUNT"));
    return result;
}

TWinPayout::TPayout TWinPayout::ReadPayout(const TBaseStringList& reply) {
    TPayout result;
    // A missing or unreadable PAYID becomes 0. PAYID=57 gives PaidText whatever ERRCODE says; no
    // PAYID with ERRCODE=4 gives AlreadyPaidText; neither one gives Unknown.
    const int payId = StrToIntDef(reply.GetString(QStringLiteral("PAYID")), 0);
    int errCode = 0;
    // A payout id says it is registered; without one, only a readable ERRCODE says it is not.
    if (payId == 0 && !ReadErrCode(reply, errCode)) {
        result.Unknown = true;
        return result;
    }
    result.Answered = true;
    result.Registered = payId != 0;
    if (result.Registered)
        result.MessageText = PaidText;
    else if (errCode == AlreadyPaidCode)
        result.MessageText = AlreadyPaidText;
    else
        result.MessageText = NotRegisteredText;
    return result;
}

TWinPayout::TPayout TWinPayout::Pay(const QString& receiptNo) const {
    THttpBaseConnection& connection = HttpConnection();
    const bool posted = Post(QStringLiteral("INSPAY"), QStringLiteral("Type=2"), receiptNo);
    TPayout result;
    if (posted && !connection.OutcomeUnknown())
        result = ReadPayout(connection.ReplyList());
    else if (!connection.OutcomeUnknown())
        result.MessageText = ConnectionFailedText;
    else
        result.Unknown = true;
    // Reached in two ways: the connection reports the outcome as unknown, or ReadPayout found
    // neither a payout id nor a readable error code.
    if (result.Unknown)
        result.Message = OutcomeUnknownMessage(
            connection, QStringLiteral("The payout of receipt ") + receiptNo,
            QStringLiteral("Press the payout button again to find out: the server registers a "
                           "payout only once and tells this terminal the payout it holds."),
            QStringLiteral("Pay the customer only once the payout is registered."));
    return result;
}
