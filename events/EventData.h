#pragma once

#include "foundation/BaseStringList.h"
#include "foundation/Odds.h"

#include <QString>
#include <memory>
#include <vector>

// One outcome of an event: "1" (home), "X" (draw) or "2" (away).
class TEventDataObjectClass {
public:
    TEventDataObjectClass() { Clear(); }
    void Clear();
    void Assign(const TEventDataObjectClass& other);
    void SetOutcome(const QString& name, const QString& label, int competitorId, const TOdds& odds,
                    bool active);

    int CompetitorId = 0;
    bool Active = false;
    TOdds Odds;
    QString Name;
    QString Label;
};

// One offer on one fixture, with its three outcomes.
class TEventDataClass {
public:
    TEventDataClass() = default;
    TEventDataClass(int fixtureId, int eventId, int categoryId, const QString& leagueName,
                    const QString& fixtureName, int csEventId, int hfEventId,
                    const QString& eventCode, int minFolds, const QString& kickoffValue,
                    int kickoffKind, const QString& offerCode, const QString& offerName,
                    const QString& offerShortName);
    virtual ~TEventDataClass() = default;

    // Copies every field and the outcomes; KickoffText is recomputed from Kickoff.
    void Assign(const TEventDataClass& other);
    // Sets Kickoff and recomputes KickoffText only.
    void SetKickoff(double kickoff);

    int FixtureId = 0;
    int EventId = 0;
    int CategoryId = 0;
    int CsEventId = 0;
    int HfEventId = 0;
    int MinFolds = 0;
    QString FixtureName;
    QString LeagueName;
    QString OfferCode;
    QString KickoffShort;
    QString KickoffText;
    QString EventCode;
    QString OfferName;
    QString OfferShortName;
    double Kickoff = 0; // days since 30 December 1899
    TEventDataObjectClass Home;
    TEventDataObjectClass Draw;
    TEventDataObjectClass Away;
};

// The records of one reply; owns them.
class TEventDataListClass {
public:
    int Count() const { return int(items.size()); }
    int Add(std::unique_ptr<TEventDataClass> record);
    TEventDataClass* Item(int index) const { return items.at(size_t(index)).get(); }

private:
    std::vector<std::unique_ptr<TEventDataClass>> items;
};

// The wire counts kick-off days from 1 January 1900; the terminal's day count starts two days
// earlier.
constexpr double KickoffDayOffset = 2.0;

// Chooses how a list shows each kick-off while it walks a reply in order: the first fixture of
// a day with date and time (kind 1), the following ones of the same day with the time only (2).
class TKickoffKindChooser {
public:
    int KindFor(const QString& kickoffValue);

private:
    long long lastDay = 1;
};

// An item n of a league fixture reply ("LLOFFERURL").
std::unique_ptr<TEventDataClass> ReadLeagueEvent(const TBaseStringList& reply, int n, int oddsType,
                                                 int category, int kickoffKind);
// An item n of an event group reply ("LLGROUPEVENTSURL").
std::unique_ptr<TEventDataClass> ReadGroupEvent(const TBaseStringList& reply, int n, int oddsType);
