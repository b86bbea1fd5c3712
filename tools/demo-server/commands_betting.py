"""Betting commands of the demo server: the SMS receipt and the stake authorisation.

Their tables are made on first use, so the shared schema of store.py stays as it is."""

import datetime


def _commands():
    # Imported when a request runs: commands.py imports this module to list its scripts.
    import commands
    return commands

SCHEMA = """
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


def _tables(q):
    for statement in SCHEMA.split(";"):
        q.db.execute(statement)


def _bet_id(ctx, field):
    bet_id = _commands().to_int(ctx.form.get(field))
    return bet_id if bet_id is not None and bet_id > 0 else None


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
