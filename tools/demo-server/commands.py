"""The server commands: one function per command and one line per command in SCRIPTS.

A handler gets the request's Context and returns a Reply (protocol.py); the HTTP layer turns
the Reply into NAME=VALUE lines and does nothing else with it. Database access goes through
ctx.store."""

import dataclasses

import commands_accounts
import commands_betting
import commands_cgb
import commands_events
import commands_fixtures
import commands_printing
import replays
import store as storemod
from protocol import Reply, refused, to_decimal, to_int


# LOGIN and LOGOUT

def login(ctx):
    form = ctx.form
    username = form.get("username").strip()
    ctx.log.append(f"user={username}")
    force = form.get("ForceLogin").strip() == "1"

    app_version = to_decimal(form.get("AppVersion"))
    if app_version is None or app_version < ctx.options.min_app_version:
        return refused(
            1202,
            f"You are using an outdated version of the Terminal software"
            f" ({app_version if app_version is not None else 'unknown version'},"
            f" at least {ctx.options.min_app_version} is needed), please download new version.",
            "APP_VERSION_TOO_OLD")

    session_id = to_int(form.get("SessionID"), 1, 2**31 - 1)
    if session_id is None:
        return refused(1203, "The logon request carries no valid session number.",
                       "BAD_REQUEST")

    with ctx.store.read() as q:
        agent = q.agent_by_username(username)
    password = form.get("password")
    if agent is None:
        storemod.verify_unknown_user(password)
    if agent is None or not storemod.verify_password(password, agent["password_hash"]):
        return refused(1201, "Wrong user name or password.", "LOGIN_REFUSED")

    with ctx.store.write() as q:
        terminal = q.terminal(agent["terminal_id"])
        identity = [
            ("TerminalID", terminal["terminal_id"]),
            ("ReceiptHeader", terminal["receipt_header"]),
            ("Currency", terminal["currency"]),
            ("ShopName", terminal["shop_name"]),
            ("REGIONID", terminal["region_id"]),
            ("StringVersion", q.text_set(terminal["region_id"])[1]),
            ("EUMEMBER", terminal["eu_member"]),
            ("Activate", terminal["activated"]),
        ]
        active = q.active_session_of_agent(agent["id"])
        repeat = _repeated_logon(q, active, form, session_id)
        if repeat is not None:
            ctx.log.append(f"repeat login={active['login_id']}")
            return repeat
        if active is not None and not force:
            # Answered like an accepted logon but with the other session's number: the
            # terminal then asks the agent whether to take that session over.
            ctx.log.append(f"active elsewhere login={active['login_id']}")
            return Reply(
                errmsg=f"Agent {agent['username']} is already logged in on terminal"
                       f" {active['terminal_id']}.",
                status_desc="ALREADY_LOGGED_IN",
                lines=identity + [("LoginID", 0), ("SessionID", active["session_id"]),
                                  ("LOGINLOGID", 0), ("LastLogin", "")])
        if active is not None:
            q.end_session(active["login_id"], "taken over")
            q.add_log(agent["id"], active["login_id"], "taken over")
            ctx.log.append(f"took over login={active['login_id']}")
        last = q.last_logon_of_agent(agent["id"])
        login_id = q.open_session(agent["id"], terminal["terminal_id"], session_id,
                                  form.get("CKey").strip(), form.get("SKey").strip(),
                                  str(app_version))
        log_id = q.add_log(agent["id"], login_id, "forced logon" if active is not None else "logon")
        reply = Reply(lines=identity + [
            ("LoginID", login_id),
            ("SessionID", session_id),
            ("LOGINLOGID", log_id),
            ("LastLogin", last or "never"),
        ])
        replays.keep(q, terminal["terminal_id"], "LOGIN", str(login_id), "", reply)
    ctx.log.append(f"login={login_id}")
    return reply


def _repeated_logon(q, active, form, session_id):
    """The first answer of the agent's live session when this logon repeats the one that
    opened it (same SessionID, CKey and SKey: a terminal whose answer was lost sends them
    again), else None."""
    if active is None or (active["session_id"], active["ckey"], active["skey"]) != (
            session_id, form.get("CKey").strip(), form.get("SKey").strip()):
        return None
    found = replays.kept(q, active["terminal_id"], "LOGIN", str(active["login_id"]))
    return found[1] if found is not None else None


def logout(ctx):
    # The terminal sends its LoginID here; the session itself is named by the session line.
    with ctx.store.write() as q:
        q.end_session(ctx.session["login_id"], "logged out")
        q.add_log(ctx.session["agent_id"], ctx.session["login_id"], "logout",
                  ctx.form.get("logoutlogid").strip())
    return Reply()


# Interface texts, parameters, dialling codes

# Feature flags the terminal knows: 1 to 11 its main window's buttons, 12 stake authorisation.
FEATURE_COUNT = 12

