"""Tests of the account payout and account opening commands over real HTTP on loopback."""

import unittest
import urllib.parse
import urllib.request

import test_demo_server


class AccountPayoutsTest(test_demo_server.ServerFixture, unittest.TestCase):
    def request_payout(self, logon, code):
        return self.command("requestpayout.asp", logon, {"rcode": code})

    def complete(self, logon, wid, rcode=""):
        return self.command("effectpayout.asp", logon,
                            {"rcode": rcode, "comment": "", "forc": "0", "wid": wid})

    def force(self, logon, wid, comment):
        # As the terminal sends it: the values in the URL, only the session line in the body.
        query = urllib.parse.urlencode({"data1": logon["TerminalID"], "rcode": "0000",
                                        "forc": "1", "comment": comment, "wid": wid})
        return self.request("/kalvio/effectpayout.asp",
                            {"loginid": logon["LoginID"], "sessionid": logon["SessionID"]},
                            query=query)

    def page(self, query):
        with urllib.request.urlopen(self.origin + "/kalvio/browsepayoutac.asp?" + query,
                                    timeout=10) as page:
            self.assertTrue(page.headers["Content-Type"].startswith("text/html"))
            return page.read().decode("utf-8")

    def test_the_parameters_name_both_lengths(self):
        reply = self.command("payoutparams.asp", self.log_on())
        self.assertEqual((reply["ITEM_COUNT"], reply["MIN_COMMENT_LEN"],
                          reply["RECEIPTCODE_LEN"]), ("1", "10", "6"))

    def test_each_seeded_withdrawal_answers_its_state_and_amounts(self):
        logon = self.log_on()
        cases = [  # code, REQSTATUS, APP_AMOUNT, CHARGE, NETAMOUNT
            ("QUICKPAY", "11", "20.00", "0.00", "20.00"),
            ("codeorfx", "12", "50.00", "1.00", "49.00"),
            ("CODEONLY", "18", "75.00", "1.50", "73.50"),
            ("LOCKEDUP", "17", "10.00", "0.00", "10.00"),
            ("PAIDDONE", "20", "40.00", "0.80", "39.20"),
            ("FORCEDUP", "21", "25.00", "0.50", "24.50"),
        ]
        for code, status, amount, charge, net in cases:
            with self.subTest(code=code):
                reply = self.request_payout(logon, code)
                self.assertEqual(reply["ERRCODE"], "0")
                self.assertEqual((reply["REQSTATUS"], reply["APP_AMOUNT"], reply["CHARGE"],
                                  reply["NETAMOUNT"]), (status, amount, charge, net))
                self.assertGreaterEqual(int(reply["WID"]), 9001)
        for code in ("NOSUCHAB", "QUICKPAY' OR '1'='1", ""):
            with self.subTest(code=code):
                reply = self.request_payout(logon, code)
                self.assertEqual(reply["ERRCODE"], "1601")
                self.assertNotIn("REQSTATUS", reply)

    def test_a_payout_needs_the_receipt_code_and_is_completed_once(self):
        logon = self.log_on()
        wid = self.request_payout(logon, "CODEORFX")["WID"]
        self.assertEqual(self.complete(logon, wid, "000000")["ERRCODE"], "1605")
        self.assertEqual(self.complete(logon, wid, "246810")["ERRCODE"], "0")
        self.assertEqual(self.request_payout(logon, "CODEORFX")["REQSTATUS"], "20")
        # Asked again, the terminal that paid hears it is done; another terminal is refused.
        self.assertEqual(self.complete(logon, wid, "246810")["ERRCODE"], "0")
        maria = self.log_on(user="maria", password="maria5678")
        self.assertEqual(self.complete(maria, wid, "246810")["ERRCODE"], "1607")
        # One payable at once takes any code; a locked one none.
        quick = self.request_payout(logon, "QUICKPAY")["WID"]
        self.assertEqual(self.complete(logon, quick)["ERRCODE"], "0")
        locked = self.request_payout(logon, "LOCKEDUP")["WID"]
        self.assertEqual(self.complete(logon, locked, "445566")["ERRCODE"], "1606")
        self.assertEqual(self.complete(logon, "99999", "1")["ERRCODE"], "1602")

        report = self.command("getreport.asp", logon, {"STARTDATE": "2000-01-01",
                                                       "ENDDATE": "2999-01-01"})
        # The seeded entries (2) and the two payouts made here.
        self.assertEqual(report["ACPAYCOUNT"], "4")

    def test_a_forced_payout_keeps_its_reason_and_credits_nothing(self):
        logon = self.log_on()
        wid = self.request_payout(logon, "FORCEPAY")["WID"]
        self.assertEqual(self.force(logon, wid, "too short")["ERRCODE"], "1604")
        reason = "Customer lost phone & code = gone <b>"
        self.assertEqual(self.force(logon, wid, reason)["ERRCODE"], "0")
        self.assertEqual(self.request_payout(logon, "FORCEPAY")["REQSTATUS"], "21")
        self.assertEqual(self.force(logon, wid, reason)["ERRCODE"], "0")
        maria = self.log_on(user="maria", password="maria5678")
        self.assertEqual(self.force(maria, wid, reason)["ERRCODE"], "1607")
        only_code = self.request_payout(logon, "CODEONLY")["WID"]
        self.assertEqual(self.force(logon, only_code, reason)["ERRCODE"], "1603")

        page = self.page(f"data1=1001&data2={logon['LoginID']}")
        self.assertIn("Customer lost phone &amp; code = gone &lt;b&gt;", page)
        report = self.command("getreport.asp", logon, {"STARTDATE": "2000-01-01",
                                                       "ENDDATE": "2999-01-01"})
        self.assertEqual(report["ACPAYCOUNT"], "2")

    def test_the_page_lists_the_withdrawals_for_an_open_login_only(self):
        logon = self.log_on()
        page = self.page(f"data1=1001&data2={logon['LoginID']}")
        for text in ("terminal 1001", "QUICKPAY", "CODEONLY", "receipt code only", "39.20"):
            self.assertIn(text, page)
        other_terminal = self.page(f"data1=1002&data2={logon['LoginID']}")
        for query in (f"data1=1002&data2={logon['LoginID']}", "data1=1001&data2=1",
                      "data1=x&data2="):
            with self.subTest(query=query):
                refused = self.page(query)
                self.assertIn("Please log in.", refused)
                self.assertNotIn("QUICKPAY", refused)
        self.assertNotIn("QUICKPAY", other_terminal)

    def open_account(self, logon, phone="", user="", email=""):
        return self.command("openac.asp", logon, {"data2": phone, "data3": user, "data4": email})

    def test_an_account_is_opened_once_and_takes_deposits(self):
        logon = self.log_on()
        opened = self.open_account(logon, "353861112223", "newclient", "new@example.com")
        self.assertEqual((opened["ERRCODE"], opened["USERNAME"], opened["ACCOUNT"]),
                         ("0", "newclient", "KV1003"))
        made_up = self.open_account(logon, phone="44.7700 900999")
        self.assertEqual((made_up["ERRCODE"], made_up["USERNAME"]), ("0", "kv1004"))
        deposit = self.command("placedeposit.asp", logon, {
            "BET_TYPE": "40000", "DACPHONE": "353861112223", "AMOUNT": "5", "RND": "1"})
        self.assertEqual(deposit["ERRCODE"], "0")

        cases = [  # phone, user, email, ERRCODE
            ("", "", "a@example.com", "-3"),
            ("3538", "", "", "-7000"),
            ("353-86", "someone", "", "-7000"),
            ("", "ab", "", "-203"),
            ("", "bad name!", "", "-203"),
            ("", "someone", "not-an-address", "-220"),
            ("353861112223", "someone", "", "-7032"),
            ("", "NEWCLIENT", "", "-205"),
            ("", "someone", "NEW@example.com", "-501"),
        ]
        for phone, user, email, errcode in cases:
            with self.subTest(phone=phone, user=user, email=email):
                reply = self.open_account(logon, phone, user, email)
                self.assertEqual(reply["ERRCODE"], errcode)
                self.assertNotIn("ACCOUNT", reply)
                self.assertTrue(reply["ERRMSG"])
        # Without a number and without an address, the typed user name is enough.
        self.assertEqual(self.open_account(logon, user="someone")["ACCOUNT"], "KV1005")

    def test_payout_commands_need_a_session(self):
        logon = self.log_on()
        for script in ("payoutparams.asp", "requestpayout.asp", "effectpayout.asp",
                       "openac.asp"):
            with self.subTest(script=script):
                self.assertEqual(self.command(script, logon, session_id=1)["STATUS"], "103")


if __name__ == "__main__":
    unittest.main()
