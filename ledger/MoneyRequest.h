#pragma once

#include "ledger/MoneyLedger.h"

#include <functional>

class TBaseStringList;

// What came of a money request, recorded in the ledger before it is told.
struct TMoneyOutcome {
    TMoneyState State = TMoneyState::NotSent;
    TLedgerEntry Entry;
    // NotSent because the ledger could not keep the request: why.
    QString LedgerProblem;
    // The request was sent again as the open entry it repeats.
    bool Repeat = false;
    // A command reply with STATUS 0 came back (false also for a refusal by the status block,
    // such as an ended session, which the windows tell as a failed connection).
    bool Answered = false;
    // Not sent: another request of the kind is open and the agent chose to check it first
    // (the agent has been told what came of it).
    bool Held = false;

    bool Booked() const { return State == TMoneyState::Booked; }
    bool Unknown() const { return State == TMoneyState::Unknown; }
};

// What the agent is told when the ledger cannot keep a request, which is therefore not sent.
QString NotKeptMessage(const QString& problem);

// Whether a new request of a kind may leave while another of the kind is open: the windows
// install one that asks the agent (see TMoneyCheckPrompt); with none installed it may.
class TOpenRequestPolicy {
public:
    virtual ~TOpenRequestPolicy() = default;
    // True: open is left unknown (the policy records it) and the new request goes.
    virtual bool MayGoOn(const TLedgerEntry& open) = 0;
};

// The one way a money command leaves: recorded in the ledger, sent, its answer read for proof
// and recorded. A request that repeats an open entry (the same customer action keyed again, or
// "Check again") is sent with that entry's very fields, so the server answers with its first
// answer instead of booking twice.
class TMoneyRequest {
public:
    // The request number of this action: the open entry's when the action is unresolved, else
    // a new draw.
    static QString NumberFor(TMoneyKind kind, const QString& content,
                             const std::function<QString()>& draw);
    // The ledger's other open entry of this kind for this terminal, if any: a new action of the
    // kind waits until the agent has checked it or chosen to leave it unknown.
    static std::optional<TLedgerEntry> OtherOpen(TMoneyKind kind, const QString& content);

    // Sends request (TerminalId, LoginId and Agent are filled in here); the open entry of the
    // same content instead, when there is one.
    static TMoneyOutcome Send(TMoneyRequestRecord request);
    // Sends an open entry again.
    static TMoneyOutcome Resend(const TLedgerEntry& entry);
};
