"""Bet placement, the SMS receipt and the stake authorisation of the demo server, over real
HTTP."""

import datetime
import decimal
import itertools
import sqlite3
import unittest

import catalogue
import test_demo_server

_rnd = itertools.count(100000001)


def outcome(object_id):
    """(object id, event id, decimal odds) of an outcome of the catalogue."""
    for fixture in catalogue.FIXTURES:
        for event in fixture.events:
            for candidate in event.outcomes:
                if candidate.object_id == object_id:
                    return object_id, event.event_id, candidate.odds
    raise KeyError(object_id)


# Two home wins whose exact total odds, 1.75 x 2.06 = 3.605, lie on a half cent: the
# terminal's binary product prints as 3.60, decimal rounding gives 3.61.
HALF_CENT_PAIR = [outcome(100201), outcome(100503)]


def coupon(stake, count=2, selections=None):
    """A "PLACE" request as the terminal composes it, for home wins of the first fixtures
    (or the given (object, event, odds) selections), each with a new RND."""
    selections = selections or [outcome(f.events[0].outcomes[0].object_id)
                                for f in catalogue.FIXTURES[:count]]
    count = len(selections)
    total = 1.0
    for _, _, odds in selections:
        total *= float(odds)  # as the terminal multiplies: binary floating point
    fields = {"BET_TYPE": "35000", "LC": "35000", "COUPON_TYPE": "35000",
              "MCOUNT": str(count), "STAKE": stake, "TOT_ODDS": f"{total:.2f}",
              "RND": str(next(_rnd)),
              "OBJECTS_ARR": ",".join(str(obj) for obj, _, _ in selections),
              "EVENT_ARR": ",".join(str(event) for _, event, _ in selections),
              "ODDS_ARR": ",".join(f"{odds:.2f}" for _, _, odds in selections),
              "OBJ_DATA_ARR": ";".join(f"{obj},{odds:.2f},4,{42 + n:04d}"
                                       for n, (obj, _, odds) in enumerate(selections))}
    fields.update({f"BET_TYPE_{n}": "1" for n in range(1, count + 1)})
    return fields


def max_win(stake, selections):
    total = decimal.Decimal(stake)
    for _, _, odds in selections:
        total *= odds
    return str(total.quantize(decimal.Decimal("0.01"), rounding=decimal.ROUND_HALF_UP))


