"""Win payouts, deposits, the shop's account, payouts out of customer accounts and new
accounts: GETWIN, INSPAY, PLACEDEPOSIT, GETREPORT, PAYOUTPARAMS, REQUESTPAYOUT, EFFECTPAYOUT,
BROWSE_PAYOUTAC and OPENAC, with their tables and seed data. The tables are made and seeded
on a store's first use, so a database made before this module existed gains them too.

Amounts are kept in cents (integers), so sums are exact. The commands that move money answer
a repeat of a request by the same terminal as they answered it first (replays.py)."""

import datetime
import decimal
import html
import re
import threading

import replays
import seed
import store as storemod
from protocol import ID_MAX, INT64_MAX, Page, Reply, refused, to_int

SCHEMA = """
CREATE TABLE IF NOT EXISTS bet_receipts (
    receipt TEXT PRIMARY KEY,
    shop_id INTEGER NOT NULL REFERENCES shops(id),
    bet_id INTEGER NOT NULL UNIQUE,
    state TEXT NOT NULL CHECK (state IN ('open', 'won', 'lost')),
    win_cents INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS win_payouts (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    receipt TEXT NOT NULL UNIQUE REFERENCES bet_receipts(receipt),
    terminal_id INTEGER NOT NULL,
    at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS account_entries (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    shop_id INTEGER NOT NULL REFERENCES shops(id),
    at TEXT NOT NULL,
    kind TEXT NOT NULL CHECK (kind IN ('bet', 'cancel', 'win', 'deposit', 'acpay')),
    cents INTEGER NOT NULL,
    tax_cents INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS customer_accounts (
    account TEXT PRIMARY KEY,
    phone TEXT UNIQUE,  -- an account opened with a user name only has none
    balance_cents INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS account_holders (
    account TEXT PRIMARY KEY REFERENCES customer_accounts(account),
    username TEXT NOT NULL UNIQUE COLLATE NOCASE,
    email TEXT UNIQUE COLLATE NOCASE,
    opened_by INTEGER NOT NULL,
    opened_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS withdrawals (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    request_code TEXT NOT NULL UNIQUE,
    shop_id INTEGER NOT NULL REFERENCES shops(id),
    account TEXT NOT NULL REFERENCES customer_accounts(account),
    cents INTEGER NOT NULL,
    charge_cents INTEGER NOT NULL,
    receipt_code TEXT NOT NULL,
    state INTEGER NOT NULL CHECK (state IN (11, 12, 17, 18, 20, 21)),
    comment TEXT NOT NULL DEFAULT '',
    terminal_id INTEGER,
    paid_at TEXT
);
CREATE TABLE IF NOT EXISTS deposits (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    account TEXT NOT NULL REFERENCES customer_accounts(account),
    terminal_id INTEGER NOT NULL,
    cents INTEGER NOT NULL,
    at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS account_entries_at ON account_entries(shop_id, at);
"""

# Payout ids start high, so a PAYID never looks like a receipt or bet number.
FIRST_PAY_ID = 7001

# Deposit receipt numbers start high as well, apart from payouts.
FIRST_DEPOSIT_ID = 8001

# Customer accounts: (account, mobile number with its dialling code, balance in cents).
CUSTOMERS = [
    ("KV1001", "353871234567", 2500),
    ("KV1002", "447700900123", 0),
]

# The bet type of a deposit.
DEPOSIT_BET_TYPE = "40000"

# A single deposit above this is refused: a mistyped amount must not reach an account.
MAX_DEPOSIT_CENTS = 10000000

# The shop's cash float before its first entry: the balance starts there.
OPENING_CENTS = {1: 50000}

# Receipts of shop 1: (receipt, bet id, state, win in cents, already paid at).
RECEIPTS = [
    ("100001", 17, "won", 12550, None),
    ("100002", 18, "won", 4000, "2024-03-05 16:00:00"),
    ("100003", 19, "lost", 0, None),
    ("100004", 20, "open", 0, None),
    ("100005", 21, "won", 125000, None),
    ("100006", 22, "won", 875, None),
]

