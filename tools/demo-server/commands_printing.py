"""Fixture list commands of the demo server for the print window: LLPRNURL, the fixtures of
one league with the offers chosen for printing, and SPALLURL, the outright events of one
league with their competitors. The data comes from catalogue.py."""

import catalogue
from protocol import Reply, refused, to_int


def money(value):
    return f"{value:.2f}"


def _number(ctx, name):
    """The query's whole number (0 when absent), or None when it is not one."""
    text = ctx.query.get(name).strip()
    return to_int(text) if text else 0


def _bad_number(name):
    return refused(1601, f"The value of {name} is not a number.", "BAD_REQUEST")



def _odds_type(value):
    """1 decimal, 2 fractional, 3 American; anything else counts as decimal."""
    return value if value in (1, 2, 3) else 1


# LLPRNURL

def llprn(ctx):
    """One row per offer of each fixture of the league "cat": the match result always, then
    the further offers whose codes "ot" lists (comma-separated; "0" lists none). Prices are
    decimal whatever "oddstype" is: the printed list shows them with two decimals."""
    league, odds_type = _number(ctx, "cat"), _number(ctx, "oddstype")
    if league is None:
        return _bad_number("cat")
    if odds_type is None:
        return _bad_number("oddstype")
    chosen = {code.strip().upper() for code in ctx.query.get("ot").split(",")} - {"", "0"}
    ctx.log.append(f"cat={league} oddstype={_odds_type(odds_type)} ot={','.join(sorted(chosen))}")
    lines, n = [], 0
    for fixture in catalogue.fixtures_of(league):
        for event in fixture.events:
            if event.offer != "X" and event.offer not in chosen:
                continue
            n += 1
            home, draw, away = event.outcomes
            name = fixture.name if event.offer == "X" else f"{fixture.name} - {event.offer_name}"
            lines += [(f"EVENTCODE_{n}", event.code), (f"FIXNAME_{n}", name),
                      (f"ODDS1_{n}", money(home.odds)),
                      (f"ODDSX_{n}", money(draw.odds) if draw.active else ""),
                      (f"ODDS2_{n}", money(away.odds)), (f"MIN_ACC_{n}", event.min_folds),
                      (f"KICKOFFVAL_{n}", catalogue.day_text(catalogue.day_count(fixture.kickoff)))]
    return Reply(lines=[("ITEM_COUNT", n), *lines])


# SPALLURL

def spall(ctx):
    """The competitors of every outright event of the league "cat", event after event. The
    odds travel as "ODDS" and, for the odds type "ot" 2 or 3, also as "ODDSUK" or "ODDSUS".
    KICKOFFVAL is one value for the whole reply, the settling date's own day count."""
    league, odds_type = _number(ctx, "cat"), _number(ctx, "ot")
    if league is None:
        return _bad_number("cat")
    if odds_type is None:
        return _bad_number("ot")
    odds_type = _odds_type(odds_type)
    ctx.log.append(f"cat={league} ot={odds_type}")
    lines, n = [], 0
    for event_id, event_name, _ in catalogue.OUTRIGHTS.get(league, []):
        for _, entrant, price in catalogue.competitors(league, event_id):
            n += 1
            lines += [(f"EVENTID_{n}", event_id), (f"EVENTNAME_{n}", event_name),
                      (f"RESULT_{n}", entrant), (f"ODDS_{n}", money(price))]
            if odds_type == 2:
                lines.append((f"ODDSUK_{n}", catalogue.fractional(price)))
            elif odds_type == 3:
                lines.append((f"ODDSUS_{n}", catalogue.moneyline(price)))
    # The terminal shows this value as it comes, without the two days of a fixture's.
    kickoff = catalogue.day_count(catalogue.OUTRIGHT_KICKOFF) + 2
    return Reply(lines=[("ITEM_COUNT", n), ("KICKOFFVAL", catalogue.day_text(kickoff)), *lines])
