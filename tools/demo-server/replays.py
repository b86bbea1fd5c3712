"""Money commands booked exactly once.

A terminal that never got its answer (a cut reply, a time-out) sends the same request again.
The first answer of a booking request is kept under the terminal, the command and the
request's own key (its RND, a coupon's CGBID, ...) with a fingerprint of what the request
said; a repeat with the same fingerprint gets that answer again, byte for byte, and books
nothing. The look-up and the booking run in one write transaction, so two copies of a request
that arrive together cannot both book."""

import datetime
import hashlib
import json

import protocol

# The session line names the logon, not the request: a repeat after a new logon is the same
# request.
SESSION_FIELDS = frozenset({"loginid", "sessionid"})

# A terminal repeats a request within its time-out. A payout or a new account asked for again
# after this is a new request: answering it as done would have the agent pay a second time.
REPEAT_WINDOW = datetime.timedelta(minutes=10)


def fingerprint(values):
    return hashlib.sha256(json.dumps(values, ensure_ascii=False).encode("utf-8")).hexdigest()


def form_fingerprint(form):
    """Every field of the request's body, in order, except the session line."""
    return fingerprint([[name, value] for name, value in form.pairs
                        if name.lower() not in SESSION_FIELDS])


def kept(q, terminal_id, command, key, max_age=None):
    """(fingerprint, reply) kept for this request, or None; a reply older than max_age (a
    timedelta) no longer counts."""
    row = q.kept_reply(terminal_id, command, key)
    if row is None or (max_age is not None and is_older(row["kept_at"], max_age)):
        return None
    return row["fingerprint"], protocol.Reply.from_record(row["reply"])


def keep(q, terminal_id, command, key, fingerprint_text, reply):
    q.keep_reply(terminal_id, command, key, fingerprint_text, reply.to_record())


def is_older(stamp, age):
    """Whether a time stored by store.now_text() lies more than age before now; a time that
    cannot be read counts as old."""
    try:
        return datetime.datetime.now() - datetime.datetime.fromisoformat(stamp) > age
    except (TypeError, ValueError):
        return True


def once(ctx, q, key, book, other_request, fingerprint_text=None, max_age=None):
    """Answers a request of ctx's command that may be a repeat.

    key names the request among the terminal's requests of this command; book(q) books it and
    returns (reply, booked); other_request() is the refusal for a key already used by a
    request with another fingerprint (by default the fingerprint of the whole body). A reply
    is kept only when book says it booked something: a refusal that booked nothing is simply
    refused again."""
    terminal_id = ctx.session["terminal_id"]
    command = ctx.command
    if fingerprint_text is None:
        fingerprint_text = form_fingerprint(ctx.form)
    found = kept(q, terminal_id, command, key, max_age)
    if found is not None:
        ctx.log.append("repeat")
        first_fingerprint, reply = found
        return reply if first_fingerprint == fingerprint_text else other_request()
    reply, booked = book(q)
    if booked:
        keep(q, terminal_id, command, key, fingerprint_text, reply)
    return reply