# Entries of shop 1 on fixed days, so a report of March 2024 always gives the same figures:
# (time, kind, cents, tax cents).
ENTRIES = [
    ("2024-03-04 10:15:00", "bet", 1000, 50),
    ("2024-03-04 11:20:00", "bet", 2500, 125),
    ("2024-03-05 09:05:00", "bet", 500, 25),
    ("2024-03-05 12:40:00", "cancel", 500, 0),
    ("2024-03-05 16:00:00", "win", 4000, 0),
    ("2024-03-06 13:30:00", "deposit", 10000, 0),
    ("2024-03-06 15:10:00", "acpay", 3000, 0),
    ("2024-03-07 18:45:00", "bet", 5000, 250),
]

# A working day's entries around the day the database is made, for demos of today's report:
# (days before that day, time of day, kind, cents, tax cents).
RECENT_ENTRIES = [
    (1, "17:30:00", "bet", 2000, 100),
    (0, "09:12:00", "bet", 1500, 75),
    (0, "10:05:00", "deposit", 5000, 0),
    (0, "11:48:00", "bet", 800, 40),
    (0, "12:20:00", "cancel", 800, 0),
    (0, "14:02:00", "acpay", 2500, 0),
]

# Withdrawal ids start high as well, apart from receipts, payouts and deposits.
FIRST_WITHDRAWAL_ID = 9001

_ready = set()
_ready_lock = threading.Lock()


def _seed(q):
    db = q.db
    for receipt, bet_id, state, cents, paid_at in RECEIPTS:
        db.execute("INSERT INTO bet_receipts (receipt, shop_id, bet_id, state, win_cents)"
                   " VALUES (?, 1, ?, ?, ?)", (receipt, bet_id, state, cents))
    db.execute("INSERT INTO sqlite_sequence (name, seq) VALUES ('win_payouts', ?)",
               (FIRST_PAY_ID - 1,))
    for receipt, _, _, _, paid_at in RECEIPTS:
        if paid_at:
            db.execute("INSERT INTO win_payouts (receipt, terminal_id, at) VALUES (?, 1001, ?)",
                       (receipt, paid_at))
    db.executemany("INSERT INTO customer_accounts (account, phone, balance_cents)"
                   " VALUES (?, ?, ?)", CUSTOMERS)
    db.execute("INSERT INTO sqlite_sequence (name, seq) VALUES ('deposits', ?)",
               (FIRST_DEPOSIT_ID - 1,))
    today = datetime.date.today()
    entries = list(ENTRIES) + [
        (f"{today - datetime.timedelta(days=back)} {time}", kind, cents, tax)
        for back, time, kind, cents, tax in RECENT_ENTRIES]
    db.executemany("INSERT INTO account_entries (shop_id, at, kind, cents, tax_cents)"
                   " VALUES (1, ?, ?, ?, ?)", entries)


def _seed_withdrawals(q):
    q.db.execute("INSERT OR IGNORE INTO sqlite_sequence (name, seq) VALUES ('withdrawals', ?)",
                 (FIRST_WITHDRAWAL_ID - 1,))
    q.db.executemany(
        "INSERT INTO withdrawals (request_code, shop_id, account, cents, charge_cents,"
        " receipt_code, state) VALUES (?, 1, ?, ?, ?, ?, ?)", seed.WITHDRAWALS)


def _ensure(store):
    with _ready_lock:
        if store.path in _ready:
            return
        with store.write() as q:
            _tables(q)
            if q.db.execute("SELECT COUNT(*) FROM bet_receipts").fetchone()[0] == 0:
                _seed(q)
            elif q.db.execute("SELECT COUNT(*) FROM customer_accounts").fetchone()[0] == 0:
                # A database seeded before deposits existed gains the customers only.
                q.db.executemany("INSERT INTO customer_accounts (account, phone, balance_cents)"
                                 " VALUES (?, ?, ?)", CUSTOMERS)
                q.db.execute("INSERT OR IGNORE INTO sqlite_sequence (name, seq) VALUES"
                             " ('deposits', ?)", (FIRST_DEPOSIT_ID - 1,))
            if q.db.execute("SELECT COUNT(*) FROM withdrawals").fetchone()[0] == 0:
                # Also a database seeded before account payouts existed.
                _seed_withdrawals(q)
        _ready.add(store.path)


def _tables(q):
    for statement in SCHEMA.split(";"):
        if statement.strip():
            q.db.execute(statement)


