/*
 * Asks the server for events by code and puts them on the bet slip, keeping each event's reply so
 * that an outcome can be chosen later without a new request. Typed numbers and prepared coupons
 * both end in Add, which makes the new selection current and stores the reply under its event
 * number. ChooseOutcome then joins the two: the current selection gives the number, and the stored
 * reply gives the outcome's id, texts and odds. Current points to a selection the slip owns, so
 * Forget must run before the slip frees one.
 */
#include "betting/EventEntry.h"

#include "betting/BetSlip.h"
#include "comms/UrlList.h"
#include "events/OfferTypes.h"
#include "foundation/TextUtils.h"
#include "settings/AppTextStrings.h"
#include "settings/RegistryTermApp.h"
#include "settings/TextIds.h"

#include <QUrl>

namespace {

// "name=" and the value as the server reads query data.
QString QueryData(const char* name, const QString& value) {
    // Percent-encoding keeps a "&" or "=" in a typed code from being taken for a separator: "12&3"
    // is sent as "12%263". The encoded text is plain ASCII, so Latin-1 loses nothing.
    return QString::fromLatin1(name) + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The request's field list stays empty; what the command needs travels in data, already encoded by
// QueryData.
TReplyOutcome Post(const char* command, const QString& data) {
    return PostRequest(UrlList().CommandUrl(QString::fromLatin1(command)), QStringList(), data);
}

// The request came to nothing (not sent, unknown, or turned away as a whole by the reply's
// status): the window tells it as a failed connection. A refusal by ERRCODE is an answer.
template <class TRecord> bool CameToNothing(const TRequestOutcome<TRecord>& outcome) {
    return !outcome.Answered() && outcome.Code == 0;
}

TEventEntry::TNotice Text(int n, bool beep = true) {
    return {InterfaceText(n), beep};
}

} // namespace

TRequestOutcome<int> TEventRequests::AlphaCodes(TOfferCodeTypesContainer& codes) {
    // The handler fills codes through a reference, so the container must live until the handler
    // has run.
    return Post("ALPHACODELISTURL", QString()).Then([&codes](const TBaseStringList& reply) {
        return TRequestOutcome<int>::Answer(LoadAlphaCodes(codes, reply));
    });
}

TRequestOutcome<std::optional<TEventReply>> TEventRequests::Event(const QString& code,
                                                                  int oddsForm) {
    using TOutcome = TRequestOutcome<std::optional<TEventReply>>;
    return Post("EVENTLISTURL", QueryData("evcode", code))
        .Then([oddsForm](const TBaseStringList& reply) {
            // No items is still an answer, just without an event, so that LookupEvent can tell
            // "not found" from a failed connection.
            if (reply.GetInt(QStringLiteral("ITEM_COUNT")) <= 0)
                return TOutcome::Answer(std::nullopt);
            return TOutcome::Answer(TEventReply::ReadEventReply(reply, oddsForm));
        });
}

TRequestOutcome<std::vector<TEventReply>> TEventRequests::PreBetCoupon(const QString& code,
                                                                       int oddsForm) {
    using TOutcome = TRequestOutcome<std::vector<TEventReply>>;
    return Post("PREBETEVENTLISTURL", QueryData("code", code))
        .Then([oddsForm](const TBaseStringList& reply) {
            std::vector<TEventReply> items;
            // Items are numbered from 1; a count of 0 gives an empty list, which LoadPreBetCode
            // treats as no coupon.
            for (int n = 1; n <= reply.ItemCount(); ++n)
                items.push_back(TEventReply::ReadPreBetItem(reply, n, oddsForm));
            return TOutcome::Answer(std::move(items));
        });
}

TEventEntry::TAdd TEventEntry::Add(TBetSlip400& slip, const TEventReply& event, int eventNumber,
                                   const QString& code, bool swapNames) {
    // The group is checked before the space, so an event of a group already on a full slip is
    // reported as SameGroup.
    if (slip.HasEventGroup(event.EventGroupID))
        return TAdd::SameGroup;
    if (slip.Count() >= TBetSlip400::MaxSelections)
        return TAdd::SlipFull;
    std::unique_ptr<TBetEvent400> selection = event.NewSelection(eventNumber, code, swapNames);
    // The plain pointer is taken before AddSelection, which may move the selection out of the
    // unique_ptr. The cast holds because NewSelection makes a TBetEventByCode400.
    auto* added = static_cast<TBetEventByCode400*>(selection.get());
    if (!slip.AddSelection(selection))
        return TAdd::AlreadyOnSlip;
    // Reached when the slip has accepted the selection; the refusals above leave Current and the
    // stored events as they were. A reply already stored under this number is replaced.
    Current = added;
    events.insert_or_assign(eventNumber, event);
    return TAdd::Added;
}

TEventEntry::TStep TEventEntry::GetEvent(TBetSlip400& slip, const QString& typedNumber,
                                         const QString& alphaCode) {
    TStep refused;
    // The number alone decides whether an event is a repeat: with 0123 on the slip, 0123 with
    // another alpha code is refused as well. "123" is one digit short and is told as not found.
    const int eventNumber = StrToIntDef(typedNumber, 0);
    if (slip.Count() >= TBetSlip400::MaxSelections)
        refused.Told.push_back(Text(TextIds::SlipFull));
    else if (typedNumber.size() < EventNumberDigits)
        refused.Told.push_back(Text(TextIds::NotFound));
    else if (slip.HasEventNumber(eventNumber))
        refused.Told.push_back(Text(TextIds::AlreadyOnSlip));
    else
        return LookupEvent(slip, eventNumber, alphaCode);
    return refused;
}

TEventEntry::TStep TEventEntry::LookupEvent(TBetSlip400& slip, int eventNumber,
                                            const QString& alphaCode) {
    TStep step;
    const QString code = EventCodeText(eventNumber, alphaCode);
    const auto found = TEventRequests::Event(code, RegTermApp().GetOddsType());
    // Must come before the next check, since a failed connection is not Answered either and would
    // be told as an unknown event.
    if (CameToNothing(found)) {
        step.Told.push_back(Text(TextIds::ConnectionFailed));
        return step;
    }
    // A refusal by the server finds no event either.
    if (!found.Answered() || !found.Record) {
        step.Told.push_back(Text(TextIds::NotFound));
        return step;
    }
    // For number 123 and alpha code "AB", "0123AB" was asked for, and Added receives 123. The
    // slip's limits are checked again in Add, so this method can also be called without GetEvent.
    switch (Add(slip, *found.Record, eventNumber, code, true)) {
    case TAdd::Added:
        step.Added.push_back(eventNumber);
        break;
    case TAdd::SameGroup:
        step.Told.push_back(Text(TextIds::SameGroup));
        break;
    case TAdd::SlipFull:
        step.Told.push_back(Text(TextIds::SlipFull));
        break;
    case TAdd::AlreadyOnSlip:
        step.Told.push_back(Text(TextIds::AlreadyOnSlip));
        break;
    }
    return step;
}

TEventEntry::TStep TEventEntry::LoadPreBetCode(TBetSlip400& slip, const QString& code) {
    TStep step;
    const auto coupon = TEventRequests::PreBetCoupon(code, RegTermApp().GetOddsType());
    // There is no return here: a failed connection goes on into the next check and is told with
    // both texts, the second one without a beep.
    if (CameToNothing(coupon))
        step.Told.push_back(Text(TextIds::ConnectionFailed));
    if (!coupon.Answered() || coupon.Record.empty()) {
        step.Told.push_back(Text(TextIds::NoPreBet, false));
        return step;
    }
    for (const TEventReply& event : coupon.Record) {
        // An item brings its full code, so the number is cut from its start: "0123AB" gives 123.
        const int eventNumber = EventNumberOf(event.EventCode);
        const TAdd added = Add(slip, event, eventNumber, event.EventCode, false);
        // One refused item does not stop the coupon. The notice begins with the item's teams, so
        // the agent can see which one was left out.
        if (added == TAdd::SameGroup) {
            step.Told.push_back({QStringLiteral("%1: %2,").arg(
                event.Teams, InterfaceText(TextIds::AlreadyOnSlip))});
            continue;
        }
        // Nothing leaves the slip during this loop, so no later item could be added and the rest
        // is skipped.
        if (added == TAdd::SlipFull) {
            step.Told.push_back(Text(TextIds::SlipFull));
            break;
        }
        if (added == TAdd::AlreadyOnSlip) {
            step.Told.push_back(Text(TextIds::AlreadyOnSlip));
            continue;
        }
        step.Added.push_back(eventNumber);
        TResultKey key;
        // Add has just made this item current. If the server's chosen id matches none of the three
        // outcomes, the selection stays on the slip without one, and ChooseOutcome can still
        // complete it.
        if (event.KeyOfObject(event.SelectedObjectID, key))
            Choose(*Current, event, key, TNamedBy::FirstDescription);
    }
    return step;
}

void TEventEntry::Choose(TBetEventByCode400& selection, const TEventReply& event, TResultKey key,
                         TNamedBy namedBy) {
    // The outcome is taken from the event passed in, so that event must be the one the selection
    // was made from. Both callers see to this: one has just added it, the other looks it up by the
    // selection's number.
    const TEventReply::TOutcome& outcome = event.Outcome(key);
    selection.SetOutcome(outcome.ObjectId,
                         namedBy == TNamedBy::FirstDescription ? outcome.Description
                                                               : outcome.ThirdDescription,
                         outcome.ThirdDescription, outcome.ResultCode, outcome.Odds);
}

// Also false when no reply is stored for the current selection's number. Whether the event offers
// a draw is not checked here; DrawOpen answers that.
bool TEventEntry::ChooseOutcome(TResultKey key) {
    const TEventReply* event = Current ? Event(Current->EventNumber) : nullptr;
    if (!event)
        return false;
    Choose(*Current, *event, key, TNamedBy::ThirdDescription);
    return true;
}

bool TEventEntry::DrawOpen() const {
    const TEventReply* event = Current ? Event(Current->EventNumber) : nullptr;
    return event && event->DrawOpen;
}

// The pointer leads into the map and stays valid while other events are added, but not after
// Forget of this number or Clear.
const TEventReply* TEventEntry::Event(int eventNumber) const {
    const auto found = events.find(eventNumber);
    return found == events.end() ? nullptr : &found->second;
}

void TEventEntry::Pick(TBetSlip400& slip, int eventNumber) {
    // A number that is not on the slip, or a selection of another type, gives null and leaves
    // Current as it was.
    if (auto* found = dynamic_cast<TBetEventByCode400*>(slip.FindByEventNumber(eventNumber)))
        Current = found;
}

// The stored reply goes in any case, even when another selection is current. The slip must still
// hold the selection at this point: once it is gone its index is not found, and Current would keep
// pointing at freed memory.
bool TEventEntry::Forget(const TBetSlip400& slip, int eventNumber) {
    events.erase(eventNumber);
    const int index = slip.IndexOfEventNumber(eventNumber);
    if (!Current || index == TBetSlip400::NotFound || slip.Item(index) != Current)
        return false;
    Current = nullptr;
    return true;
}

// Leaves the slip itself alone; it belongs with emptying the slip, as Current would otherwise
// outlive its selection.
void TEventEntry::Clear() {
    Current = nullptr;
    events.clear();
}
