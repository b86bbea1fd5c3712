/*
 * Looks up a customer's withdrawal by its request code and completes it, normally or by force.
 * Request translates the server's status and collects the withdrawal's id and amounts; Complete
 * and Force then take that id and the net cents. Both go through Effect, which sends by way of the
 * money ledger, while lookups are posted directly. Replies are read from the shared connection, so
 * each must be read before the next command is posted.
 */
#include "accounts/ClientPayout.h"

#include "comms/HttpConnection.h"
#include "comms/OutcomeUnknown.h"
#include "comms/UrlList.h"
#include "comms/WebSession.h"
#include "foundation/DFValue.h"
#include "foundation/Errors.h"
#include "foundation/TextUtils.h"
#include "ledger/MoneyReplies.h"
#include "ledger/MoneyRequest.h"
#include "settings/AppTextStrings.h"

namespace {

// Compared as text, so a reply of "00" would count as refused.
const QString Accepted = QStringLiteral("0");

bool Post(const QString& command, const QString& data, const QStringList& fields) {
    return HttpConnection().PostCommand(UrlList().CommandUrl(command), data, fields);
}

// Reads the connection's current reply list, so it belongs after a successful Post or Send and
// before any other command.
QString Reply(const QString& key) {
    return HttpConnection().ReplyList().GetString(key);
}

// Both completions are answered the same way; only the message of success differs. A
// withdrawal is completed once: its id is the request's number.
TClientPayout::TEffect Effect(const QString& data, const QStringList& fields,
                              const QString& withdrawalId, qint64 netCents,
                              const QString& message) {
    TMoneyRequestRecord request;
    request.Kind = TMoneyKind::AccountPayout;
    request.Command = QStringLiteral("EFFECTPAYOUT");
    request.Data = data;
    request.Fields = fields;
    // Using the withdrawal's id instead of a fresh number gives a repeated attempt the same
    // request number.
    request.RequestNumber = withdrawalId;
    request.AmountCents = netCents;
    // Joins both ways of sending. A normal completion has no data, so its content starts with a
    // line break; a forced one has no fields, so its content ends with one.
    request.Content = data + u'\n' + fields.join(u'\n');
    request.Description = QStringLiteral("Account payout %1").arg(withdrawalId);
    const TMoneyOutcome sent = TMoneyRequest::Send(request);
    TClientPayout::TEffect effect;
    // Tested before the other outcomes, because a payout that may already be done must not be
    // reported as a plain failure.
    if (sent.Unknown() || sent.State == TMoneyState::LeftUnknown) {
        effect.Unknown = true;
        effect.Message = OutcomeUnknownMessage(
            sent.Entry.Answer.Message, QStringLiteral("The account payout"),
            QStringLiteral("Enter the request code again to see its state: the server completes "
                           "a payout only once and tells this terminal the payout it holds."),
            QStringLiteral("Pay the customer only once the payout shows as completed."));
        return effect;
    }
    // Goes back with all flags false and an empty message, unlike the failure below, which has a
    // text to show.
    if (sent.Held)
        return effect;
    // A ledger problem has its own message; without one the failure is put down to the connection.
    if (!sent.Answered) {
        effect.Message = sent.LedgerProblem.isEmpty()
                             ? InterfaceText(TClientPayout::ConnectionFailedText)
                             : NotKeptMessage(sent.LedgerProblem);
        return effect;
    }
    effect.Answered = true;
    // Answered and Done differ: a refusal is answered but not done, and its text comes from the
    // reply's ERRMSG.
    effect.Done = sent.Booked();
    effect.Message =
        effect.Done ? message : QStringLiteral("ERROR: ") + Reply(QStringLiteral("ERRMSG"));
    return effect;
}

} // namespace

QString TClientPayout::WithdrawalPage() {
    return UrlList().CommandUrl(QStringLiteral("BROWSE_PAYOUTAC"), true) +
           QStringLiteral("?data1=%1&data2=%2").arg(AgentData.TerminalId).arg(AgentData.LoginId);
}

TClientPayout::TParams TClientPayout::LoadParams() {
    TParams params;
    // Set in advance so that the early return below already carries its message; it is cleared
    // once both lengths are read.
    params.Message = InterfaceText(ConnectionFailedText);
    if (!Post(QStringLiteral("PAYOUTPARAMS"), QString(), {}) ||
        Reply(QStringLiteral("ITEM_COUNT")) == QStringLiteral("0"))
        return params;
    // StrictInt raises on text that is not a whole number. If only the second value fails, the
    // first is already set, so callers must go by Loaded and not by the lengths.
    try {
        params.MinCommentLength = StrictInt(Reply(QStringLiteral("MIN_COMMENT_LEN")));
        params.ReceiptCodeLength = StrictInt(Reply(QStringLiteral("RECEIPTCODE_LEN")));
    } catch (const EKalvioError& error) {
        params.Message = QStringLiteral("ERROR: ") + error.Message;
        return params;
    }
    params.Loaded = true;
    params.Message.clear();
    return params;
}

int TClientPayout::MemoLength(const QString& text) {
    // size already counts a line break once, and count adds the second character: "ab", a break
    // and "cd" give 5 + 1 = 6.
    return int(text.size() + text.count(u'\n'));
}

