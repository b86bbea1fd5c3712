"""The fixture browsing commands of the demo server, over real HTTP."""

import unittest

import test_demo_server


class FixtureCommandsTest(unittest.TestCase):
    # The helpers of DemoServerTest through its module: a test class bound to a name here
    # would run its tests here again.
    extra_arguments = []
    setUp = test_demo_server.DemoServerTest.setUp
    tearDown = test_demo_server.DemoServerTest.tearDown
    request = test_demo_server.DemoServerTest.request
    log_on = test_demo_server.DemoServerTest.log_on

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

if __name__ == "__main__":
    unittest.main()
