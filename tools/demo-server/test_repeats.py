"""Repeated requests, over real HTTP: a terminal that lost its answer sends the request again
and must get the first answer, never a second booking."""

import sqlite3
import threading
import unittest
import urllib.parse

import test_commands_betting
import test_demo_server

EVERYTHING = {"STARTDATE": "2000-01-01", "ENDDATE": "2999-01-01"}


class RepeatsTest(test_demo_server.ServerFixture, unittest.TestCase):
    def setUp(self):
        super().setUp()
        self.demo = self.log_on()
        self.maria = self.log_on(user="maria", password="maria5678", session_id=222222222)

    def report(self):
        return self.command("getreport.asp", self.demo, EVERYTHING)

    def age(self, table, column, minutes):
        """Moves the times of a table's rows that many minutes back, as if the first request
        had come that long ago. The table and column are this test's own constants."""
        with sqlite3.connect(self.db) as db:
            db.execute(f"UPDATE {table} SET {column} = datetime({column}, ?)",
                       (f"-{minutes} minutes",))
        db.close()

    def test_a_bet_is_booked_once_per_request_number(self):
        fields = test_commands_betting.coupon("10.00")
        first = self.command_bytes("place.asp", self.demo, fields)
        bet = test_demo_server.parse_reply(first)
        self.assertEqual(bet["ERRCODE"], "0")
        self.assertEqual(self.command_bytes("place.asp", self.demo, fields), first)
        # A new logon (new session line) sends the same request.
        again = self.log_on(force=True, session_id=333333333)
        self.assertEqual(self.command_bytes("place.asp", again, fields), first)

        other_stake = self.command("place.asp", again, dict(fields, STAKE="12.00"))
        self.assertEqual(other_stake["ERRCODE"], "-3540")
        self.assertEqual(other_stake["BETERRMSG"],
                         "This request number was already used for another request.")
        self.assertNotIn("BETID", other_stake)
        # The number is the terminal's own: another terminal's slip may draw it too.
        other_terminal = self.command("place.asp", self.maria, fields)
        self.assertEqual(other_terminal["ERRCODE"], "0")
        self.assertEqual(int(other_terminal["BETID"]), int(bet["BETID"]) + 1)

        # A stake above the allowed one keeps its refused bet, so a repeat names the same bet.
        high = test_commands_betting.coupon("500")
        refused = self.command_bytes("place.asp", again, high)
        self.assertEqual(test_demo_server.parse_reply(refused)["ERRCODE"], "-3522")
        self.assertEqual(self.command_bytes("place.asp", again, high), refused)
        # A refusal that booked nothing is answered afresh, so the slip can be mended.
        low = test_commands_betting.coupon("0.50")
        self.assertEqual(self.command("place.asp", again, low)["ERRCODE"], "-3523")
        self.assertEqual(self.command("place.asp", again, dict(low, STAKE="1.00"))["ERRCODE"],
                         "0")

    def test_a_deposit_is_booked_once_per_request_number(self):
        fields = {"BET_TYPE": "40000", "DAC": "KV1002", "AMOUNT": "20", "RND": "4711"}
        deposits = int(self.report()["DCOUNT"])
        first = self.command_bytes("placedeposit.asp", self.demo, fields)
        self.assertEqual(test_demo_server.parse_reply(first)["ERRCODE"], "0")
        self.assertEqual(self.command_bytes("placedeposit.asp", self.demo, fields), first)
        other = self.command("placedeposit.asp", self.demo, dict(fields, AMOUNT="200"))
        self.assertEqual(other["ERRCODE"], "1509")
        self.assertTrue(other["ERRMSG"])
        self.assertNotIn("RECEIPT", other)
        self.assertEqual(int(self.report()["DCOUNT"]), deposits + 1)
        self.assertEqual(self.command("placedeposit.asp", self.maria, fields)["ERRCODE"], "0")
        self.assertEqual(int(self.report()["DCOUNT"]), deposits + 2)

    def test_copies_of_a_request_that_arrive_together_book_once(self):
        fields = {"BET_TYPE": "40000", "DAC": "KV1001", "AMOUNT": "7", "RND": "8080"}
        deposits = int(self.report()["DCOUNT"])
        copies = 8
        barrier = threading.Barrier(copies)
        answers = [None] * copies

        def send(n):
            barrier.wait(10)
            answers[n] = self.command_bytes("placedeposit.asp", self.demo, fields)

        threads = [threading.Thread(target=send, args=(n,)) for n in range(copies)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join(30)
        self.assertEqual(len(set(answers)), 1, answers)
        self.assertEqual(test_demo_server.parse_reply(answers[0])["ERRCODE"], "0")
        self.assertEqual(int(self.report()["DCOUNT"]), deposits + 1)

    def test_a_generated_coupon_placed_again_answers_with_its_bet(self):
        coupon = self.command("gencgb.asp", self.demo, {"stake": "5", "win": "50", "cid": "1"})
        fields = {"CT": "30000", "MCOUNT": coupon["ITEM_COUNT"], "CGBID": coupon["CGBID"],
                  "CGBPAYOUT": "50.00", "COUPON_TYPE": "30000", "STAKE": "5.00"}
        first = self.command_bytes("placecgb.asp", self.demo, fields)
        self.assertEqual(test_demo_server.parse_reply(first)["ERRCODE"], "0")
        self.assertEqual(self.command_bytes("placecgb.asp", self.demo, fields), first)
        for logon, change in ((self.demo, {"STAKE": "20.00"}), (self.maria, {})):
            with self.subTest(terminal=logon["TerminalID"], change=change):
                reply = self.command("placecgb.asp", logon, dict(fields, **change))
                self.assertEqual(reply["ERRCODE"], "-3530")
                self.assertNotIn("BETID", reply)

    def test_a_win_is_paid_once_and_a_repeat_names_the_payout(self):
        wins = int(self.report()["WINSCOUNT"])
        fields = {"Type": "2", "RECEIPT": "100001"}
        first = self.command_bytes("inspay.asp", self.demo, fields)
        self.assertNotEqual(test_demo_server.parse_reply(first)["PAYID"], "0")
        self.assertEqual(self.command_bytes("inspay.asp", self.demo, fields), first)
        self.assertEqual(int(self.report()["WINSCOUNT"]), wins + 1)
        elsewhere = self.command("inspay.asp", self.maria, fields)
        self.assertEqual((elsewhere["ERRCODE"], elsewhere["PAYID"]), ("4", "0"))
        # Much later it is a customer coming back, not a lost answer.
        self.age("win_payouts", "at", 11)
        later = self.command("inspay.asp", self.demo, fields)
        self.assertEqual((later["ERRCODE"], later["PAYID"]), ("4", "0"))

    def test_a_payout_repeated_by_its_terminal_answers_as_the_first_time(self):
        def effect(logon, wid, forced, rcode="", comment=""):
            fields = {"loginid": logon["LoginID"], "sessionid": logon["SessionID"]}
            query = {"data1": logon["TerminalID"], "wid": wid, "forc": forced, "rcode": rcode,
                     "comment": comment}
            if forced == "0":  # a normal payout sends its values in the body
                fields.update(query)
                query = {"data1": logon["TerminalID"]}
            return self.request_bytes("/kalvio/effectpayout.asp", fields,
                                      urllib.parse.urlencode(query))

        payouts = int(self.report()["ACPAYCOUNT"])
        code = self.command("requestpayout.asp", self.demo, {"rcode": "CODEORFX"})["WID"]
        forced = self.command("requestpayout.asp", self.demo, {"rcode": "FORCEPAY"})["WID"]
        reason = "Customer lost the phone with the code."
        cases = [(code, "0", "246810", ""), (forced, "1", "0000", reason)]
        for wid, kind, rcode, comment in cases:
            with self.subTest(kind=kind):
                first = effect(self.demo, wid, kind, rcode, comment)
                self.assertEqual(test_demo_server.parse_reply(first)["WID"], wid)
                self.assertEqual(effect(self.demo, wid, kind, rcode, comment), first)
                for other in ((self.maria, kind), (self.demo, "1" if kind == "0" else "0")):
                    reply = test_demo_server.parse_reply(effect(other[0], wid, other[1], rcode,
                                                                comment))
                    self.assertEqual(reply["ERRCODE"], "1607", other[1])
        self.assertEqual(int(self.report()["ACPAYCOUNT"]), payouts + 1)
        self.age("withdrawals", "paid_at", 11)
        later = test_demo_server.parse_reply(effect(self.demo, code, "0", "246810"))
        self.assertEqual(later["ERRCODE"], "1607")

    def test_an_account_opened_again_with_the_same_data_is_the_same_account(self):
        cases = [  # phone, user name, e-mail: the made-up user name comes back too
            ("353861112223", "newclient", "new@example.com"),
            ("447700900555", "", ""),
        ]
        for phone, user, email in cases:
            with self.subTest(user=user):
                fields = {"data2": phone, "data3": user, "data4": email}
                first = self.command_bytes("openac.asp", self.demo, fields)
                self.assertTrue(test_demo_server.parse_reply(first)["ACCOUNT"])
                self.assertEqual(self.command_bytes("openac.asp", self.demo, fields), first)
                self.assertEqual(self.command("openac.asp", self.maria, fields)["ERRCODE"],
                                 "-7032")
        # Another request with that number, and the same one after ten minutes, are refused.
        taken = self.command("openac.asp", self.demo, {"data2": "353861112223", "data3": "",
                                                       "data4": ""})
        self.assertEqual(taken["ERRCODE"], "-7032")
        self.age("kept_replies", "kept_at", 11)
        later = self.command("openac.asp", self.demo, {"data2": "447700900555", "data3": "",
                                                       "data4": ""})
        self.assertEqual(later["ERRCODE"], "-7032")
        self.assertEqual(self.command("openac.asp", self.demo, {"data3": "thirdclient"})
                         ["ACCOUNT"], "KV1005")

    def test_a_logon_sent_again_gets_its_session(self):
        # Taking over the session of setUp's logon, so that this one's answer is the one lost.
        forced = self.logon_fields(444444444, force="1")
        first = self.request_bytes("/kalvio/login.asp", forced)
        session = test_demo_server.parse_reply(first)
        self.assertNotEqual(session["LoginID"], "0")
        self.assertEqual(self.request_bytes("/kalvio/login.asp", forced), first)
        self.assertEqual(self.command("termparams.asp", session)["STATUS"], "0")
        cases = [  # what differs, fields: not the same logon, so "logged on elsewhere"
            ("session number", self.logon_fields(555555555)),
            ("client key", dict(self.logon_fields(444444444), CKey="200000001")),
        ]
        for name, fields in cases:
            with self.subTest(name):
                elsewhere = self.request("/kalvio/login.asp", fields)
                self.assertEqual((elsewhere["LoginID"], elsewhere["SessionID"]),
                                 ("0", "444444444"))
        # After logging out the same numbers open a new session.
        self.command("logout.asp", session, {"logoutlogid": session["LoginID"]})
        anew = self.request("/kalvio/login.asp", self.logon_fields(444444444))
        self.assertNotIn(anew["LoginID"], ("0", session["LoginID"]))

    @staticmethod
    def logon_fields(session_id, force="0"):
        return {"username": "demo", "password": "demo1234", "SessionID": str(session_id),
                "CKey": "200000000", "SKey": "300000000", "AppVersion": "4.11",
                "ForceLogin": force}


if __name__ == "__main__":
    unittest.main()
