/*
 * Turns the items of two kinds of reply into event records with three outcomes each.
 * ReadLeagueEvent and ReadGroupEvent read the fields of item n by key and build a TEventDataClass,
 * whose constructor turns the wire's kick-off value into a day count and its texts. They then fill
 * Home, Draw and Away through SetOutcome, with odds made from a decimal and, for odds types 2 and
 * 3, a text from the reply. A league item's kick-off kind is the caller's choice;
 * TKickoffKindChooser supplies it when asked in reply order.
 */
#include "events/EventData.h"

#include "foundation/DateTime.h"
#include "foundation/TextUtils.h"
#include "settings/AppTextStrings.h"
#include "settings/TextIds.h"

#include <cmath>

namespace {

// Odds of one outcome: the value always from the decimal key, the text by odds form.
TOdds OutcomeOdds(double decimal, int oddsType, const QString& text) {
    TOdds odds(1);
    // Type 1 ignores the text. The readers below pass an empty one for types other than 2 and 3.
    if (oddsType == 1)
        odds.SetValue(decimal);
    else
        odds.SetOdds(decimal, text);
    return odds;
}

} // namespace

// The constructor runs this too, so a new outcome is inactive until SetOutcome fills it.
void TEventDataObjectClass::Clear() {
    CompetitorId = 0;
    Active = false;
    Name.clear();
    Label.clear();
    Odds = TOdds(1);
    Odds.SetValue(0);
}

void TEventDataObjectClass::Assign(const TEventDataObjectClass& other) {
    *this = other;
}

void TEventDataObjectClass::SetOutcome(const QString& name, const QString& label, int competitorId,
                                       const TOdds& odds, bool active) {
    Name = name;
    Label = label;
    CompetitorId = competitorId;
    Odds = odds;
    Odds.Value = odds.Value; // copied whole, display format included
    Active = active;
}

TEventDataClass::TEventDataClass(int fixtureId, int eventId, int categoryId,
                                 const QString& leagueName, const QString& fixtureName,
                                 int csEventId, int hfEventId, const QString& eventCode,
                                 int minFolds, const QString& kickoffValue, int kickoffKind,
                                 const QString& offerCode, const QString& offerName,
                                 const QString& offerShortName)
    : FixtureId(fixtureId), EventId(eventId), CategoryId(categoryId), CsEventId(csEventId),
      HfEventId(hfEventId), MinFolds(minFolds), FixtureName(fixtureName), LeagueName(leagueName),
      OfferCode(offerCode), EventCode(eventCode), OfferName(offerName),
      OfferShortName(offerShortName) {
    // A wire value read as 45000.75 becomes 45002.75, the .75 being 18:00.
    SetKickoff(ParseNumber(kickoffValue) + KickoffDayOffset);
    const QDateTime when = DateTimeFromDays(Kickoff);
    // The locale's own short time: cutting characters off a long time breaks on a day period.
    KickoffShort = kickoffKind == 2 ? ShortTimeText(when) : ShortDateTimeText(when);
}

void TEventDataClass::Assign(const TEventDataClass& other) {
    *this = other;
    SetKickoff(other.Kickoff);
}

// The kick-off kind is not stored, so KickoffShort cannot be rebuilt here and keeps its text.
void TEventDataClass::SetKickoff(double kickoff) {
    Kickoff = kickoff;
    KickoffText = DateTimeText(DateTimeFromDays(Kickoff));
}

// Returns the record's index. Records sit behind pointers, so one got from Item stays valid while
// the list grows.
int TEventDataListClass::Add(std::unique_ptr<TEventDataClass> record) {
    items.push_back(std::move(record));
    return Count() - 1;
}

int TKickoffKindChooser::KindFor(const QString& kickoffValue) {
    const double value = ParseNumber(kickoffValue);
    // Converting NaN or infinity to an integer is undefined, so such a value counts as day 0.
    const long long day = std::isfinite(value) ? (long long)(std::trunc(value)) : 0;
    // Compares with the previous call only: 45000.5, 45000.75 and 45001.5 in turn give 1, 2 and 1.
    if (day == lastDay)
        return 2;
    lastDay = day;
    return 1;
}

