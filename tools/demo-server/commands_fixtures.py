"""Fixture browsing commands of the demo server: ALPHACODELISTURL, the list of offer types.

The offer types and the leagues they are offered in are seeded by store.py from seed.py."""

import functools

import catalogue
from protocol import Reply, refused, to_int


# ALPHACODELISTURL

def alphacodelist(ctx):
    """The offer types of one league ("cat"), or of all leagues without one or with 0. Each
    item travels twice: as CATOFFER/CODESC for the offer type window and as OTCODE/OTDESC
    for event-number entry."""
    cat = ctx.query.get("cat").strip()
    league = to_int(cat) if cat else 0
    if league is None:
        return refused(1601, "The league number is not a number.", "BAD_REQUEST")
    ctx.log.append(f"cat={league}")
    with ctx.store.read() as q:
        types = q.offer_types(league or None)
    lines = [("ITEM_COUNT", len(types))]
    for n, row in enumerate(types, start=1):
        lines += [(f"CATOFFER_{n}", row["code"]), (f"CODESC_{n}", row["description"]),
                  (f"OTCODE_{n}", row["code"]), (f"OTDESC_{n}", row["description"])]
    return Reply(lines=lines)


# LEAGUEURL

def league(ctx):
    """The leagues with their kind (1 matches, 2 outright events) and how many fixtures or
    outright events each has; "prn=1" (the print window) asks for the same list."""
    ctx.log.append(f"prn={ctx.query.get('prn') or 0}")
    lines = [("ITEM_COUNT", len(catalogue.LEAGUES))]
    for n, (number, name, kind, _) in enumerate(catalogue.LEAGUES, start=1):
        count = (len(catalogue.OUTRIGHTS.get(number, [])) if kind == catalogue.OUTRIGHT
                 else len(catalogue.fixtures_of(number)))
        lines += [(f"LIGANUM_{n}", number), (f"LIGANAME_{n}", name), (f"EVENT_TYPE_{n}", kind),
                  (f"FIXNUM_{n}", count)]
    return Reply(lines=lines)


# The fixture window's lists: a league's offers, outright events and their competitors, the
# further offers of one fixture, and the correct-score and half-time/full-time markets.
#
# On the wire a fixture is named by the event id of its main offer ("X"): the terminal knows
# a main offer by FIXTUREID = EVENTID and opens the further offers of the fixture by that id.

def _money(value):
    return f"{value:.2f}"


def _number(ctx, name):
    """The whole number of a query field: (value, None), or (None, refusal) when the field is
    missing or not a number."""
    value = to_int(ctx.query.get(name))
    if value is None:
        return None, refused(1601, f"The field {name} is not a number.", "BAD_REQUEST")
    return value, None


def group_id(fixture):
    return fixture.events[0].event_id


def _fixture_by_group(group):
    return next((f for f in catalogue.FIXTURES if group_id(f) == group), None)


def _offer_lines(fixture, event, n, uk_key, us_key):
    """The keys of one offer as item n. The league list and the group list name their UK and
    US odds texts differently: uk_key and us_key make the key from an outcome's "1", "X", "2"."""
    lines = [("FIXTUREID", group_id(fixture)), ("EVENTID", event.event_id),
             ("FIXNAME", fixture.name), ("EVENTCODE", event.code), ("MIN_ACC", event.min_folds),
             ("KICKOFFVAL", catalogue.day_text(catalogue.day_count(fixture.kickoff))),
             ("OTCODE", event.offer), ("OTNAME", event.offer_name),
             ("OTSHORTNAME", event.offer)]
    names = (fixture.home, "Draw", fixture.away)
    for key, outcome, name in zip(("1", "X", "2"), event.outcomes, names):
        lines += [(f"ODDS{key}", _money(outcome.odds)),
                  (uk_key(key), catalogue.fractional(outcome.odds)),
                  (us_key(key), catalogue.moneyline(outcome.odds)),
                  (f"OBJDESC2{key}", name), (f"OBJDESC3{key}", outcome.label),
                  (f"COMPID{key}", outcome.object_id)]
    lines.append(("ACTIVEX", int(event.outcomes[1].active)))
    return [(f"{key}_{n}", value) for key, value in lines]


