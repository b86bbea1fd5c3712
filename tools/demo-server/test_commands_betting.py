"""Bet placement, the SMS receipt and the stake authorisation of the demo server, over real
HTTP."""

import unittest

import test_demo_server


class BettingCommandsTest(unittest.TestCase):
    # The helpers of DemoServerTest through its module: a test class bound to a name here
    # would run its tests here again.
    extra_arguments = []
    setUp = test_demo_server.DemoServerTest.setUp
    tearDown = test_demo_server.DemoServerTest.tearDown
    request = test_demo_server.DemoServerTest.request
    log_on = test_demo_server.DemoServerTest.log_on
    command = test_demo_server.DemoServerTest.command

    @staticmethod
    def coupon(stake, count=2):
        fields = {"BET_TYPE": "35000", "LC": "35000", "COUPON_TYPE": "35000",
                  "MCOUNT": str(count), "STAKE": stake, "TOT_ODDS": "2.50", "RND": "123456789",
                  "OBJECTS_ARR": ",".join(str(100 + n) for n in range(count)),
                  "EVENT_ARR": ",".join(str(n) for n in range(count)),
                  "ODDS_ARR": ",".join("1.58" for _ in range(count)),
                  "OBJ_DATA_ARR": ";".join(f"{100 + n},1.58,4,0042" for n in range(count))}
        fields.update({f"BET_TYPE_{n}": "1" for n in range(1, count + 1)})
        return fields

    def test_a_bet_is_placed_refused_below_the_minimum_or_above_the_allowed_stake(self):
        logon = self.log_on()
        placed = self.command("place.asp", logon, self.coupon("10.00"))
        self.assertEqual((placed["STATUS"], placed["ERRCODE"]), ("0", "0"))
        bet_id = int(placed["BETID"])
        self.assertEqual(placed["RECEIPT"], str(100000 + bet_id))
        self.assertEqual(placed["TRANSNUM"], str(800000 + bet_id))
        self.assertEqual((placed["NETSTAKE"], placed["MAXWIN"]), ("10.00", "25.00"))
        for key in ("DATEDAY", "DATEMONTH", "DATEYEAR", "DATEHOUR", "DATEMIN", "DATESEC",
                    "PREBETCODE"):
            self.assertTrue(placed[key], key)
        cases = [("0.99", "-3523", None), ("1.00", "0", None), ("100.00", "0", None),
                 ("100.01", "-3522", "100.00"), ("abc", "-3523", None)]
        for stake, code, max_bet in cases:
            reply = self.command("place.asp", logon, self.coupon(stake))
            self.assertEqual(reply["ERRCODE"], code, stake)
            self.assertEqual(reply.get("MAXBET"), max_bet, stake)
            if code != "0":
                self.assertTrue(reply["BETERRMSG"], stake)
        refused = self.command("place.asp", logon, self.coupon("500"))
        self.assertEqual(refused["AuthorizeEnabled"], "1")
        self.assertGreater(int(refused["BETID"]), bet_id)  # authorisation names this bet
        broken = self.coupon("10.00", count=3)
        broken["OBJ_DATA_ARR"] = "100,1.58,4,0042"
        self.assertEqual(self.command("place.asp", logon, broken)["ERRCODE"], "-3501")

    def test_an_sms_needs_a_whole_international_number(self):
        logon = self.log_on()
        cases = [(" 353871234567", "1"), ("353.87.1234567", "1"), ("353123456", "0"),
                 ("35387123456a", "0"), ("", "0")]
        for mobile, status in cases:
            reply = self.command("smsreceipt.asp", logon, {"bid": "4711", "mob": mobile})
            self.assertEqual(reply["SMSSTATUS"], status, mobile)
            self.assertTrue(reply["SMSMSG"])

    def test_an_authorisation_waits_twice_then_offers_and_issues_on_acceptance(self):
        logon = self.log_on()

        def auth(bet_id, code=None):
            fields = {"data3": str(bet_id)}
            if code is not None:
                fields["data4"] = str(code)
            return self.command("babauth.asp", logon, fields)

        first = auth(4711)
        self.assertEqual((first["AUSTATUS"], first["TRANSNUM"]), ("2", "0"))
        second = auth(4711, first["RESPSTATUS"])
        self.assertEqual(second["AUSTATUS"], "3")
        offer = auth(4711, second["RESPSTATUS"])
        self.assertEqual((offer["AUSTATUS"], offer["AUTHAMOUNT"]), ("11", "25.00"))
        issued = auth(4711, 15)
        self.assertEqual(issued["AUSTATUS"], "11")
        self.assertEqual(issued["TRANSNUM"], "704711")
        self.assertEqual(issued["NETSTAKE"], "25.00")

        auth(4719)
        auth(4719, 2)
        self.assertEqual(auth(4719, 3)["AUSTATUS"], "9")  # a bet id ending in 9 is refused
        auth(4720)
        self.assertEqual(auth(4720, 14)["AUSTATUS"], "9")  # withdrawn
        self.assertEqual(auth(4721, 2)["AUSTATUS"], "0")  # never requested


if __name__ == "__main__":
    unittest.main()
