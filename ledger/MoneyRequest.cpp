/*
 * Sends money commands over the shared connection and keeps the ledger in step with them. Send
 * repeats the open entry of the same action if there is one; otherwise it lets the policy deal
 * with other open entries, records the request and posts it. Resend goes straight to posting.
 * Recording must come before posting, so that a request whose answer is lost still has an entry to
 * check.
 */
#include "ledger/MoneyRequest.h"

#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "comms/WebSession.h"
#include "ledger/MoneyReplies.h"
#include "platform/AppObject.h"

namespace {

TMoneyOutcome Post(const TLedgerEntry& entry, bool repeat) {
    TMoneyOutcome outcome;
    outcome.Entry = entry;
    outcome.Repeat = repeat;
    THttpBaseConnection& connection = HttpConnection();
    TMoneyAnswer answer;
    // A busy connection leaves this as it is: nothing was sent. An unknown outcome is tested
    // before the success of the post, so it takes precedence over any reply at hand.
    answer.State = TMoneyState::NotSent;
    if (!connection.Busy()) {
        const bool posted = connection.PostCommand(UrlList().CommandUrl(entry.Request.Command),
                                                   entry.Request.Data, entry.Request.Fields);
        if (connection.OutcomeUnknown()) {
            answer.State = TMoneyState::Unknown;
            answer.Message = connection.ConnectStatus.ExceptMsg;
        } else if (posted) {
            outcome.Answered = true;
            answer = TMoneyReplies::Read(entry.Request, connection.ReplyList());
        } else if (connection.ConnectStatus.IsReadable() && connection.ReplyList().Count() > 0) {
            // A status block that refuses the command (an ended session among them).
            answer.State = TMoneyState::Refused;
            answer.Code = connection.ConnectStatus.Status;
            answer.Message = connection.ConnectStatus.StatusDesc;
        }
    }
    // A repeat that was not sent, or that the status block turned away (an ended session),
    // says nothing of the first request: only the command's own answer closes its entry.
    if (repeat && !outcome.Answered &&
        (answer.State == TMoneyState::NotSent || answer.State == TMoneyState::Refused))
        answer.State = TMoneyState::Unknown;
    MoneyLedger().Answer(entry.Id, answer);
    outcome.State = answer.State;
    // outcome.Entry was copied before the post, so it needs the new answer put in for callers that
    // print or describe it.
    outcome.Entry.Answer = answer;
    return outcome;
}

} // namespace

QString NotKeptMessage(const QString& problem) {
    return problem +
           QStringLiteral(".\n\nNothing was sent: a money request is sent only once it is kept, "
                          "so that its outcome can always be checked.");
}

// The content must be the same text later given to Send, or the open entry is not matched. draw is
// not called when an open entry supplies its number.
QString TMoneyRequest::NumberFor(TMoneyKind kind, const QString& content,
                                 const std::function<QString()>& draw) {
    if (const auto open = MoneyLedger().OpenFor(AgentData.TerminalId, kind, content))
        return open->Request.RequestNumber;
    return draw();
}

std::optional<TLedgerEntry> TMoneyRequest::OtherOpen(TMoneyKind kind, const QString& content) {
    for (const TLedgerEntry& entry : MoneyLedger().Open(AgentData.TerminalId, kind))
        if (entry.Request.Content != content)
            return entry;
    return std::nullopt;
}

TMoneyOutcome TMoneyRequest::Send(TMoneyRequestRecord request) {
    request.TerminalId = AgentData.TerminalId;
    request.LoginId = AgentData.LoginId;
    request.Agent = AgentData.AgentName;
    // The stored entry is posted, not the request just passed in: its own number and fields go out
    // again, and those newly built are dropped.
    if (const auto open = MoneyLedger().OpenFor(request.TerminalId, request.Kind, request.Content))
        return Post(*open, true);
    // The ledger is read anew on each turn, so two other open entries are asked about one after
    // the other. A policy that returns true must have closed the entry, or the loop meets the same
    // one again.
    if (TOpenRequestPolicy* policy = platform::AppObject<TOpenRequestPolicy>::Get())
        while (const auto other = OtherOpen(request.Kind, request.Content))
            if (!policy->MayGoOn(*other)) {
                TMoneyOutcome held;
                held.Held = true;
                held.Entry = *other;
                return held;
            }
    const auto entry = MoneyLedger().Record(request);
    if (!entry) {
        TMoneyOutcome outcome;
        outcome.LedgerProblem = MoneyLedger().Problem();
        return outcome;
    }
    return Post(*entry, false);
}

// The entry's state is not tested here; the caller is to pass one that is still open, as its
// fields are sent and its answer recorded anew.
TMoneyOutcome TMoneyRequest::Resend(const TLedgerEntry& entry) {
    return Post(entry, true);
}
