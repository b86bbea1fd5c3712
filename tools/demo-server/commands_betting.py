"""Betting commands of the demo server: bet placement, the SMS receipt and the stake
authorisation.

Their tables are made on first use, so the shared schema of store.py stays as it is."""

import dataclasses
import datetime
import decimal

import catalogue
import commands_accounts
import replays
from protocol import ID_MAX, INT64_MAX, Reply, refused, to_decimal, to_int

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
CREATE TABLE IF NOT EXISTS stake_authorisations (
    terminal_id INTEGER NOT NULL,
    bet_id INTEGER NOT NULL REFERENCES bets(id),
    state INTEGER NOT NULL,
    trans_num INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (terminal_id, bet_id)
)
"""
# An authorisation belongs to the terminal whose bet it is: keyed by terminal and bet, so no
# other terminal can start, change or end it. (A table "authorisations" of older databases,
# keyed by the bet alone, is no longer used.)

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
REQUEST_NUMBER_USED, ODDS_CHANGED = -3540, -3541
COUPON_KIND = "35000"

# The terminal sends the total odds rounded to two decimals, and it rounds a binary product:
# a total half a cent from the exact product may go either way, and the product's own error
# (far below a millionth of a cent per unit of odds) must not tip it.
HALF_CENT = decimal.Decimal("0.005")
PRODUCT_ERROR = decimal.Decimal("1E-12")

# Enough digits for the exact product of twenty odds and a stake.
EXACT = decimal.Context(prec=100)
CENT = decimal.Decimal("0.01")


def _tables(q):
    for statement in SCHEMA.split(";"):
        q.db.execute(statement)


def _bet_id(ctx, field):
    return to_int(ctx.form.get(field), 1, ID_MAX)


# PLACE

def _bet_refused(code, message, lines=()):
    # The bet's refusal travels in the status block's ERRCODE, with the texts the terminal shows.
    return Reply(errcode=code, errmsg=message, status_desc="BET_REFUSED",
                 lines=[("BETERRMSG", message), *lines])


def _unreadable():
    return _bet_refused(BAD_COUPON, "The coupon could not be read.")


def _odds_changed():
    return _bet_refused(ODDS_CHANGED, "The odds of this coupon have changed.")


@dataclasses.dataclass
class Selection:
    bet_type: int
    object_id: int
    odds_text: str  # as ODDS_ARR shows it
    data_odds_text: str  # as OBJ_DATA_ARR shows it


def _read_coupon(form):
    """The selections of a PLACE request, or None when the request does not describe a coupon
    consistently: every array with one entry per selection, every number a number, each
    outcome once, and a request number (RND) above 0."""
    count = to_int(form.get("MCOUNT"), 1, MAX_SELECTIONS)
    if count is None:
        return None
    if any(form.get(name).strip() != COUPON_KIND for name in ("BET_TYPE", "LC", "COUPON_TYPE")):
        return None
    bet_types = [to_int(form.get(f"BET_TYPE_{n}"), 0, ID_MAX) for n in range(1, count + 1)]
    objects = form.get("OBJECTS_ARR").split(",")
    events = form.get("EVENT_ARR").split(",")
    odds = form.get("ODDS_ARR").split(",")
    groups = [group.split(",") for group in form.get("OBJ_DATA_ARR").split(";")]
    if (None in bet_types or any(len(part) != count for part in (objects, events, odds, groups))
            or to_int(form.get("RND"), 1, INT64_MAX) is None
            or any(to_int(event, 0, ID_MAX) is None for event in events)):
        return None
    selections = []
    for bet_type, obj, odds_text, group in zip(bet_types, objects, odds, groups):
        object_id = to_int(obj, 1, ID_MAX)
        # A group is the object, its odds, the result code and a four-digit check number.
        if (object_id is None or len(group) != 4 or to_int(group[0]) != object_id
                or to_int(group[2]) is None or to_int(group[3], 0, 9999) is None):
            return None
        selections.append(Selection(bet_type, object_id, odds_text, group[1]))
    if len({s.object_id for s in selections}) != count:
        return None
    return selections


def _shows(text, price):
    """Whether an odds text shows these odds, in any of the forms the server sends them."""
    text = text.strip()
    return text in (catalogue.fractional(price), catalogue.moneyline(price)) or \
        to_decimal(text) == price


def _price(form, selections):
    """The coupon's total odds from the catalogue, or a refusal when a selection is not on
    offer or the request shows other odds than the catalogue's."""
    total = decimal.Decimal(1)
    for s in selections:
        price = catalogue.offered_odds(s.object_id, s.bet_type)
        if price is None:
            return None, _bet_refused(BAD_COUPON, "A selection of this coupon is not on offer.")
        if not (_shows(s.odds_text, price) and _shows(s.data_odds_text, price)):
            return None, _odds_changed()
        total = EXACT.multiply(total, price)
    sent = to_decimal(form.get("TOT_ODDS"))
    if sent is None or abs(EXACT.subtract(sent, total)) > HALF_CENT + total * PRODUCT_ERROR:
        return None, _odds_changed()
    return total, None