def add_entry(q, shop_id, at, kind, cents, tax_cents=0):
    """An entry of the shop's account at the time the money moved (a datetime, or a time as
    store.now_text() writes it); the tables are made if no account command made them yet."""
    _tables(q)
    if isinstance(at, datetime.datetime):
        at = at.isoformat(sep=" ", timespec="seconds")
    q.db.execute("INSERT INTO account_entries (shop_id, at, kind, cents, tax_cents)"
                 " VALUES (?, ?, ?, ?, ?)", (shop_id, at, kind, cents, tax_cents))


def _shop_of(q, ctx):
    return q.terminal(ctx.session["terminal_id"])["shop_id"]


def money(cents):
    return str((decimal.Decimal(cents) / 100).quantize(decimal.Decimal("0.01")))


# GETWIN and INSPAY

def getwin(ctx):
    _ensure(ctx.store)
    if ctx.form.get("Type").strip() != "1":
        return refused(1401, "Unknown request type.", "BAD_REQUEST")
    receipt = ctx.form.get("RECEIPT").strip()
    ctx.log.append(f"receipt={receipt}")
    with ctx.store.read() as q:
        row = q.db.execute(
            "SELECT r.bet_id, r.state, r.win_cents, p.id AS pay_id FROM bet_receipts r"
            " LEFT JOIN win_payouts p ON p.receipt = r.receipt"
            " WHERE r.receipt = ? AND r.shop_id = ?", (receipt, _shop_of(q, ctx))).fetchone()
    if row is None:
        return refused(1, "No bet was found for this receipt number.", "NOT_FOUND")
    if row["state"] == "open":
        return refused(2, "This bet has not been settled yet.", "NOT_SETTLED")
    if row["state"] == "lost":
        return refused(3, "This bet did not win.", "NOT_A_WIN")
    return Reply(lines=[("BETID", row["bet_id"]),
                        ("PAYSTATUS", 1 if row["pay_id"] is not None else 0),
                        ("AMOUNT", money(row["win_cents"]))])


def inspay(ctx):
    _ensure(ctx.store)
    if ctx.form.get("Type").strip() != "2":
        return refused(1401, "Unknown request type.", "BAD_REQUEST")
    receipt = ctx.form.get("RECEIPT").strip()
    ctx.log.append(f"receipt={receipt}")
    terminal_id = ctx.session["terminal_id"]
    with ctx.store.write() as q:
        shop_id = _shop_of(q, ctx)
        row = q.db.execute(
            "SELECT r.state, r.win_cents, p.id AS pay_id, p.terminal_id AS paid_by,"
            " p.at AS paid_at FROM bet_receipts r"
            " LEFT JOIN win_payouts p ON p.receipt = r.receipt"
            " WHERE r.receipt = ? AND r.shop_id = ?", (receipt, shop_id)).fetchone()
        if row is None or row["state"] != "won":
            return Reply(errcode=1, errmsg="No winning bet was found for this receipt number.",
                         status_desc="NOT_A_WIN", lines=[("PAYID", 0)])
        if row["pay_id"] is not None:
            if row["paid_by"] == terminal_id and not replays.is_older(row["paid_at"],
                                                                       replays.REPEAT_WINDOW):
                ctx.log.append(f"repeat payid={row['pay_id']}")
                return Reply(lines=[("PAYID", row["pay_id"])])
            return Reply(errcode=4, errmsg="This bet has already been paid out.",
                         status_desc="ALREADY_PAID", lines=[("PAYID", 0)])
        now = storemod.now_text()
        pay_id = q.db.execute(
            "INSERT INTO win_payouts (receipt, terminal_id, at) VALUES (?, ?, ?)",
            (receipt, terminal_id, now)).lastrowid
        add_entry(q, shop_id, now, "win", row["win_cents"])
    ctx.log.append(f"payid={pay_id}")
    return Reply(lines=[("PAYID", pay_id)])


# PLACEDEPOSIT

def _cents(text):
    """An amount as the agent typed it, with "." or "," before at most two decimals; None when
    it is not one."""
    match = re.fullmatch(r"([0-9]{1,9})(?:[.,]([0-9]{0,2}))?", text.strip())
    if match is None:
        return None
    return int(match.group(1)) * 100 + int((match.group(2) or "").ljust(2, "0"))


def _digits(text):
    return re.sub(r"[^0-9]", "", text)


