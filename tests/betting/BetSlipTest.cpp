/*
 * Checks the slip that collects the selections of a bet, along with the check numbers and the
 * selections themselves. Selection builds one selection with a few values of interest, and Add
 * hands it to the slip and fails the test if it is refused. The slip owns what it accepts and
 * works out the rest from it: the required folds, the total odds, the joined lists for a request
 * and the lines for display. It needs no window, server or stored settings.
 */
#include "betting/BetSlip.h"
#include "foundation/DateTime.h"
#include "platform/Locale.h"
#include "platform/Random.h"

#include "tests/common/QtPrinters.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<TBetEvent400> Selection(int eventId, double odds, int minFolds = 1, int betType = 1,
                                        int objectId = 0, const QString& teams = "A v B") {
    return std::make_unique<TBetEvent400>(betType, eventId, eventId, 0, minFolds,
                                          QString("%1").arg(eventId), "Match", "League", teams, "",
                                          0, 4, objectId, "Home", "1", TOdds::FromValue(odds));
}

void Add(TBetSlip400& slip, std::unique_ptr<TBetEvent400> s) {
    // The pointer is passed by name and not moved: AddSelection takes it over only when it accepts
    // the selection and otherwise leaves it with the caller.
    ASSERT_TRUE(slip.AddSelection(s));
}

TEST(TBetSlip400, LimitsAndRequiredFolds) {
    TBetSlip400 slip;
    // Event 5 asks for 4 folds and event 9 for 3, the others for 1. The slip requires the highest,
    // so taking event 5 away must bring the requirement down to 3 and not leave it at 4.
    for (int id = 1; id <= 20; ++id)
        Add(slip, Selection(id, 1.1, id == 5 ? 4 : (id == 9 ? 3 : 1)));
    auto extra = Selection(21, 1.1);
    EXPECT_FALSE(slip.AddSelection(extra));
    EXPECT_NE(extra, nullptr); // the caller keeps what was refused
    EXPECT_EQ(slip.Count(), 20);

    EXPECT_EQ(slip.RemoveByEventNumber(99), TBetSlip400::NotFound);
    EXPECT_EQ(slip.Count(), 20);
    EXPECT_EQ(slip.RequiredFolds, 4);
    EXPECT_EQ(slip.RemoveByEventID(5), 4);
    EXPECT_EQ(slip.RequiredFolds, 3);
    EXPECT_FALSE(slip.HasEventID(5));
    EXPECT_EQ(slip.IndexOfEventID(6), 4);

    // The slip now holds 19 of its 20 selections, so only the repeated event can be the reason for
    // this refusal.
    auto same = Selection(6, 9.9, 1, 3, 77);
    EXPECT_FALSE(slip.AddSelection(same)); // one selection per event, whatever the outcome
    EXPECT_FALSE(slip.IsSelected(6, 77));
    EXPECT_FALSE(slip.HasEventID(0));
    EXPECT_FALSE(slip.HasEventGroup(0));
}

// Selections without an event id are one event too: a second would send "EVENT_ARR=0,0".
TEST(TBetSlip400, OnlyOneSelectionWithoutAnEventId) {
    TBetSlip400 slip;
    Add(slip, Selection(0, 1.5));
    auto second = Selection(0, 2.5);
    EXPECT_FALSE(slip.AddSelection(second));
    EXPECT_EQ(slip.Count(), 1);
    EXPECT_EQ(slip.EventsArray(), "0");
}

TEST(TBetSlip400, RequestValuesOfTwoSelections) {
    platform::TFixedRandom random;
    TBetSlip400 slip;
    Add(slip, Selection(10, 1.5, 1, 1, 501));
    Add(slip, Selection(11, 2.3, 2, 1, 502));
    slip.Item(0)->CheckNumber = 7;
    slip.Stake = 5;
    // 1.50 * 2.30 = 3.45.
    EXPECT_EQ(slip.TotalOddsText(), "3.45");
    EXPECT_EQ(slip.StakeText(), "5.00");
    EXPECT_EQ(slip.ObjectsArray(), "501,502");
    EXPECT_EQ(slip.EventsArray(), "10,11");
    EXPECT_EQ(slip.OddsArray(), "1.50,2.30");
    const QString data = slip.ObjectDataArray();
    // The comparison stops where the second check number begins, since only the first one was set
    // by the test. The single ";" counted below shows that none trails after the last selection.
    EXPECT_TRUE(data.startsWith("501,1.50,4,0007;502,2.30,4,")) << data.toStdString();
    EXPECT_EQ(data.count(';'), 1);
    QStringList lines;
    EXPECT_EQ(slip.ListInto(lines), " 3.45");
    EXPECT_EQ(lines, QStringList({"A v B", "League", "Match, 1: 1.50", " ", "A v B", "League",
                                  "Match, 1: 2.30", " "}));
    EXPECT_EQ(slip.RequiredFolds, 2);
    // An empty slip gives an empty text, not odds of 0.00 or 1.00.
    EXPECT_EQ(TBetSlip400().TotalOddsText(), "");
}

