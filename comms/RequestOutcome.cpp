#include "comms/RequestOutcome.h"

#include "comms/HttpConnection.h"
#include "comms/OutcomeUnknown.h"

namespace {

// What the last request on the connection came to, ok being its call's result.
TReplyOutcome Classify(const THttpBaseConnection& connection, bool ok) {
    const TBaseStringList& reply = connection.ReplyList();
    if (!ok) {
        // Refused before it left: the one request under way is the caller's own.
        if (connection.Busy())
            return TReplyOutcome::Other(TRequestState::NotSent,
                                        QStringLiteral("another request is still running"));
        if (connection.OutcomeUnknown())
            return TReplyOutcome::Other(TRequestState::Unknown,
                                        connection.ConnectStatus.ExceptMsg);
        if (!connection.Answered())
            return TReplyOutcome::Other(TRequestState::NotSent,
                                        connection.ConnectStatus.ExceptMsg);
        // Answered with a STATUS that is not success (the session's end among them): the
        // server refused the request as a whole.
        return TReplyOutcome::Other(TRequestState::Refused, connection.StatusDescription(), 0,
                                    connection.ConnectStatus.Status);
    }
    int code = 0;
    if (!ReadErrCode(reply, code))
        return TReplyOutcome::Other(TRequestState::Unknown,
                                    QStringLiteral("the reply's ERRCODE is not a number"));
    if (code != 0)
        return TReplyOutcome::Refusal(code, reply.Values(QStringLiteral("ERRMSG")));
    return TReplyOutcome::Answer(reply);
}

} // namespace

TReplyOutcome PostRequest(const QString& url, const QStringList& fields, const QString& data) {
    THttpBaseConnection& connection = HttpConnection();
    const bool ok = connection.PostCommand(url, data, fields);
    return Classify(connection, ok);
}

TReplyOutcome GetRequest(const QString& url, const QString& query) {
    THttpBaseConnection& connection = HttpConnection();
    const bool ok = connection.GetCommand(url, query);
    return Classify(connection, ok);
}
