/*
 * Checks how an event's kickoff, odds, labels and active flags come out of constructor arguments
 * or out of the numbered lines of a server reply. The kickoff tests build events directly, so only
 * the day shift and the formatting are at work; the reading tests hand a whole reply to
 * ReadLeagueEvent or ReadGroupEvent and look at the finished event. The fixture's formats hold for
 * each of its tests, and a test that needs another locale lays its own ScopedLocale over them.
 */
#include "events/EventData.h"
#include "events/OfferTypes.h"
#include "foundation/DateTime.h"
#include "platform/Locale.h"

#include "tests/common/QtPrinters.h"
#include "tests/common/Replies.h"

#include <gtest/gtest.h>

namespace {

// Fixed formats, so the texts do not depend on the machine's locale.
class EventDataTest : public ::testing::Test {
protected:
    static platform::LocaleFormats Formats(QChar separator) {
        platform::LocaleFormats formats;
        formats.decimalSeparator = separator;
        formats.shortDateFormat = "dd/MM/yyyy";
        formats.longTimeFormat = "HH:mm:ss";
        return formats;
    }

    platform::ScopedLocale locale{Formats(u'.')};
};

// The sent day count lies two days behind the one DateTimeFromDays reads: 43052.5 becomes 43054.5,
// noon on 15 November 2017. The eleventh argument picks the short text: 1 gives date and time, 2
// the time alone, so 43052.75 shows as 18:00.
TEST_F(EventDataTest, KickoffIsShiftedOntoTheTerminalsDayCount) {
    const TEventDataClass first(1, 1, 3, "L", "A v B", 0, 0, "1234", 1, "43052.5", 1, "X", "", "");
    EXPECT_DOUBLE_EQ(first.Kickoff, 43054.5);
    EXPECT_EQ(DateTimeFromDays(first.Kickoff),
              QDateTime(QDate(2017, 11, 15), QTime(12, 0), Qt::UTC));
    EXPECT_EQ(first.KickoffText, "15/11/2017 12:00:00");
    EXPECT_EQ(first.KickoffShort, "15/11/2017 12:00");

    const TEventDataClass timeOnly(1, 1, 3, "L", "A v B", 0, 0, "", 1, "43052.75", 2, "X", "", "");
    EXPECT_EQ(timeOnly.KickoffShort, "18:00");

    // A text that is no number lands on 1 January 1900, the day a count of 0 gives after the shift
    // of two.
    const TEventDataClass unreadable(1, 1, 3, "L", "", 0, 0, "", 1, "soon", 1, "", "", "");
    EXPECT_EQ(DateTimeFromDays(unreadable.Kickoff).date(), QDate(1900, 1, 1));

    // Where the locale's separator is a comma, a value sent with a point must still be read as the
    // same kickoff.
    platform::ScopedLocale comma(Formats(u','));
    for (const char* value : {"43052,5", "43052.5"}) {
        const TEventDataClass e(1, 1, 3, "L", "", 0, 0, "", 1, value, 1, "", "", "");
        EXPECT_DOUBLE_EQ(e.Kickoff, 43054.5) << value;
    }
}

// A time that ends in a day period cannot lose its seconds by cutting characters: a Greek
// 19:30 showed as "7:30:00". The short forms are the locale's own.
TEST_F(EventDataTest, KickoffShortIsTheLocalesShortTime) {
    const platform::ScopedLocale greek(platform::FormatsOf(QLocale(QStringLiteral("el_GR"))));
    // The fraction 0.8125 of a day is 19.5 hours, hence 19:30.
    const TEventDataClass dated(1, 1, 3, "L", "A v B", 0, 0, "", 1, "43052.8125", 1, "X", "", "");
    EXPECT_EQ(dated.KickoffText, QStringLiteral("15/11/17 7:30:00 μ.μ."));
    EXPECT_EQ(dated.KickoffShort, QStringLiteral("15/11/17 7:30 μ.μ."));
    const TEventDataClass timeOnly(1, 1, 3, "L", "", 0, 0, "", 1, "43052.8125", 2, "X", "", "");
    EXPECT_EQ(timeOnly.KickoffShort, QStringLiteral("7:30 μ.μ."));
}

TEST_F(EventDataTest, AssignRecomputesTheLongTextOnly) {
    TEventDataClass source(1, 2, 3, "L", "A v B", 4, 5, "0042", 2, "43052.5", 1, "X", "1X2", "MR");
    source.Draw.Active = true;
    TEventDataClass copy;
    copy.Assign(source);
    EXPECT_EQ(copy.KickoffText, source.KickoffText);
    EXPECT_EQ(copy.KickoffShort, source.KickoffShort);
    EXPECT_TRUE(copy.Draw.Active);
    EXPECT_EQ(copy.HfEventId, 5);
    // SetKickoff takes a value already in the terminal's count and does not shift it: 43055.0 is
    // midnight on 16 November. KickoffShort still tells the copied kickoff, so after this call the
    // two texts name different days.
    copy.SetKickoff(43055.0);
    EXPECT_EQ(copy.KickoffText, "16/11/2017 00:00:00");
    EXPECT_EQ(copy.KickoffShort, source.KickoffShort);
}

// The chooser remembers the day of the value before, so the order of the calls matters. The first
// value of a day gives 1 and later ones of that day give 2: 43053.1 starts a new day and gives 1
// again.
TEST_F(EventDataTest, KickoffKindsFollowTheDays) {
    TKickoffKindChooser chooser;
    QList<int> kinds;
    for (const char* value : {"43052.5", "43052.6", "43052.9", "43053.1"})
        kinds << chooser.KindFor(value);
    EXPECT_EQ(kinds, QList<int>({1, 2, 2, 1}));
}

TEST_F(EventDataTest, ReadLeagueEventByOddsForm) {
    const TBaseStringList reply = Reply(
        "STATUS=0\nITEM_COUNT=1\nLigaName=Premier\nFIXNAME_1=Home v Away\nOTCODE_1=X\n"
        "OTNAME_1=Match\nOTSHORTNAME_1=1X2\nCS_EVID_1=11\nHF_EVID_1=12\nKICKOFFVAL_1=43052.5\n"
        "MIN_ACC_1=2\nEVENTCODE_1=0101\nFIXTUREID_1=100\nEVENTID_1=100\n"
        "ODDS1_1=1.85\nODDSX_1=3.4\nODDS2_1=4\nODDSXUK_1=12/5\nODDS2UK_1=3/1\nODDS1US_1=-118\n"
        "OBJDESC21_1=Home\nOBJDESC22_1=Away\nOBJDESC2X_1=Draw\nCOMPID1_1=7\nCOMPIDX_1=8\n"
        "COMPID2_1=9");
    // The third argument is the odds form: 2 reads the UK keys and 3 the US keys, each falling
    // back on the decimal odds where its own key is missing. Whatever the form, GetValue stays
    // decimal, so Away shows 3/1 but counts as 4.0.
    const auto uk = ReadLeagueEvent(reply, 1, 2, 44, 1);
    EXPECT_EQ(uk->CategoryId, 44);
    EXPECT_EQ(uk->LeagueName, "Premier");
    EXPECT_EQ(uk->MinFolds, 2);
    EXPECT_EQ(uk->CsEventId, 11);
    EXPECT_EQ(uk->Home.Odds.GetText(), "1.85"); // no ODDS1UK: the decimal value
    EXPECT_EQ(uk->Draw.Odds.GetText(), "12/5");
    EXPECT_EQ(uk->Away.Odds.GetText(), "3/1");
    // Home has Kind 1 although form 2 was asked for; TBaseStringList::GetOdds, in contrast, puts
    // the form into Kind.
    EXPECT_EQ(uk->Home.Odds.Kind, 1);
    EXPECT_DOUBLE_EQ(uk->Away.Odds.GetValue(), 4.0);
    // The reply holds no active flag at all: home and away then count as active, the draw does
    // not.
    EXPECT_TRUE(uk->Home.Active);
    EXPECT_FALSE(uk->Draw.Active); // ACTIVEX missing
    EXPECT_TRUE(uk->Away.Active);
    EXPECT_EQ(uk->Away.CompetitorId, 9);

    EXPECT_EQ(ReadLeagueEvent(reply, 1, 3, 44, 1)->Home.Odds.GetText(), "-118");
    EXPECT_EQ(ReadLeagueEvent(reply, 1, 1, 44, 1)->Away.Odds.GetText(), "4.00");
    // A form without keys of its own, here 9, gives the decimal odds with two decimals.
    EXPECT_EQ(ReadLeagueEvent(reply, 1, 9, 44, 1)->Draw.Odds.GetText(), "3.40");
}

// In a group reply the form stands before the outcome in the key, ODDSUK1_2, where a league reply
// has ODDS2UK_1. The category comes from the reply itself, and OTNAME fills in for the missing
// short name.
TEST_F(EventDataTest, ReadGroupEventWithItsOwnLabels) {
    const TBaseStringList reply = Reply(
        "CATID=5\nLigaName=Cup\nFIXNAME_2=A v B\nOTNAME_2=Double chance\nKICKOFFVAL_2=43052.5\n"
        "ODDS1_2=1.2\nODDSUK1_2=1/5\nOBJDESC21_2=A\nOBJDESC22_2=B\nOBJDESC31_2=1X\n"
        "OBJDESC3X_2=12\nOBJDESC32_2=X2\nACTIVEX_2=1");
    const auto e = ReadGroupEvent(reply, 2, 2);
    EXPECT_EQ(e->CategoryId, 5);
    EXPECT_EQ(e->OfferShortName, "Double chance");
    EXPECT_EQ(e->CsEventId, 0);
    // The OBJDESC3 texts win over the OBJDESC21 and OBJDESC22 names when both are sent.
    EXPECT_EQ(e->Home.Label, "1X");
    EXPECT_EQ(e->Draw.Label, "12");
    EXPECT_EQ(e->Away.Label, "X2");
    EXPECT_EQ(e->Home.Odds.GetText(), "1/5");
    EXPECT_EQ(e->Away.Odds.GetText(), "0.00");
    EXPECT_TRUE(e->Draw.Active);
}

TEST(TOfferCodeTypesContainer, CodesByIndex) {
    TOfferCodeTypesContainer codes;
    codes.AddOfferType("X", "Match result");
    EXPECT_EQ(codes.Count(), 1);
    EXPECT_EQ(codes.CodeAt(0), "X");
    EXPECT_TRUE(codes.Item(0)->Flag);
    // An index outside the list gives an empty code, so callers need no range check before CodeAt.
    EXPECT_EQ(codes.CodeAt(1), "");
    EXPECT_EQ(codes.CodeAt(-1), "");
}

} // namespace
