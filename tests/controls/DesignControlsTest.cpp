#include "controls/DesignControls.h"

#include <gtest/gtest.h>

namespace {

// A value the agent must read is drawn as dark on light as any typed text, not greyed out.
TEST(DesignControlsTest, AValueFieldReadsLikeText) {
    QWidget window;
    QLineEdit* value = ShowAsValue(NewEdit(QRect(0, 0, 100, 24), &window));
    EXPECT_TRUE(value->isEnabled());
    EXPECT_TRUE(value->isReadOnly());
    EXPECT_EQ(value->focusPolicy(), Qt::ClickFocus);
    const QColor text = value->palette().color(QPalette::Active, QPalette::Text);
    const QColor ground = value->palette().color(QPalette::Active, QPalette::Base);
    EXPECT_GT(ground.lightness() - text.lightness(), 150);
}

} // namespace