def placedeposit(ctx):
    _ensure(ctx.store)
    if ctx.form.get("BET_TYPE").strip() != DEPOSIT_BET_TYPE:
        return refused(1501, "Unknown bet type for a deposit.", "BAD_REQUEST")
    phone = _digits(ctx.form.get("DACPHONE"))
    account = ctx.form.get("DAC").strip().upper()
    if bool(phone) == bool(account):
        return refused(1502, "Please give either a mobile number or an account.", "BAD_REQUEST")
    cents = _cents(ctx.form.get("AMOUNT"))
    if cents is None or cents <= 0 or cents > MAX_DEPOSIT_CENTS:
        return refused(1503, "The amount is not valid.", "BAD_AMOUNT")
    rnd = to_int(ctx.form.get("RND"), 1, INT64_MAX)
    if rnd is None:
        return refused(1504, "The deposit carries no valid request number (RND).",
                       "BAD_REQUEST")
    ctx.log.append(f"account={account}" if account else f"phone={phone}")
    ctx.log.append(f"rnd={rnd}")

    def book(q):
        if account:
            row = q.db.execute("SELECT account FROM customer_accounts WHERE account = ?",
                               (account,)).fetchone()
        else:
            row = q.db.execute("SELECT account FROM customer_accounts WHERE phone = ?",
                               (phone,)).fetchone()
        if row is None:
            return refused(3, "No account was found for this customer.", "NO_ACCOUNT"), False
        at = datetime.datetime.now().replace(microsecond=0)
        deposit_id = q.db.execute(
            "INSERT INTO deposits (account, terminal_id, cents, at) VALUES (?, ?, ?, ?)",
            (row["account"], ctx.session["terminal_id"], cents, str(at))).lastrowid
        q.db.execute("UPDATE customer_accounts SET balance_cents = balance_cents + ?"
                     " WHERE account = ?", (cents, row["account"]))
        add_entry(q, _shop_of(q, ctx), at, "deposit", cents)
        ctx.log.append(f"receipt={deposit_id}")
        return Reply(lines=[
            ("RECEIPT", deposit_id), ("TRANSNUM", f"D{deposit_id}"), ("AMOUNT", money(cents)),
            ("DATEDAY", at.day), ("DATEMONTH", at.month), ("DATEYEAR", at.year),
            ("DATEHOUR", at.hour), ("DATEMIN", at.minute), ("DATESEC", at.second)]), True

    with ctx.store.write() as q:
        return replays.once(ctx, q, str(rnd), book, lambda: refused(
            1509, "This request number was already used for another request.",
            "REQUEST_NUMBER_USED"))


# GETREPORT

def _day(text):
    try:
        return datetime.date.fromisoformat(text.strip())
    except ValueError:
        return None


def getreport(ctx):
    _ensure(ctx.store)
    start, end = _day(ctx.form.get("STARTDATE")), _day(ctx.form.get("ENDDATE"))
    if start is None or end is None:
        return refused(1402, "STARTDATE and ENDDATE must be dates as yyyy-mm-dd.", "BAD_REQUEST")
    ctx.log.append(f"from={start} to={end}")
    with ctx.store.read() as q:
        shop_id = _shop_of(q, ctx)
        # ENDDATE is the day after the last one reported: the range ends at its midnight.
        rows = q.db.execute(
            "SELECT kind, COUNT(*) AS n, SUM(cents) AS cents, SUM(tax_cents) AS tax"
            " FROM account_entries WHERE shop_id = ? AND at >= ? AND at < ? GROUP BY kind",
            (shop_id, str(start), str(end))).fetchall()
        flows = q.db.execute(
            "SELECT COALESCE(SUM(CASE kind WHEN 'bet' THEN cents WHEN 'deposit' THEN cents"
            " ELSE -cents END), 0) FROM account_entries WHERE shop_id = ? AND at < ?",
            (shop_id, str(end))).fetchone()[0]
    totals = {row["kind"]: row for row in rows}

    def count(kind):
        return totals[kind]["n"] if kind in totals else 0

    def amount(kind):
        return money(totals[kind]["cents"] if kind in totals else 0)

    return Reply(lines=[
        ("BCOUNT", count("bet")), ("STAKES", amount("bet")),
        ("TAX", money(totals["bet"]["tax"] if "bet" in totals else 0)),
        ("CCOUNT", count("cancel")), ("CAMOUNT", amount("cancel")),
        ("WINSCOUNT", count("win")), ("WINSAMOUNT", amount("win")),
        ("DCOUNT", count("deposit")), ("DAMOUNT", amount("deposit")),
        ("ACPAYCOUNT", count("acpay")), ("ACPAYAMOUNT", amount("acpay")),
        ("BALANCE", money(OPENING_CENTS.get(shop_id, 0) + flows)),
    ])


