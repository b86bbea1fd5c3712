"""The demo server's database: schema, seeding and every query. Nothing here knows HTTP.

Each request gets its own connection and transaction, so the threads of the HTTP server never
share a connection; writes take the database lock at once (BEGIN IMMEDIATE), so two logons of
the same agent cannot both see "no active session". The database is in WAL mode, so readers
never wait for a writer, and its file is the owner's alone (SQLite gives its -wal and -shm
files the database file's permissions)."""

import contextlib
import datetime
import hashlib
import hmac
import os
import secrets
import sqlite3

import seed

SCHEMA_VERSION = 1

SCHEMA = """
CREATE TABLE shops (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    receipt_header TEXT NOT NULL,
    currency TEXT NOT NULL,
    region_id INTEGER NOT NULL,
    eu_member INTEGER NOT NULL,
    tel_code TEXT NOT NULL
);
CREATE TABLE terminals (
    id INTEGER PRIMARY KEY,
    shop_id INTEGER NOT NULL REFERENCES shops(id),
    activated INTEGER NOT NULL
);
CREATE TABLE agents (
    id INTEGER PRIMARY KEY,
    username TEXT NOT NULL UNIQUE COLLATE NOCASE,
    password_hash TEXT NOT NULL,
    full_name TEXT NOT NULL,
    terminal_id INTEGER NOT NULL REFERENCES terminals(id)
);
CREATE TABLE sessions (
    login_id INTEGER PRIMARY KEY AUTOINCREMENT,
    agent_id INTEGER NOT NULL REFERENCES agents(id),
    terminal_id INTEGER NOT NULL REFERENCES terminals(id),
    session_id INTEGER NOT NULL,
    ckey TEXT NOT NULL,
    skey TEXT NOT NULL,
    app_version TEXT NOT NULL,
    started_at TEXT NOT NULL,
    ended_at TEXT,
    end_reason TEXT
);
CREATE INDEX sessions_active ON sessions(agent_id) WHERE ended_at IS NULL;
CREATE TABLE login_log (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    agent_id INTEGER NOT NULL REFERENCES agents(id),
    login_id INTEGER,
    event TEXT NOT NULL,
    detail TEXT NOT NULL DEFAULT '',
    at TEXT NOT NULL
);
CREATE TABLE shop_params (
    shop_id INTEGER NOT NULL REFERENCES shops(id),
    position INTEGER NOT NULL,
    name TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY (shop_id, name)
);
CREATE TABLE countries (
    id INTEGER PRIMARY KEY,
    iso_code TEXT NOT NULL,
    name TEXT NOT NULL,
    tel_code TEXT NOT NULL,
    eu_member INTEGER NOT NULL
);
CREATE TABLE text_sets (
    region_id INTEGER PRIMARY KEY,
    version INTEGER NOT NULL
);
CREATE TABLE texts (
    region_id INTEGER NOT NULL REFERENCES text_sets(region_id),
    number INTEGER NOT NULL,
    text TEXT NOT NULL,
    PRIMARY KEY (region_id, number)
);
"""

# Login ids are drawn at random, from far above the login log's ids (both travel in the logon
# reply, and the terminal sends one of them back at logout) up to the terminal's 32 bits: the
# withdrawals page is asked for with the terminal and the login id alone, so a login id must
# not be guessable from the one before.
LOGIN_IDS = range(1_000_000, 2**31)

PBKDF2_ITERATIONS = 120_000


def hash_password(password, salt=None):
    salt = salt if salt is not None else os.urandom(16)
    digest = hashlib.pbkdf2_hmac("sha256", password.encode("utf-8"), salt, PBKDF2_ITERATIONS)
    return f"pbkdf2_sha256${PBKDF2_ITERATIONS}${salt.hex()}${digest.hex()}"


def verify_password(password, stored):
    try:
        scheme, iterations, salt_hex, digest_hex = stored.split("$")
        if scheme != "pbkdf2_sha256":
            return False
        digest = hashlib.pbkdf2_hmac(
            "sha256", password.encode("utf-8"), bytes.fromhex(salt_hex), int(iterations))
    except ValueError:
        return False
    return hmac.compare_digest(digest.hex(), digest_hex)