std::unique_ptr<TEventDataClass> ReadLeagueEvent(const TBaseStringList& reply, int n, int oddsType,
                                                 int category, int kickoffKind) {
    // A big league's index is far larger than the cache: all of an item's places are asked for
    // at once, so that their misses overlap.
    static constexpr const char* Keys[] = {
        "FIXTUREID", "EVENTID",    "FIXNAME",   "CS_EVID",   "HF_EVID",     "EVENTCODE",
        "MIN_ACC",   "KICKOFFVAL", "OTCODE",    "OTNAME",    "OTSHORTNAME", "ODDS1",
        "ODDSX",     "ODDS2",      "OBJDESC21", "OBJDESC31", "COMPID1",     "OBJDESC2X",
        "OBJDESC3X", "COMPIDX",    "ACTIVEX",   "OBJDESC22", "OBJDESC32",   "COMPID2"};
    // The list holds keys read for every item; the UK and US texts are read just for odds types 2
    // and 3.
    reply.Prefetch(Keys, n);
    const auto text = [&](const char* key) { return reply.GetString(QLatin1String(key), n); };
    const auto number = [&](const char* key) { return reply.GetInt(QLatin1String(key), n); };
    // LigaName is read without n, so the records of one reply share a league name.
    auto record = std::make_unique<TEventDataClass>(
        number("FIXTUREID"), number("EVENTID"), category,
        reply.GetString(QStringLiteral("LigaName")), text("FIXNAME"), number("CS_EVID"),
        number("HF_EVID"), text("EVENTCODE"), number("MIN_ACC"), text("KICKOFFVAL"), kickoffKind,
        text("OTCODE"), text("OTNAME"), text("OTSHORTNAME"));

    const double home = ParseNumber(text("ODDS1"));
    const double draw = ParseNumber(text("ODDSX"));
    const double away = ParseNumber(text("ODDS2"));
    QString homeText, drawText, awayText;
    if (oddsType == 2 || oddsType == 3) {
        const bool uk = oddsType == 2;
        homeText = text(uk ? "ODDS1UK" : "ODDS1US");
        drawText = text(uk ? "ODDSXUK" : "ODDSXUS");
        awayText = text(uk ? "ODDS2UK" : "ODDS2US");
    }
    record->Home.SetOutcome(text("OBJDESC21"), text("OBJDESC31"), number("COMPID1"),
                            OutcomeOdds(home, oddsType, homeText), true);
    // The draw alone has its active flag read from the reply; home and away are set active.
    record->Draw.SetOutcome(text("OBJDESC2X"), text("OBJDESC3X"), number("COMPIDX"),
                            OutcomeOdds(draw, oddsType, drawText), number("ACTIVEX") != 0);
    record->Away.SetOutcome(text("OBJDESC22"), text("OBJDESC32"), number("COMPID2"),
                            OutcomeOdds(away, oddsType, awayText), true);
    return record;
}

std::unique_ptr<TEventDataClass> ReadGroupEvent(const TBaseStringList& reply, int n, int oddsType) {
    const auto text = [&](const char* key) { return reply.GetString(QLatin1String(key), n); };
    const auto number = [&](const char* key) { return reply.GetInt(QLatin1String(key), n); };
    // Unlike a league item, the category comes from the reply's CATID, CsEventId and HfEventId are
    // 0, the kick-off is shown as kind 1 and OTNAME serves as the short name too.
    auto record = std::make_unique<TEventDataClass>(
        number("FIXTUREID"), number("EVENTID"), reply.GetInt(QStringLiteral("CATID")),
        reply.GetString(QStringLiteral("LigaName")), text("FIXNAME"), 0, 0, text("EVENTCODE"),
        number("MIN_ACC"), text("KICKOFFVAL"), 1, text("OTCODE"), text("OTNAME"), text("OTNAME"));

    QString homeText, drawText, awayText;
    if (oddsType == 2 || oddsType == 3) {
        // The odds form comes before the outcome here: ODDSUK1, where a league reply has ODDS1UK.
        const QString prefix = oddsType == 2 ? QStringLiteral("ODDSUK") : QStringLiteral("ODDSUS");
        homeText = reply.GetString(prefix + u'1', n);
        drawText = reply.GetString(prefix + u'X', n);
        awayText = reply.GetString(prefix + u'2', n);
    }
    const QString homeName = text("OBJDESC21");
    const QString awayName = text("OBJDESC22");
    QString homeLabel = text("OBJDESC31");
    QString drawLabel;
    QString awayLabel;
    // The home label decides for all three: when it is empty, the names serve as labels and the
    // draw gets the program's own text, even if OBJDESC3X or OBJDESC32 is filled.
    if (homeLabel.isEmpty()) {
        homeLabel = homeName;
        drawLabel = AppTextStrings().Text(TextIds::DrawOutcome);
        awayLabel = awayName;
    } else {
        drawLabel = text("OBJDESC3X");
        awayLabel = text("OBJDESC32");
    }
    // The decimal comes through GetFloat, while a league item's is parsed from its text.
    record->Home.SetOutcome(
        homeName, homeLabel, number("COMPID1"),
        OutcomeOdds(reply.GetFloat(QStringLiteral("ODDS1"), n), oddsType, homeText), true);
    record->Draw.SetOutcome(
        text("OBJDESC2X"), drawLabel, number("COMPIDX"),
        OutcomeOdds(reply.GetFloat(QStringLiteral("ODDSX"), n), oddsType, drawText),
        number("ACTIVEX") != 0);
    record->Away.SetOutcome(
        awayName, awayLabel, number("COMPID2"),
        OutcomeOdds(reply.GetFloat(QStringLiteral("ODDS2"), n), oddsType, awayText), true);
    return record;
}
