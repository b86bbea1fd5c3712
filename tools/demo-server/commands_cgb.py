"""Computer-generated bets: the amounts offered, generating a coupon from the catalogue's
fixtures for a stake and a desired win, and placing a generated coupon."""

import datetime
import decimal
import json

import catalogue
import commands_betting
import replays
from protocol import ID_MAX, Reply, to_decimal, to_int

STAKES = ["2.00", "5.00", "10.00", "20.00"]
PAYOUTS = ["20.00", "50.00", "100.00", "250.00", "500.00"]
MAX_ITEMS = 10
NOT_GENERATED = -1
UNKNOWN_COUPON = -3530
GENERATED_COUPON = "30000"

SCHEMA = """
CREATE TABLE IF NOT EXISTS cgb_coupons (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    terminal_id INTEGER NOT NULL,
    stake TEXT NOT NULL,
    payout TEXT NOT NULL,
    total_odds TEXT NOT NULL,
    items TEXT NOT NULL,
    bet_id INTEGER
)
"""
FIRST_CGB_ID = 900


def _amount(text):
    # Terminals in a locale with a decimal comma may send one.
    return to_decimal(text.replace(",", "."))


# GETCGBPARAMS

def getcgbparams(ctx):
    lines = [("SCOUNT", len(STAKES))]
    lines += [(f"SAMOUNT_{n}", amount) for n, amount in enumerate(STAKES, start=1)]
    lines += [("PCOUNT", len(PAYOUTS))]
    lines += [(f"PAMOUNT_{n}", amount) for n, amount in enumerate(PAYOUTS, start=1)]
    return Reply(lines=lines)


# GENCGB

# A coupon's total odds stay within this share above the odds the desired win asks for, so the
# screen's possible win and the receipt's tell the same story.
TOLERANCE = decimal.Decimal("1.25")


def _pick(target_odds):
    """One outcome each of as few fixtures as will do, whose odds multiply up to the target and
    stay closest above it (within TOLERANCE); None when no such coupon exists. The search is
    exhaustive but cut wherever the product passes the ceiling, as every price is above 1."""
    ceiling = target_odds * TOLERANCE
    # The leagues of the counter's lists: not the other events (listed for printing only), nor
    # a big league added for load tests, which would make the search endless.
    choices = [(fixture, outcome) for fixture in catalogue.FIXTURES
               if fixture.league not in (catalogue.OTHER_LEAGUE, catalogue.BIG_LEAGUE)
               for outcome in fixture.events[0].outcomes if outcome.active]
    best = None

    def better(picked, total):
        if best is None:
            return True
        return (len(picked), total) < (len(best[0]), best[1])

    def search(start, picked, total):
        nonlocal best
        # A single only where its offer may be bet alone.
        folds = max((fixture.events[0].min_folds for fixture, _ in picked), default=1)
        if total >= target_odds and len(picked) >= folds:
            if better(picked, total):
                best = (list(picked), total)
            return
        if len(picked) == MAX_ITEMS or (best is not None and len(picked) >= len(best[0])):
            return
        for n in range(start, len(choices)):
            fixture, outcome = choices[n]
            if any(chosen is fixture for chosen, _ in picked):
                continue
            product = total * outcome.odds
            if product > ceiling:
                continue
            picked.append((fixture, outcome))
            search(n + 1, picked, product)
            picked.pop()

    search(0, [], decimal.Decimal(1))
    return best


def gencgb(ctx):
    stake, payout = _amount(ctx.form.get("stake")), _amount(ctx.form.get("win"))
    ctx.log.append(f"stake={stake} win={payout} cid={ctx.form.get('cid')}")
    readable = stake is not None and payout is not None
    chosen = _pick(payout / stake) if readable and 0 < stake < payout else None
    if chosen is None:
        return Reply(lines=[("CGBID", NOT_GENERATED), ("ITEM_COUNT", 0)])
    picked, total = chosen
    items = [{"object": outcome.object_id, "odds": str(outcome.odds)} for _, outcome in picked]
    with ctx.store.write() as q:
        q.db.execute(SCHEMA)
        cursor = q.db.execute(
            "INSERT INTO cgb_coupons (id, terminal_id, stake, payout, total_odds, items)"
            " VALUES ((SELECT COALESCE(MAX(id), ?) + 1 FROM cgb_coupons), ?, ?, ?, ?, ?)",
            (FIRST_CGB_ID, ctx.session["terminal_id"], str(stake), str(payout), str(total),
             json.dumps(items)))
        cgb_id = cursor.lastrowid
    lines = [("CGBID", cgb_id), ("ITEM_COUNT", len(picked))]
    for n, (fixture, outcome) in enumerate(picked, start=1):
        kickoff = fixture.kickoff
        mark = {1: 1, 2: 0, 3: 2}[outcome.object_id % 10]
        lines += [(f"FIX_{n}_BetType", 1), (f"FIX_{n}_League", fixture.league_name),
                  (f"FIX_{n}_FDate", kickoff.strftime("%d.%m.%Y")),
                  (f"FIX_{n}_Event", f"{fixture.home} - {fixture.away}"),
                  (f"FIX_{n}_MARK", mark), (f"FIX_{n}_Team", outcome.name),
                  (f"FIX_{n}_Objectid", outcome.object_id),
                  # Months count from 0, as the terminal expects.
                  (f"KO_YEAR_{n}", kickoff.year), (f"KO_MONTH_{n}", kickoff.month - 1),
                  (f"KO_DAY_{n}", kickoff.day), (f"KO_HOUR_{n}", kickoff.hour),
                  (f"KO_MIN_{n}", kickoff.minute)]
    return Reply(lines=lines)


# PLACECGB

def _not_placeable():
    return Reply(errcode=UNKNOWN_COUPON, status_desc="BET_REFUSED",
                 errmsg="This generated coupon cannot be placed.")


def placecgb(ctx):
    """Places a coupon generated for this terminal once; the same request again gets the
    first answer, with the bet the coupon holds."""
    form = ctx.form
    cgb_id = to_int(form.get("CGBID"), 1, ID_MAX)
    stake = _amount(form.get("STAKE"))
    terminal_id = ctx.session["terminal_id"]
    ctx.log.append(f"cgbid={form.get('CGBID')} stake={form.get('STAKE')}"
                   f" mcount={form.get('MCOUNT')} ct={form.get('CT')}")
    if cgb_id is None:
        return _not_placeable()

    def book(q):
        coupon = q.db.execute(
            "SELECT * FROM cgb_coupons WHERE id = ? AND terminal_id = ? AND bet_id IS NULL",
            (cgb_id, terminal_id)).fetchone()
        items = json.loads(coupon["items"]) if coupon else []
        if (coupon is None or to_int(form.get("MCOUNT")) != len(items)
                or form.get("CT").strip() != GENERATED_COUPON
                or stake != decimal.Decimal(coupon["stake"])):
            return _not_placeable(), False
        total_odds = decimal.Decimal(coupon["total_odds"])
        when = datetime.datetime.now().replace(microsecond=0)
        bet_id = commands_betting.record_bet(
            q, terminal_id, stake, total_odds, "0",
            ";".join(f"{item['object']},{item['odds']}" for item in items), True, when)
        q.db.execute("UPDATE cgb_coupons SET bet_id = ? WHERE id = ?", (bet_id, cgb_id))
        ctx.log.append(f"bet={bet_id}")
        return commands_betting.accepted_reply(bet_id, stake, total_odds, when), True

    with ctx.store.write() as q:
        q.db.execute(SCHEMA)
        return replays.once(ctx, q, str(cgb_id), book, _not_placeable)
