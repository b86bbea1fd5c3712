"""Betting commands of the demo server: bet placement, the SMS receipt and the stake
authorisation.

Their tables are made on first use, so the shared schema of store.py stays as it is."""

import datetime
import decimal


def _commands():
    # Imported when a request runs: commands.py imports this module to list its scripts.
    import commands
    return commands

SCHEMA = """
CREATE TABLE IF NOT EXISTS bets (
    id INTEGER PRIMARY KEY,
    terminal_id INTEGER NOT NULL,
    stake TEXT NOT NULL,
    total_odds TEXT NOT NULL,
    rnd TEXT NOT NULL,
    selections TEXT NOT NULL,
    accepted INTEGER NOT NULL,
    placed_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS sms_receipts (
    id INTEGER PRIMARY KEY,
    bet_id INTEGER NOT NULL,
    mobile TEXT NOT NULL,
    sent_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS authorisations (
    bet_id INTEGER PRIMARY KEY,
    terminal_id INTEGER NOT NULL,
    state INTEGER NOT NULL,
    trans_num INTEGER NOT NULL DEFAULT 0,
    authorised_at TEXT NOT NULL DEFAULT ''
)
"""

# A mobile number in international form, country code included.
MOBILE_DIGITS = range(10, 16)

# The authorisation's states as the terminal knows them ("AUSTATUS").
WAITING, REVIEWED, REFUSED, AMOUNT_OFFERED = 2, 3, 9, 11
WITHDRAW, ACCEPT = 14, 15
OFFERED_AMOUNT = "25.00"
FIRST_TRANS_NUM = 700000

# Placement: the stakes a bet may have, the numbers derived from a bet's id, the refusals.
MIN_STAKE = decimal.Decimal("1.00")
MAX_STAKE = decimal.Decimal("100.00")
FIRST_BET_ID = 5000
FIRST_RECEIPT = 100000
FIRST_BET_TRANS_NUM = 800000
MAX_SELECTIONS = 20
STAKE_BELOW_MINIMUM, STAKE_ABOVE_ALLOWED, BAD_COUPON = -3523, -3522, -3501
COUPON_KIND = "35000"


def _tables(q):
    for statement in SCHEMA.split(";"):
        q.db.execute(statement)


def _bet_id(ctx, field):
    bet_id = _commands().to_int(ctx.form.get(field))
    return bet_id if bet_id is not None and bet_id > 0 else None


# PLACE

def _bet_refused(code, message, lines=()):
    # The bet's refusal travels in the status block's ERRCODE, with the texts the terminal shows.
    return _commands().Reply(errcode=code, errmsg=message, status_desc="BET_REFUSED",
                             lines=[("BETERRMSG", message), *lines])


def _coupon(form):
    """The selections of a PLACE request as (bet type, object, odds, result, check) tuples, or
    None when the request does not describe a coupon consistently."""
    to_int = _commands().to_int
    count = to_int(form.get("MCOUNT"))
    if count is None or not 1 <= count <= MAX_SELECTIONS:
        return None
    if any(form.get(name).strip() != COUPON_KIND for name in ("BET_TYPE", "LC", "COUPON_TYPE")):
        return None
    bet_types = [to_int(form.get(f"BET_TYPE_{n}")) for n in range(1, count + 1)]
    objects = form.get("OBJECTS_ARR").split(",")
    groups = [group.split(",") for group in form.get("OBJ_DATA_ARR").split(";")]
    if (None in bet_types or len(objects) != count or len(groups) != count
            or len(form.get("EVENT_ARR").split(",")) != count
            or len(form.get("ODDS_ARR").split(",")) != count
            or to_int(form.get("RND")) is None):
        return None
    selections = []
    for bet_type, obj, group in zip(bet_types, objects, groups):
        if len(group) != 4 or group[0] != obj or to_int(obj) is None:
            return None
        selections.append((bet_type, int(obj), group[1], group[2], group[3]))
    return selections


def _money(value):
    return str(value.quantize(decimal.Decimal("0.01"), rounding=decimal.ROUND_HALF_UP))


