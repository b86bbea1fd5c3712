/*
 * Sends synthetic key and mouse events to widgets and checks which of them raise the running count
 * of agent actions. A table pairs each target and event type with the expected outcome, and the
 * loop compares the count just before and just after each delivery.
 */
#include "platform/AgentActions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using platform::TAgentActions;

TEST(AgentActionsTest, APressInAWindowBeginsAnActionAnAnswerToAMessageDoesNot) {
    QWidget window;
    auto* edit = new QLineEdit(&window);
    QMessageBox box;
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    struct Case {
        const char* what;
        QWidget* target;
        QEvent::Type type;
        bool begins;
    };
    const Case cases[] = {
        {"key in a field", edit, QEvent::KeyPress, true},
        {"click on a window", &window, QEvent::MouseButtonPress, true},
        {"key released", edit, QEvent::KeyRelease, false},
        {"key in a message box", &box, QEvent::KeyPress, false},
        {"click on a message box's button", ok, QEvent::MouseButtonPress, false},
    };
    TAgentActions::Count(); // starts watching
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count is not reset between cases, so each case measures from its own starting value.
        const quint64 before = TAgentActions::Count();
        if (c.type == QEvent::MouseButtonPress) {
            QMouseEvent press(c.type, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(c.target, &press);
        } else {
            QKeyEvent key(c.type, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QApplication::sendEvent(c.target, &key);
        }
        // Only growth is checked, not its size, so a press that raised the count by two would pass
        // as well.
        EXPECT_EQ(TAgentActions::Count() > before, c.begins);
    }
}

} // namespace