def _money(value):
    return str(value.quantize(CENT, rounding=decimal.ROUND_HALF_UP, context=EXACT))


def _now():
    return datetime.datetime.now().replace(microsecond=0)


def stake_tax(stake):
    """The stake tax of a bet: the shops' rate (TOTAX) is 0."""
    return decimal.Decimal("0.00")


def _book_stake(q, terminal_id, stake, when):
    """A bet taken is money in the shop's account: an entry of its stake and stake tax, at the
    time it was booked."""
    commands_accounts.add_entry(q, q.terminal(terminal_id)["shop_id"], when, "bet",
                                _cents(stake), _cents(stake_tax(stake)))


def _cents(value):
    return int(EXACT.multiply(value, 100).to_integral_value(rounding=decimal.ROUND_HALF_UP))


def record_bet(q, terminal_id, stake, total_odds, rnd, selections, accepted, when):
    """Stores a bet under the next free id and returns that id; an accepted bet is booked in
    the shop's account as well."""
    _tables(q)
    bet_id = q.db.execute("SELECT COALESCE(MAX(id), ?) + 1 FROM bets",
                          (FIRST_BET_ID,)).fetchone()[0]
    q.db.execute(
        "INSERT INTO bets (id, terminal_id, stake, total_odds, rnd, selections, accepted,"
        " placed_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        (bet_id, terminal_id, _money(stake), str(total_odds), rnd, selections, int(accepted),
         when.isoformat()))
    if accepted:
        _book_stake(q, terminal_id, stake, when)
    return bet_id


def accepted_reply(bet_id, stake, total_odds, when):
    return Reply(lines=[
        ("BETID", bet_id), ("RECEIPT", FIRST_RECEIPT + bet_id),
        ("TRANSNUM", FIRST_BET_TRANS_NUM + bet_id), ("PREBETCODE", f"PB{bet_id:06d}"),
        ("NETSTAKE", _money(stake - stake_tax(stake))), ("GROSSTAKE", _money(stake)),
        ("STAKETAX", _money(stake_tax(stake))),
        ("WINTAX", "0.00"), ("WINBONUS", "0.00"),
        ("MAXWIN", _money(EXACT.multiply(stake, total_odds))),
        ("WBDESC", "null"), ("WTDESC", "null"), ("WINBTCAPTION", "Potential win"),
        ("WINATCAPTION", "Potential win after tax"), ("XBDO", 0),
        ("DATEDAY", when.day), ("DATEMONTH", when.month), ("DATEYEAR", when.year),
        ("DATEHOUR", when.hour), ("DATEMIN", when.minute), ("DATESEC", when.second)])


def place(ctx):
    """Books a bet once per request number: everything is checked against the server's own
    catalogue before the write starts, and a repeat of the request (same RND, same fields)
    gets the first answer."""
    form = ctx.form
    selections = _read_coupon(form)
    if selections is None:
        return _unreadable()
    ctx.log.append(f"stake={form.get('STAKE')} mcount={len(selections)} rnd={form.get('RND')}"
                   f" bettypes={','.join(str(s.bet_type) for s in selections)}"
                   f" objdata={form.get('OBJ_DATA_ARR')}")
    total_odds, refusal = _price(form, selections)
    if refusal is not None:
        return refusal
    stake = to_decimal(form.get("STAKE"))
    # A stake is money: no number, or fractions of a cent, are no stake at all.
    if stake is None or stake != stake.quantize(CENT) or stake < MIN_STAKE:
        return _bet_refused(STAKE_BELOW_MINIMUM, "The stake is below the minimum stake:")
    rnd = str(to_int(form.get("RND")))
    terminal_id = ctx.session["terminal_id"]

    def book(q):
        accepted = stake <= MAX_STAKE
        when = _now()
        bet_id = record_bet(q, terminal_id, stake, total_odds, rnd, form.get("OBJ_DATA_ARR"),
                            accepted, when)
        ctx.log.append(f"bet={bet_id}")
        if accepted:
            return accepted_reply(bet_id, stake, total_odds, when), True
        # The refused bet keeps its id, so that an authorisation can name it; a repeat names
        # the same bet.
        return _bet_refused(
            STAKE_ABOVE_ALLOWED, f"The stake is higher than the allowed stake of {MAX_STAKE}.",
            [("BETID", bet_id), ("MAXBET", str(MAX_STAKE)), ("AuthorizeEnabled", 1)]), True

    with ctx.store.write() as q:
        return replays.once(ctx, q, rnd, book, lambda: _bet_refused(
            REQUEST_NUMBER_USED, "This request number was already used for another request."))


# SMSRECEIPT