def strdata(ctx):
    if ctx.query.get("type", "1").strip() != "1":
        return refused(1301, "Unknown text type.", "BAD_REQUEST")
    region = to_int(ctx.query.get("regionid")) or 0
    with ctx.store.read() as q:
        region, version = q.text_set(region)
        texts = q.texts(region)
    lines = [("VERSION", version), ("REGIONID", region)]
    lines += [(f"TEXTSTRING({row['number']})", row["text"].replace("{WEB}", ctx.web_root))
              for row in texts]
    return Reply(lines=lines)


def termparams(ctx):
    with ctx.store.read() as q:
        shop_id = q.terminal(ctx.session["terminal_id"])["shop_id"]
        params = q.shop_params(shop_id)
    off = ctx.options.features_off
    last_feature = max([FEATURE_COUNT, *off])
    lines = [(f"FEATUREID[{n}]", 1 if n in off else 0) for n in range(1, last_feature + 1)]
    lines += [(row["name"], row["value"]) for row in params]
    return Reply(lines=lines)


def inttelcodes(ctx):
    with ctx.store.read() as q:
        countries = q.countries()
        tel_code = q.terminal(ctx.session["terminal_id"])["tel_code"]
    lines = []
    for n, country in enumerate(countries, start=1):
        lines += [(f"CID_{n}", country["id"]), (f"CCODE_{n}", country["iso_code"]),
                  (f"TELCODE_{n}", country["tel_code"]), (f"COUNTRY_{n}", country["name"]),
                  (f"EU_{n}", country["eu_member"])]
    lines.append(("TERMTELCODE", tel_code))
    return Reply(lines=lines)


@dataclasses.dataclass(frozen=True)
class Command:
    name: str
    handler: object
    needs_session: bool = True


# Script name under the script path -> command. Scripts not listed here answer 404.
SCRIPTS = {
    "login.asp": Command("LOGIN", login, needs_session=False),
    "logout.asp": Command("LOGOUT", logout),
    "strdata.asp": Command("STRDATA", strdata, needs_session=False),
    "termparams.asp": Command("TERMPARAMS", termparams),
    "inttelcodes.asp": Command("INTTELCODES", inttelcodes),
    "getwin.asp": Command("GETWIN", commands_accounts.getwin),
    "inspay.asp": Command("INSPAY", commands_accounts.inspay),
    "placedeposit.asp": Command("PLACEDEPOSIT", commands_accounts.placedeposit),
    "getreport.asp": Command("GETREPORT", commands_accounts.getreport),
    "payoutparams.asp": Command("PAYOUTPARAMS", commands_accounts.payoutparams),
    "requestpayout.asp": Command("REQUESTPAYOUT", commands_accounts.requestpayout),
    "effectpayout.asp": Command("EFFECTPAYOUT", commands_accounts.effectpayout),
    "browsepayoutac.asp": Command("BROWSE_PAYOUTAC", commands_accounts.browsepayoutac,
                                  needs_session=False),
    "openac.asp": Command("OPENAC", commands_accounts.openac),
    "place.asp": Command("PLACE", commands_betting.place),
    "smsreceipt.asp": Command("SMSRECEIPT", commands_betting.smsreceipt),
    "babauth.asp": Command("BABAUTHURL", commands_betting.babauth),
    "alphacodelist.asp": Command("ALPHACODELISTURL", commands_fixtures.alphacodelist),
    "league.asp": Command("LEAGUEURL", commands_fixtures.league),
    "llprn.asp": Command("LLPRNURL", commands_printing.llprn),
    "spall.asp": Command("SPALLURL", commands_printing.spall),
    "llofferurl.asp": Command("LLOFFERURL", commands_fixtures.lloffer),
    "sp.asp": Command("SPURL", commands_fixtures.sp),
    "llgroupevents.asp": Command("LLGROUPEVENTSURL", commands_fixtures.llgroupevents),
    "cs.asp": Command("CSURL", commands_fixtures.cs),
    "hf.asp": Command("HFURL", commands_fixtures.hf),
    "eventlist.asp": Command("EVENTLISTURL", commands_events.eventlist),
    "prebeteventlist.asp": Command("PREBETEVENTLISTURL", commands_events.prebeteventlist),
    "getcgbparams.asp": Command("GETCGBPARAMS", commands_cgb.getcgbparams),
    "gencgb.asp": Command("GENCGB", commands_cgb.gencgb),
    "placecgb.asp": Command("PLACECGB", commands_cgb.placecgb),
}


def session_ended():
    return Reply(status=103, errcode=103,
                 errmsg="Your session is no longer valid. Please log in again.",
                 status_desc="SESSION_INVALID")


def run(command, ctx):
    """Checks the session when the command needs one, then runs it."""
    ctx.command = command.name
    if command.needs_session:
        terminal_id = to_int(ctx.query.get("data1"))
        login_id = to_int(ctx.form.get("loginid"))
        session_id = to_int(ctx.form.get("sessionid"))
        session = None
        if None not in (terminal_id, login_id, session_id):
            with ctx.store.read() as q:
                session = q.active_session(login_id, session_id)
        if session is None or session["terminal_id"] != terminal_id:
            ctx.log.append("session not valid")
            return session_ended()
        ctx.session = session
        ctx.log.append(f"user={session['username']} login={login_id}")
    return command.handler(ctx)
