"""What the dispatcher and every command module share: the request's fields and context, the
reply, and the strict readers of numbers that arrive as text.

Numbers come from outside, so a reader answers None for anything that is not a plain number
within bounds (no exponents, no "nan" or "inf", no digits beyond ASCII, nothing beyond 64
bits): the command then refuses the request instead of carrying a wild value into arithmetic
or SQLite."""

import dataclasses
import decimal
import json
import re

INT64_MIN, INT64_MAX = -(2**63), 2**63 - 1
# Ids the terminal reads as 32-bit integers (bets, withdrawals, coupons, regions).
ID_MAX = 2**31 - 1

_WHOLE = re.compile(r"[+-]?[0-9]{1,19}")
# At most 15 digits before the point and 8 after: sums of such values stay exact within the
# 28 digits of the default decimal context.
_DECIMAL = re.compile(r"[+-]?(?:[0-9]{1,15}(?:\.[0-9]{0,8})?|\.[0-9]{1,8})")


def to_int(text, low=INT64_MIN, high=INT64_MAX):
    """The whole number of a field, or None when it is not one or lies outside low..high."""
    text = text.strip()
    if not _WHOLE.fullmatch(text):
        return None
    value = int(text)
    return value if low <= value <= high else None


def to_decimal(text):
    """The decimal number of a field ("12", "12.5", ".5"), or None when it is not one."""
    text = text.strip()
    if not _DECIMAL.fullmatch(text):
        return None
    value = decimal.Decimal(text)
    return value.copy_abs() if value.is_zero() else value  # "-0" reads as 0


class Fields:
    """Form or query fields by name: the first occurrence wins and case does not matter, as
    the terminal's own reply lists work."""

    def __init__(self, pairs):
        self.pairs = list(pairs)
        self._first = {}
        for name, value in self.pairs:
            self._first.setdefault(name.lower(), value)

    def get(self, name, default=""):
        return self._first.get(name.lower(), default)

    def __contains__(self, name):
        return name.lower() in self._first


@dataclasses.dataclass
class Reply:
    status: int = 0
    errcode: int = 0
    errmsg: str = ""
    status_desc: str = "OK"
    lines: list = dataclasses.field(default_factory=list)

    def to_record(self):
        """The reply as text to keep; values become the texts they are sent as, so a reply
        read back with from_record is sent byte for byte as this one."""
        return json.dumps([self.status, self.errcode, self.errmsg, self.status_desc,
                           [[name, str(value)] for name, value in self.lines]])

    @classmethod
    def from_record(cls, text):
        status, errcode, errmsg, status_desc, lines = json.loads(text)
        return cls(status, errcode, errmsg, status_desc, [tuple(line) for line in lines])


def refused(errcode, errmsg, status_desc):
    return Reply(status=0, errcode=errcode, errmsg=errmsg, status_desc=status_desc)


@dataclasses.dataclass
class Page:
    """A web page that a script shows in the terminal's browser instead of reply lines."""
    html: str


@dataclasses.dataclass
class Options:
    min_app_version: decimal.Decimal = decimal.Decimal("4.00")
    features_off: frozenset = frozenset()


@dataclasses.dataclass
class Context:
    store: object  # store.Store
    options: Options
    web_root: str  # "http://127.0.0.1:<port>/web/"
    query: Fields
    form: Fields
    command: str = ""  # the command's name, as in the configuration ("PLACE")
    session: object = None  # the sessions row, for commands that need a logged-on agent
    log: list = dataclasses.field(default_factory=list)  # notes for the request's log line
