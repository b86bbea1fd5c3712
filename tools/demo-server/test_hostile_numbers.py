"""Numbers from outside that are no plain numbers, sent to every numeric field of every
command: each gets a clean answer (a refusal with a message, or an empty list), never an
internal error, and nothing is booked."""

import sqlite3
import unittest
import urllib.error
import urllib.parse

import test_commands_betting
import test_demo_server

HOSTILE = [
    "99999999999999999999999",  # beyond 64 bits
    "9223372036854775808",  # one beyond the largest 64-bit integer
    "-9223372036854775809",
    "1E999999",  # a finite decimal far too large for any sum
    "-1e-999999",
    "nan",
    "-Infinity",
    "-0",
    "0x1F",
    "1_000",
    "\uff11\uff12\uff13\uff14\uff15\uff16\uff17\uff18\uff19\uff10",  # full-width digits
    "\u0665",  # an Arabic-Indic five
    "",
]

LOGON = {"username": "demo", "password": "demo1234", "SessionID": "987654321",
         "CKey": "1", "SKey": "2", "AppVersion": "4.11", "ForceLogin": "0"}

# The tables that hold bookings, and what counts as one in each.
BOOKINGS = {
    "bets": "SELECT COUNT(*) FROM bets",
    "deposits": "SELECT COUNT(*) FROM deposits",
    "win payouts": "SELECT COUNT(*) FROM win_payouts",
    "completed withdrawals": "SELECT COUNT(*) FROM withdrawals WHERE state IN (20, 21)",
    "accounts": "SELECT COUNT(*) FROM customer_accounts",
    "generated coupons": "SELECT COUNT(*) FROM cgb_coupons",
    "sms receipts": "SELECT COUNT(*) FROM sms_receipts",
    "sessions": "SELECT COUNT(*) FROM sessions",
}


