/*
 * Checks that numbered country entries of a reply become items in reply order, with the terminal's
 * own dialling code kept apart from them.
 */
#include "foundation/IntTeleCodes.h"

#include "tests/common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(TIntTeleCodesContainer, ReadsEntriesUntilTheFirstMissingId) {
    TBaseStringList reply;
    reply.SetText("STATUS=0\nCID_1=1\nCCODE_1=IE\nTELCODE_1=353\nCOUNTRY_1=Ireland\nEU_1=1\n"
                  "CID_2=2\nCCODE_2=US\nTELCODE_2=1\nCOUNTRY_2=United States\nEU_2=0\n"
                  "TERMTELCODE=353");
    TIntTeleCodesContainer codes;
    // There is no item count in the reply: the missing CID_3 ends the list after two entries.
    codes.FillFromReply(reply);
    ASSERT_EQ(codes.Count(), 2);
    EXPECT_TRUE(codes.Item(0)->IsEu);
    EXPECT_EQ(codes.Item(0)->Country, "Ireland");
    EXPECT_EQ(codes.Item(0)->CountryCode, "IE");
    EXPECT_FALSE(codes.Item(1)->IsEu);
    EXPECT_EQ(codes.Item(1)->TelCode, "1");
    // An index past either end gives a null pointer.
    EXPECT_EQ(codes.Item(2), nullptr);
    EXPECT_EQ(codes.Item(-1), nullptr);
    EXPECT_EQ(codes.TermTelCode, "353");
}

} // namespace