class BettingCommandsTest(test_demo_server.ServerFixture, unittest.TestCase):
    def test_a_bet_is_placed_refused_below_the_minimum_or_above_the_allowed_stake(self):
        logon = self.log_on()
        placed = self.command("place.asp", logon, coupon("10.00"))
        self.assertEqual((placed["STATUS"], placed["ERRCODE"]), ("0", "0"))
        bet_id = int(placed["BETID"])
        self.assertEqual(placed["RECEIPT"], str(100000 + bet_id))
        self.assertEqual(placed["TRANSNUM"], str(800000 + bet_id))
        self.assertEqual((placed["NETSTAKE"], placed["MAXWIN"]),
                         ("10.00", max_win("10.00", [outcome(100101), outcome(100201)])))
        for key in ("DATEDAY", "DATEMONTH", "DATEYEAR", "DATEHOUR", "DATEMIN", "DATESEC",
                    "PREBETCODE"):
            self.assertTrue(placed[key], key)
        cases = [("0.99", "-3523", None), ("1.00", "0", None), ("100.00", "0", None),
                 ("100.01", "-3522", "100.00"), ("abc", "-3523", None),
                 ("10.005", "-3523", None)]
        for stake, code, max_bet in cases:
            reply = self.command("place.asp", logon, coupon(stake))
            self.assertEqual(reply["ERRCODE"], code, stake)
            self.assertEqual(reply.get("MAXBET"), max_bet, stake)
            if code != "0":
                self.assertTrue(reply["BETERRMSG"], stake)
        refused = self.command("place.asp", logon, coupon("500"))
        self.assertEqual(refused["AuthorizeEnabled"], "1")
        self.assertGreater(int(refused["BETID"]), bet_id)  # authorisation names this bet
        broken = coupon("10.00", count=3)
        broken["OBJ_DATA_ARR"] = broken["OBJ_DATA_ARR"].split(";")[0]
        self.assertEqual(self.command("place.asp", logon, broken)["ERRCODE"], "-3501")

    def test_a_coupon_is_checked_against_the_catalogue_and_refused_whole(self):
        logon = self.log_on()
        first = self.command("place.asp", logon, coupon("10.00"))
        self.assertEqual(first["ERRCODE"], "0")
        pair = HALF_CENT_PAIR
        over, draw = outcome(100121), outcome(100122)  # over/under: the draw is not offered
        cs = (catalogue.correct_scores(catalogue.FIXTURES[0])[0][0],
              catalogue.FIXTURES[0].events[0].event_id,
              catalogue.correct_scores(catalogue.FIXTURES[0])[0][2])
        home = outcome(100101)

        def changed(**fields):
            return lambda c: c.update(fields)

        def odds_at(n, text):
            def change(c):
                odds = c["ODDS_ARR"].split(",")
                odds[n] = text
                c["ODDS_ARR"] = ",".join(odds)
            return change

        def object_data_at(n, part, text):
            # Group n of OBJ_DATA_ARR: object, odds, result code, check number.
            def change(c):
                groups = [group.split(",") for group in c["OBJ_DATA_ARR"].split(";")]
                groups[n][part] = text
                c["OBJ_DATA_ARR"] = ";".join(",".join(group) for group in groups)
            return change

        cases = [  # what the case is, selections, change to the request, ERRCODE
            ("as sent", None, None, "0"),
            ("terminal's rounding of a half cent", pair, changed(TOT_ODDS="3.60"), "0"),
            ("decimal rounding of a half cent", pair, changed(TOT_ODDS="3.61"), "0"),
            ("a cent below", pair, changed(TOT_ODDS="3.59"), "-3541"),
            ("a cent above", pair, changed(TOT_ODDS="3.62"), "-3541"),
            ("negative total", None, changed(TOT_ODDS="-1000"), "-3541"),
            ("huge total", None, changed(TOT_ODDS="1e30"), "-3541"),
            ("no total", None, changed(TOT_ODDS=""), "-3541"),
            ("fractional odds", [home], odds_at(0, catalogue.fractional(home[2])), "0"),
            ("moneyline odds", [home], odds_at(0, catalogue.moneyline(home[2])), "0"),
            ("other odds shown", None, odds_at(1, "9.99"), "-3541"),
            ("odds not a number", None, odds_at(1, "nan"), "-3541"),
            ("other odds in the object data", None, object_data_at(0, 1, "9.99"), "-3541"),
            ("a correct score", [home, cs], changed(BET_TYPE_2="3"), "0"),
            ("a correct score named a match result", [home, cs], None, "-3501"),
            ("a draw not offered", [home, draw], None, "-3501"),
            ("an over/under outcome", [home, over], None, "0"),
            ("no such outcome", [home, (100, 1, decimal.Decimal("1.58"))], None, "-3501"),
            ("the same outcome twice", [home, home], None, "-3501"),
            ("request number 0", None, changed(RND="0"), "-3501"),
            ("no request number", None, changed(RND=""), "-3501"),
            ("check number of five digits", None, object_data_at(0, 3, "12345"), "-3501"),
            ("object data of another object", None, object_data_at(1, 0, "100101"), "-3501"),
        ]
        booked = 0
        for name, selections, change, errcode in cases:
            with self.subTest(name):
                fields = coupon("10.00", selections=selections)
                if change:
                    change(fields)
                reply = self.command("place.asp", logon, fields)
                self.assertEqual(reply["ERRCODE"], errcode)
                if errcode == "0":
                    booked += 1
                    self.assertEqual(reply["MAXWIN"], max_win(
                        "10.00", selections or [outcome(100101), outcome(100201)]))
                else:
                    self.assertTrue(reply["BETERRMSG"])
                    self.assertNotIn("BETID", reply)
        # Refused coupons booked nothing: bet ids follow on without gaps.
        last = self.command("place.asp", logon, coupon("10.00"))
        self.assertEqual(int(last["BETID"]), int(first["BETID"]) + booked + 1)

    def test_an_sms_needs_a_whole_international_number(self):
        logon = self.log_on()
        cases = [(" 353871234567", "1"), ("353.87.1234567", "1"), ("353123456", "0"),
                 ("35387123456a", "0"), ("", "0")]
        for mobile, status in cases:
            reply = self.command("smsreceipt.asp", logon, {"bid": "4711", "mob": mobile})
            self.assertEqual(reply["SMSSTATUS"], status, mobile)
            self.assertTrue(reply["SMSMSG"])

    def refused_bet(self, logon, ending=None):
        """The id of a bet of this terminal refused for its stake (one whose id ends in the
        digit given, when one is given)."""
        while True:
            reply = self.command("place.asp", logon, coupon("150.00"))
            self.assertEqual(reply["ERRCODE"], "-3522")
            bet_id = int(reply["BETID"])
            if ending is None or bet_id % 10 == ending:
                return bet_id

    def auth(self, logon, bet_id, code=None):
        fields = {"data3": str(bet_id)}
        if code is not None:
            fields["data4"] = str(code)
        return self.command("babauth.asp", logon, fields)

    def bet_row(self, bet_id):
        with sqlite3.connect(self.db) as db:
            return db.execute("SELECT terminal_id, stake, accepted FROM bets WHERE id = ?",
                              (bet_id,)).fetchone()

    def test_an_authorisation_waits_twice_then_offers_and_issues_on_acceptance(self):
        logon = self.log_on()
        bet_id = self.refused_bet(logon)
        first = self.auth(logon, bet_id)
        self.assertEqual((first["AUSTATUS"], first["TRANSNUM"]), ("2", "0"))
        second = self.auth(logon, bet_id, first["RESPSTATUS"])
        self.assertEqual(second["AUSTATUS"], "3")
        offer = self.auth(logon, bet_id, second["RESPSTATUS"])
        self.assertEqual((offer["AUSTATUS"], offer["AUTHAMOUNT"]), ("11", "25.00"))
        self.assertEqual(self.bet_row(bet_id), (1001, "150.00", 0))  # not booked before
        issued = self.auth(logon, bet_id, 15)
        self.assertEqual(issued["AUSTATUS"], "11")
        self.assertEqual(issued["TRANSNUM"], str(700000 + bet_id))
        self.assertEqual(issued["NETSTAKE"], "25.00")

        refused = self.refused_bet(logon, ending=9)
        self.auth(logon, refused)
        self.auth(logon, refused, 2)
        self.assertEqual(self.auth(logon, refused, 3)["AUSTATUS"], "9")  # an id ending in 9
        withdrawn = self.refused_bet(logon)
        self.auth(logon, withdrawn)
        self.assertEqual(self.auth(logon, withdrawn, 14)["AUSTATUS"], "9")
        never = self.refused_bet(logon)
        self.assertEqual(self.auth(logon, never, 2)["AUSTATUS"], "0")  # never requested
        for bet in (refused, withdrawn, never):
            self.assertEqual(self.bet_row(bet)[2], 0, bet)

    def test_an_accepted_authorisation_books_the_bet_and_answers_with_its_receipt(self):
        logon = self.log_on()
        bet_id = self.refused_bet(logon)
        for code in (None, 2, 3):
            self.auth(logon, bet_id, code)
        issued = self.auth(logon, bet_id, 15)
        self.assertEqual(issued["ERRCODE"], "0")
        self.assertEqual(issued["BETID"], str(bet_id))
        self.assertEqual(issued["RECEIPT"], str(100000 + bet_id))
        self.assertEqual(issued["TRANSNUM"], str(700000 + bet_id))
        self.assertEqual((issued["GROSSTAKE"], issued["STAKETAX"]), ("25.00", "0.00"))
        # The win is the authorised stake at the odds the server priced the bet at.
        self.assertEqual(issued["MAXWIN"], max_win("25.00", [outcome(100101), outcome(100201)]))
        self.assertEqual(self.bet_row(bet_id), (1001, "25.00", 1))
        for key in ("DATEDAY", "DATEMONTH", "DATEYEAR", "DATEHOUR", "DATEMIN", "DATESEC"):
            self.assertTrue(issued[key], key)

        # Asked again, in any step, the authorisation answers as booked and books nothing more.
        again = [self.auth(logon, bet_id, code) for code in (15, 11, None)]
        self.assertEqual(again, [issued] * 3)
        with sqlite3.connect(self.db) as db:
            stakes = db.execute("SELECT COUNT(*) FROM account_entries WHERE kind = 'bet'"
                                " AND cents = 2500").fetchone()[0]
        self.assertEqual(stakes, 1)

    def test_only_the_terminals_own_refused_bet_can_be_authorised(self):
        demo = self.log_on()
        maria = self.log_on(user="maria", password="maria5678")
        self.assertEqual(maria["TerminalID"], "1002")
        accepted_bet = self.command("place.asp", demo, coupon("10.00"))["BETID"]
        demo_bet = self.refused_bet(demo)
        # No such bet, a bet that was booked, another terminal's bet: nothing to authorise.
        for logon, bet_id in ((demo, 424242), (demo, accepted_bet), (maria, demo_bet)):
            with self.subTest(terminal=logon["TerminalID"], bet=bet_id):
                reply = self.auth(logon, bet_id)
                self.assertEqual(reply["ERRCODE"], "1403")
                self.assertNotIn("AUSTATUS", reply)
                self.assertEqual(self.auth(logon, bet_id, 2)["AUSTATUS"], "0")
                self.assertEqual(self.auth(logon, bet_id, 15)["AUSTATUS"], "0")

        for code in (None, 2, 3):
            self.auth(demo, demo_bet, code)
        issued = self.auth(demo, demo_bet, 15)
        self.assertEqual(issued["TRANSNUM"], str(700000 + demo_bet))
        # Another terminal asking about the bet changes nothing: the repeat still gets its answer.
        self.assertEqual(self.auth(maria, demo_bet)["ERRCODE"], "1403")
        self.auth(maria, demo_bet, 14)
        self.assertEqual(self.auth(demo, demo_bet, 15), issued)


    def test_the_report_counts_every_bet_booked_when_it_was_booked(self):
        logon = self.log_on()
        today = datetime.date.today()
        span = {"STARTDATE": str(today), "ENDDATE": str(today + datetime.timedelta(days=1))}
        before = self.command("getreport.asp", logon, span)

        self.assertEqual(self.command("place.asp", logon, coupon("10.00"))["ERRCODE"], "0")
        generated = self.command("gencgb.asp", logon, {"stake": "5", "win": "50", "cid": "1"})
        placed = self.command("placecgb.asp", logon, {
            "CT": "30000", "MCOUNT": generated["ITEM_COUNT"], "CGBID": generated["CGBID"],
            "CGBPAYOUT": "50.00", "COUPON_TYPE": "30000", "STAKE": "5.00"})
        self.assertEqual(placed["ERRCODE"], "0")
        authorised = self.refused_bet(logon)
        for code in (None, 2, 3, 15):
            self.auth(logon, authorised, code)
        # Neither a refused bet nor a repeat is money taken.
        self.refused_bet(logon)
        self.assertEqual(self.auth(logon, authorised, 15)["BETID"], str(authorised))

        after = self.command("getreport.asp", logon, span)
        self.assertEqual(int(after["BCOUNT"]) - int(before["BCOUNT"]), 3)
        taken = decimal.Decimal(after["STAKES"]) - decimal.Decimal(before["STAKES"])
        self.assertEqual(taken, decimal.Decimal("40.00"))  # 10.00 + 5.00 + 25.00 authorised
        self.assertEqual(after["TAX"], before["TAX"])  # the shop's stake tax is 0
        self.assertEqual(decimal.Decimal(after["BALANCE"]) - decimal.Decimal(before["BALANCE"]),
                         taken)
        # Each at the time its bet was booked (the authorised one when it was authorised).
        with sqlite3.connect(self.db) as db:
            booked = db.execute("SELECT REPLACE(placed_at, 'T', ' '), stake FROM bets"
                                " WHERE accepted = 1 ORDER BY id").fetchall()
            entries = db.execute("SELECT at, printf('%.2f', cents / 100.0) FROM account_entries"
                                 " WHERE kind = 'bet' AND at >= ?", (str(today),)).fetchall()
        self.assertEqual(len(booked), 3)
        for bet in booked:
            self.assertIn(bet, entries)


if __name__ == "__main__":
    unittest.main()
