"""Computer-generated bets of the demo server, over real HTTP."""

import decimal
import math
import unittest

import catalogue

import test_demo_server


class CgbCommandsTest(test_demo_server.ServerFixture, unittest.TestCase):
    def test_a_generated_coupon_reaches_the_win_and_is_placed_once(self):
        logon = self.log_on()
        params = self.command("getcgbparams.asp", logon)
        self.assertEqual(params["SCOUNT"], "4")
        self.assertEqual(params["PAMOUNT_3"], "100.00")

        coupon = self.command("gencgb.asp", logon, {"stake": "5", "win": "50,5", "cid": "1"})
        cgb_id, count = int(coupon["CGBID"]), int(coupon["ITEM_COUNT"])
        self.assertGreater(cgb_id, 0)
        self.assertGreater(count, 1)
        self.assertIn(" - ", coupon["FIX_1_Event"])
        self.assertEqual(coupon["KO_MONTH_1"], "11")  # December, counted from 0

        fields = {"CT": "30000", "MCOUNT": str(count), "CGBID": str(cgb_id),
                  "CGBPAYOUT": "50.50", "COUPON_TYPE": "30000", "STAKE": "5.00"}
        placed = self.command("placecgb.asp", logon, fields)
        self.assertEqual(placed["ERRCODE"], "0")
        self.assertGreaterEqual(decimal.Decimal(placed["MAXWIN"]), decimal.Decimal("50.50"))
        self.assertEqual(placed["RECEIPT"], str(100000 + int(placed["BETID"])))
        # Placed again, it is the same bet; another terminal cannot place it.
        self.assertEqual(self.command("placecgb.asp", logon, fields), placed)
        maria = self.log_on(user="maria", password="maria5678")
        self.assertEqual(self.command("placecgb.asp", maria, fields)["ERRCODE"], "-3530")

    def test_every_offered_pair_gets_odds_close_above_its_target_or_nothing(self):
        logon = self.log_on()
        params = self.command("getcgbparams.asp", logon)
        stakes = [params[f"SAMOUNT_{n}"] for n in range(1, int(params["SCOUNT"]) + 1)]
        wins = [params[f"PAMOUNT_{n}"] for n in range(1, int(params["PCOUNT"]) + 1)]
        generated = 0
        for stake in stakes:
            for win in wins:
                coupon = self.command("gencgb.asp", logon,
                                      {"stake": stake, "win": win, "cid": "1"})
                if coupon["CGBID"] == "-1":
                    continue
                generated += 1
                count = int(coupon["ITEM_COUNT"])
                total = math.prod(
                    catalogue.offered_odds(int(coupon[f"FIX_{n}_Objectid"]), 1)
                    for n in range(1, count + 1))
                target = decimal.Decimal(win) / decimal.Decimal(stake)
                self.assertGreaterEqual(total, target, (stake, win))
                self.assertLessEqual(total, target * decimal.Decimal("1.25"), (stake, win))
        # Nearly every pair can be met from the catalogue.
        self.assertGreaterEqual(generated, len(stakes) * len(wins) - 2)

    def test_nothing_is_generated_for_a_win_not_above_the_stake(self):
        logon = self.log_on()
        for stake, win in (("10", "10"), ("0", "50"), ("x", "50")):
            coupon = self.command("gencgb.asp", logon, {"stake": stake, "win": win, "cid": "1"})
            self.assertEqual(coupon["CGBID"], "-1", (stake, win))


if __name__ == "__main__":
    unittest.main()
