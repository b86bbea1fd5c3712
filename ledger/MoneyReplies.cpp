/*
 * Turns the server's reply to a money command into the TMoneyAnswer the ledger records. Read takes
 * the error code first, hands the reply to the reader for the request's kind, then attaches the
 * reply text to what comes back. A reader gives Refused, Booked, or Unknown when the reply claims
 * success without the proof its kind needs. Amounts and numbers the reply does not carry are taken
 * from the request as it was sent. Nothing is kept between calls.
 */
#include "ledger/MoneyReplies.h"

#include "comms/OutcomeUnknown.h"
#include "foundation/BaseStringList.h"
#include "foundation/TextUtils.h"

#include <QDate>
#include <QTime>
#include <cmath>

namespace {

QString Value(const TBaseStringList& reply, const char* key) {
    return reply.GetString(QString::fromLatin1(key));
}

// The transaction time a booked bet or deposit carries, whole.
bool HasTransactionTime(const TBaseStringList& reply) {
    // All six parts must parse and also form a real date and time: day 31 with month 2, or hour
    // 24, fails although each part is a number.
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!TryStrToInt(Value(reply, "DATEDAY"), day) ||
        !TryStrToInt(Value(reply, "DATEMONTH"), month) ||
        !TryStrToInt(Value(reply, "DATEYEAR"), year) ||
        !TryStrToInt(Value(reply, "DATEHOUR"), hour) ||
        !TryStrToInt(Value(reply, "DATEMIN"), minute) ||
        !TryStrToInt(Value(reply, "DATESEC"), second))
        return false;
    return QDate(year, month, day).isValid() && QTime(hour, minute, second).isValid();
}

// State keeps its default, Unknown, so the entry stays open and can be checked again; why goes in
// Message, which the agent may be shown.
TMoneyAnswer Unknown(const QString& why) {
    TMoneyAnswer answer;
    answer.Message = why;
    return answer;
}

TMoneyAnswer Refused(int code, const QString& message) {
    TMoneyAnswer answer;
    answer.State = TMoneyState::Refused;
    answer.Code = code;
    answer.Message = message;
    return answer;
}

// A non-zero code settles the refusal before any booking field is looked at. With code 0, the
// receipt, the bet id and the transaction time must all be there for the bet to count as booked.
TMoneyAnswer ReadBet(const TMoneyRequestRecord& sent, const TBaseStringList& reply, int code) {
    if (code != 0)
        return Refused(code, Value(reply, "BETERRMSG").isEmpty() ? Value(reply, "ERRMSG")
                                                                 : Value(reply, "BETERRMSG"));
    const QString receipt = Value(reply, "RECEIPT");
    const QString betId = Value(reply, "BETID");
    if (!TMoneyReplies::IsPositiveNumber(receipt) || !TMoneyReplies::IsPositiveNumber(betId) ||
        !HasTransactionTime(reply))
        return Unknown(QStringLiteral("the reply lacks the bet's receipt, id or time"));
    TMoneyAnswer answer;
    answer.State = TMoneyState::Booked;
    answer.Number = receipt;
    answer.ServerId = betId;
    // Amount and tax are not part of the proof: an unreadable GROSSTAKE falls back to the stake
    // sent, and an unreadable STAKETAX leaves the tax at 0. The sign of the tax is dropped, so
    // -1.25 is kept as 125 cents.
    qint64 tax = 0;
    if (!TMoneyReplies::ToCents(Value(reply, "GROSSTAKE"), answer.AmountCents))
        answer.AmountCents = sent.AmountCents;
    if (TMoneyReplies::ToCents(Value(reply, "STAKETAX"), tax))
        answer.TaxCents = std::abs(tax);
    answer.Cash = true;
    return answer;
}

TMoneyAnswer ReadDeposit(const TMoneyRequestRecord& sent, const TBaseStringList& reply, int code) {
    if (code != 0)
        return Refused(code, Value(reply, "ERRMSG"));
    // The amount booked must equal the amount sent, compared in cents so that 25 and 25.00 agree
    // at 2500. If either cannot be read, or they differ, the deposit stays Unknown.
    qint64 booked = 0;
    const QString receipt = Value(reply, "RECEIPT");
    qint64 asked = 0;
    if (!TMoneyReplies::IsPositiveNumber(receipt) ||
        !TMoneyReplies::ToCents(Value(reply, "AMOUNT"), booked) ||
        !TMoneyReplies::ToCents(TMoneyReplies::SentField(sent, QStringLiteral("AMOUNT")), asked) ||
        booked != asked)
        return Unknown(QStringLiteral("the reply lacks the deposit's receipt or amount"));
    TMoneyAnswer answer;
    answer.State = TMoneyState::Booked;
    answer.Number = receipt;
    // Not required for the proof: a deposit without a TRANSNUM still counts as booked.
    answer.ServerId = Value(reply, "TRANSNUM");
    answer.AmountCents = booked;
    answer.Cash = true;
    return answer;
}