# Verifying against this when the user name is unknown keeps the answer time the same, so
# the time does not tell which user names exist. Only its iteration count matters (no
# password matches a digest of zeros), so it costs nothing to make at start-up.
_UNKNOWN_USER_HASH = f"pbkdf2_sha256${PBKDF2_ITERATIONS}${'00' * 16}${'00' * 32}"


def verify_unknown_user(password):
    verify_password(password, _UNKNOWN_USER_HASH)
    return False


def now_text():
    return datetime.datetime.now().isoformat(sep=" ", timespec="seconds")


class Queries:
    """The statements of one transaction."""

    def __init__(self, connection):
        self.db = connection

    # Agents, terminals, shops

    def agent_by_username(self, username):
        return self.db.execute(
            "SELECT id, username, password_hash, full_name, terminal_id FROM agents"
            " WHERE username = ?", (username,)).fetchone()

    def terminal(self, terminal_id):
        return self.db.execute(
            "SELECT t.id AS terminal_id, t.activated, s.id AS shop_id, s.name AS shop_name,"
            " s.receipt_header, s.currency, s.region_id, s.eu_member, s.tel_code"
            " FROM terminals t JOIN shops s ON s.id = t.shop_id WHERE t.id = ?",
            (terminal_id,)).fetchone()

    # Sessions

    def active_session_of_agent(self, agent_id):
        return self.db.execute(
            "SELECT * FROM sessions WHERE agent_id = ? AND ended_at IS NULL"
            " ORDER BY started_at DESC LIMIT 1", (agent_id,)).fetchone()

    def active_session(self, login_id, session_id):
        return self.db.execute(
            "SELECT s.*, a.username FROM sessions s JOIN agents a ON a.id = s.agent_id"
            " WHERE s.login_id = ? AND s.session_id = ? AND s.ended_at IS NULL",
            (login_id, session_id)).fetchone()

    def last_logon_of_agent(self, agent_id):
        row = self.db.execute(
            "SELECT MAX(started_at) FROM sessions WHERE agent_id = ?", (agent_id,)).fetchone()
        return row[0]

    def open_session(self, agent_id, terminal_id, session_id, ckey, skey, app_version):
        while True:
            login_id = LOGIN_IDS[secrets.randbelow(len(LOGIN_IDS))]
            if self.db.execute("SELECT 1 FROM sessions WHERE login_id = ?",
                               (login_id,)).fetchone() is None:
                break
        self.db.execute(
            "INSERT INTO sessions (login_id, agent_id, terminal_id, session_id, ckey, skey,"
            " app_version, started_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            (login_id, agent_id, terminal_id, session_id, ckey, skey, app_version, now_text()))
        return login_id

    def end_session(self, login_id, reason):
        self.db.execute(
            "UPDATE sessions SET ended_at = ?, end_reason = ? WHERE login_id = ?"
            " AND ended_at IS NULL", (now_text(), reason, login_id))

    def add_log(self, agent_id, login_id, event, detail=""):
        cursor = self.db.execute(
            "INSERT INTO login_log (agent_id, login_id, event, detail, at) VALUES (?, ?, ?, ?, ?)",
            (agent_id, login_id, event, detail, now_text()))
        return cursor.lastrowid

    # Replies kept for repeated requests

    def kept_reply(self, terminal_id, command, key):
        return self.db.execute(
            "SELECT fingerprint, reply, kept_at FROM kept_replies WHERE terminal_id = ?"
            " AND command = ? AND request_key = ?", (terminal_id, command, key)).fetchone()

    def keep_reply(self, terminal_id, command, key, fingerprint, reply):
        # Replacing: a key whose kept reply has expired may be booked and kept afresh.
        self.db.execute(
            "INSERT OR REPLACE INTO kept_replies (terminal_id, command, request_key,"
            " fingerprint, reply, kept_at) VALUES (?, ?, ?, ?, ?, ?)",
            (terminal_id, command, key, fingerprint, reply, now_text()))

    # Reference data

    def shop_params(self, shop_id):
        return self.db.execute(
            "SELECT name, value FROM shop_params WHERE shop_id = ? ORDER BY position",
            (shop_id,)).fetchall()

    def countries(self):
        return self.db.execute(
            "SELECT id, iso_code, name, tel_code, eu_member FROM countries ORDER BY name"
        ).fetchall()

    def text_set(self, region_id):
        """(region, version) of the region's texts; a region without texts of its own gets
        the first region's."""
        row = self.db.execute(
            "SELECT region_id, version FROM text_sets WHERE region_id = ?",
            (region_id,)).fetchone()
        if row is None:
            row = self.db.execute("SELECT region_id, version FROM text_sets"
                                  " ORDER BY region_id LIMIT 1").fetchone()
        return row["region_id"], row["version"]

    def texts(self, region_id):
        return self.db.execute(
            "SELECT number, text FROM texts WHERE region_id = ? ORDER BY number",
            (region_id,)).fetchall()

    def offer_types(self, league=None):
        """Code and description of the offer types in list order: all of them, or those of
        one league (a type offered in no particular league is offered in every one)."""
        if league is None:
            return self.db.execute(
                "SELECT code, description FROM offer_types ORDER BY position").fetchall()
        return self.db.execute(
            "SELECT code, description FROM offer_types t WHERE NOT EXISTS"
            " (SELECT 1 FROM offer_type_leagues l WHERE l.code = t.code) OR EXISTS"
            " (SELECT 1 FROM offer_type_leagues l WHERE l.code = t.code AND l.league = ?)"
            " ORDER BY position", (league,)).fetchall()


class Store:
    def __init__(self, path):
        self.path = path
        _create_private(path)
        # Held open while the store lives: it keeps the WAL files in place rather than having
        # every request's closing connection checkpoint and delete them.
        self._anchor = sqlite3.connect(path, timeout=30)
        self._anchor.execute("PRAGMA journal_mode = WAL").fetchall()
        with self.write() as q:
            version = q.db.execute("PRAGMA user_version").fetchone()[0]
            if version == 0:
                for statement in SCHEMA.split(";"):
                    if statement.strip():
                        q.db.execute(statement)
                _seed(q)
                # A pragma takes no bound parameter; the value is our own constant.
                q.db.execute(f"PRAGMA user_version = {int(SCHEMA_VERSION)}")
            elif version != SCHEMA_VERSION:
                raise RuntimeError(
                    f"{path}: database version {version}, this server needs {SCHEMA_VERSION};"
                    " start with a new database file")
            _add_offer_types(q)
            _add_kept_replies(q)
            _update_texts(q)
        # A connection opens the WAL files when it first reads the database.
        self._anchor.execute("SELECT COUNT(*) FROM sqlite_master").fetchall()

    def close(self):
        self._anchor.close()

    @contextlib.contextmanager
    def _transaction(self, begin):
        connection = sqlite3.connect(self.path, timeout=30, isolation_level=None)
        connection.row_factory = sqlite3.Row
        try:
            connection.execute("PRAGMA foreign_keys = ON")
            connection.execute(begin)
            try:
                yield Queries(connection)
            except BaseException:
                connection.execute("ROLLBACK")
                raise
            connection.execute("COMMIT")
        finally:
            connection.close()

    def read(self):
        return self._transaction("BEGIN")

    def write(self):
        return self._transaction("BEGIN IMMEDIATE")


def _create_private(path):
    """Creates the database file readable and writable by its owner only, before SQLite
    creates it with the umask's permissions; a file that exists is left as it is."""
    try:
        os.close(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600))
    except FileExistsError:
        pass


