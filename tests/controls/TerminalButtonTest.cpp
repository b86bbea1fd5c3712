/*
 * Checks the picture button that takes over a plain push button: it reads place, caption, tag and
 * enabled state from the design button, hides it, and passes clicks on to it. The tests prepare a
 * design button, wrap it with Make and compare the face shown with the picture files. Whatever the
 * design button should hand over must be set before Make, as the state is taken in the
 * constructor. The last tests cover the progress window, the restarted timer and the progress
 * throttle.
 */
#include "tests/common/WindowFixture.h"

#include "controls/ColorRef.h"
#include "controls/ProgressMonitor.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

const QString PictureMissing = QStringLiteral("Graphics file not found, program must close...");

// A window with design-time buttons to hand over to picture buttons.
class TerminalButtonTest : public WindowTest {
protected:
    // The width of 300 is what the centring test calculates with.
    TerminalButtonTest() { window.resize(300, 200); }

    QPushButton* DesignButton(const QString& caption, const QRect& place, int tag = 0) {
        auto* button = new QPushButton(caption, &window);
        button->setGeometry(place);
        SetTag(button, tag);
        return button;
    }
    TTerminalButton* Make(QPushButton* button, int tag = 0, bool centre = false) {
        // The colour value keeps red in its lowest byte, so 0xFFFF is red 255, green 255, blue 0:
        // yellow.
        return new TTerminalButton(button, tag, ColorFromColorRef(0xFFFF), true, centre);
    }
    static QImage Face(const TTerminalButton& button) { return button.Image->pixmap().toImage(); }
    static QImage Picture(const QString& name) { return QImage(PictureSource + name); }
    // The colour is looked up in the Disabled group, and the tests expect it there for enabled
    // buttons too.
    static QColor CaptionColor(const TTerminalButton& button) {
        return button.Label->palette().color(QPalette::Disabled, QPalette::WindowText);
    }

    QWidget window;
};

TEST_F(TerminalButtonTest, TakesOverTheDesignButton) {
    QPushButton* design = DesignButton("Deposit", QRect(20, 86, 100, 30), 2);
    TTerminalButton* button = Make(design);
    EXPECT_EQ(button->Caption(), "Deposit");
    EXPECT_EQ(button->pos(), QPoint(20, 86));
    // The height does not follow the design button's 30.
    EXPECT_EQ(button->height(), 35);
    EXPECT_EQ(button->Tag(), 2);
    EXPECT_EQ(TagOf(button->Label), 2);
    EXPECT_TRUE(design->isHidden());
    EXPECT_EQ(button->parentWidget(), &window);
    EXPECT_EQ(Face(*button), Picture("BtnBlank1.jpg"));
    EXPECT_EQ(CaptionColor(*button), QColor(255, 255, 0)); // 0xFFFF as the registry keeps it
    EXPECT_EQ(button->Label->textFormat(), Qt::PlainText);
    EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST_F(TerminalButtonTest, WidthIsTheDesignWidthWhenWider) {
    // The design width counts only above 130: 100 grows to 130, while 131 stays 131.
    const struct {
        int design;
        int width;
    } cases[] = {{150, 150}, {100, 130}, {130, 130}, {131, 131}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.design);
        EXPECT_EQ(Make(DesignButton("x", QRect(0, 0, c.design, 25)))->Width(), c.width);
    }
}

TEST_F(TerminalButtonTest, AGivenTagReplacesTheDesignTag) {
    // A tag of 0 means that none is given, so the design button's 7 stays.
    EXPECT_EQ(Make(DesignButton("a", QRect(0, 0, 80, 25), 7), 0)->Tag(), 7);
    TTerminalButton* button = Make(DesignButton("b", QRect(0, 0, 80, 25), 7), 52);
    EXPECT_EQ(button->Tag(), 52);
    // The label carries the same tag as the button, so both must change together.
    EXPECT_EQ(TagOf(button->Label), 52);
}

