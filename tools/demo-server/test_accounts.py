"""Tests of the win payout and account report commands over real HTTP on loopback."""

import datetime
import itertools
import re
import unittest
import urllib.request

import test_commands_betting
import test_demo_server

_rnd = itertools.count(4711)


class AccountsTest(test_demo_server.ServerFixture, unittest.TestCase):
    def getwin(self, logon, receipt, kind="1"):
        return self.command("getwin.asp", logon, {"Type": kind, "RECEIPT": receipt})

    def inspay(self, logon, receipt):
        return self.command("inspay.asp", logon, {"Type": "2", "RECEIPT": receipt})

    def test_lookups_tell_each_kind_of_receipt_apart(self):
        logon = self.log_on()
        cases = [  # receipt, ERRCODE, BETID, PAYSTATUS, AMOUNT
            ("100001", "0", "17", "0", "125.50"),
            ("100002", "0", "18", "1", "40.00"),
            ("100003", "3", None, None, None),
            ("100004", "2", None, None, None),
            ("999999", "1", None, None, None),
            ("100001'--", "1", None, None, None),
        ]
        for receipt, errcode, bet_id, paystatus, amount in cases:
            with self.subTest(receipt=receipt):
                reply = self.getwin(logon, receipt)
                self.assertEqual(reply["STATUS"], "0")
                self.assertEqual(reply["ERRCODE"], errcode)
                self.assertEqual(reply.get("BETID"), bet_id)
                self.assertEqual(reply.get("PAYSTATUS"), paystatus)
                self.assertEqual(reply.get("AMOUNT"), amount)
        self.assertEqual(self.getwin(logon, "100001", kind="2")["ERRCODE"], "1401")

    def test_a_win_is_paid_once_and_then_counts_in_the_report(self):
        logon = self.log_on()
        first = self.inspay(logon, "100006")
        self.assertEqual(first["STATUS"], "0")
        self.assertGreaterEqual(int(first["PAYID"]), 7001)
        self.assertEqual(self.getwin(logon, "100006")["PAYSTATUS"], "1")
        # The paying terminal asking again gets its payout; any other terminal a refusal.
        self.assertEqual(self.inspay(logon, "100006"), first)
        other = self.inspay(self.log_on(user="maria", password="maria5678"), "100006")
        self.assertEqual((other["ERRCODE"], other["PAYID"]), ("4", "0"))
        self.assertEqual(self.inspay(logon, "100002")["PAYID"], "0")  # paid long ago
        self.assertEqual(self.inspay(logon, "100003")["PAYID"], "0")
        self.assertEqual(self.inspay(logon, "100004")["PAYID"], "0")

        report = self.command("getreport.asp", logon, {"STARTDATE": "2000-01-01",
                                                       "ENDDATE": "2999-01-01"})
        self.assertGreaterEqual(int(report["WINSCOUNT"]), 2)

    def test_the_report_sums_the_range_up_to_the_end_date(self):
        logon = self.log_on()
        cases = [  # start, end (the day after the last), expected values
            ("2024-03-05", "2024-03-06",
             {"BCOUNT": "1", "STAKES": "5.00", "TAX": "0.25", "CCOUNT": "1", "CAMOUNT": "5.00",
              "WINSCOUNT": "1", "WINSAMOUNT": "40.00", "DCOUNT": "0", "DAMOUNT": "0.00",
              "ACPAYCOUNT": "0", "ACPAYAMOUNT": "0.00", "BALANCE": "495.00"}),
            ("2024-03-04", "2024-03-08",
             {"BCOUNT": "4", "STAKES": "90.00", "TAX": "4.50", "DCOUNT": "1",
              "DAMOUNT": "100.00", "ACPAYCOUNT": "1", "ACPAYAMOUNT": "30.00",
              "BALANCE": "615.00"}),
            ("2024-03-06", "2024-03-07", {"BCOUNT": "0", "TAX": "0.00", "BALANCE": "565.00"}),
        ]
        for start, end, expected in cases:
            with self.subTest(start=start, end=end):
                reply = self.command("getreport.asp", logon,
                                     {"STARTDATE": start, "ENDDATE": end})
                self.assertEqual(reply["STATUS"], "0")
                self.assertEqual({k: reply[k] for k in expected}, expected)
        bad = self.command("getreport.asp", logon, {"STARTDATE": "5.3.2024", "ENDDATE": ""})
        self.assertEqual(bad["ERRCODE"], "1402")

    def deposit(self, logon, **fields):
        """A deposit with a new request number unless the fields give one (None: none)."""
        form = {"BET_TYPE": "40000", "RND": str(next(_rnd)), **fields}
        return self.command("placedeposit.asp", logon,
                            {name: value for name, value in form.items() if value is not None})

    def test_a_deposit_is_booked_with_a_receipt_and_its_time(self):
        logon = self.log_on()
        first = self.deposit(logon, DAC="kv1001", AMOUNT="12,5", RND="4711")
        self.assertEqual(first["ERRCODE"], "0")
        self.assertGreaterEqual(int(first["RECEIPT"]), 8001)
        self.assertEqual(first["TRANSNUM"], "D" + first["RECEIPT"])
        self.assertEqual(first["AMOUNT"], "12.50")
        for part in ("DATEDAY", "DATEMONTH", "DATEYEAR", "DATEHOUR", "DATEMIN", "DATESEC"):
            self.assertRegex(first[part], r"^\d+$")
        second = self.deposit(logon, DACPHONE="353871234567", AMOUNT="20")
        self.assertEqual(second["ERRCODE"], "0")
        self.assertEqual(int(second["RECEIPT"]), int(first["RECEIPT"]) + 1)

        report = self.command("getreport.asp", logon, {"STARTDATE": "2000-01-01",
                                                       "ENDDATE": "2999-01-01"})
        self.assertGreaterEqual(int(report["DCOUNT"]), 4)

    def test_a_deposit_refuses_bad_input_and_books_nothing(self):
        logon = self.log_on()
        cases = [  # fields, ERRCODE
            ({"DAC": "KV1001", "AMOUNT": "5", "BET_TYPE": "1"}, "1501"),
            ({"AMOUNT": "5"}, "1502"),
            ({"DAC": "KV1001", "DACPHONE": "353871234567", "AMOUNT": "5"}, "1502"),
            ({"DAC": "KV1001", "AMOUNT": ""}, "1503"),
            ({"DAC": "KV1001", "AMOUNT": "0"}, "1503"),
            ({"DAC": "KV1001", "AMOUNT": "-5"}, "1503"),
            ({"DAC": "KV1001", "AMOUNT": "1.005"}, "1503"),
            ({"DAC": "KV1001", "AMOUNT": "1.2.3"}, "1503"),
            ({"DAC": "KV1001", "AMOUNT": "100000.01"}, "1503"),
            ({"DAC": "KV1001", "AMOUNT": "\u0665"}, "1503"),  # an Arabic-Indic five
            ({"DAC": "KV1001", "AMOUNT": "5", "RND": None}, "1504"),
            ({"DAC": "KV1001", "AMOUNT": "5", "RND": "0"}, "1504"),
            ({"DAC": "KV1001", "AMOUNT": "5", "RND": "-7"}, "1504"),
            ({"DAC": "KV1001", "AMOUNT": "5", "RND": "12.5"}, "1504"),
            ({"DAC": "KV1001", "AMOUNT": "5", "RND": "99999999999999999999"}, "1504"),
            ({"DAC": "NOSUCH", "AMOUNT": "5"}, "3"),
            ({"DAC": "KV1001' OR '1'='1", "AMOUNT": "5"}, "3"),
            ({"DACPHONE": "353000", "AMOUNT": "5"}, "3"),
        ]
        for fields, errcode in cases:
            with self.subTest(fields=fields):
                reply = self.deposit(logon, **fields)
                self.assertEqual(reply["ERRCODE"], errcode)
                self.assertNotIn("RECEIPT", reply)
        booked = self.deposit(logon, DAC="KV1002", AMOUNT="1")
        self.assertEqual(booked["RECEIPT"], "8001")

    def test_commands_need_a_session_and_the_ledger_page_is_served(self):
        logon = self.log_on()
        self.assertEqual(self.command("getwin.asp", logon, {"Type": "1", "RECEIPT": "100001"},
                                      session_id=1)["STATUS"], "103")
        with urllib.request.urlopen(self.origin + "/web/ledger.html?terminalid=1001",
                                    timeout=10) as page:
            self.assertIn(b"Terminal ledger", page.read())


    def ledger(self, terminal="1001"):
        with urllib.request.urlopen(f"{self.origin}/web/ledger.html?terminalid={terminal}",
                                    timeout=10) as page:
            return page.read().decode("utf-8")

    def test_the_ledger_lists_the_accounts_entries_as_booked(self):
        logon = self.log_on()
        self.assertEqual(self.command("place.asp", logon,
                                      test_commands_betting.coupon("12.34"))["ERRCODE"], "0")
        self.assertEqual(self.deposit(logon, DAC="KV1002", AMOUNT="56.78")["ERRCODE"], "0")
        self.assertNotEqual(self.inspay(logon, "100005")["PAYID"], "0")
        page = self.ledger()
        self.assertIn("Dublin Central, terminal <span id=\"terminal\">1001</span>", page)
        rows = re.findall(r"<tr><td>(.*?)</td><td>(.*?)</td><td>(.*?)</td><td>(.*?)</td>"
                          r"<td>(.*?)</td></tr>", page)
        self.assertEqual(rows[0], ("", "Opening float", "", "", "500.00"))
        # Every entry in time order, the seeded ones and today's bookings, each with its amount.
        self.assertEqual(rows[1][:4],
                         ("2024-03-04 10:15:00", "Bet taken (stake tax 0.50)", "", "10.00"))
        today = str(datetime.date.today())
        booked = [row[1:4] for row in rows if row[0].startswith(today)]
        for entry in (("Bet taken", "", "12.34"), ("Deposit", "", "56.78"),
                      ("Win paid out", "1250.00", "")):
            self.assertIn(entry, booked)
        self.assertEqual(rows, sorted(rows, key=lambda row: row[0]))
        # The balance after the last entry is the report's balance.
        report = self.command("getreport.asp", logon, {"STARTDATE": "2000-01-01",
                                                       "ENDDATE": "2999-01-01"})
        self.assertEqual(rows[-1][4], report["BALANCE"])

    def test_the_ledger_shows_no_entries_without_an_open_login_of_the_terminal(self):
        logon = self.log_on()
        self.assertIn("Bet taken", self.ledger())
        for terminal in ("1002", "9999", "x", "1001%20OR%201=1"):
            with self.subTest(terminal=terminal):
                page = self.ledger(terminal)
                self.assertIn("Please log in", page)
                self.assertNotIn("Bet taken", page)
        self.command("logout.asp", logon, {"logoutlogid": logon["LoginID"]})
        self.assertNotIn("Bet taken", self.ledger())


if __name__ == "__main__":
    unittest.main()
