/*
 * Asks the agent about money requests with an unknown outcome and tells what a check found.
 * OfferCheck and ClearForNew put the question, and a Yes leads to CheckAgain, which resends the
 * entry, prints the receipt if it proves booked, marks it printed and shows the result. The
 * receipt printers sit in one map shared by the whole program, keyed by kind, and must be
 * installed before a check can print.
 */
#include "ledger/windows/MoneyCheckPrompt.h"

#include "comms/WebSession.h"
#include "platform/widgets/Messages.h"

#include <map>

namespace {

// Built at the first call, so a printer can be installed at any point of start-up without
// depending on the order in which globals are initialised.
std::map<TMoneyKind, TMoneyCheckPrompt::TReceiptPrint>& ReceiptPrints() {
    static std::map<TMoneyKind, TMoneyCheckPrompt::TReceiptPrint> prints;
    return prints;
}

QString Question(const TLedgerEntry& entry, const QString& then) {
    return entry.Title() +
           QStringLiteral(": outcome unknown. It was sent to the server, but no "
                          "readable answer came back.\n\n") +
           then;
}

} // namespace

// A later call for the same kind replaces the earlier printer; an empty function counts as none,
// since CheckAgain tests it before calling.
void TMoneyCheckPrompt::SetReceiptPrint(TMoneyKind kind, TReceiptPrint print) {
    ReceiptPrints()[kind] = std::move(print);
}

// The wording follows outcome.State, while the number and message come from the answer inside
// outcome.Entry, so the two must agree, as Post leaves them.
QString TMoneyCheckPrompt::OutcomeText(const TMoneyOutcome& outcome, bool printed) {
    const TLedgerEntry& entry = outcome.Entry;
    const TMoneyAnswer& answer = entry.Answer;
    switch (outcome.State) {
    case TMoneyState::Booked:
        return entry.Title() + QStringLiteral(": booked by the server") +
               (answer.Number.isEmpty() ? QString()
                                        : QStringLiteral(" (number ") + answer.Number + u')') +
               (printed ? QStringLiteral(". Its receipt has been printed.")
                        : QStringLiteral(". Its receipt was not printed here; the account report "
                                         "and the ledger show it."));
    case TMoneyState::Refused:
        return entry.Title() + QStringLiteral(": not booked by the server") +
               (answer.Message.isEmpty() ? QString()
                                         : QStringLiteral(" (") + answer.Message + u')') +
               u'.';
    case TMoneyState::NotSent:
        return outcome.LedgerProblem.isEmpty() ? entry.Title() + QStringLiteral(": not sent.")
                                               : NotKeptMessage(outcome.LedgerProblem);
    // Both leave the switch for the shared text below, which says the outcome stays unknown.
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
    const auto print = ReceiptPrints().find(entry.Request.Kind);
    // Printed and journaled once: a later check of the same entry finds it marked. The print
    // tells the agent itself when the printer fails.
    const bool printed = outcome.Booked() && !entry.Printed && print != ReceiptPrints().end() &&
                         print->second && print->second(outcome.Entry);
    // Marked after the printer reports success, so a failed print leaves the entry unmarked.
    if (printed)
        MoneyLedger().MarkPrinted(entry.Id);
    platform::ShowMessage(OutcomeText(outcome, printed));
    return outcome;
}

// Goes through the list as it stood when the window opened, oldest first. A No leaves that entry
// open, to be offered again next time, and moves on to the next.
void TMoneyCheckPrompt::OfferCheck(TMoneyKind kind) {
    for (const TLedgerEntry& entry : MoneyLedger().Open(AgentData.TerminalId, kind))
        if (platform::Messages().AskYesNo(Question(
                entry, QStringLiteral("Check it now? The very same request is sent again, and "
                                      "the server answers it with its first answer."))) ==
            platform::TAnswer::Yes)
            CheckAgain(entry);
}

bool TMoneyCheckPrompt::ClearForNew(const TLedgerEntry& open) {
    if (platform::Messages().AskYesNo(
            Question(open, QStringLiteral("Check it before this new one? Yes checks it now; No "
                                          "leaves it unknown for good and goes on with the new "
                                          "one."))) == platform::TAnswer::Yes) {
        CheckAgain(open);
        // False even when the check settled the entry: the new request is held, and the agent keys
        // it again after seeing what came of the old one.
        return false;
    }
    // Leaving an entry unknown is final, so it takes a second Yes; any other answer keeps it open
    // and holds the new request.
    if (platform::Messages().AskYesNo(
            open.Title() + QStringLiteral(" will be left unknown: the terminal will not check it "
                                          "again. Leave it unknown?")) != platform::TAnswer::Yes)
        return false;
    // If the ledger cannot record the choice, the new request is held as well. Returning true with
    // the entry still open would make Send ask about it again.
    return MoneyLedger().LeaveUnknown(open.Id);
}
