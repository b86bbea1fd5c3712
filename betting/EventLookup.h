#pragma once

#include "foundation/Odds.h"

#include <QString>
#include <array>
#include <memory>

class TBaseStringList;
class TBetEventByCode400;
class TBetSlip400;
class TOfferCodeTypesContainer;

// The outcome a result key names: "1" home, "0" draw, "2" away.
enum class TResultKey { Home, Draw, Away };
// The outcome a typed key names; false for any other key.
bool ResultKeyOf(QChar key, TResultKey& result);

// One event as the server describes it when asked by code ("EVENTLISTURL"), or one item of a
// prepared coupon ("PREBETEVENTLISTURL", keys with "_" and the item number appended).
class TEventReply {
public:
    struct TOutcome {
        int ResultCode = 0;
        int ObjectId = 0;
        TOdds Odds{1};
        QString Description;      // "ObjDescription_" of the outcome
        QString ThirdDescription; // "ObjDescription3_" (or the first when the reply has none)
    };

    // The event of an "EVENTLISTURL" reply, odds texts in the given odds form.
    static TEventReply ReadEventReply(const TBaseStringList& reply, int oddsForm);
    // Item n (from 1) of a "PREBETEVENTLISTURL" reply.
    static TEventReply ReadPreBetItem(const TBaseStringList& reply, int n, int oddsForm);

    const TOutcome& Outcome(TResultKey key) const { return outcomes[size_t(key)]; }
    // The key whose outcome has this id; false when none has.
    bool KeyOfObject(int objectId, TResultKey& key) const;

    // A selection of this event without its outcome: event number entry swaps the reply's
    // "League" and "Teams" into the selection, a prepared coupon's item takes them as named.
    std::unique_ptr<TBetEventByCode400> NewSelection(int eventNumber, const QString& eventCode,
                                                     bool swapNames) const;

    QString Teams;
    QString League;
    QString BetTypeName;
    QString EventCode; // prepared coupons only
    int EventID = 0;
    int EventGroupID = 0;
    int MinFolds = 0;
    double KickOff = 0;
    QString KickOffText;
    bool DrawOpen = false;
    int SelectedObjectID = 0; // prepared coupons only

private:
    static TEventReply Read(const TBaseStringList& reply, int n, int oddsForm);

    std::array<TOutcome, 3> outcomes;
};

// An event number as the agent types it: four digits.
inline constexpr int EventNumberDigits = 4;

// The code under which event number and alpha code are asked for: "0123AB", or "0123".
QString EventCodeText(int eventNumber, const QString& alphaCode);
// The event number at the start of an event code ("0123AB" is event 123).
int EventNumberOf(const QString& code);

// Fills codes with the offer types of an "ALPHACODELISTURL" reply that can be typed as alpha
// codes ("OTCODE_" n, "OTDESC_" n; not "CS", "HFT" or "WIN"); returns the longest code's length.
int LoadAlphaCodes(TOfferCodeTypesContainer& codes, const TBaseStringList& reply);
// True when text is the beginning of some offer code.
bool IsValidAlphaCode(const TOfferCodeTypesContainer& codes, const QString& text);

// The running totals of an entry window: the product of the selections' odds and what the
// stake would win after the stake tax.
struct TEntryTotals {
    static TEntryTotals Of(const TBetSlip400& slip, double stake, double stakeTaxFactor);

    int Count = 0;
    double TotalOdds = 0;
    double PotentialWin = 0;

    // "<text 116> <n>, <text 117> <odds>, <text 264>: <win>" (the win part only when above 0).
    QString Summary() const;
};