TEST_F(TerminalButtonTest, CentresInItsParentRoundingDown) {
    // The 80 wide design becomes 130 wide, and (300 - 130) / 2 = 85. In the 171 wide window below,
    // 41 / 2 is rounded down to 20.
    EXPECT_EQ(Make(DesignButton("a", QRect(3, 10, 80, 25)), 0, true)->x(), 85);
    window.resize(171, 200);
    TTerminalButton* button = Make(DesignButton("b", QRect(3, 10, 80, 25)));
    // Without the centre flag the design position is kept until AlignCenterToParent is called.
    EXPECT_EQ(button->x(), 3);
    button->AlignCenterToParent();
    EXPECT_EQ(button->x(), 20);
}

TEST_F(TerminalButtonTest, ADesignEnabledButtonCannotBeDisabled) {
    TTerminalButton* always = Make(DesignButton("Close", QRect(0, 0, 80, 25)));
    // Set because the design button was enabled when it was taken over; from then on
    // SetEnabled(false) has no effect.
    EXPECT_TRUE(always->AlwaysEnabled());
    always->SetEnabled(false);
    EXPECT_TRUE(always->Enabled());
    EXPECT_EQ(Face(*always), Picture("BtnBlank1.jpg"));

    QPushButton* design = DesignButton("Enter Bet", QRect(0, 40, 80, 25));
    // Must come before Make: a design button that starts disabled is what makes a button that can
    // be switched both ways.
    design->setEnabled(false);
    TTerminalButton* button = Make(design);
    EXPECT_FALSE(button->AlwaysEnabled());
    EXPECT_FALSE(button->Enabled());
    EXPECT_EQ(Face(*button), Picture("BtnBlank2.jpg"));
    EXPECT_EQ(CaptionColor(*button), QColor(Qt::gray));
    EXPECT_FALSE(button->Label->isEnabled());
    EXPECT_FALSE(button->Image->isEnabled());

    button->SetEnabled(true);
    EXPECT_TRUE(button->Enabled());
    EXPECT_EQ(Face(*button), Picture("BtnBlank1.jpg"));
    EXPECT_EQ(CaptionColor(*button), QColor(255, 255, 0));
}

TEST_F(TerminalButtonTest, AClickOnTheCaptionCarriesTheTagAndRunsTheDesignHandler) {
    QPushButton* design = DesignButton("Deposit", QRect(20, 20, 100, 30), 2);
    QSignalSpy designClicks(design, &QPushButton::clicked);
    TTerminalButton* button = Make(design);
    // No button here has the tag -1, so it shows that no handler has run.
    int tag = -1;
    QObject::connect(button, &TTerminalButton::Click,
                     [&tag](TTerminalButton* sender) { tag = sender->Tag(); });
    window.show();
    // The click lands on the label, and must still come out as the button's own Click and as the
    // design button's clicked.
    QTest::mouseClick(button->Label, Qt::LeftButton);
    EXPECT_EQ(tag, 2);
    EXPECT_EQ(designClicks.count(), 1);
    // After the press effect the normal face is back.
    EXPECT_EQ(Face(*button), Picture("BtnBlank1.jpg"));

    QPushButton* off = DesignButton("Off", QRect(20, 60, 100, 30), 3);
    off->setEnabled(false);
    TTerminalButton* disabled = Make(off);
    QObject::connect(disabled, &TTerminalButton::Click,
                     [&tag](TTerminalButton* sender) { tag = sender->Tag(); });
    // Reset after the first click, since both handlers write to the same variable.
    tag = -1;
    QTest::mouseClick(disabled->Label, Qt::LeftButton);
    EXPECT_EQ(tag, -1);
}

