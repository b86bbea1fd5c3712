"""The print window's fixture list commands of the demo server, over real HTTP."""

import unittest

import test_demo_server


class PrintingCommandsTest(test_demo_server.ServerFixture, unittest.TestCase):
    def get(self, script, logon, query):
        return self.request(f"/kalvio/{script}",
                            {"loginid": logon["LoginID"], "sessionid": logon["SessionID"]},
                            query=f"data1={logon['TerminalID']}&{query}")

    @staticmethod
    def items(reply, *keys):
        return [tuple(reply.get(f"{key}_{n}") for key in keys)
                for n in range(1, int(reply["ITEM_COUNT"]) + 1)]

    def test_fixtures_for_printing_follow_the_chosen_offer_types(self):
        logon = self.log_on()
        cases = [("0", ["1008", "1009"]),
                 ("", ["1008", "1009"]),
                 ("DC", ["1008", "1008DC", "1009", "1009DC"]),
                 ("dnb,DC,ZZ", ["1008", "1008DC", "1008DNB", "1009", "1009DC", "1009DNB"])]
        for ot, codes in cases:
            reply = self.get("llprn.asp", logon, f"oddstype=2&cat=3&ot={ot}")
            self.assertEqual(reply["STATUS"], "0")
            self.assertEqual([code for code, in self.items(reply, "EVENTCODE")], codes, ot)

        reply = self.get("llprn.asp", logon, "oddstype=1&cat=3&ot=DNB")
        first = self.items(reply, "FIXNAME", "ODDS1", "ODDSX", "ODDS2", "MIN_ACC", "KICKOFFVAL")
        self.assertEqual(first[0][0], "Portland Borough v Fairview Athletic")
        self.assertRegex(first[0][1], r"^\d\.\d\d$")
        self.assertEqual(first[0][4], "1")
        # 19 December 2026, 15:00 is day 46375.625 since 30 December 1899, less two.
        self.assertEqual(first[0][5], "46373.6250000000")
        self.assertEqual(first[1][0], "Portland Borough v Fairview Athletic - Draw No Bet")
        self.assertEqual(first[1][2], "", "draw no bet has no draw")

    def test_an_outright_league_has_no_fixtures_and_a_bad_number_is_refused(self):
        logon = self.log_on()
        self.assertEqual(self.get("llprn.asp", logon, "oddstype=1&cat=4&ot=0")["ITEM_COUNT"], "0")
        for query in ("oddstype=1&cat=x&ot=0", "oddstype=one&cat=1&ot=0"):
            refused = self.get("llprn.asp", logon, query)
            self.assertEqual(refused["ERRCODE"], "1601", query)
            self.assertNotIn("ITEM_COUNT", refused)

    def test_outright_competitors_event_after_event_in_the_odds_type_asked_for(self):
        logon = self.log_on()
        reply = self.get("spall.asp", logon, "ot=2&cat=4")
        self.assertEqual(reply["STATUS"], "0")
        rows = self.items(reply, "EVENTID", "EVENTNAME", "RESULT")
        self.assertEqual([row[0] for row in rows], ["7001"] * 4 + ["7002"] * 3)
        self.assertEqual(rows[4][1:], ("First Division Winner", "Oakridge FC"))
        # 22 May 2027, 15:00, the day count as the terminal shows it.
        self.assertEqual(reply["KICKOFFVAL"], "46529.6250000000")
        self.assertRegex(reply["ODDSUK_1"], r"^\d+/\d+$")
        self.assertNotIn("ODDSUS_1", reply)
        american = self.get("spall.asp", logon, "ot=3&cat=4")
        self.assertRegex(american["ODDSUS_1"], r"^[+-]\d+$")
        self.assertNotIn("ODDSUK_1", american)
        self.assertEqual(american["ODDS_1"], reply["ODDS_1"])
        self.assertEqual(self.get("spall.asp", logon, "ot=1&cat=1")["ITEM_COUNT"], "0")
        self.assertEqual(self.get("spall.asp", logon, "ot=1&cat=1;DROP")["ERRCODE"], "1601")

    def test_both_need_a_session(self):
        for script in ("llprn.asp", "spall.asp"):
            self.assertEqual(self.request(f"/kalvio/{script}", {}, query="data1=1001&cat=1")
                             ["STATUS"], "103", script)


if __name__ == "__main__":
    unittest.main()
