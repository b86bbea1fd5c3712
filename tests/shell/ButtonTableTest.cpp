/*
 * Checks the table behind the main window's buttons without opening a window. LayOutButtons gets a
 * predicate that says which features are withdrawn and returns one place per row of MainButtons,
 * in the same order. The tests compare tops, visibility and function keys with fixed values.
 */
#include "shell/ButtonTable.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// The tops of the column's nine buttons, in table order; -1 for a hidden one.
std::vector<int> ColumnTops(const QSet<int>& off) {
    const auto places = LayOutButtons([&off](int feature) { return off.contains(feature); });
    std::vector<int> tops;
    for (std::size_t i = 0; i < MainButtons.size(); ++i)
        if (MainButtons[i].InColumn)
            tops.push_back(places[i].Visible ? places[i].Top : -1);
    return tops;
}

// A withdrawn button takes its whole step with it, including any wider gap below it. With 3 and 6
// withdrawn, the fourth button follows the second at 46 + 40 = 86, not 46 + 50.
TEST(ButtonTableTest, TheColumnClosesUpOverWithdrawnButtons) {
    const struct {
        QSet<int> off;
        std::vector<int> tops;
    } cases[] = {
        {{}, {6, 46, 86, 136, 176, 216, 266, 306, 356}},
        {{1}, {-1, 6, 46, 96, 136, 176, 226, 266, 316}},
        {{8}, {6, 46, 86, 136, 176, 216, 266, -1, 306}},
        {{3, 6}, {6, 46, -1, 86, 126, -1, 166, 206, 256}},
        {{1, 2, 3, 4, 5, 6, 7, 8}, {-1, -1, -1, -1, -1, -1, -1, -1, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<int>(c.off.begin(), c.off.end())));
        EXPECT_EQ(ColumnTops(c.off), c.tops);
    }
}

TEST(ButtonTableTest, TheBottomButtonsKeepTheirPlaceAndCloseIsNeverWithdrawn) {
    const auto places = LayOutButtons([](int) { return true; });
    // The layout gives these three a top of -1 even when visible, so Top alone does not mean
    // hidden; Visible decides.
    for (int tag : {ButtonTag::Login, ButtonTag::Settings, ButtonTag::Close}) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(places[std::size_t(MainButtonIndex(tag))].Top, -1);
    }
    EXPECT_FALSE(places[std::size_t(MainButtonIndex(ButtonTag::Login))].Visible);
    EXPECT_FALSE(places[std::size_t(MainButtonIndex(ButtonTag::Settings))].Visible);
    EXPECT_TRUE(places[std::size_t(MainButtonIndex(ButtonTag::Close))].Visible);
    EXPECT_EQ(MainButtonIndex(199), -1);
}

TEST(ButtonTableTest, FunctionKeysFollowTheColumnAndLeaveTheJournalsKeyFree) {
    int previous = 0;
    for (const TMainButton& row : MainButtons) {
        SCOPED_TRACE(row.Name);
        // Close has key 0, which would fail the rising order below, so it is checked apart and
        // leaves previous alone.
        if (row.Tag == ButtonTag::Close) {
            EXPECT_EQ(row.Key, 0) << "no key ends the program";
            continue;
        }
        // Strictly rising keys also rule out two buttons sharing one.
        EXPECT_GT(row.Key, previous);
        EXPECT_NE(row.Key, Qt::Key_F8);
        EXPECT_TRUE(row.Key >= Qt::Key_F1 && row.Key <= Qt::Key_F12);
        previous = row.Key;
    }
    EXPECT_EQ(KeyCaption(MainButtons[0], "Enter Bet"), "F1 Enter Bet");
    EXPECT_EQ(KeyCaption(MainButtons[MainButtons.size() - 1], "Close"), "Close");
}

} // namespace
