/*
 * Checks how TDebianVersion orders, accepts and trims version strings, using tables of literal
 * cases and no server. The ordering test compares each pair in both directions, so a comparison
 * that is right only one way round fails.
 */
#include "comms/DebianVersion.h"

#include <gtest/gtest.h>

namespace {

TEST(DebianVersionTest, OrdersAsDpkgDoes) {
    // Each pair: the first comes before the second.
    const struct {
        const char* older;
        const char* newer;
    } cases[] = {
        {"4.9", "4.10"},
        {"4.10", "4.12"},
        {"4.12", "4.12.1"},
        {"4.12~rc1", "4.12"},
        {"4.12~rc1", "4.12~rc2"},
        {"4.12~~", "4.12~"},
        {"4.12", "4.12a"},
        {"4.12a", "4.12+b1"},
        {"4.12", "4.12-1"},
        {"4.12-1", "4.12-2"},
        {"4.12-9", "4.12-10"},
        {"4.99", "1:4.0"},
        {"1:4.99", "2:0.1"},
        {"4.09", "4.10"},
        {"4.12.1", "4.13"},
        {"4.12.1~rc1", "4.12.1"},
        {"9", "10"},
    };
    for (const auto& c : cases) {
        EXPECT_LT(TDebianVersion::Compare(c.older, c.newer), 0) << c.older << " < " << c.newer;
        EXPECT_GT(TDebianVersion::Compare(c.newer, c.older), 0) << c.newer << " > " << c.older;
    }
    // A missing epoch counts as 0 and leading zeros carry no weight, so 0:4.12 and 4.012 both
    // equal 4.12.
    for (const char* same : {"4.12", "0:4.12", "4.012"})
        EXPECT_EQ(TDebianVersion::Compare("4.12", same), 0) << same;
}

TEST(DebianVersionTest, OnlyWhatDpkgTakesIsAVersion) {
    for (const char* valid : {"4.12", "4.12.1", "4.12~rc1", "1:4.12", "4.12-1", "4.12+b1", "7"})
        EXPECT_TRUE(TDebianVersion::IsValid(valid)) << valid;
    for (const char* invalid : {"", "4,12", "v4.12", "4.12 ", " 4.12", "4.12\n", "4.12<br>",
                                "../4.12", "4.12/x", "a:4.12", ":4.12", "4.12-", "4_12"})
        EXPECT_FALSE(TDebianVersion::IsValid(invalid)) << invalid;
    // A string of 65 digits is refused although a digit is an allowed character, so length alone
    // can make a version invalid.
    EXPECT_FALSE(TDebianVersion::IsValid(QString(65, u'1')));
    EXPECT_EQ(TDebianVersion::WithoutEpoch("1:4.12-1"), "4.12-1");
    EXPECT_EQ(TDebianVersion::WithoutEpoch("4.12"), "4.12");
}

} // namespace
