"""The demo catalogue: offer types, leagues, fixtures with their offers, outright events,
correct-score and half-time/full-time markets, and prepared (pre-bet) coupons.

It is reference data, the same on every start, so it is built in code rather than kept in the
database; the betting state (bets, sessions) stays in SQLite. Every number below is derived
from positions, so tests can name events by their codes."""

import dataclasses
import datetime
import decimal
import functools
import hashlib

import seed

# The further offers a fixture has besides the main one ("X"), with their outcome labels; a
# fixture has those that seed.OFFER_TYPES offers in its league. "CS", "HF" and "WIN" are
# markets of their own.
OUTCOME_LABELS = {
    "DC": ("1X", "12", "X2"),
    "HT": ("1", "X", "2"),
    "OU": ("Over", "", "Under"),  # no draw outcome
    "BTS": ("Yes", "", "No"),
    "DNB": ("1", "", "2"),
}
OFFER_NAMES = {code: description for code, description, _ in seed.OFFER_TYPES}


def extra_offers(league):
    return [code for code, _, leagues in seed.OFFER_TYPES
            if code in OUTCOME_LABELS and (not leagues or league in leagues)]


MATCH, OUTRIGHT = 1, 2
OTHER_LEAGUE = 999999  # "other events": listed for printing only

LEAGUES = [
    (1, "Premier Division", MATCH, ["Harbour City", "Northgate United", "Riverside Rovers",
                                      "Kingsbridge Athletic", "Millfield Town", "Eastport FC",
                                      "Westmoor Wanderers", "Stonebury Albion"]),
    (2, "First Division", MATCH, ["Oakridge FC", "Lakeside United", "Bramley Town",
                                    "Ashford Rangers", "Greenhill City", "Marston Villa"]),
    (3, "Cup Weekend", MATCH, ["Portland Borough", "Fairview Athletic", "Hillcrest FC",
                                 "Seaton Rovers"]),
    (4, "Championship Winner", OUTRIGHT, []),
    (OTHER_LEAGUE, "Other events", MATCH, ["Old Boys XI", "Veterans Select"]),
]
# When the outright events are settled: the end of the season.
OUTRIGHT_KICKOFF = datetime.datetime(2027, 5, 22, 15, 0)
OUTRIGHTS = {
    4: [(7001, "Premier Division Winner", ["Harbour City", "Northgate United",
                                             "Riverside Rovers", "Kingsbridge Athletic"]),
          (7002, "First Division Winner", ["Oakridge FC", "Lakeside United", "Bramley Town"])],
}

# Dates travel as day counts since 30 December 1899 less the two days the terminal adds back.
DAY_ZERO = datetime.datetime(1899, 12, 30)
FIRST_KICKOFF = datetime.datetime(2026, 12, 19, 15, 0)


def day_count(when):
    return (when - DAY_ZERO) / datetime.timedelta(days=1) - 2


def day_text(count):
    """Enough decimals that a kick-off on the hour reads back on the hour, not a minute
    before."""
    return f"{count:.10f}"


def odds(*parts):
    """Decimal odds between 1.20 and 6.00, the same for the same parts."""
    digest = hashlib.sha256("/".join(map(str, parts)).encode()).digest()
    return decimal.Decimal(120 + int.from_bytes(digest[:4], "big") % 481) / 100


@functools.cache  # a few hundred prices, asked for again in every list
def fractional(value):
    """The UK text of decimal odds: the nearest n/d with d up to 10."""
    profit = value - 1
    best = min(((round(profit * d), d) for d in range(1, 11)),
               key=lambda nd: (abs(decimal.Decimal(nd[0]) / nd[1] - profit), nd[1]))
    return f"{best[0]}/{best[1]}"


@functools.cache
def moneyline(value):
    profit = value - 1
    line = round(profit * 100) if profit >= 1 else round(-100 / profit)
    return f"+{line}" if line > 0 else str(line)


@dataclasses.dataclass
class Outcome:
    object_id: int
    name: str      # the competitor or outcome
    label: str     # short text beside the box
    odds: decimal.Decimal
    active: bool = True


@dataclasses.dataclass
class Event:
    event_id: int
    code: str          # four-digit fixture number and the offer's alpha code
    offer: str
    offer_name: str
    outcomes: list     # home, draw, away
    min_folds: int


@dataclasses.dataclass
class Fixture:
    fixture_id: int    # the event group
    number: int        # the four-digit event number
    league: int
    league_name: str
    home: str
    away: str
    kickoff: datetime.datetime
    events: list       # main offer first
    cs_event_id: int
    hf_event_id: int

    @property
    def name(self):
        return f"{self.home} v {self.away}"


def _outcomes(event_id, names, labels, price_key):
    result = []
    for position, (name, label) in enumerate(zip(names, labels)):
        result.append(Outcome(event_id * 10 + position + 1, name, label,
                              odds(price_key, position), active=bool(label)))
    return result