TEST(TBetSlip400, ListsCorrectScoresUnderOneMatchLine) {
    TBetSlip400 slip;
    auto first = Selection(1, 7.0, 1, 3, 11);
    first->SelectionText = "Correct score";
    first->SelectionText2 = "2-1";
    auto second = Selection(2, 9.0, 1, 3, 12);
    second->SelectionText = "Correct score";
    second->SelectionText2 = "3-1";
    Add(slip, std::move(first));
    Add(slip, std::move(second));
    Add(slip, Selection(3, 5.0, 1, 7)); // unknown kinds are neither listed nor counted
    QStringList lines;
    // 7.00 * 9.00 = 63.00; the odds of 5.00 would have made it 315.00.
    EXPECT_EQ(slip.ListInto(lines), " 63.00");
    EXPECT_EQ(lines, QStringList({"A v B", "League", "Correct score: [2-1] 7.00", "League",
                                  "Correct score: [3-1] 9.00"}));
}

TEST(TBetSlip400, ClearForgetsTheRandomNumber) {
    platform::TFixedRandom random;
    // Queued before the slip is created, because the slip draws its number on construction. Clear
    // then sets it to 0 and does not draw another.
    random.Queue(123456789);
    TBetSlip400 slip;
    EXPECT_EQ(slip.RandomNumber, 123456789u);
    Add(slip, Selection(1, 2.0));
    slip.Clear();
    EXPECT_EQ(slip.RandomNumber, 0u);
    EXPECT_EQ(slip.Count(), 0);
    EXPECT_EQ(slip.Stake, 0);
}

TEST(TCheckNumber, DeterministicAndSpread) {
    EXPECT_EQ(TCheckNumber::MakeCheckNumber(42, 0), 0);
    EXPECT_EQ(TCheckNumber::MakeCheckNumber(42, -5), 0);
    EXPECT_EQ(TCheckNumber::MakeCheckNumber(42, 1001), TCheckNumber::MakeCheckNumber(42, 1001));
    // Consecutive ids under one draw land in every tenth of the range about equally.
    int tenths[10] = {};
    QSet<int> distinct;
    for (int id = 1; id <= 10000; ++id) {
        const int check = TCheckNumber::MakeCheckNumber(987654321, id);
        // The two limits also protect the count below: check / 1000 is an index from 0 to 9 only
        // while the number lies between 0 and 9999.
        ASSERT_GE(check, 0);
        ASSERT_LE(check, 9999);
        ++tenths[check / 1000];
        distinct.insert(check);
    }
    for (int count : tenths)
        EXPECT_NEAR(count, 1000, 150);
    // Repeats are allowed. 10000 random draws from 10000 values give about 6320 different ones, so
    // 6000 asks for a spread close to random.
    EXPECT_GT(distinct.size(), 6000);
}

TEST(TBetEvent400, OutcomeAndKickOff) {
    platform::LocaleFormats formats;
    formats.shortDateFormat = "dd/MM/yyyy";
    platform::ScopedLocale locale(formats);
    // The fraction .75 of a day is 18:00, and day 43054 is 15/11/2017.
    TBetEventByCode400 byCode("A v B", "L", "Match", 101, "0101", 7, 300, 1, 2, "", 43054.75);
    EXPECT_EQ(byCode.ObjectID, 0);
    EXPECT_EQ(byCode.CheckNumber, 0);
    EXPECT_EQ(byCode.RefreshKickOffText(), "15/11/2017 18:00");
    byCode.SetOutcome(55, "Home", "1", 4, TOdds::FromValue(1.8));
    EXPECT_EQ(byCode.ResultCode, 4);
    EXPECT_EQ(byCode.Odds.GetText(), "1.80");
    byCode.ResetSelection();
    EXPECT_EQ(byCode.EventID, 0);
    EXPECT_EQ(byCode.Teams, "");
    // The reset empties the event, the teams and the odds but leaves the kick-off value in place;
    // only its text goes back to "0".
    EXPECT_DOUBLE_EQ(byCode.KickOff, 43054.75);
    EXPECT_EQ(byCode.KickOffText, "0");
    EXPECT_EQ(byCode.Odds.GetText(), "0.00");
    TBetEvent400 none;
    none.KickOffText = "kept";
    // With no kick-off set there is nothing to format, so the text already there is returned
    // unchanged.
    EXPECT_EQ(none.RefreshKickOffText(), "kept");
}

} // namespace
