"""The fixture browsing commands of the demo server, over real HTTP."""

import unittest

import test_demo_server


class FixtureCommandsTest(test_demo_server.ServerFixture, unittest.TestCase):
    def offer_types(self, logon, cat=None):
        query = f"data1={logon['TerminalID']}" + (f"&cat={cat}" if cat is not None else "")
        return self.request("/kalvio/alphacodelist.asp",
                            {"loginid": logon["LoginID"], "sessionid": logon["SessionID"]},
                            query=query)

    @staticmethod
    def codes(reply, key="CATOFFER"):
        return [reply[f"{key}_{n}"] for n in range(1, int(reply["ITEM_COUNT"]) + 1)]

    def test_offer_types_of_all_leagues_or_of_one(self):
        logon = self.log_on()
        everything = self.offer_types(logon)
        self.assertEqual(everything["STATUS"], "0")
        self.assertEqual(self.codes(everything),
                         ["X", "DC", "OU", "HT", "BTS", "DNB", "CS", "HF", "WIN"])
        self.assertEqual(self.codes(everything, "OTCODE"), self.codes(everything))
        self.assertEqual((everything["CODESC_2"], everything["OTDESC_2"]),
                         ("Double Chance", "Double Chance"))
        self.assertEqual(self.codes(self.offer_types(logon, 0)), self.codes(everything))
        cases = [(1, ["X", "DC", "OU", "HT", "BTS", "CS", "HF", "WIN"]),
                 (3, ["X", "DC", "OU", "DNB", "CS", "HF", "WIN"]),
                 (99, ["X", "DC", "CS", "HF", "WIN"])]
        for cat, codes in cases:
            self.assertEqual(self.codes(self.offer_types(logon, cat)), codes, cat)
        refused = self.offer_types(logon, "1;DROP")
        self.assertEqual(refused["ERRCODE"], "1601")
        self.assertNotIn("ITEM_COUNT", refused)

    def test_offer_types_need_a_session(self):
        self.assertEqual(self.request("/kalvio/alphacodelist.asp", {}, query="data1=1001")
                         ["STATUS"], "103")


    def test_leagues_with_their_kind_and_number_of_fixtures(self):
        logon = self.log_on()
        reply = self.request("/kalvio/league.asp",
                             {"loginid": logon["LoginID"], "sessionid": logon["SessionID"]},
                             query=f"data1={logon['TerminalID']}&prn=1")
        leagues = {reply[f"LIGANUM_{n}"]: (reply[f"LIGANAME_{n}"], reply[f"EVENT_TYPE_{n}"],
                                          reply[f"FIXNUM_{n}"])
                   for n in range(1, int(reply["ITEM_COUNT"]) + 1)}
        self.assertEqual(leagues["1"], ("Premier Division", "1", "4"))
        self.assertEqual(leagues["4"], ("Championship Winner", "2", "2"))
        self.assertIn("999999", leagues)

    def fixture_command(self, script, query):
        # One logon per test: a second one of the same agent would find the first still open.
        if not hasattr(self, "logon"):
            self.logon = self.log_on()
        logon = self.logon
        return self.request(f"/kalvio/{script}",
                            {"loginid": logon["LoginID"], "sessionid": logon["SessionID"]},
                            query=f"data1={logon['TerminalID']}&{query}")

    @staticmethod
    def items(reply, *keys):
        return [tuple(reply[f"{key}_{n}"] for key in keys)
                for n in range(1, int(reply["ITEM_COUNT"]) + 1)]

    def test_offers_of_a_league_name_each_fixture_by_its_main_offer(self):
        reply = self.fixture_command("llofferurl.asp", "cat=3&oddstype=2")
        self.assertEqual(reply["LigaName"], "Cup Weekend")
        offers = self.items(reply, "FIXTUREID", "EVENTID", "OTCODE", "EVENTCODE", "CS_EVID",
                            "HF_EVID", "MIN_ACC")
        self.assertEqual(offers[:4], [("10080", "10080", "X", "1008", "10087", "10088", "1"),
                                      ("10080", "10081", "DC", "1008DC", "0", "0", "2"),
                                      ("10080", "10082", "OU", "1008OU", "0", "0", "2"),
                                      ("10080", "10083", "DNB", "1008DNB", "0", "0", "2")])
        self.assertEqual(len(offers), 8)
        self.assertEqual((reply["FIXNAME_1"], reply["OBJDESC21_1"], reply["OBJDESC22_1"],
                          reply["COMPID2_1"], reply["ACTIVEX_1"], reply["ACTIVEX_3"]),
                         ("Portland Borough v Fairview Athletic", "Portland Borough",
                          "Fairview Athletic", "100803", "1", "0"))
        self.assertRegex(reply["ODDS1_1"], r"^\d\.\d\d$")
        self.assertRegex(reply["ODDS2UK_1"], r"^\d+/\d+$")
        self.assertRegex(reply["ODDSXUS_1"], r"^[+-]\d+$")
        self.assertEqual(self.fixture_command("llofferurl.asp", "cat=77")["ITEM_COUNT"], "0")

    def test_outright_events_and_their_competitors(self):
        events = self.fixture_command("sp.asp", "bt=2&cat=4")
        self.assertEqual(self.items(events, "FIXID", "FIXNAME"),
                         [("7001", "Premier Division Winner"), ("7002", "First Division Winner")])
        competitors = self.fixture_command("sp.asp", "cat=4&evid=7002")
        self.assertEqual([item[:2] for item in self.items(competitors, "COMPID", "RES")],
                         [("700201", "Oakridge FC"), ("700202", "Lakeside United"),
                          ("700203", "Bramley Town")])
        self.assertRegex(competitors["ODDSUK_1"], r"^\d+/\d+$")
        self.assertEqual(self.fixture_command("sp.asp", "cat=4&evid=1")["ITEM_COUNT"], "0")

    def test_further_offers_of_one_fixture(self):
        reply = self.fixture_command("llgroupevents.asp", "evid=10010&oddstype=3")
        self.assertEqual((reply["CATID"], reply["LigaName"]), ("1", "Premier Division"))
        self.assertEqual(self.items(reply, "OTCODE", "OBJDESC31", "OBJDESC32"),
                         [("X", "1", "2"), ("DC", "1X", "X2"), ("OU", "Over", "Under"),
                          ("HT", "1", "2"), ("BTS", "Yes", "No")])
        self.assertRegex(reply["ODDSUS2_2"], r"^[+-]\d+$")
        self.assertEqual(self.fixture_command("llgroupevents.asp", "evid=10011")["ITEM_COUNT"],
                         "0", "an offer that is not a main one names no fixture")

    def test_correct_score_and_half_time_full_time_markets(self):
        scores = self.fixture_command("cs.asp", "cat=1&evid=10017")
        self.assertEqual([item[1] for item in self.items(scores, "COMPID", "RES")],
                         ["Harbour City 1-0", "Harbour City 2-0", "Harbour City 2-1",
                          "Draw 0-0", "Draw 1-1", "Draw 2-2", "Northgate United 0-1",
                          "Northgate United 0-2", "Northgate United 1-2"])
        self.assertEqual(scores["COMPID_1"], "1001701")
        halves = self.fixture_command("hf.asp", "cat=1&evid=10018")
        self.assertEqual([item[0] for item in self.items(halves, "RES")][:4],
                         ["1/1", "1/X", "1/2", "X/1"])
        for script, query in (("cs.asp", "cat=2&evid=10017"), ("hf.asp", "cat=1&evid=10017")):
            self.assertEqual(self.fixture_command(script, query)["ITEM_COUNT"], "0", script)

    def test_fixture_lists_refuse_fields_that_are_not_numbers(self):
        for script, query in (("llofferurl.asp", "cat=x"), ("sp.asp", "bt=2"),
                              ("sp.asp", "cat=4&evid=7001;"), ("llgroupevents.asp", "evid="),
                              ("cs.asp", "cat=1"), ("hf.asp", "evid=10018")):
            reply = self.fixture_command(script, query)
            self.assertEqual((reply["STATUS"], reply["ERRCODE"]), ("0", "1601"), script)
            self.assertNotIn("ITEM_COUNT", reply)

