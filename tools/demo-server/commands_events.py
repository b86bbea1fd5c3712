"""Event look-up commands of the demo server: one event by its code, and the events of a
prepared (pre-bet) coupon. The data comes from catalogue.py."""

import catalogue
from protocol import Reply


def money(value):
    return f"{value:.2f}"


def event_lines(fixture, event, suffix=""):
    """The keys of one event. The terminal's event-number entry takes the fixture's name from
    "League" and the league's from "Teams"; the prepared coupon's items name them the other
    way round, so the two callers pass their own order."""
    home, draw, away = event.outcomes
    lines = [
        ("BetTypeName", event.offer_name), ("BetTypeCode", event.offer),
        ("EventID", event.event_id), ("EventGroupID", fixture.fixture_id),
        ("MinFolds", event.min_folds),
        ("EndBetDate", (fixture.kickoff).strftime("%d.%m.%Y %H:%M")),
        ("KICKOFFVAL", catalogue.day_text(catalogue.day_count(fixture.kickoff))),
        ("ObjectID_1", home.object_id), ("ObjectID_X", draw.object_id),
        ("ObjectID_2", away.object_id), ("Active_X", int(draw.active)),
        ("Odds1", money(home.odds)), ("OddsX", money(draw.odds)), ("Odds2", money(away.odds)),
    ]
    for key, outcome in (("1", home), ("X", draw), ("2", away)):
        lines.append((f"Odds_UK{key}", catalogue.fractional(outcome.odds)))
    for key, outcome in (("1", home), ("X", draw), ("2", away)):
        lines.append((f"Odds_US{key}", catalogue.moneyline(outcome.odds)))
    lines += [
        ("ObjDescription_1", fixture.home), ("ObjDescription_2", fixture.away),
        ("ObjDescription_X", "Draw"),
        ("ObjDescription2_1", fixture.home), ("ObjDescription2_X", "Draw"),
        ("ObjDescription2_2", fixture.away),
        ("ObjDescription3_1", home.label), ("ObjDescription3_X", draw.label),
        ("ObjDescription3_2", away.label),
    ]
    return [(key + suffix, value) for key, value in lines]


# EVENTLISTURL

def eventlist(ctx):
    code = ctx.query.get("evcode")
    ctx.log.append(f"evcode={code}")
    found = catalogue.find_event(code)
    if found is None:
        return Reply(lines=[("ITEM_COUNT", 0)])
    fixture, event = found
    return Reply(lines=[("ITEM_COUNT", 1), ("League", fixture.name),
                                    ("Teams", fixture.league_name),
                                    *event_lines(fixture, event)])


# PREBETEVENTLISTURL

def prebeteventlist(ctx):
    code = ctx.query.get("code")
    ctx.log.append(f"code={code}")
    items = catalogue.pre_bet(code)
    lines = [("ITEM_COUNT", len(items))]
    for n, (fixture, event, chosen) in enumerate(items, start=1):
        lines += [(f"League_{n}", fixture.league_name), (f"Teams_{n}", fixture.name),
                  (f"EventCode_{n}", event.code), (f"SelectedObjectID_{n}", chosen.object_id),
                  *event_lines(fixture, event, f"_{n}")]
    return Reply(lines=lines)
