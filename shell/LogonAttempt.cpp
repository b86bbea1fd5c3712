/*
 * Sends one logon and turns the reply into a result the dialog can act on. Run makes the request,
 * Evaluate sorts out a failed connection and catches exceptions, and Interpret reads STATUS first
 * and ERRCODE only when STATUS is 0. Messages for attempts that don't succeed are shown on the
 * way, so the caller must not show them again.
 */
#include "shell/LogonAttempt.h"

#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "comms/WebSession.h"
#include "foundation/BaseStringList.h"
#include "foundation/Errors.h"
#include "foundation/TextUtils.h"
#include "platform/widgets/Messages.h"
#include "settings/AppTextStrings.h"
#include "settings/TextIds.h"

#include <exception>

namespace {

constexpr int WrongCredentials = 1201;
constexpr int ProgramTooOld = 1202;

} // namespace

const QString TLogonAttempt::NoUrl = QStringLiteral("Unable to find URL.");
const QString TLogonAttempt::OutdatedProgram =
    QStringLiteral("You are using an outdated version of the Terminal software, please download "
                   "new version.");
const QString TLogonAttempt::ExceptionPrefix = QStringLiteral("Exception in User Authentication: ");

TLogonAttempt::TResult TLogonAttempt::Run(const QString& userName, const QString& password,
                                          bool force) {
    const QString url = UrlList().CommandUrl(QStringLiteral("LOGIN")).trimmed();
    if (url.isEmpty()) {
        platform::ShowMessage(NoUrl);
        return TResult();
    }
    THttpBaseConnection& connection = HttpConnection();
    const bool ok = connection.Logon(url, userName, password, force);
    TResult result = Evaluate(ok, connection.ReplyList());
    result.Sent = true;
    // The typed name becomes the agent's name only after the server has accepted it.
    if (result.Outcome == TOutcome::LoggedOn)
        AgentData.AgentName = userName;
    return result;
}

TLogonAttempt::TResult TLogonAttempt::Evaluate(bool requestOk, const TBaseStringList& reply) {
    // The agent sees two messages here: the connection failure, then the general logon failure
    // from Failed.
    if (!requestOk) {
        platform::ShowMessage(AppTextStrings().Text(TextIds::ConnectionFailed));
        return Failed(TResult());
    }
    try {
        return Interpret(reply);
    } catch (const EKalvioError& error) {
        platform::ShowMessage(ExceptionPrefix + error.Message);
    } catch (const std::exception& error) {
        platform::ShowMessage(ExceptionPrefix + QString::fromUtf8(error.what()));
    }
    // After an exception the result is a plain Failed one: no status counts as read, and the
    // password isn't cleared.
    return TResult();
}

TLogonAttempt::TResult TLogonAttempt::Interpret(const TBaseStringList& reply) {
    TResult result;
    const QString status = reply.Values(QStringLiteral("STATUS"));
    if (status.isEmpty())
        result.Status = 9999;
    else
        result.Status = StrictInt(status);
    // Set only after the conversion, so an exception from StrictInt leaves no half-read status
    // behind.
    result.StatusRead = true;
    if (result.Status != 0)
        return Failed(result);

    // A missing or unreadable ERRCODE becomes 99 and ends in the default case as a refusal. STATUS
    // 0 without ERRCODE is therefore never taken as a logon.
    const int errCode = StrToIntDef(reply.Values(QStringLiteral("ERRCODE")), 99);
    if (errCode == 0) {
        result.Outcome = TOutcome::LoggedOn;
        return result;
    }
    const QString errMsg = reply.Values(QStringLiteral("ERRMSG"));
    switch (errCode) {
    case WrongCredentials:
        result.Outcome = TOutcome::Refused;
        result.Message = AppTextStrings().Text(TextIds::LogonFailed);
        result.ClearPassword = true;
        break;
    case ProgramTooOld:
        result.Outcome = TOutcome::Outdated;
        result.Message = errMsg.isEmpty() ? OutdatedProgram : errMsg;
        break;
    default:
        // Any other refusal: the server's own words when it gives some.
        result.Outcome = TOutcome::Refused;
        result.Message = errMsg.isEmpty() ? AppTextStrings().Text(TextIds::LogonFailed) : errMsg;
        break;
    }
    platform::ShowMessage(result.Message);
    AgentData.Clear();
    return result;
}

TLogonAttempt::TResult TLogonAttempt::Failed(TResult result) {
    result.Outcome = TOutcome::Failed;
    result.Message = AppTextStrings().Text(TextIds::LogonFailed);
    result.ClearPassword = true;
    platform::ShowMessage(result.Message);
    return result;
}
