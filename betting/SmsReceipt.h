#pragma once

#include "foundation/BaseStringList.h"

#include <QString>
#include <QStringList>

// The request for a bet receipt sent to the customer's mobile phone, and the server's answer.
class TSmsReceipt {
public:
    enum class TOutcome { Sent, Refused, Failed };

    // The field lines of the request; the connection form-encodes them.
    static QStringList Fields(const QString& betIdText, const QString& fullMobileNumber);

    // Reads "SMSSTATUS" (not 0 = sent) and "SMSMSG".
    TOutcome ReadReply(const TBaseStringList& reply);

    // Posts the request to the command's address. A failed request is told apart from a
    // refusal, so the agent is never left with an empty message.
    TOutcome Send(const QString& betIdText, const QString& fullMobileNumber);

    QString SmsMessage;
};