class HostileNumbersTest(test_demo_server.ServerFixture, unittest.TestCase):
    def commands(self, generated):
        """(script, valid form, valid query, numeric fields as ("form" or "query", name)):
        each request changes one field of an otherwise valid request. The valid requests of
        the money commands would book; none of them is ever sent as it is."""
        place = test_commands_betting.coupon("10.00")
        return [
            ("login.asp", LOGON, {}, [("form", "SessionID"), ("form", "AppVersion")]),
            ("strdata.asp", {}, {"type": "1", "regionid": "1"},
             [("query", "type"), ("query", "regionid")]),
            ("getwin.asp", {"Type": "1", "RECEIPT": "100001"}, {},
             [("form", "Type"), ("form", "RECEIPT")]),
            ("inspay.asp", {"Type": "2", "RECEIPT": "100001"}, {},
             [("form", "Type"), ("form", "RECEIPT")]),
            ("placedeposit.asp", {"BET_TYPE": "40000", "DAC": "KV1001", "AMOUNT": "5",
                                  "RND": "4711"}, {},
             [("form", "BET_TYPE"), ("form", "AMOUNT"), ("form", "RND")]),
            ("placedeposit.asp", {"BET_TYPE": "40000", "DACPHONE": "353871234567",
                                  "AMOUNT": "5", "RND": "4712"}, {}, [("form", "DACPHONE")]),
            ("getreport.asp", {"STARTDATE": "2024-03-04", "ENDDATE": "2024-03-08"}, {},
             [("form", "STARTDATE"), ("form", "ENDDATE")]),
            ("effectpayout.asp", {"wid": "9002", "forc": "0", "rcode": "246810",
                                  "comment": ""}, {},
             [("form", "wid"), ("form", "forc"), ("form", "rcode")]),
            ("browsepayoutac.asp", {}, {"data2": "5001"}, [("query", "data1"),
                                                           ("query", "data2")]),
            ("openac.asp", {"data2": "353861234999", "data3": "", "data4": ""}, {},
             [("form", "data2")]),
            ("place.asp", place, {},
             [("form", name) for name in ("MCOUNT", "STAKE", "TOT_ODDS", "RND", "BET_TYPE_1",
                                          "OBJECTS_ARR", "EVENT_ARR", "ODDS_ARR")]),
            ("smsreceipt.asp", {"bid": "4711", "mob": "353871234567"}, {},
             [("form", "bid"), ("form", "mob")]),
            ("babauth.asp", {"data3": "4711", "data4": "2"}, {},
             [("form", "data3"), ("form", "data4")]),
            ("alphacodelist.asp", {}, {"cat": "1"}, [("query", "cat")]),
            ("league.asp", {}, {"prn": "1"}, [("query", "prn")]),
            ("llprn.asp", {}, {"cat": "1", "oddstype": "1", "ot": "0"},
             [("query", "cat"), ("query", "oddstype")]),
            ("spall.asp", {}, {"cat": "4", "ot": "1"}, [("query", "cat"), ("query", "ot")]),
            ("llofferurl.asp", {}, {"cat": "1", "oddstype": "1"},
             [("query", "cat"), ("query", "oddstype")]),
            ("sp.asp", {}, {"cat": "4", "evid": "7001"}, [("query", "cat"), ("query", "evid")]),
            ("llgroupevents.asp", {}, {"evid": "10010"}, [("query", "evid")]),
            ("cs.asp", {}, {"cat": "1", "evid": "10017"}, [("query", "cat"), ("query", "evid")]),
            ("hf.asp", {}, {"cat": "1", "evid": "10018"}, [("query", "cat"), ("query", "evid")]),
            ("eventlist.asp", {}, {"evcode": "1001"}, [("query", "evcode")]),
            ("gencgb.asp", {"stake": "5", "win": "50", "cid": "1"}, {},
             [("form", "stake"), ("form", "win")]),
            ("placecgb.asp", {"CT": "30000", "MCOUNT": generated["ITEM_COUNT"],
                              "CGBID": generated["CGBID"],
                              "COUPON_TYPE": "30000", "STAKE": "5.00"}, {},
             [("form", "CGBID"), ("form", "STAKE"), ("form", "MCOUNT")]),
        ]

    def counts(self):
        counts = {}
        with sqlite3.connect(self.db) as db:
            for name, sql in BOOKINGS.items():
                try:
                    counts[name] = db.execute(sql).fetchone()[0]
                except sqlite3.OperationalError:  # a table made on first use
                    counts[name] = 0
        db.close()
        return counts

    def send(self, script, logon, form, query):
        """The reply as the terminal sends the request (the session line first, the terminal
        in the URL); an HTTP error fails the test."""
        if script != "login.asp":
            form = {"loginid": logon["LoginID"], "sessionid": logon["SessionID"], **form}
            query = {"data1": logon["TerminalID"], **query}
        try:
            return self.request_bytes("/kalvio/" + script, form, urllib.parse.urlencode(query))
        except urllib.error.HTTPError as error:
            self.fail(f"HTTP {error.code}")

    def test_every_numeric_field_of_every_command_refuses_cleanly(self):
        logon = self.log_on()
        generated = self.command("gencgb.asp", logon, {"stake": "5", "win": "50", "cid": "1"})
        self.assertGreater(int(generated["ITEM_COUNT"]), 0)
        self.command("getreport.asp", logon, {"STARTDATE": "2024-03-04",
                                              "ENDDATE": "2024-03-08"})  # seeds the accounts
        before = self.counts()
        for script, form, query, fields in self.commands(generated):
            for where, name in fields:
                for value in HOSTILE:
                    with self.subTest(script=script, field=name, value=value):
                        changed = {"form": dict(form), "query": dict(query)}
                        changed[where][name] = value
                        data = self.send(script, logon, changed["form"], changed["query"])
                        if script == "browsepayoutac.asp":
                            self.assertIn(b"Please log in.", data)
                            continue
                        reply = test_demo_server.parse_reply(data)
                        self.assertEqual(reply["STATUS"], "0")
                        if reply["ERRCODE"] != "0":
                            self.assertTrue(reply["ERRMSG"])
        self.assertEqual(self.counts(), before)
        self.log.flush()
        self.log.seek(0)
        self.assertNotIn(b"Traceback", self.log.read())

    def test_a_session_line_that_is_no_number_ends_the_session(self):
        logon = self.log_on()
        for script in ("termparams.asp", "inspay.asp"):
            for field in ("data1", "loginid", "sessionid"):
                for value in HOSTILE:
                    with self.subTest(script=script, field=field, value=value):
                        form = {"loginid": logon["LoginID"], "sessionid": logon["SessionID"],
                                "Type": "2", "RECEIPT": "100001"}
                        query = {"data1": logon["TerminalID"]}
                        (query if field == "data1" else form)[field] = value
                        reply = test_demo_server.parse_reply(self.request_bytes(
                            "/kalvio/" + script, form, urllib.parse.urlencode(query)))
                        self.assertEqual(reply["STATUS"], "103")


if __name__ == "__main__":
    unittest.main()
