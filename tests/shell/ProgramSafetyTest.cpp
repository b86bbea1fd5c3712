#include "shell/KalvioApplication.h"
#include "shell/SignalCloser.h"

#include "platform/Messages.h"

#include <QDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A button whose click fails the way a printer or a bad reply fails in a real handler.
class TFailingButton : public QPushButton {
public:
    int Presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (++Presses == 1)
            throw std::runtime_error("The receipt printer is out of paper.");
        QPushButton::mousePressEvent(event);
    }
};

TEST(ProgramSafetyTest, AFailureInAHandlerIsToldAndTheWindowGoesOn) {
    platform::TScriptedMessages messages;
    TFailingButton button;
    button.show();
    const auto press = [&button] {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(2, 2),
                          button.mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        return TKalvioApplication::Guarded(
            [&] { return QApplication::sendEvent(&button, &event); });
    };
    EXPECT_FALSE(press());
    EXPECT_EQ(messages.Shown,
              QStringList{TKalvioApplication::FailureText("The receipt printer is out of paper.")});
    press();
    EXPECT_EQ(button.Presses, 2);
    EXPECT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(button.isVisible());
}

// Each stopping signal reaches the window's thread as a close, and never ends the process.
TEST(ProgramSafetyTest, StoppingSignalsCloseTheWindowTheNormalWay) {
    QList<int> received;
    const TSignalCloser closer([&received](int number) { received.append(number); });
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        ASSERT_EQ(std::raise(number), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return received.contains(number); }, 2000)) << number;
    }
    EXPECT_EQ(received, (QList<int>{SIGTERM, SIGINT, SIGHUP}));
}

TEST(ProgramSafetyTest, ClosingTheProgramEndsOpenDialogsFirst) {
    QWidget mainWindow;
    mainWindow.show();
    QDialog dialog(&mainWindow);
    bool mainClosedAfterDialog = false;
    QObject::connect(&dialog, &QDialog::finished, [&] {
        mainClosedAfterDialog = mainWindow.isVisible(); // still open when the dialog ends
    });
    QTimer::singleShot(0, [&] { CloseProgram(mainWindow); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(mainClosedAfterDialog);
    EXPECT_FALSE(mainWindow.isVisible());
}

} // namespace
