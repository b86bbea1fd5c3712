#pragma once

#include "betting/EventLookup.h"
#include "comms/RequestOutcome.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

class TBetEventByCode400;
class TBetSlip400;
class TOfferCodeTypesContainer;

// The server's answers that bet entry by event number asks for.
class TEventRequests {
public:
    // "ALPHACODELISTURL": the offer types that can be typed as alpha codes go into codes;
    // answered with the length of the longest code.
    static TRequestOutcome<int> AlphaCodes(TOfferCodeTypesContainer& codes);
    // "EVENTLISTURL" for an event code: answered with the event, or with none when the server
    // has no event of that code.
    static TRequestOutcome<std::optional<TEventReply>> Event(const QString& code, int oddsForm);
    // "PREBETEVENTLISTURL": the items of the prepared coupon of that code (none when there is no
    // such coupon).
    static TRequestOutcome<std::vector<TEventReply>> PreBetCoupon(const QString& code,
                                                                  int oddsForm);
};

// Bet entry by event number below its window: the events on the slip, the selection a result
// key completes, and the one way an event goes on the slip, shared by a typed event number and
// the items of a prepared coupon.
class TEventEntry {
public:
    // A text the agent is told, with a beep or without.
    struct TNotice {
        QString Text;
        bool Beep = true;
    };
    // What a step did: the event numbers it put on the slip, in order, and what to tell.
    struct TStep {
        std::vector<int> Added;
        std::vector<TNotice> Told;
    };

    // A typed event number and alpha code: refused before any request when the slip is full,
    // the number short or already on the slip; otherwise LookupEvent.
    TStep GetEvent(TBetSlip400& slip, const QString& typedNumber, const QString& alphaCode);
    // Asks the server for the event and puts it on the slip without its outcome; the new
    // selection becomes the current one.
    TStep LookupEvent(TBetSlip400& slip, int eventNumber, const QString& alphaCode);
    // Puts the items of a prepared coupon on the slip, each with the outcome the server chose
    // for it; the last one added becomes the current one.
    TStep LoadPreBetCode(TBetSlip400& slip, const QString& code);

    // Completes the current selection with the outcome of key, from its own event. False when
    // there is no current selection.
    bool ChooseOutcome(TResultKey key);
    // The current selection's event offers the draw.
    bool DrawOpen() const;
    // The event of a selection on the slip; null when none.
    const TEventReply* Event(int eventNumber) const;
    // The selection of this event number becomes the current one, when the slip holds it.
    void Pick(TBetSlip400& slip, int eventNumber);
    // Before the slip frees the selection of this event number: true when it was the current
    // one, which is then forgotten, so that no later key completes a freed selection.
    bool Forget(const TBetSlip400& slip, int eventNumber);
    void Clear();

    TBetEventByCode400* Current = nullptr;

private:
    enum class TAdd { Added, SameGroup, SlipFull, AlreadyOnSlip };
    TAdd Add(TBetSlip400& slip, const TEventReply& event, int eventNumber, const QString& code,
             bool swapNames);
    // Which description names the outcome in SelectionText: a typed event is named by its third
    // description in both texts, a prepared coupon's item by its first one (the third in
    // SelectionText2, which receipts print).
    enum class TNamedBy { ThirdDescription, FirstDescription };
    void Choose(TBetEventByCode400& selection, const TEventReply& event, TResultKey key,
                TNamedBy namedBy);

    std::map<int, TEventReply> events;
};
