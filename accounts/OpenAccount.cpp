/*
 * Turns the agent's entries into an "OPENAC" request, sends it through the money ledger and
 * translates the result into an outcome with a message. Open tests the result in a fixed order:
 * unknown, held, unanswered, answered; only the last case has a reply code for Message to
 * translate. BookedSlip works from a ledger entry alone and relies on the receipt keys that Open
 * stored in it.
 */
#include "accounts/OpenAccount.h"

#include "comms/HttpConnection.h"
#include "comms/OutcomeUnknown.h"
#include "comms/UrlList.h"
#include "foundation/TextUtils.h"
#include "ledger/MoneyLedger.h"
#include "ledger/MoneyRequest.h"
#include "settings/AppTextStrings.h"

QString TNewAccountEntry::PhoneText() const {
    // "+44 " and " 7700900" give "+447700900".
    return MobNum.isEmpty() ? QString() : IntTelCode.trimmed() + MobNum.trimmed();
}

QString TNewAccountEntry::UserNameFromEmail() const {
    const qsizetype at = Email.indexOf(u'@');
    if (Email.size() <= 6 || at < 0 || MobileSet())
        return UserName;
    return Email.left(qMin(at, qsizetype(UserNameFromEmailLength)));
}

QStringList TOpenAccount::Fields(const TNewAccountEntry& entry) {
    return {QStringLiteral("data2=") + entry.PhoneText(),
            QStringLiteral("data3=") + entry.UserName.trimmed(),
            QStringLiteral("data4=") + entry.Email.trimmed()};
}

QString TOpenAccount::Message(int errCode, const QString& errMsg) {
    // For a listed code the server's own wording is ignored: -501 shows the EmailTaken text
    // whatever errMsg says.
    int text = 0;
    switch (errCode) {
    case 0:
        text = OpenedText;
        break;
    case -3:
        text = TextIds::NoAccountHolder;
        break;
    case -205:
        text = TextIds::UserNameTaken;
        break;
    case -220:
    case -500:
        text = TextIds::EmailInvalid;
        break;
    case -501:
        text = TextIds::EmailTaken;
        break;
    case -7000:
        text = TextIds::MobileInvalid;
        break;
    case -7032:
        text = TextIds::MobileTaken;
        break;
    default: // -203 among them: the server says best what is wrong
        return errMsg;
    }
    return AppTextStrings().Text(text);
}

TOpenAccount::TOutcome TOpenAccount::Open(const TNewAccountEntry& entry) {
    TOutcome outcome;
    TMoneyRequestRecord request;
    request.Kind = TMoneyKind::NewAccount;
    request.Command = QStringLiteral("OPENAC");
    request.Fields = Fields(entry);
    // The server opens one account per phone number and answers a repeat with it.
    request.RequestNumber = entry.PhoneText();
    request.Content = request.Fields.join(u'\n');
    request.Description = QStringLiteral("New account for ") + entry.PhoneText();
    // BookedSlip reads these keys back, so both places must change together. The user name and the
    // address are kept as typed here, whereas Fields sends them trimmed.
    request.Receipt = {{QStringLiteral("phone"), entry.PhoneText()},
                       {QStringLiteral("username"), entry.UserName},
                       {QStringLiteral("email"), entry.Email}};
    const TMoneyOutcome sent = TMoneyRequest::Send(request);
    const TBaseStringList reply = sent.Entry.Answer.ReplyLines();
    // Tested before Answered, so that a request which may have reached the server is not reported
    // as a failed connection.
    if (sent.Unknown() || sent.State == TMoneyState::LeftUnknown) {
        outcome.Unknown = true;
        outcome.Message = OutcomeUnknownMessage(
            sent.Entry.Answer.Message, QStringLiteral("The new account"),
            QStringLiteral("Press OK again with the same entries to find out: the server opens "
                           "the account only once and tells this terminal the account it "
                           "opened."),
            QStringLiteral("The customer's account is not to be opened a second time."));
        return outcome;
    }
    // A held request leaves the outcome at its defaults, unanswered and with an empty message.
    if (sent.Held)
        return outcome;
    if (!sent.Answered) {
        outcome.Message = sent.LedgerProblem.isEmpty() ? AppTextStrings().Text(ConnectionFailedText)
                                                       : NotKeptMessage(sent.LedgerProblem);
        return outcome;
    }
    const int errCode = sent.Entry.Answer.Code;
    outcome.Answered = true;
    outcome.UserName = reply.GetString(QStringLiteral("USERNAME"));
    outcome.ErrCode = errCode;
    outcome.Opened = outcome.ErrCode == 0;
    outcome.Message = Message(outcome.ErrCode, reply.GetString(QStringLiteral("ERRMSG")));
    return outcome;
}

TNewAccountSlip TOpenAccount::BookedSlip(const TLedgerEntry& booked, const QString& now) {
    const QJsonObject& sent = booked.Request.Receipt;
    QString userName = sent.value(QStringLiteral("username")).toString();
    // A name of spaces counts as none: Open stored it untrimmed, but the server received an empty
    // one.
    if (userName.trimmed().isEmpty())
        userName = booked.Answer.ReplyLines().GetString(QStringLiteral("USERNAME"));
    return {now, sent.value(QStringLiteral("phone")).toString(), userName,
            sent.value(QStringLiteral("email")).toString()};
}