def _seed(q):
    db = q.db
    for shop in seed.SHOPS:
        db.execute(
            "INSERT INTO shops (id, name, receipt_header, currency, region_id, eu_member,"
            " tel_code) VALUES (:id, :name, :receipt_header, :currency, :region_id,"
            " :eu_member, :tel_code)", shop)
    for terminal in seed.TERMINALS:
        db.execute("INSERT INTO terminals (id, shop_id, activated) VALUES (:id, :shop_id,"
                   " :activated)", terminal)
    for agent in seed.AGENTS:
        db.execute(
            "INSERT INTO agents (username, password_hash, full_name, terminal_id)"
            " VALUES (?, ?, ?, ?)",
            (agent["username"], hash_password(agent["password"]), agent["full_name"],
             agent["terminal_id"]))
    for shop_id, params in seed.SHOP_PARAMS.items():
        for position, (name, value) in enumerate(params):
            db.execute("INSERT INTO shop_params (shop_id, position, name, value)"
                       " VALUES (?, ?, ?, ?)", (shop_id, position, name, value))
    db.executemany("INSERT INTO countries (id, iso_code, name, tel_code, eu_member)"
                   " VALUES (?, ?, ?, ?, ?)", seed.COUNTRIES)
    db.execute("INSERT INTO text_sets (region_id, version) VALUES (?, ?)",
               (seed.TEXT_REGION, seed.TEXT_VERSION))
    db.executemany("INSERT INTO texts (region_id, number, text) VALUES (?, ?, ?)",
                   [(seed.TEXT_REGION, n, t) for n, t in seed.TEXTS.items()])