# PAYOUTPARAMS, REQUESTPAYOUT, EFFECTPAYOUT and the page of withdrawals (BROWSE_PAYOUTAC)

# REQSTATUS values of a withdrawal.
PAYABLE_AT_ONCE, CODE_OR_FORCE, LOCKED, CODE_ONLY, PAID, FORCED = 11, 12, 17, 18, 20, 21

STATE_NAMES = {PAYABLE_AT_ONCE: "ready", CODE_OR_FORCE: "receipt code or forced payout",
               LOCKED: "locked", CODE_ONLY: "receipt code only", PAID: "paid",
               FORCED: "forced, not completed"}


def payoutparams(ctx):
    return Reply(lines=[("ITEM_COUNT", 1), ("MIN_COMMENT_LEN", seed.PAYOUT_MIN_COMMENT_LEN),
                        ("RECEIPTCODE_LEN", seed.PAYOUT_RECEIPTCODE_LEN)])


def _withdrawal_lines(row):
    return [("REQSTATUS", row["state"]), ("WID", row["id"]), ("APP_AMOUNT", money(row["cents"])),
            ("CHARGE", money(row["charge_cents"])),
            ("NETAMOUNT", money(row["cents"] - row["charge_cents"]))]


def requestpayout(ctx):
    _ensure(ctx.store)
    code = ctx.form.get("rcode").strip().upper()
    ctx.log.append(f"rcode={code}")
    with ctx.store.read() as q:
        row = q.db.execute("SELECT * FROM withdrawals WHERE request_code = ? AND shop_id = ?",
                           (code, _shop_of(q, ctx))).fetchone()
    if row is None:
        return refused(1601, "No withdrawal was found for this request code.", "NOT_FOUND")
    return Reply(lines=_withdrawal_lines(row))


def _field(ctx, name):
    # A forced payout carries its values in the URL, a normal one in the body.
    return ctx.form.get(name) if name in ctx.form else ctx.query.get(name)


def effectpayout(ctx):
    _ensure(ctx.store)
    wid = to_int(_field(ctx, "wid"), 1, ID_MAX)
    forced = _field(ctx, "forc").strip()
    if forced not in ("0", "1"):
        return refused(1608, "Unknown kind of payout.", "BAD_REQUEST")
    ctx.log.append(f"wid={wid} forced={forced}")
    with ctx.store.write() as q:
        shop_id = _shop_of(q, ctx)
        row = q.db.execute("SELECT * FROM withdrawals WHERE id = ? AND shop_id = ?",
                           (wid, shop_id)).fetchone()
        if row is None:
            return refused(1602, "No withdrawal was found.", "NOT_FOUND")
        if row["state"] == LOCKED:
            return refused(1606, "This payout is locked.", "LOCKED")
        terminal_id = ctx.session["terminal_id"]
        if row["state"] in (PAID, FORCED):
            if (row["state"] == (FORCED if forced == "1" else PAID)
                    and row["terminal_id"] == terminal_id
                    and not replays.is_older(row["paid_at"], replays.REPEAT_WINDOW)):
                ctx.log.append("repeat")
                return Reply(lines=[("WID", wid)])
            return refused(1607, "This payout has already been completed.", "ALREADY_PAID")
        now = storemod.now_text()
        if forced == "1":
            comment = _field(ctx, "comment").strip()
            if row["state"] != CODE_OR_FORCE:
                return refused(1603, "This payout cannot be forced.", "NOT_FORCEABLE")
            if len(comment) <= seed.PAYOUT_MIN_COMMENT_LEN:
                return refused(1604, "Please give a reason of more than"
                               f" {seed.PAYOUT_MIN_COMMENT_LEN} characters.", "NO_REASON")
            # Nothing is credited to the shop until the payout is completed.
            q.db.execute("UPDATE withdrawals SET state = ?, comment = ?, terminal_id = ?,"
                         " paid_at = ? WHERE id = ?", (FORCED, comment, terminal_id, now, wid))
            return Reply(lines=[("WID", wid)])
        if row["state"] != PAYABLE_AT_ONCE and _field(ctx, "rcode").strip() != row["receipt_code"]:
            return refused(1605, "The receipt code is not valid.", "BAD_RECEIPT_CODE")
        q.db.execute("UPDATE withdrawals SET state = ?, terminal_id = ?, paid_at = ?"
                     " WHERE id = ?", (PAID, terminal_id, now, wid))
        add_entry(q, shop_id, now, "acpay", row["cents"] - row["charge_cents"])
    return Reply(lines=[("WID", wid)])