bool TClientPayout::MemoTakes(const QString& before, QChar key) {
    // Backspace and other control keys are not typing, so they pass even when the reason is full;
    // Enter arrives as a carriage return and does count.
    const bool typing = key != u'\b' && (key.isPrint() || key == u'\r');
    // With 119 characters there, a letter makes 120 and passes, while Enter would make 121 and is
    // refused.
    return !typing || MemoLength(before) + (key == u'\r' ? 2 : 1) <= MaxCommentLength;
}

QString TClientPayout::CutMemo(QString text) {
    // Measured anew after each cut, since chopping a line break frees two: 119 letters and a break
    // count 121, and one chop leaves 119.
    while (MemoLength(text) > MaxCommentLength)
        text.chop(1);
    return text;
}

QString TClientPayout::MoneyText(const QString& value) {
    TDFValueClass amount(0, 3, 2);
    amount.SetFromText(value);
    return AgentData.Currency + QStringLiteral(" ") + amount.ToText();
}

TClientPayout::TWithdrawal TClientPayout::Request(const QString& requestCode) {
    TWithdrawal found;
    if (!Post(QStringLiteral("REQUESTPAYOUT"), QString(),
              {QStringLiteral("rcode=") + requestCode})) {
        found.Message = InterfaceText(ConnectionFailedText);
        return found;
    }
    // REQSTATUS is read only from an accepted reply; a refusal ends here with the server's text
    // and no amounts.
    if (Reply(QStringLiteral("ERRCODE")) != Accepted) {
        found.Status = TStatus::Refused;
        found.Message = Reply(QStringLiteral("ERRMSG"));
        return found;
    }
    // The numbers are the server's states. A whole number not listed ends as Unexpected, whereas
    // text that is no number raises out of this method.
    switch (StrictInt(Reply(QStringLiteral("REQSTATUS")))) {
    case 11:
        // The message is prepared now, from this reply's net amount, but is meant to be shown only
        // after completion.
        found.Status = TStatus::Immediate;
        // The net amount as the server wrote it, right after the currency.
        found.Message = InterfaceText(CompletedText) + QStringLiteral(", ") + AgentData.Currency +
                        Reply(QStringLiteral("NETAMOUNT"));
        break;
    case 12:
        found.Status = TStatus::ReceiptOrForce;
        found.Message = InterfaceText(ReceiptOrForceText);
        break;
    case 17:
        found.Status = TStatus::Locked;
        found.Message = QStringLiteral("Payout locked");
        break;
    case 18:
        found.Status = TStatus::ReceiptOnly;
        found.Message = QStringLiteral("Enter a valid Receipt Code to complete the transaction.");
        break;
    case 20:
    case 21:
        found.Status = TStatus::AlreadyPaid;
        found.Message = QStringLiteral("Payout has already been completed.");
        break;
    default:
        found.Status = TStatus::Unexpected;
        found.Message = QStringLiteral("Unexpected status.");
        break;
    }
    // The other states keep an empty id and NetCents 0, so there is nothing in them to pass on to
    // Complete or Force.
    if (found.HasAmounts()) {
        found.WithdrawalId = Reply(QStringLiteral("WID"));
        found.Amount = MoneyText(Reply(QStringLiteral("APP_AMOUNT")));
        found.Charge = MoneyText(Reply(QStringLiteral("CHARGE")));
        found.Total = MoneyText(Reply(QStringLiteral("NETAMOUNT")));
        // The cents come from the reply's own text and not from the formatted Total, which has the
        // currency in front.
        TMoneyReplies::ToCents(Reply(QStringLiteral("NETAMOUNT")), found.NetCents);
    }
    return found;
}

QStringList TClientPayout::CompleteFields(const QString& receiptCode, const QString& withdrawalId) {
    // forc=0 marks the normal completion; the comment goes along empty because only a forced
    // payout gives a reason.
    return {QStringLiteral("rcode=") + receiptCode, QStringLiteral("comment="),
            QStringLiteral("forc=0"), QStringLiteral("wid=") + withdrawalId};
}

QString TClientPayout::ForceData(const QString& comment, const QString& withdrawalId) {
    // Takes rcode=0000 in place of a customer's code and forc=1. The encoding keeps an "&" or a
    // line break in the agent's comment from splitting the pairs.
    return THttpBaseConnection::FormBody({QStringLiteral("rcode=0000"), QStringLiteral("forc=1"),
                                          QStringLiteral("comment=") + comment,
                                          QStringLiteral("wid=") + withdrawalId});
}

TClientPayout::TEffect TClientPayout::Complete(const QString& receiptCode,
                                               const QString& withdrawalId, qint64 netCents,
                                               const QString& message) {
    return Effect(QString(), CompleteFields(receiptCode, withdrawalId), withdrawalId, netCents,
                  message);
}

QString TClientPayout::ForcedText() {
    return QStringLiteral("The forced payout is recorded. It stays open until the customer's "
                          "receipt code is entered or an administrator completes it.");
}

TClientPayout::TEffect TClientPayout::Force(const QString& comment, const QString& withdrawalId,
                                            qint64 netCents) {
    // The reason travels in the data and the field list stays empty, the reverse of Complete.
    return Effect(ForceData(comment, withdrawalId), {}, withdrawalId, netCents, ForcedText());
}
