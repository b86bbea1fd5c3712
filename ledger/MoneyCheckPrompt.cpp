/*
 * Turns the state of a money request into questions and messages for the agent. OfferCheck goes
 * through the open entries of a kind, while ClearForNew deals with other open entries standing in
 * the way of a new request. Both hand an entry to CheckAgain on a Yes, which resends it and shows
 * the text OutcomeText makes of the result. The ledger is written here in one case, when the agent
 * agrees to leave an entry unknown.
 */
#include "ledger/MoneyCheckPrompt.h"

#include "comms/WebSession.h"
#include "platform/Messages.h"

namespace {

QString Question(const TLedgerEntry& entry, const QString& then) {
    return entry.Title() +
           QStringLiteral(": outcome unknown. It was sent to the server, but no "
                          "readable answer came back.\n\n") +
           then;
}

} // namespace

// Booked, Refused and NotSent return their own text from the switch; both unknown states leave it
// and share the text at the end.
QString TMoneyCheckPrompt::OutcomeText(const TMoneyOutcome& outcome) {
    const TLedgerEntry& entry = outcome.Entry;
    const TMoneyAnswer& answer = entry.Answer;
    switch (outcome.State) {
    case TMoneyState::Booked:
        return entry.Title() + QStringLiteral(": booked by the server") +
               (answer.Number.isEmpty() ? QString()
                                        : QStringLiteral(" (number ") + answer.Number + u')') +
               QStringLiteral(". Its receipt was not printed here; the account report and the "
                              "ledger show it.");
    case TMoneyState::Refused:
        return entry.Title() + QStringLiteral(": not booked by the server") +
               (answer.Message.isEmpty() ? QString()
                                         : QStringLiteral(" (") + answer.Message + u')') +
               u'.';
    case TMoneyState::NotSent:
        // A ledger problem means the request could not be kept, so that reason is told instead of
        // a plain "not sent".
        return outcome.LedgerProblem.isEmpty() ? entry.Title() + QStringLiteral(": not sent.")
                                               : NotKeptMessage(outcome.LedgerProblem);
    case TMoneyState::Unknown:
    case TMoneyState::LeftUnknown:
        break;
    }
    return entry.Title() + QStringLiteral(": still no readable answer (") +
           (answer.Message.isEmpty() ? QStringLiteral("the answer could not be read")
                                     : answer.Message) +
           QStringLiteral("). The outcome stays unknown; check it again later.");
}

TMoneyOutcome TMoneyCheckPrompt::CheckAgain(const TLedgerEntry& entry) {
    const TMoneyOutcome outcome = TMoneyRequest::Resend(entry);
    platform::ShowMessage(OutcomeText(outcome));
    return outcome;
}

void TMoneyCheckPrompt::OfferCheck(TMoneyKind kind) {
    for (const TLedgerEntry& entry : MoneyLedger().Open(AgentData.TerminalId, kind))
        if (platform::Messages().AskYesNo(Question(
                entry, QStringLiteral("Check it now? The very same request is sent again, and "
                                      "the server answers it with its first answer."))) ==
            platform::TAnswer::Yes)
            CheckAgain(entry);
}

bool TMoneyCheckPrompt::ClearForNew(TMoneyKind kind, const QString& content) {
    // Looks again after each entry left unknown, so with two open entries the agent answers for
    // both before the new request may go on.
    while (const auto open = TMoneyRequest::OtherOpen(kind, content)) {
        if (platform::Messages().AskYesNo(Question(
                *open, QStringLiteral("Check it before this new one? Yes checks it now; No "
                                      "leaves it unknown for good and goes on with the new "
                                      "one."))) == platform::TAnswer::Yes) {
            CheckAgain(*open);
            // The new request waits whatever the check found, so the agent sees the outcome before
            // starting again.
            return false;
        }
        // Leaving an entry unknown gives up checking it, so it takes a second Yes; any other
        // answer records nothing and stops the new request.
        if (platform::Messages().AskYesNo(
                open->Title() +
                QStringLiteral(" will be left unknown: the terminal will not check it again. "
                               "Leave it unknown?")) != platform::TAnswer::Yes)
            return false;
        MoneyLedger().LeaveUnknown(open->Id);
    }
    return true;
}
