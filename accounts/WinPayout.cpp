/*
 * Looks up the win on a bet's receipt and registers its payout, each with one server command that
 * carries the receipt number. Lookup posts directly over the connection and leaves the meaning of
 * the reply to ReadLookup, whereas Pay goes through the money ledger and maps the state it returns
 * to flags and texts. The two are not chained here: the caller decides to pay and hands over the
 * amount from the lookup.
 */
#include "accounts/WinPayout.h"

#include "comms/HttpConnection.h"
#include "comms/OutcomeUnknown.h"
#include "comms/UrlList.h"
#include "foundation/TextUtils.h"
#include "ledger/MoneyReplies.h"
#include "ledger/MoneyRequest.h"
#include "printing/ReceiptCode.h"

namespace {

// Stands in for an ERRCODE that is missing or not a number. It only has to differ from 0, the one
// value that lets a lookup go on.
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
    // The reply is fetched from the connection, not returned by Post, so no other request may come
    // between the two.
    return ReadLookup(HttpConnection().ReplyList(), HttpConnection().ResultCode());
}

TWinPayout::TLookup TWinPayout::ReadLookup(const TBaseStringList& reply, int resultCode) {
    TLookup result;
    const QString errCodeText = reply.GetString(QStringLiteral("ERRCODE"));
    // An ERRCODE of "2" shows NotSettledText; "5", an empty value or a word all end in NoWinText.
    if (StrToIntDef(errCodeText, MissingErrCode) != 0) {
        result.MessageText = errCodeText == QStringLiteral("2") ? NotSettledText : NoWinText;
        return result;
    }
    // Even a reply without an error must name a bet: a missing BETID reads as 0 and counts as no
    // win.
    if (StrToIntDef(reply.GetString(QStringLiteral("BETID")), 0) <= 0) {
        result.MessageText = NoWinText;
        return result;
    }
    QString payStatus = reply.GetString(QStringLiteral("PAYSTATUS"));
    // Without a PAYSTATUS, a resultCode of 1 becomes "1" and the receipt counts as paid already;
    // any other value lets it be paid.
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

TWinPayout::TPayout TWinPayout::Pay(const QString& receiptNo, const QString& amount) const {
    TMoneyRequestRecord request;
    request.Kind = TMoneyKind::WinPayout;
    request.Command = QStringLiteral("INSPAY");
    request.Fields = {QStringLiteral("Type=2"), ReceiptField(receiptNo)};
    // A receipt is paid once: its number is the request's.
    request.RequestNumber = receiptNo;
    request.Content = receiptNo;
    request.Description = QStringLiteral("Payout of receipt ") + receiptNo;
    qint64 cents = 0;
    // The amount serves the ledger's record only, as the fields sent do not contain it. One that
    // cannot be converted is left out and does not stop the payout.
    if (TMoneyReplies::ToCents(amount, cents)) {
        request.AmountCents = cents;
        request.Description += QStringLiteral(" (") + amount + u')';
    }
    const TMoneyOutcome sent = TMoneyRequest::Send(request);
    TPayout result;
    result.Entry = sent.Entry;
    switch (sent.State) {
    case TMoneyState::Booked:
        result.Answered = result.Registered = true;
        result.MessageText = PaidText;
        break;
    case TMoneyState::Refused:
        // Refused covers two cases, told apart by Answered: no answer at all, and an answer whose
        // code says why the payout was not registered.
        if (!sent.Answered) {
            result.MessageText = ConnectionFailedText;
            break;
        }
        result.Answered = true;
        result.MessageText =
            sent.Entry.Answer.Code == AlreadyPaidCode ? AlreadyPaidText : NotRegisteredText;
        break;
    case TMoneyState::NotSent:
        // A held request returns with every flag false and no text of either kind.
        if (sent.Held)
            break;
        if (sent.LedgerProblem.isEmpty())
            result.MessageText = ConnectionFailedText;
        else
            result.Message = NotKeptMessage(sent.LedgerProblem);
        break;
    case TMoneyState::Unknown:
    case TMoneyState::LeftUnknown:
        // MessageText stays 0, which tells the caller to show Message instead.
        result.Unknown = true;
        result.Message = OutcomeUnknownMessage(
            sent.Entry.Answer.Message, QStringLiteral("The payout of receipt ") + receiptNo,
            QStringLiteral("Press the payout button again to find out: the server registers a "
                           "payout only once and tells this terminal the payout it holds."),
            QStringLiteral("Pay the customer only once the payout is registered."));
        break;
    }
    return result;
}

QString TWinPayout::NotAReceipt(const TReceiptCode& code, const QString& scanned) {
    if (code.Kind == TReceiptCode::TKind::PreBetCode)
        return QStringLiteral("%1 is a pre-bet code, not a receipt: a win is paid out on the "
                              "receipt of the bet.")
            .arg(code.Number);
    return QStringLiteral("The scanned code %1 is not the code of a receipt.").arg(scanned);
}