if __name__ == "__main__":
    unittest.main()


class BigLeagueTest(test_demo_server.ServerFixture, unittest.TestCase):
    extra_arguments = ["--big-league", "30"]

    def test_the_flag_adds_a_league_of_that_many_fixtures(self):
        logon = self.log_on()
        session = {"loginid": logon["LoginID"], "sessionid": logon["SessionID"]}
        leagues = self.request("/kalvio/league.asp", session, query=f"data1={logon['TerminalID']}")
        listed = {leagues[f"LIGANUM_{n}"]: (leagues[f"LIGANAME_{n}"], leagues[f"FIXNUM_{n}"])
                  for n in range(1, int(leagues["ITEM_COUNT"]) + 1)}
        self.assertEqual(listed["5"], ("Big League", "30"))
        self.assertEqual(listed["1"], ("Premier Division", "4"), "the others stay as they were")
        offers = self.request("/kalvio/llofferurl.asp", session,
                              query=f"data1={logon['TerminalID']}&cat=5&oddstype=1")
        main = [n for n in range(1, int(offers["ITEM_COUNT"]) + 1) if offers[f"OTCODE_{n}"] == "X"]
        self.assertEqual(len(main), 30)
        self.assertEqual(offers[f"FIXNAME_{main[-1]}"], "Club 00059 v Club 00060")
        self.assertEqual(offers[f"EVENTCODE_{main[0]}"], "20001")