PAGE = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Kalvio Bet - Withdrawals</title>
<link rel="stylesheet" href="{web}style.css">
</head>
<body>
<header>
  <h1>Withdrawals</h1>
  <p>{heading}</p>
</header>
<main>
{body}
</main>
</body>
</html>
"""


def _page(ctx, heading, body):
    return Page(PAGE.format(web=html.escape(ctx.web_root), heading=html.escape(heading),
                            body=body))


def browsepayoutac(ctx):
    """The page of the terminal's withdrawals. The browser sends no session number, so the
    page is shown only for a login that is still open on that terminal."""
    _ensure(ctx.store)
    terminal_id = to_int(ctx.query.get("data1"))
    login_id = to_int(ctx.query.get("data2"))
    with ctx.store.read() as q:
        session = q.db.execute("SELECT terminal_id FROM sessions WHERE login_id = ?"
                               " AND terminal_id = ? AND ended_at IS NULL",
                               (login_id, terminal_id)).fetchone()
        if session is None:
            ctx.log.append("session not valid")
            return _page(ctx, "Please log in.", "")
        terminal = q.terminal(terminal_id)
        rows = q.db.execute("SELECT * FROM withdrawals WHERE shop_id = ? ORDER BY id",
                            (terminal["shop_id"],)).fetchall()
    cells = ("request_code", "account", "cents", "charge_cents", "net", "state", "paid_at",
             "comment")
    lines = []
    for row in rows:
        values = dict(row)
        values["net"] = money(row["cents"] - row["charge_cents"])
        values["cents"], values["charge_cents"] = money(row["cents"]), money(row["charge_cents"])
        values["state"] = STATE_NAMES[row["state"]]
        values["paid_at"] = row["paid_at"] or ""
        lines.append("<tr>" + "".join(f"<td>{html.escape(str(values[c]))}</td>" for c in cells)
                     + "</tr>")
    table = ("<table>\n<thead><tr><th>Request code</th><th>Account</th><th>Amount</th>"
             "<th>Charge</th><th>Paid out</th><th>State</th><th>Paid at</th><th>Reason</th>"
             "</tr></thead>\n<tbody>\n" + "\n".join(lines) + "\n</tbody>\n</table>")
    return _page(ctx, f"{terminal['shop_name']}, terminal {terminal_id}", table)


# The ledger page (/web/ledger.html?terminalid=N)

ENTRY_NAMES = {"bet": "Bet taken", "cancel": "Bet cancelled", "win": "Win paid out",
               "deposit": "Deposit", "acpay": "Account payout"}
# Money that comes into the till; every other kind goes out of it.
CREDITS = frozenset({"bet", "deposit"})


def _ledger_rows(shop_id, entries):
    balance = OPENING_CENTS.get(shop_id, 0)
    rows = [("", "Opening float", "", "", money(balance))]
    for entry in entries:
        credit = entry["kind"] in CREDITS
        balance += entry["cents"] if credit else -entry["cents"]
        name = ENTRY_NAMES[entry["kind"]]
        if entry["tax_cents"]:
            name += f" (stake tax {money(entry['tax_cents'])})"
        amount = money(entry["cents"])
        rows.append((entry["at"], name, "" if credit else amount, amount if credit else "",
                     money(balance)))
    return rows


def ledger_page(store, template, terminal_text):
    """The page of the shop's account as the database holds it: every entry (bets, deposits,
    payouts) in the order they were booked, with the balance after each. The browser sends
    only the terminal's id, so the entries are shown only while a login of that terminal is
    open."""
    _ensure(store)
    terminal_id = to_int(terminal_text or "", 1, ID_MAX)
    with store.read() as q:
        terminal = q.terminal(terminal_id) if terminal_id is not None else None
        live = terminal is not None and q.db.execute(
            "SELECT 1 FROM sessions WHERE terminal_id = ? AND ended_at IS NULL",
            (terminal_id,)).fetchone() is not None
        if not live:
            return (template.replace("<!--shop-->", "Please log in")
                    .replace("<!--terminal-->", "-").replace("<!--entries-->", ""))
        entries = q.db.execute(
            "SELECT at, kind, cents, tax_cents FROM account_entries WHERE shop_id = ?"
            " ORDER BY at, id", (terminal["shop_id"],)).fetchall()
    lines = "\n".join(
        "        <tr>" + "".join(f"<td>{html.escape(cell)}</td>" for cell in row) + "</tr>"
        for row in _ledger_rows(terminal["shop_id"], entries))
    return (template.replace("<!--shop-->", html.escape(terminal["shop_name"]))
            .replace("<!--terminal-->", str(terminal_id)).replace("<!--entries-->", lines))


# OPENAC

USER_NAME = re.compile(r"[A-Za-z0-9._-]{5,20}")
EMAIL = re.compile(r"[^@\s]{1,64}@[^@\s]+\.[^@\s]{2,}")
# Dialling code and number; blanks and dots are dropped as for deposits.
PHONE = re.compile(r"[0-9. ]+")


def openac(ctx):
    _ensure(ctx.store)
    phone_text = ctx.form.get("data2").strip()
    username = ctx.form.get("data3").strip()
    email = ctx.form.get("data4").strip()
    phone = _digits(phone_text)
    if not phone_text and not username:
        return refused(-3, "Please give a mobile number or a user name.", "BAD_REQUEST")
    if phone_text and (not PHONE.fullmatch(phone_text) or not 8 <= len(phone) <= 15):
        return refused(-7000, "The mobile number is not valid.", "BAD_PHONE")
    if username and not USER_NAME.fullmatch(username):
        return refused(-203, "A user name has 5 to 20 letters, digits, dots, dashes or"
                       " underscores.", "BAD_USERNAME")
    if email and (len(email) > 254 or not EMAIL.fullmatch(email)):
        return refused(-220, "The e-mail address is not valid.", "BAD_EMAIL")
    ctx.log.append(f"user={username or '(made up)'}")

    def book(q):
        execute = q.db.execute
        if phone and execute("SELECT 1 FROM customer_accounts WHERE phone = ?",
                             (phone,)).fetchone():
            return refused(-7032, "This mobile number is already registered.",
                           "PHONE_TAKEN"), False
        if username and execute("SELECT 1 FROM account_holders WHERE username = ?",
                                (username,)).fetchone():
            return refused(-205, "This user name is already taken.", "USERNAME_TAKEN"), False
        if email and execute("SELECT 1 FROM account_holders WHERE email = ?",
                             (email,)).fetchone():
            return refused(-501, "This e-mail address is already registered.",
                           "EMAIL_TAKEN"), False
        numbers = [row[0][2:] for row in execute("SELECT account FROM customer_accounts")]
        last = max((int(n) for n in numbers if n.isdigit()), default=1000)
        account = f"KV{last + 1}"
        made_up = username
        if not made_up:
            # Made up from the account; a typed user name may have taken it already.
            made_up, n = account.lower(), 1
            while execute("SELECT 1 FROM account_holders WHERE username = ?",
                          (made_up,)).fetchone():
                made_up, n = f"{account.lower()}_{n}", n + 1
        execute("INSERT INTO customer_accounts (account, phone, balance_cents)"
                " VALUES (?, ?, 0)", (account, phone or None))
        execute("INSERT INTO account_holders (account, username, email, opened_by,"
                " opened_at) VALUES (?, ?, ?, ?, ?)",
                (account, made_up, email or None, ctx.session["terminal_id"],
                 storemod.now_text()))
        ctx.log.append(f"account={account}")
        return Reply(lines=[("USERNAME", made_up), ("ACCOUNT", account)]), True

    # The request is its data: the same data again soon after is the same request.
    data = replays.fingerprint([phone_text, username, email])
    with ctx.store.write() as q:
        return replays.once(ctx, q, data, book, None, fingerprint_text=data,
                            max_age=replays.REPEAT_WINDOW)