def record_bet(q, terminal_id, stake, total_odds, rnd, selections, accepted):
    """Stores a bet under the next free id and returns that id."""
    _tables(q)
    bet_id = q.db.execute("SELECT COALESCE(MAX(id), ?) + 1 FROM bets",
                          (FIRST_BET_ID,)).fetchone()[0]
    q.db.execute(
        "INSERT INTO bets (id, terminal_id, stake, total_odds, rnd, selections, accepted,"
        " placed_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        (bet_id, terminal_id, _money(stake), str(total_odds), rnd, selections, int(accepted),
         datetime.datetime.now().replace(microsecond=0).isoformat()))
    return bet_id


def accepted_reply(bet_id, stake, total_odds, when):
    return _commands().Reply(lines=[
        ("BETID", bet_id), ("RECEIPT", FIRST_RECEIPT + bet_id),
        ("TRANSNUM", FIRST_BET_TRANS_NUM + bet_id), ("PREBETCODE", f"PB{bet_id:06d}"),
        ("NETSTAKE", _money(stake)), ("GROSSTAKE", _money(stake)), ("STAKETAX", "0.00"),
        ("WINTAX", "0.00"), ("WINBONUS", "0.00"), ("MAXWIN", _money(stake * total_odds)),
        ("WBDESC", "null"), ("WTDESC", "null"), ("WINBTCAPTION", "Potential win"),
        ("WINATCAPTION", "Potential win after tax"), ("XBDO", 0),
        ("DATEDAY", when.day), ("DATEMONTH", when.month), ("DATEYEAR", when.year),
        ("DATEHOUR", when.hour), ("DATEMIN", when.minute), ("DATESEC", when.second)])


def place(ctx):
    form = ctx.form
    selections = _coupon(form)
    if selections is None:
        return _bet_refused(BAD_COUPON, "The coupon could not be read.")
    stake = _commands().to_decimal(form.get("STAKE"))
    total_odds = _commands().to_decimal(form.get("TOT_ODDS"))
    ctx.log.append(f"stake={form.get('STAKE')} mcount={len(selections)} rnd={form.get('RND')}"
                   f" bettypes={','.join(str(s[0]) for s in selections)}"
                   f" objdata={form.get('OBJ_DATA_ARR')}")
    if stake < MIN_STAKE:
        return _bet_refused(STAKE_BELOW_MINIMUM, "The stake is below the minimum stake:")
    accepted = stake <= MAX_STAKE
    with ctx.store.write() as q:
        next_id = record_bet(q, ctx.session["terminal_id"], stake, total_odds,
                             form.get("RND").strip(), form.get("OBJ_DATA_ARR"), accepted)
    ctx.log.append(f"bet={next_id}")
    if not accepted:
        # The refused bet keeps its id, so that an authorisation can name it.
        return _bet_refused(
            STAKE_ABOVE_ALLOWED, f"The stake is higher than the allowed stake of {MAX_STAKE}.",
            [("BETID", next_id), ("MAXBET", str(MAX_STAKE)), ("AuthorizeEnabled", 1)])
    return accepted_reply(next_id, stake, total_odds,
                          datetime.datetime.now().replace(microsecond=0))


# SMSRECEIPT

def smsreceipt(ctx):
    bet_id = _bet_id(ctx, "bid")
    if bet_id is None:
        return _commands().refused(1401, "The request names no bet.", "BAD_REQUEST")
    # The terminal sends its dialling code as shown, which may start with a blank.
    digits = "".join(c for c in ctx.form.get("mob") if c not in " .")
    ctx.log.append(f"bid={bet_id}")
    if not (digits.isdigit() and digits.isascii() and len(digits) in MOBILE_DIGITS):
        return _commands().Reply(lines=[("SMSSTATUS", 0),
                                     ("SMSMSG", "The mobile number is not valid.")])
    with ctx.store.write() as q:
        _tables(q)
        q.db.execute("INSERT INTO sms_receipts (bet_id, mobile, sent_at) VALUES (?, ?, ?)",
                     (bet_id, digits, datetime.datetime.now().isoformat(timespec="seconds")))
    return _commands().Reply(lines=[("SMSSTATUS", 1),
                                 ("SMSMSG", f"The receipt of bet {bet_id} was sent to +{digits}.")])


