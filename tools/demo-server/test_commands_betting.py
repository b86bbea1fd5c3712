"""The SMS receipt and the stake authorisation of the demo server, over real HTTP."""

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
