"""Event look-up by code and prepared coupons of the demo server, over real HTTP."""

import unittest

import catalogue
import test_demo_server


class EventCommandsTest(test_demo_server.ServerFixture, unittest.TestCase):
    def event_list(self, logon, code):
        return self.request("/kalvio/eventlist.asp", {"loginid": logon["LoginID"],
                                                      "sessionid": logon["SessionID"]},
                            query=f"data1={logon['TerminalID']}&evcode={code}")

    def test_an_event_is_found_by_number_and_alpha_code(self):
        logon = self.log_on()
        main = self.event_list(logon, "1001")
        extra = self.event_list(logon, "1001dc")
        self.assertEqual(main["ITEM_COUNT"], "1")
        self.assertEqual(main["League"], "Harbour City v Northgate United")
        self.assertEqual((main["BetTypeCode"], extra["BetTypeCode"]), ("X", "DC"))
        self.assertEqual(main["EventGroupID"], extra["EventGroupID"])
        self.assertNotEqual(main["EventID"], extra["EventID"])
        self.assertEqual(main["Active_X"], "1")
        self.assertEqual(self.event_list(logon, "1001OU")["Active_X"], "0")
        for key in ("Odds1", "OddsX", "Odds2"):
            self.assertTrue(1.2 <= float(main[key]) <= 6.0, key)
        self.assertEqual(self.event_list(logon, "9999")["ITEM_COUNT"], "0")

    def test_a_prepared_coupon_lists_its_items_with_the_chosen_outcomes(self):
        logon = self.log_on()
        reply = self.command("prebeteventlist.asp", logon)
        self.assertEqual(reply["ITEM_COUNT"], "0")
        reply = self.request("/kalvio/prebeteventlist.asp",
                             {"loginid": logon["LoginID"], "sessionid": logon["SessionID"]},
                             query=f"data1={logon['TerminalID']}&code=pb1001")
        self.assertEqual(reply["ITEM_COUNT"], "3")
        self.assertEqual(reply["EventCode_2"], "1002DC")
        self.assertEqual(reply["Teams_1"], "Harbour City v Northgate United")
        self.assertEqual(reply["SelectedObjectID_3"], reply["ObjectID_2_3"])

    def test_fractional_and_moneyline_texts(self):
        for value, uk, us in (("2.50", "3/2", "+150"), ("1.50", "1/2", "-200"),
                              ("3.00", "2/1", "+200")):
            decimal_value = catalogue.decimal.Decimal(value)
            self.assertEqual(catalogue.fractional(decimal_value), uk)
            self.assertEqual(catalogue.moneyline(decimal_value), us)


if __name__ == "__main__":
    unittest.main()