# BABAUTHURL

def _decision(bet_id):
    """What the person at the server decides, by the bet id's last digit: 9 refuses, every
    other digit offers OFFERED_AMOUNT."""
    return REFUSED if bet_id % 10 == 9 else AMOUNT_OFFERED


def _state_reply(row):
    state = row["state"] if row is not None else 0
    lines = [("AUSTATUS", state), ("RESPSTATUS", state if state else 0), ("TRANSNUM", 0)]
    if state == AMOUNT_OFFERED:
        lines.append(("AUTHAMOUNT", OFFERED_AMOUNT))
    return _commands().Reply(lines=lines)


def _authorised_reply(row):
    when = datetime.datetime.fromisoformat(row["authorised_at"])
    return _commands().Reply(lines=[
        ("AUSTATUS", AMOUNT_OFFERED), ("RESPSTATUS", AMOUNT_OFFERED),
        ("TRANSNUM", row["trans_num"]), ("AUTHAMOUNT", OFFERED_AMOUNT),
        ("BETID", row["bet_id"]), ("NETSTAKE", OFFERED_AMOUNT), ("GROSSTAKE", OFFERED_AMOUNT),
        ("STAKETAX", "0.00"), ("WINTAX", "0.00"), ("WINBONUS", "0.00"), ("MAXWIN", "0.00"),
        ("DATEDAY", when.day), ("DATEMONTH", when.month), ("DATEYEAR", when.year),
        ("DATEHOUR", when.hour), ("DATEMIN", when.minute), ("DATESEC", when.second)])


def babauth(ctx):
    bet_id = _bet_id(ctx, "data3")
    if bet_id is None:
        return _commands().refused(1401, "The request names no bet.", "BAD_REQUEST")
    code = _commands().to_int(ctx.form.get("data4")) or 0
    terminal_id = ctx.session["terminal_id"]
    ctx.log.append(f"bet={bet_id} code={code}")
    with ctx.store.write() as q:
        _tables(q)
        row = q.db.execute("SELECT * FROM authorisations WHERE bet_id = ? AND terminal_id = ?",
                           (bet_id, terminal_id)).fetchone()
        if code <= 0:
            q.db.execute("INSERT OR REPLACE INTO authorisations (bet_id, terminal_id, state)"
                         " VALUES (?, ?, ?)", (bet_id, terminal_id, WAITING))
            state = WAITING
        elif row is None:
            return _state_reply(None)
        elif row["trans_num"]:
            return _authorised_reply(row)
        elif code == WITHDRAW:
            state = REFUSED
        elif code == ACCEPT:
            if row["state"] != AMOUNT_OFFERED:
                return _state_reply(row)
            q.db.execute(
                "UPDATE authorisations SET trans_num = ?, authorised_at = ?"
                " WHERE bet_id = ? AND terminal_id = ?",
                (FIRST_TRANS_NUM + bet_id, datetime.datetime.now().isoformat(timespec="seconds"),
                 bet_id, terminal_id))
            row = q.db.execute("SELECT * FROM authorisations WHERE bet_id = ?"
                               " AND terminal_id = ?", (bet_id, terminal_id)).fetchone()
            return _authorised_reply(row)
        elif row["state"] == WAITING:
            state = REVIEWED
        elif row["state"] == REVIEWED:
            state = _decision(bet_id)
        else:
            state = row["state"]
        q.db.execute("UPDATE authorisations SET state = ? WHERE bet_id = ? AND terminal_id = ?",
                     (state, bet_id, terminal_id))
        row = q.db.execute("SELECT * FROM authorisations WHERE bet_id = ? AND terminal_id = ?",
                           (bet_id, terminal_id)).fetchone()
    return _state_reply(row)