# Made when a store opens rather than in SCHEMA, so a database made before offer types existed
# gains them too.
OFFER_TYPES_SCHEMA = """
CREATE TABLE IF NOT EXISTS offer_types (
    code TEXT PRIMARY KEY,
    position INTEGER NOT NULL,
    description TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS offer_type_leagues (
    code TEXT NOT NULL REFERENCES offer_types(code),
    league INTEGER NOT NULL,
    PRIMARY KEY (code, league)
)
"""


def _add_offer_types(q):
    for statement in OFFER_TYPES_SCHEMA.split(";"):
        q.db.execute(statement)
    if q.db.execute("SELECT COUNT(*) FROM offer_types").fetchone()[0]:
        return
    for position, (code, description, leagues) in enumerate(seed.OFFER_TYPES):
        q.db.execute("INSERT INTO offer_types (code, position, description) VALUES (?, ?, ?)",
                     (code, position, description))
        q.db.executemany("INSERT INTO offer_type_leagues (code, league) VALUES (?, ?)",
                         [(code, league) for league in leagues])


# The first answer of a request that a terminal may send again (its reply lost on the way):
# a repeat gets this answer instead of a second booking. See replays.py.
KEPT_REPLIES_SCHEMA = """
CREATE TABLE IF NOT EXISTS kept_replies (
    terminal_id INTEGER NOT NULL,
    command TEXT NOT NULL,
    request_key TEXT NOT NULL,
    fingerprint TEXT NOT NULL,
    reply TEXT NOT NULL,
    kept_at TEXT NOT NULL,
    PRIMARY KEY (terminal_id, command, request_key)
)
"""


def _add_kept_replies(q):
    q.db.execute(KEPT_REPLIES_SCHEMA)


def _update_texts(q):
    """Replaces the seeded region's texts when seed.py has a newer text set, so a database
    made before a text changed gets the change and terminals reload their texts."""
    row = q.db.execute("SELECT version FROM text_sets WHERE region_id = ?",
                       (seed.TEXT_REGION,)).fetchone()
    if row is None or row["version"] >= seed.TEXT_VERSION:
        return
    q.db.execute("DELETE FROM texts WHERE region_id = ?", (seed.TEXT_REGION,))
    q.db.executemany("INSERT INTO texts (region_id, number, text) VALUES (?, ?, ?)",
                     [(seed.TEXT_REGION, n, t) for n, t in seed.TEXTS.items()])
    q.db.execute("UPDATE text_sets SET version = ? WHERE region_id = ?",
                 (seed.TEXT_VERSION, seed.TEXT_REGION))
