/*
 * Words the warning for a request whose result is in doubt, taking the reason from the
 * connection's last status or from the caller, and reads ERRCODE so that callers can recognise
 * such a doubt.
 */
#include "comms/OutcomeUnknown.h"

#include "comms/HttpConnection.h"
#include "foundation/BaseStringList.h"
#include "foundation/TextUtils.h"

QString OutcomeUnknownMessage(const THttpBaseConnection& connection, const QString& what,
                              const QString& retry, const QString& check) {
    return OutcomeUnknownMessage(connection.ConnectStatus.ExceptMsg, what, retry, check);
}

QString OutcomeUnknownMessage(const QString& given, const QString& what, const QString& retry,
                              const QString& check) {
    const QString reason = given.isEmpty() ? QStringLiteral("the answer could not be read") : given;
    return what + QStringLiteral(" was sent to the server, but no readable answer came back (") +
           reason + QStringLiteral(").\n\nThe server may have booked it. ") + retry + u' ' + check;
}

bool ReadErrCode(const TBaseStringList& reply, int& code) {
    const QString text = reply.GetString(QStringLiteral("ERRCODE"));
    code = 0;
    // An empty ERRCODE skips the conversion and gives true with code 0; "12" gives true with 12.
    return text.isEmpty() || TryStrToInt(text, code);
}
