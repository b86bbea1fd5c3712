/*
 * Books a deposit into a customer's account and rebuilds the receipt of one already booked. Place
 * turns the agent's entry into a ledger record, sends it and maps the ledger's state to a result
 * with a message, a receipt number or a time. BookedSlip later needs only the ledger's entry: it
 * reads the time from the stored reply, and the customer and amount from what Place stored with
 * the request.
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
#include "journal/ReceiptJournal.h"
#include "ledger/MoneyRequest.h"
#include "settings/AppTextStrings.h"

QString TDepositEntry::CustomerText() const {
    // The typed account wins when both are filled in; otherwise code 49 and number 170 give
    // 49-170. Fields, by contrast, sends both.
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
    TMoneyRequestRecord request;
    request.Kind = TMoneyKind::Deposit;
    request.Command = QStringLiteral("PLACEDEPOSIT");
    // RND is fixed at 0 here so that equal entries give equal content. With the real number in it,
    // a repeat could not be matched to the open request.
    request.Content = Fields(entry, 0).join(u'\n');
    // The same deposit keyed again while its outcome is unknown is that request once more.
    request.RequestNumber = TMoneyRequest::NumberFor(request.Kind, request.Content, [] {
        // Passed as a function, so a number is drawn only if NumberFor calls for one.
        return QString::number(TCheckNumber::DrawRequestNumber());
    });
    // The fields actually sent carry the real number, which must therefore be the text of an
    // unsigned integer: toUInt gives 0 for anything else.
    request.Fields = Fields(entry, request.RequestNumber.toUInt());
    request.Description = QStringLiteral("Deposit of ") + entry.WireAmount();
    // Taken from the wire text, so the ledger records the same rounded amount that the server
    // receives and the receipt shows.
    request.AmountCents = ToCents(ParseNumber(entry.WireAmount()));
    // BookedSlip looks these values up by the same two keys; change them in both places.
    request.Receipt = {{QStringLiteral("customer"), entry.CustomerText()},
                       {QStringLiteral("amount"), entry.WireAmount()}};
    const TMoneyOutcome sent = TMoneyRequest::Send(request);
    outcome.Entry = sent.Entry;
    const auto failed = [] {
        return AppTextStrings().Text(ConnectionFailedText) + QStringLiteral(", ") +
               AppTextStrings().Text(DepositFailedText);
    };
    THttpBaseConnection& connection = HttpConnection();
    switch (sent.State) {
    case TMoneyState::Unknown:
    case TMoneyState::LeftUnknown:
        outcome.Result = TResult::Unknown;
        outcome.Message = OutcomeUnknownMessage(
            sent.Entry.Answer.Message, QStringLiteral("The deposit"),
            QStringLiteral("Press OK again with the same entries to find out: the same deposit "
                           "is sent once more, and the server books it only once."),
            QStringLiteral("The account report shows the deposits taken."));
        return outcome;
    case TMoneyState::NotSent:
        if (sent.Held)
            return outcome; // the agent chose to check the open deposit first, and was told
        // Result is still Failed from its default; only the message depends on whether the ledger
        // or the connection was the trouble.
        outcome.Message =
            sent.LedgerProblem.isEmpty() ? failed() : NotKeptMessage(sent.LedgerProblem);
        return outcome;
    case TMoneyState::Refused:
        if (!sent.Answered) { // turned away by the status block
            outcome.Message = failed();
            return outcome;
        }
        outcome.Result = TResult::Refused;
        outcome.Message = sent.Entry.Answer.Message;
        // Ensures that a refusal without a server text still tells the agent something.
        if (outcome.Message.isEmpty())
            outcome.Message = AppTextStrings().Text(ConnectionFailedText);
        return outcome;
    case TMoneyState::Booked:
        break;
    }
    outcome.Result = TResult::Booked;
    outcome.ReceiptNo = sent.Entry.Answer.Number.toInt();
    // The deposit is booked by now, so an unreadable time goes to TimeError and leaves the result
    // as Booked. The time is read from the connection's reply list, so no other command may come
    // in between.
    try {
        outcome.TransTimeText = TransTimeText(connection.ReplyList());
    } catch (const EKalvioError& error) {
        outcome.TimeError = error.Message;
    }
    return outcome;
}

QString TDeposit::TransTimeText(const TBaseStringList& reply) {
    TUBDeposit deposit;
    deposit.ReadDepositReply(reply);
    return deposit.TransTimeText();
}

TDepositSlip TDeposit::BookedSlip(const TLedgerEntry& booked, const QString& customerCaption) {
    // Parses the stored reply text afresh, so the connection's current reply plays no part.
    TBaseStringList reply;
    reply.SetText(booked.Answer.Reply);
    return {TransTimeText(reply), booked.Answer.Number.toInt(), customerCaption,
            booked.Request.Receipt.value(QStringLiteral("customer")).toString(),
            booked.Request.Receipt.value(QStringLiteral("amount")).toString()};
}