def _market_lines(items):
    """Competitors or market outcomes: (id, name, decimal odds) as COMPID, RES and the odds."""
    lines = [("ITEM_COUNT", len(items))]
    for n, (competitor, name, price) in enumerate(items, start=1):
        lines += [(f"COMPID_{n}", competitor), (f"RES_{n}", name), (f"ODDS_{n}", _money(price)),
                  (f"ODDSUK_{n}", catalogue.fractional(price)),
                  (f"ODDSUS_{n}", catalogue.moneyline(price))]
    return lines


# LLOFFERURL

def lloffer(ctx):
    """Every offer of every fixture of a league ("cat"), main offers and further ones."""
    league, refusal = _number(ctx, "cat")
    if refusal:
        return refusal
    ctx.log.append(f"cat={league} oddstype={ctx.query.get('oddstype')}")
    return Reply(lines=list(_league_offer_lines(league)))


@functools.cache  # the catalogue does not change while the server runs; a big league is slow
def _league_offer_lines(league):
    name = next((row[1] for row in catalogue.LEAGUES if row[0] == league), "")
    items = [(fixture, event) for fixture in catalogue.fixtures_of(league)
             for event in fixture.events]
    lines = [("ITEM_COUNT", len(items)), ("LigaName", name)]
    for n, (fixture, event) in enumerate(items, start=1):
        fixture_lines = _offer_lines(fixture, event, n, lambda k: f"ODDS{k}UK",
                                     lambda k: f"ODDS{k}US")
        cs = ("CS_EVID", fixture.cs_event_id if event.offer == "X" else 0)
        hf = ("HF_EVID", fixture.hf_event_id if event.offer == "X" else 0)
        lines += fixture_lines + [(f"{key}_{n}", value) for key, value in (cs, hf)]
    return tuple(lines)


# SPURL

def sp(ctx):
    """The outright events of a league ("bt=2&cat=N"), or the competitors of one of them
    ("cat=N&evid=M")."""
    league, refusal = _number(ctx, "cat")
    if refusal:
        return refusal
    if "evid" not in ctx.query:
        ctx.log.append(f"bt={ctx.query.get('bt')} cat={league}")
        events = catalogue.OUTRIGHTS.get(league, [])
        lines = [("ITEM_COUNT", len(events))]
        for n, (event_id, name, _) in enumerate(events, start=1):
            lines += [(f"FIXID_{n}", event_id), (f"FIXNAME_{n}", name)]
        return Reply(lines=lines)
    event_id, refusal = _number(ctx, "evid")
    if refusal:
        return refusal
    ctx.log.append(f"cat={league} evid={event_id}")
    return Reply(lines=_market_lines(catalogue.competitors(league, event_id)))


# LLGROUPEVENTSURL

def llgroupevents(ctx):
    """Every offer of one fixture ("evid": the event id of its main offer), main offer first."""
    group, refusal = _number(ctx, "evid")
    if refusal:
        return refusal
    ctx.log.append(f"evid={group} oddstype={ctx.query.get('oddstype')}")
    fixture = _fixture_by_group(group)
    if fixture is None:
        return Reply(lines=[("ITEM_COUNT", 0)])
    lines = [("CATID", fixture.league), ("LigaName", fixture.league_name),
             ("ITEM_COUNT", len(fixture.events))]
    for n, event in enumerate(fixture.events, start=1):
        lines += _offer_lines(fixture, event, n, lambda k: f"ODDSUK{k}", lambda k: f"ODDSUS{k}")
    return Reply(lines=lines)


# CSURL, HFURL

def _market(ctx, event_of, outcomes_of):
    league, refusal = _number(ctx, "cat")
    if refusal:
        return refusal
    event_id, refusal = _number(ctx, "evid")
    if refusal:
        return refusal
    ctx.log.append(f"cat={league} evid={event_id}")
    fixture = next((f for f in catalogue.fixtures_of(league) if event_of(f) == event_id), None)
    return Reply(lines=_market_lines(outcomes_of(fixture) if fixture else []))


def cs(ctx):
    """The correct-score market of a fixture: its league ("cat") and the market's event id."""
    return _market(ctx, lambda f: f.cs_event_id, catalogue.correct_scores)


def hf(ctx):
    """The half-time/full-time market, asked for as the correct-score one."""
    return _market(ctx, lambda f: f.hf_event_id, catalogue.half_time_full_time)