TEST_F(TerminalButtonTest, EnterOnAFocusedButtonClicksIt) {
    TTerminalButton* button = Make(DesignButton("Login", QRect(20, 20, 100, 30), 52));
    QSignalSpy clicks(button, &TTerminalButton::Click);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(TerminalButtonTest, AMissingNormalPictureClosesTheWindowWithOneMessage) {
    QTemporaryDir empty;
    // Must be in place before the buttons are made, as they load their pictures in the
    // constructor. Declared after the folder, it also ends before the folder is deleted.
    const TTerminalButton::ScopedPictureFolder none(empty.path());
    window.show();
    TTerminalButton* first = Make(DesignButton("a", QRect(0, 0, 80, 25)));
    TTerminalButton* second = Make(DesignButton("b", QRect(0, 40, 80, 25)));
    EXPECT_FALSE(first->PictureLoaded());
    EXPECT_FALSE(second->PictureLoaded());
    // Two buttons fail, but only the first reports it.
    EXPECT_EQ(messages.Shown, QStringList{PictureMissing});
    EXPECT_EQ(CaptionColor(*first), QColor(Qt::white));
    EXPECT_TRUE(first->Image->pixmap().isNull());
    // The window may close only once events are handled, so the test waits up to two seconds
    // instead of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window.isVisible(); }, 2000));
}

TEST_F(TerminalButtonTest, AMissingPressedPictureOnlyMakesTheButtonGrey) {
    QTemporaryDir folder;
    // The flags copy the normal picture and leave out the pressed one.
    CopyPictures(folder.path() + u'/', true, false);
    const TTerminalButton::ScopedPictureFolder onlyNormal(folder.path());
    QPushButton* design = DesignButton("a", QRect(0, 0, 80, 25));
    // A disabled button shows the second picture, so this brings the missing file into use at
    // once.
    design->setEnabled(false);
    TTerminalButton* button = Make(design);
    // Tells only of the normal picture, so it stays true although the face is empty and grey.
    EXPECT_TRUE(button->PictureLoaded());
    EXPECT_TRUE(button->Image->pixmap().isNull());
    EXPECT_EQ(button->palette().color(QPalette::Window), QColor(Qt::gray));
    EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST_F(TerminalButtonTest, ProgressWindowKeepsTheTextItIsGiven) {
    QWidget owner;
    TF_ProgressMonitor progress(&owner);
    EXPECT_EQ(progress.windowTitle(), "Loading in Progress, please wait...");
    EXPECT_EQ(progress.size(), QSize(244, 69));
    EXPECT_EQ(progress.panLog->text(), "Loading data...");

    progress.panLog->setText("Loading Fixtures...");
    progress.show();
    // Showing the window keeps a text set beforehand, so a caller can set it first.
    EXPECT_EQ(progress.panLog->text(), "Loading Fixtures...");
    progress.close();
    // Closing puts the default text back, so the next use does not start with an old one.
    EXPECT_EQ(progress.panLog->text(), "Loading data...");

    // An empty text is replaced by the default when the window is shown.
    progress.panLog->clear();
    progress.show();
    EXPECT_EQ(progress.panLog->text(), "Loading data...");
    progress.close();
}

TEST_F(TerminalButtonTest, RestartTimerStartsAHalfSecondAfresh) {
    QTimer timer;
    // An interval other than 500 shows that RestartTimer sets its own. The wait of 2000 ms below
    // would be too short for the old 5000.
    timer.setInterval(5000);
    RestartTimer(timer);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 500);
    QSignalSpy ticks(&timer, &QTimer::timeout);
    EXPECT_TRUE(ticks.wait(2000));
}

TEST(ProgressThrottleTest, ShowsTheFirstStepAndThenOncePerInterval) {
    QList<int> shown;
    // The first call is shown at once; later ones are dropped until 50 ms have passed. The loop
    // relies on its thousand calls taking less than that.
    TProgressThrottle progress([&](int read, int) { shown.append(read); }, 50);
    for (int read = 0; read < 1000; ++read)
        progress(read, 1000);
    EXPECT_EQ(shown, QList<int>({0})) << "a thousand quick steps repaint once";
    // Ten milliseconds longer than the interval, so the next step is due to be shown.
    QTest::qWait(60);
    progress(1000, 1000);
    EXPECT_EQ(shown, QList<int>({0, 1000}));
}

} // namespace