TMoneyAnswer ReadWinPayout(const TMoneyRequestRecord& sent, const TBaseStringList& reply,
                           int code) {
    // The payout id is tested before the code, unlike in the other readers: a positive PAYID means
    // Booked whatever ERRCODE says.
    const QString payId = Value(reply, "PAYID");
    if (TMoneyReplies::IsPositiveNumber(payId)) {
        TMoneyAnswer answer;
        answer.State = TMoneyState::Booked;
        // The entry is numbered by the receipt that was paid, taken from the request; the server's
        // payout id goes to ServerId.
        answer.Number = TMoneyReplies::SentField(sent, QStringLiteral("RECEIPT"));
        answer.ServerId = payId;
        answer.AmountCents = sent.AmountCents;
        answer.Cash = true;
        return answer;
    }
    // ERRCODE 0 without a payout id says nothing: the id may have been cut off.
    if (code == 0)
        return Unknown(QStringLiteral("the reply lacks the payout id"));
    return Refused(code, Value(reply, "ERRMSG"));
}

// Takes no code, because Read skips its ERRCODE check for this kind and the text is compared here
// instead.
TMoneyAnswer ReadAccountPayout(const TMoneyRequestRecord& sent, const TBaseStringList& reply) {
    // Only the exact text "0" accepts, as the window has always read it.
    const QString codeText = Value(reply, "ERRCODE");
    if (codeText != QStringLiteral("0")) {
        // The text has already decided the refusal; the number is parsed just for the record. A
        // reply of "00" is therefore refused too.
        int code = 0;
        TryStrToInt(codeText, code);
        return Refused(code, Value(reply, "ERRMSG"));
    }
    const QString wid = Value(reply, "WID");
    if (!TMoneyReplies::IsPositiveNumber(wid))
        return Unknown(QStringLiteral("the reply lacks the withdrawal id"));
    TMoneyAnswer answer;
    answer.State = TMoneyState::Booked;
    answer.Number = wid;
    answer.AmountCents = sent.AmountCents;
    // A forced payout is recorded for later: no cash leaves the drawer now.
    answer.Cash = TMoneyReplies::SentField(sent, QStringLiteral("forc")) != QStringLiteral("1");
    return answer;
}

// Both the account and the user name must be more than blanks; they are stored untrimmed, as
// received. Amount and Cash keep their defaults, since opening an account moves no money here.
TMoneyAnswer ReadNewAccount(const TBaseStringList& reply, int code) {
    if (code != 0)
        return Refused(code, Value(reply, "ERRMSG"));
    const QString account = Value(reply, "ACCOUNT");
    const QString userName = Value(reply, "USERNAME");
    if (account.trimmed().isEmpty() || userName.trimmed().isEmpty())
        return Unknown(QStringLiteral("the reply lacks the account or its user name"));
    TMoneyAnswer answer;
    answer.State = TMoneyState::Booked;
    answer.Number = account;
    answer.ServerId = userName;
    return answer;
}

} // namespace

QString TMoneyReplies::SentField(const TMoneyRequestRecord& sent, const QString& name) {
    // The equals sign is part of the prefix, so AMOUNT does not match a field such as AMOUNTX=5.
    // The field lines are searched before the data part and the first match wins. A missing field
    // and an empty one both give an empty string.
    const QString prefix = name + u'=';
    for (const QString& field : sent.Fields)
        if (field.startsWith(prefix))
            return field.mid(prefix.size());
    // A forced account payout sends its fields in the address's data part.
    for (const QString& pair : sent.Data.split(u'&'))
        if (pair.startsWith(prefix))
            return pair.mid(prefix.size());
    return QString();
}

bool TMoneyReplies::IsPositiveNumber(const QString& text) {
    int value = 0;
    return TryStrToInt(text, value) && value > 0;
}

// On false, cents is left as it was, so a caller's starting value survives.
bool TMoneyReplies::ToCents(const QString& text, qint64& cents) {
    double value = 0;
    if (text.trimmed().isEmpty() || !TryParseNumber(text, value) || !std::isfinite(value))
        return false;
    // Rounded, not truncated: 0.29 * 100 is 28.999999999999996 as a double, and cutting it would
    // lose a cent.
    cents = qRound64(value * 100);
    return true;
}

TMoneyAnswer TMoneyReplies::Read(const TMoneyRequestRecord& sent, const TBaseStringList& reply) {
    int code = 0;
    if (sent.Kind != TMoneyKind::AccountPayout && !ReadErrCode(reply, code))
        return Unknown(QStringLiteral("the reply's ERRCODE cannot be read"));
    // Starts as Unknown, so a kind that no case handles would stay open rather than pass as booked
    // or refused.
    TMoneyAnswer answer;
    switch (sent.Kind) {
    case TMoneyKind::Bet:
    case TMoneyKind::GeneratedBet:
    case TMoneyKind::AuthorisedBet:
        answer = ReadBet(sent, reply, code);
        break;
    case TMoneyKind::Deposit:
        answer = ReadDeposit(sent, reply, code);
        break;
    case TMoneyKind::WinPayout:
        answer = ReadWinPayout(sent, reply, code);
        break;
    case TMoneyKind::AccountPayout:
        answer = ReadAccountPayout(sent, reply);
        break;
    case TMoneyKind::NewAccount:
        answer = ReadNewAccount(reply, code);
        break;
    }
    // Kept for every state a reader returns, Unknown included. The early return above for an
    // unreadable ERRCODE leaves Reply empty.
    answer.Reply = reply.Text();
    return answer;
}
