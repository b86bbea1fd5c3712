/*
 * Asks the server to text a bet receipt to the customer's phone. Send posts the two fields over
 * the shared connection and hands the reply list to ReadReply, which yields the outcome and stores
 * the server's message.
 */
#include "betting/SmsReceipt.h"

#include "comms/HttpConnection.h"
#include "comms/UrlList.h"

QStringList TSmsReceipt::Fields(const QString& betIdText, const QString& fullMobileNumber) {
    return {QStringLiteral("bid=") + betIdText, QStringLiteral("mob=") + fullMobileNumber};
}

TSmsReceipt::TOutcome TSmsReceipt::ReadReply(const TBaseStringList& reply) {
    SmsMessage = reply.GetString(QStringLiteral("SMSMSG"));
    return reply.GetInt(QStringLiteral("SMSSTATUS")) != 0 ? TOutcome::Sent : TOutcome::Refused;
}

TSmsReceipt::TOutcome TSmsReceipt::Send(const QString& betIdText, const QString& fullMobileNumber) {
    THttpBaseConnection& connection = HttpConnection();
    if (!connection.PostCommand(UrlList().CommandUrl(QStringLiteral("SMSRECEIPT")),
                                Fields(betIdText, fullMobileNumber))) {
        // Without this the message of an earlier reply would stay beside Failed.
        SmsMessage.clear();
        return TOutcome::Failed;
    }
    return ReadReply(connection.ReplyList());
}
