/*
 * Checks the pairing of a decimal value for calculation with a text for display, which may be a
 * fraction or a US figure. The classes are tested first by themselves, then as GetOdds fills them
 * from a reply.
 */
#include "foundation/Odds.h"
#include "foundation/BaseStringList.h"

#include "tests/common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(TOdds, TextFollowsTheForm) {
    EXPECT_EQ(TOdds(2).GetText(), "0.00");
    EXPECT_EQ(TOdds::FromValue(1.5).GetText(), "1.50");
    EXPECT_EQ(TOdds::FromValue(12.345).GetText(), "12.35");

    TOdds odds(1);
    odds.Value.SetPrecision(4);
    // An empty text makes SetOdds write the value with two decimals, while SetValue below uses the
    // precision of 4.
    odds.SetOdds(2.5, "");
    EXPECT_EQ(odds.GetText(), "2.50"); // always two decimals, whatever the object's format
    odds.SetValue(2.5);
    EXPECT_EQ(odds.GetText(), "2.5000"); // its own format

    odds.SetOdds(2.5, "6/4", 2);
    EXPECT_EQ(odds.Kind, 2);
    EXPECT_EQ(odds.GetText(), "6/4");
    EXPECT_DOUBLE_EQ(odds.GetValue(), 2.5);
}

TEST(TOdds, AssignmentKeepsTheTargetsFormat) {
    TOdds source(1);
    source.Value.SetPrecision(4);
    source.SetOdds(3.25, "9/4", 2);
    TOdds target(1);
    // Kind, value and text are taken over, but the precision stays the target's 2, so the later
    // SetValue gives 3.25 and not 3.2500.
    target = source;
    EXPECT_EQ(target.Kind, 2);
    EXPECT_EQ(target.GetText(), "9/4");
    EXPECT_EQ(target.Value.Precision(), 2);
    target.SetValue(3.25);
    EXPECT_EQ(target.GetText(), "3.25");
}

TEST(TOddsValueClass, TextOnlyForDecimalForm) {
    TOddsValueClass decimal(1);
    EXPECT_EQ(decimal.SetValue(1.5).GetText(), "1.50");
    TOddsValueClass uk(2);
    uk.SetValue(2.5);
    EXPECT_EQ(uk.GetText(), "");
    // TimesValue only returns the product; MultiplyBy also stores it.
    EXPECT_DOUBLE_EQ(uk.TimesValue(2), 5.0);
    EXPECT_DOUBLE_EQ(uk.Value(), 2.5);
    EXPECT_DOUBLE_EQ(uk.MultiplyBy(2), 5.0);
    EXPECT_DOUBLE_EQ(uk.Value(), 5.0);
}

TEST(TBaseStringList, GetOddsByForm) {
    TBaseStringList reply;
    reply.SetText("ODDS_1=2.5\nODDSUK_1=6/4\nODDSUS_1=+150\nODDS_2= 1.85 ");
    struct Case {
        int i;
        int form;
        const char* text;
    };
    // Form 1 formats the decimal odds; forms 2 and 3 use their own text or else the decimal one as
    // sent, trimmed. Form 7 has no key and gives 2.5 unformatted, and item 3, absent from the
    // reply, gives 0.00.
    const Case cases[] = {{1, 1, "2.50"}, {1, 2, "6/4"},  {1, 3, "+150"}, {1, 7, "2.5"},
                          {2, 2, "1.85"}, {2, 3, "1.85"}, {3, 2, "0.00"}};
    for (const Case& c : cases) {
        const TOdds odds = reply.GetOdds(c.i, 0, c.form);
        EXPECT_EQ(odds.GetText(), c.text) << c.i << "/" << c.form;
        EXPECT_EQ(odds.Kind, c.form);
    }
    EXPECT_DOUBLE_EQ(reply.GetOdds(1, 0, 2).GetValue(), 2.5);
}

} // namespace
