/*
 * Reads server replies into events with their three outcomes, converts between event numbers and
 * codes, and works out the totals of a slip. A single event and a coupon item go through the same
 * Read, which differs just in the item number. Outcomes are found by position: OutcomeKeys, the
 * outcomes array, the enum TResultKey and the key string in ResultKeyOf share the order home,
 * draw, away, and a change to one must be made in all of them.
 */
#include "betting/EventLookup.h"

#include "betting/BetSlip.h"
#include "events/OfferTypes.h"
#include "foundation/BaseStringList.h"
#include "foundation/DateTime.h"
#include "foundation/TextUtils.h"
#include "settings/AppTextStrings.h"
#include "settings/TextIds.h"

namespace {

// Result codes the server knows the outcomes by.
constexpr int HomeCode = 4;
constexpr int DrawCode = 2;
constexpr int AwayCode = 1;

struct TOutcomeKeys {
    const char* suffix; // of the reply keys: "1", "X", "2"
    int resultCode;
};
// Read stores entry i as outcome i, which Outcome later fetches by TResultKey, so the rows must
// stay in the order of that enum.
constexpr TOutcomeKeys OutcomeKeys[] = {{"1", HomeCode}, {"X", DrawCode}, {"2", AwayCode}};

// Kick-offs travel two days short of the terminal's own day count.
constexpr double KickOffShift = 2;

// The odds of one outcome in the terminal's odds form: fractional and moneyline forms show the
// server's text for it, or the decimal value when the reply has none.
TOdds ReadOdds(const TBaseStringList& reply, const QString& suffix, int n, int oddsForm) {
    // The decimal value is set in every form, as totals are multiplied from it; forms 2 and 3 add
    // the server's text. For the draw of coupon item 3 the value comes from "OddsX_3".
    TOdds odds(oddsForm);
    const double value = ParseNumber(reply.GetString(QStringLiteral("Odds") + suffix, n));
    if (oddsForm == 2)
        odds.SetOdds(value, reply.GetString(QStringLiteral("Odds_UK") + suffix, n));
    else if (oddsForm == 3)
        odds.SetOdds(value, reply.GetString(QStringLiteral("Odds_US") + suffix, n));
    else
        odds.SetValue(value);
    return odds;
}

} // namespace

TEventReply TEventReply::ReadEventReply(const TBaseStringList& reply, int oddsForm) {
    // Item number 0 stands for the keys without a number at the end.
    return Read(reply, 0, oddsForm);
}

TEventReply TEventReply::ReadPreBetItem(const TBaseStringList& reply, int n, int oddsForm) {
    return Read(reply, n, oddsForm);
}

TEventReply TEventReply::Read(const TBaseStringList& reply, int n, int oddsForm) {
    TEventReply event;
    event.Teams = reply.GetString(QStringLiteral("Teams"), n);
    event.League = reply.GetString(QStringLiteral("League"), n);
    event.BetTypeName = reply.GetString(QStringLiteral("BetTypeName"), n);
    event.EventCode = reply.GetString(QStringLiteral("EventCode"), n);
    event.EventID = reply.GetInt(QStringLiteral("EventID"), n);
    event.EventGroupID = reply.GetInt(QStringLiteral("EventGroupID"), n);
    event.MinFolds = reply.GetInt(QStringLiteral("MinFolds"), n);
    // The shift comes before the text is made, so both show the same moment: 45000.75 becomes
    // 45002.75, which is 18:00 two days later.
    event.KickOff = ParseNumber(reply.GetString(QStringLiteral("KICKOFFVAL"), n)) + KickOffShift;
    event.KickOffText = ShortDateMinutesText(DateTimeFromDays(event.KickOff));
    event.DrawOpen = reply.GetString(QStringLiteral("Active_X"), n) == QStringLiteral("1");
    event.SelectedObjectID = reply.GetInt(QStringLiteral("SelectedObjectID"), n);

    // Decided once, by the home outcome, so that one event never mixes first and third
    // descriptions. The "1" in this key is the outcome's suffix; the item number follows it.
    const bool hasThird = !reply.GetString(QStringLiteral("ObjDescription3_1"), n).isEmpty();
    for (size_t i = 0; i < std::size(OutcomeKeys); ++i) {
        const QString suffix = QString::fromLatin1(OutcomeKeys[i].suffix);
        TOutcome& outcome = event.outcomes[i];
        outcome.ResultCode = OutcomeKeys[i].resultCode;
        outcome.ObjectId = reply.GetInt(QStringLiteral("ObjectID_") + suffix, n);
        outcome.Odds = ReadOdds(reply, suffix, n, oddsForm);
        outcome.Odds.Kind = oddsForm;
        outcome.Description = reply.GetString(QStringLiteral("ObjDescription_") + suffix, n);
        outcome.ThirdDescription =
            hasThird ? reply.GetString(QStringLiteral("ObjDescription3_") + suffix, n)
                     : outcome.Description;
    }
    return event;
}

