#include "accounts/WinPayout.h"

#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "foundation/TextUtils.h"

namespace {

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
    const TBaseStringList& reply = HttpConnection().ReplyList();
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
    if (payStatus.isEmpty())
        payStatus = QString::number(HttpConnection().ResultCode());
    if (payStatus == QStringLiteral("1")) {
        result.MessageText = AlreadyPaidText;
        return result;
    }
    result.Payable = true;
    result.Amount = reply.GetString(QStringLiteral("AMOUNT"));
    return result;
}

TWinPayout::TPayout TWinPayout::Pay(const QString& receiptNo) const {
    TPayout result;
    if (!Post(QStringLiteral("INSPAY"), QStringLiteral("Type=2"), receiptNo)) {
        result.MessageText = ConnectionFailedText;
        return result;
    }
    result.Answered = true;
    result.Registered =
        StrToIntDef(HttpConnection().ReplyList().GetString(QStringLiteral("PAYID")), 0) != 0;
    result.MessageText = result.Registered ? PaidText : NotRegisteredText;
    return result;
}