def _league_fixtures(league, league_name, teams, number):
    """The fixtures of one league, pairing its teams in order; numbered from number + 1."""
    fixtures = []
    for pair in range(len(teams) // 2):
        number += 1
        home, away = teams[2 * pair], teams[2 * pair + 1]
        fixture_id = 40000 + number
        kickoff = FIRST_KICKOFF + datetime.timedelta(days=pair % 3, hours=2 * (pair // 3))
        main_id = number * 10
        events = [Event(main_id, f"{number:04d}", "X", OFFER_NAMES["X"],
                        _outcomes(main_id, (home, "Draw", away), ("1", "X", "2"),
                                  (number, "X")),
                        min_folds=1 if league == 3 else 2)]
        for offset, code in enumerate(extra_offers(league), start=1):
            event_id = main_id + offset
            events.append(Event(event_id, f"{number:04d}{code}", code, OFFER_NAMES[code],
                                _outcomes(event_id, (home, "Draw", away),
                                          OUTCOME_LABELS[code], (number, code)),
                                min_folds=2))
        fixtures.append(Fixture(fixture_id, number, league, league_name, home, away,
                                kickoff, events, cs_event_id=main_id + 7,
                                hf_event_id=main_id + 8))
    return fixtures


def _fixtures():
    fixtures = []
    for league, league_name, kind, teams in LEAGUES:
        if kind == MATCH:
            fixtures += _league_fixtures(league, league_name, teams, 1000 + len(fixtures))
    return fixtures


FIXTURES = _fixtures()
EVENTS_BY_CODE = {event.code.upper(): (fixture, event)
                  for fixture in FIXTURES for event in fixture.events}


def find_event(code):
    return EVENTS_BY_CODE.get(code.strip().upper())


def fixtures_of(league):
    return [fixture for fixture in FIXTURES if fixture.league == league]


def fixture_by_id(fixture_id):
    return next((fixture for fixture in FIXTURES if fixture.fixture_id == fixture_id), None)


def correct_scores(fixture):
    """(competitor id, result, odds) of the correct-score market."""
    scores = [f"{fixture.home} {h}-{a}" for h, a in ((1, 0), (2, 0), (2, 1))]
    scores += [f"Draw {g}-{g}" for g in range(3)]
    scores += [f"{fixture.away} {a}-{h}" for h, a in ((1, 0), (2, 0), (2, 1))]
    return [(fixture.cs_event_id * 100 + i, name, odds(fixture.number, "CS", i) + 3)
            for i, name in enumerate(scores, start=1)]


def half_time_full_time(fixture):
    names = [f"{ht}/{ft}" for ht in ("1", "X", "2") for ft in ("1", "X", "2")]
    return [(fixture.hf_event_id * 100 + i, name, odds(fixture.number, "HF", i) + 2)
            for i, name in enumerate(names, start=1)]


def competitors(league, event_id):
    for outright_id, name, entrants in OUTRIGHTS.get(league, []):
        if outright_id == event_id:
            return [(outright_id * 100 + i, entrant, odds(outright_id, i) + 1)
                    for i, entrant in enumerate(entrants, start=1)]
    return []


# Prepared coupons: a code and the (event code, outcome position) pairs on it.
PRE_BETS = {
    "PB1001": [("1001", 0), ("1002DC", 1), ("1005", 2)],
    "PB2002": [("1003HT", 0), ("1004", 2)],
}


def pre_bet(code):
    items = []
    for event_code, position in PRE_BETS.get(code.strip().upper(), []):
        fixture, event = find_event(event_code)
        items.append((fixture, event, event.outcomes[position]))
    return items


# What a coupon may hold: every outcome on offer by its object id, with the bet types
# ("BET_TYPE_n") that name its kind of market and its decimal odds. A draw that a market does
# not offer is not on it.
MATCH_BETS, OUTRIGHT_BETS, CORRECT_SCORE_BETS, HALF_TIME_FULL_TIME_BETS = (1, 9), (2,), (3,), (5,)


def _offered():
    offered = {}

    def add(object_id, bet_types, price):
        assert object_id not in offered, f"object id {object_id} is used twice"
        offered[object_id] = (bet_types, price)

    for fixture in FIXTURES:
        for event in fixture.events:
            for outcome in event.outcomes:
                if outcome.active:
                    add(outcome.object_id, MATCH_BETS, outcome.odds)
        for object_id, _, price in correct_scores(fixture):
            add(object_id, CORRECT_SCORE_BETS, price)
        for object_id, _, price in half_time_full_time(fixture):
            add(object_id, HALF_TIME_FULL_TIME_BETS, price)
    for league, events in OUTRIGHTS.items():
        for event_id, _, _ in events:
            for object_id, _, price in competitors(league, event_id):
                add(object_id, OUTRIGHT_BETS, price)
    return offered


OFFERED = _offered()


def offered_odds(object_id, bet_type):
    """The decimal odds of an outcome on offer for a selection of that bet type, or None."""
    bet_types, price = OFFERED.get(object_id, ((), None))
    return price if bet_type in bet_types else None


# A league of thousands of fixtures, to see how the terminal copes with a big list. Its
# fixture numbers start far above the others', so no id it derives meets one of theirs.
BIG_LEAGUE = 5
BIG_LEAGUE_FIRST_NUMBER = 20000


def add_big_league(fixture_count):
    """Adds "Big League" with fixture_count fixtures (before the leagues of other events)."""
    global OFFERED
    teams = [f"Club {n:05d}" for n in range(1, 2 * fixture_count + 1)]
    LEAGUES.insert(len(LEAGUES) - 1, (BIG_LEAGUE, "Big League", MATCH, teams))
    added = _league_fixtures(BIG_LEAGUE, "Big League", teams, BIG_LEAGUE_FIRST_NUMBER)
    FIXTURES.extend(added)
    EVENTS_BY_CODE.update({event.code.upper(): (fixture, event)
                           for fixture in added for event in fixture.events})
    OFFERED = _offered()