// Looks in the order home, draw, away and takes the first match. When none matches, key keeps the
// value it had.
bool TEventReply::KeyOfObject(int objectId, TResultKey& key) const {
    for (size_t i = 0; i < outcomes.size(); ++i) {
        if (outcomes[i].ObjectId == objectId) {
            key = TResultKey(i);
            return true;
        }
    }
    return false;
}

// No outcome or odds are passed in, so the selection is incomplete until TEventEntry::Choose fills
// it. The caller owns it until the slip takes it over.
std::unique_ptr<TBetEventByCode400>
TEventReply::NewSelection(int eventNumber, const QString& eventCode, bool swapNames) const {
    // The kick-off travels as text only: the selection's own date-time stays 0.
    return std::make_unique<TBetEventByCode400>(
        swapNames ? League : Teams, swapNames ? Teams : League, BetTypeName, eventNumber, eventCode,
        EventGroupID, EventID, 1, MinFolds, KickOffText, 0);
}

bool ResultKeyOf(QChar key, TResultKey& result) {
    const QString keys = QStringLiteral("102"); // in the order of TResultKey
    // The position is the enum's value: "0" stands at index 1, which is Draw. For any other key
    // result stays unchanged.
    const qsizetype index = keys.indexOf(key);
    if (index < 0)
        return false;
    result = TResultKey(index);
    return true;
}

// Pads to four digits but does not cut: 123 with "AB" gives "0123AB", while 12345 stays five
// digits long and EventNumberOf would read it back as 1234.
QString EventCodeText(int eventNumber, const QString& alphaCode) {
    return QStringLiteral("%1").arg(eventNumber, EventNumberDigits, 10, QChar(u'0')) + alphaCode;
}

int EventNumberOf(const QString& code) {
    // Gives 0 when the first four characters are not a number.
    return StrToIntDef(code.left(EventNumberDigits), 0);
}

int LoadAlphaCodes(TOfferCodeTypesContainer& codes, const TBaseStringList& reply) {
    codes.AddFromReply(reply, QStringLiteral("OTCODE"), QStringLiteral("OTDESC"),
                       {QStringLiteral("CS"), QStringLiteral("HFT"), QStringLiteral("WIN")});
    // Measured over the container as it stands after the adding; 0 when it is empty.
    int longest = 0;
    for (int i = 0; i < codes.Count(); ++i)
        longest = std::max(longest, int(codes.CodeAt(i).size()));
    return longest;
}

bool IsValidAlphaCode(const TOfferCodeTypesContainer& codes, const QString& text) {
    for (int i = 0; i < codes.Count(); ++i) {
        // Testing for a beginning lets a code be checked while it is still being typed. Empty text
        // fits as soon as there is one code, and text longer than a code cannot match it.
        if (codes.CodeAt(i).startsWith(text))
            return true;
    }
    return false;
}

TEntryTotals TEntryTotals::Of(const TBetSlip400& slip, double stake, double stakeTaxFactor) {
    TEntryTotals totals;
    totals.Count = slip.Count();
    // Returns before the product starts at 1, so an empty slip shows total odds of 0.
    if (totals.Count == 0)
        return totals;
    totals.TotalOdds = 1;
    for (const auto& selection : slip.Selections)
        totals.TotalOdds *= selection->Odds.GetValue();
    // The factor is the part of the stake left after tax: odds 2 and 1.5 with stake 10 and factor
    // 0.95 give 3 * 10 * 0.95 = 28.5.
    totals.PotentialWin = totals.TotalOdds * stake * stakeTaxFactor;
    return totals;
}

QString TEntryTotals::Summary() const {
    TAppTextStrings& texts = AppTextStrings();
    TOddsValueClass odds;
    odds.SetValue(TotalOdds);
    const QString win = PotentialWin > 0 ? texts.Text(TextIds::PossibleWin) + QStringLiteral(": ") +
                                               QString::number(PotentialWin, 'f', 2)
                                         : QString();
    // The count is padded to two places, so 3 appears as " 3". The last three texts go in with one
    // call, so a "%" sign followed by a digit in one of them is not taken for a placeholder.
    return QStringLiteral("%1 %2, %3 %4, %5")
        .arg(texts.Text(TextIds::Selections))
        .arg(Count, 2)
        .arg(texts.Text(TextIds::TotalOdds), odds.GetText(), win);
}
