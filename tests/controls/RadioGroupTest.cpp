/*
 * Checks that a radio group's index can be set silently by the program, that a click on a button
 * changes it and emits Click, and that ampersands in captions are doubled, since Qt would
 * otherwise take a single one as a shortcut mark.
 */
#include "controls/RadioGroup.h"

#include "tests/common/QtPrinters.h"

#include <QRadioButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class RadioGroupTest : public ::testing::Test {
protected:
    QWidget window;
    TRadioGroup group{"Odds & Ends", {"Decimal", "Uk", "US"}, 3, &window};
    QSignalSpy clicks{&group, &TRadioGroup::Click};
};

TEST_F(RadioGroupTest, TheItemIndexFollowsTheProgramWithoutAClick) {
    const struct {
        int set;
        int index;
    } cases[] = {{1, 1}, {2, 2}, {-1, -1}, {0, 0}, {3, -1}, {-5, -1}};
    // With three items only 0 to 2 choose one. The 3 follows the 0 on purpose: the old choice must
    // be cleared, not kept.
    for (const auto& c : cases) {
        group.SetItemIndex(c.set);
        EXPECT_EQ(group.ItemIndex(), c.index) << c.set;
        for (int i = 0; i < group.Count(); ++i)
            EXPECT_EQ(group.Item(i)->isChecked(), i == c.index) << c.set << " item " << i;
    }
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(RadioGroupTest, TheAgentsClickChoosesAndIsReported) {
    group.SetItemIndex(-1);
    group.Item(2)->click();
    EXPECT_EQ(group.ItemIndex(), 2);
    group.Item(0)->click();
    EXPECT_EQ(group.ItemIndex(), 0);
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(RadioGroupTest, CaptionsShowAnAmpersandAsItIs) {
    EXPECT_EQ(group.title(), "Odds && Ends");
    group.SetItemCaption(1, "UK & Ireland");
    EXPECT_EQ(group.Item(1)->text(), "UK && Ireland");
    group.SetCaption("Form");
    EXPECT_EQ(group.title(), "Form");
}

} // namespace
