/*
 * Checks which keys a hook on an edit field hands to its handler and which it leaves to Qt. The
 * handler records each key and returns true, which keeps it out of the field, while Tab, Escape,
 * arrows and Ctrl combinations must pass it by and still work in the dialog.
 */
#include "controls/KeyPressHook.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A field whose handler drops every key it is given, as the country lists and code fields do.
class KeyPressHookTest : public ::testing::Test {
protected:
    KeyPressHookTest() {
        new TKeyPressHook(&first, [this](QChar key) {
            handled += key;
            return true;
        });
        dialog.show();
        dialog.activateWindow();
        // Keyboard focus needs an active window, so this comes before setFocus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        first.setFocus();
    }

    QDialog dialog;
    QLineEdit first{&dialog};
    QLineEdit second{&dialog};
    QString handled;
};

TEST_F(KeyPressHookTest, TypedKeysReachTheHandlerAndTheDialogKeysDoNot) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString reaches;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, QStringLiteral("a")},
        {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")},
        {Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b")},
        {Qt::Key_A, Qt::ControlModifier, QString()},
        {Qt::Key_Left, Qt::NoModifier, QString()},
        {Qt::Key_Tab, Qt::NoModifier, QString()},
        {Qt::Key_Backtab, Qt::ShiftModifier, QString()},
    };
    for (const auto& c : cases) {
        handled.clear();
        QTest::keyClick(&first, c.key, c.modifiers);
        EXPECT_EQ(handled, c.reaches) << c.key;
    }
    // Holds for all rows together: a key let through, such as the "a", would still stand here.
    EXPECT_TRUE(first.text().isEmpty());
}

TEST_F(KeyPressHookTest, TabMovesOnAndEscapeClosesTheDialog) {
    QTest::keyClick(&first, Qt::Key_Tab);
    EXPECT_TRUE(second.hasFocus());
    // Sent to the first field although the second has the focus, so that Escape also passes the
    // hook.
    QTest::keyClick(&first, Qt::Key_Escape);
    EXPECT_TRUE(handled.isEmpty());
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