def smsreceipt(ctx):
    bet_id = _bet_id(ctx, "bid")
    if bet_id is None:
        return refused(1401, "The request names no bet.", "BAD_REQUEST")
    # The terminal sends its dialling code as shown, which may start with a blank.
    digits = "".join(c for c in ctx.form.get("mob") if c not in " .")
    ctx.log.append(f"bid={bet_id}")
    if not (digits.isdigit() and digits.isascii() and len(digits) in MOBILE_DIGITS):
        return Reply(lines=[("SMSSTATUS", 0), ("SMSMSG", "The mobile number is not valid.")])
    with ctx.store.write() as q:
        _tables(q)
        q.db.execute("INSERT INTO sms_receipts (bet_id, mobile, sent_at) VALUES (?, ?, ?)",
                     (bet_id, digits, datetime.datetime.now().isoformat(timespec="seconds")))
    return Reply(lines=[("SMSSTATUS", 1),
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
    return Reply(lines=lines)


def _authorised_reply(q, row):
    """The final answer of an accepted authorisation: the bet as booked, with its receipt, and
    the authorisation's transaction number. A repeat gets the same answer, built from the
    bet's row."""
    bet = q.db.execute("SELECT * FROM bets WHERE id = ?", (row["bet_id"],)).fetchone()
    booked = accepted_reply(bet["id"], decimal.Decimal(bet["stake"]),
                            decimal.Decimal(bet["total_odds"]),
                            datetime.datetime.fromisoformat(bet["placed_at"]))
    return Reply(lines=[("AUSTATUS", AMOUNT_OFFERED), ("RESPSTATUS", AMOUNT_OFFERED),
                        ("TRANSNUM", row["trans_num"]), ("AUTHAMOUNT", OFFERED_AMOUNT),
                        *[line for line in booked.lines if line[0] != "TRANSNUM"]])


def _awaits_authorisation(q, terminal_id, bet_id):
    """Whether the bet is one of this terminal's, refused for its stake (so not booked)."""
    return q.db.execute("SELECT 1 FROM bets WHERE id = ? AND terminal_id = ? AND accepted = 0",
                        (bet_id, terminal_id)).fetchone() is not None


def _book_authorised(q, terminal_id, bet_id):
    """Books the refused bet at the offered stake; its odds are those the server priced it at
    from its catalogue when it was placed."""
    when = _now()
    stake = decimal.Decimal(OFFERED_AMOUNT)
    q.db.execute("UPDATE bets SET stake = ?, accepted = 1, placed_at = ? WHERE id = ?",
                 (_money(stake), when.isoformat(), bet_id))
    _book_stake(q, terminal_id, stake, when)
    q.db.execute("UPDATE stake_authorisations SET trans_num = ? WHERE terminal_id = ?"
                 " AND bet_id = ?", (FIRST_TRANS_NUM + bet_id, terminal_id, bet_id))


def babauth(ctx):
    bet_id = _bet_id(ctx, "data3")
    if bet_id is None:
        return refused(1401, "The request names no bet.", "BAD_REQUEST")
    # No code asks for an authorisation; a code is the last state seen, or an answer.
    step = ctx.form.get("data4").strip()
    code = to_int(step, 0, ID_MAX) if step else 0
    if code is None:
        return refused(1402, "The authorisation step is not a number.", "BAD_REQUEST")
    terminal_id = ctx.session["terminal_id"]
    ctx.log.append(f"bet={bet_id} code={code}")

    def current(q):
        return q.db.execute("SELECT * FROM stake_authorisations WHERE terminal_id = ?"
                            " AND bet_id = ?", (terminal_id, bet_id)).fetchone()

    with ctx.store.write() as q:
        _tables(q)
        row = current(q)
        if row is not None and row["trans_num"]:
            # Booked: every later step, a repeat of the acceptance included, gets its answer.
            return _authorised_reply(q, row)
        if code <= 0:
            if not _awaits_authorisation(q, terminal_id, bet_id):
                return refused(1403, "This terminal has no bet refused for its stake under"
                               " this number.", "NOT_FOUND")
            q.db.execute("INSERT OR REPLACE INTO stake_authorisations (terminal_id, bet_id,"
                         " state) VALUES (?, ?, ?)", (terminal_id, bet_id, WAITING))
            return _state_reply(current(q))
        if row is None:
            return _state_reply(None)
        if code == ACCEPT:
            if row["state"] != AMOUNT_OFFERED:
                return _state_reply(row)
            _book_authorised(q, terminal_id, bet_id)
            ctx.log.append(f"booked bet={bet_id}")
            return _authorised_reply(q, current(q))
        if code == WITHDRAW:
            state = REFUSED
        elif row["state"] == WAITING:
            state = REVIEWED
        elif row["state"] == REVIEWED:
            state = _decision(bet_id)
        else:
            state = row["state"]
        q.db.execute("UPDATE stake_authorisations SET state = ? WHERE terminal_id = ?"
                     " AND bet_id = ?", (state, terminal_id, bet_id))
        return _state_reply(current(q))
