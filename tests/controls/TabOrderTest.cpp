#include "controls/TabOrder.h"
#include "controls/EnterKey.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A form whose controls are made in another order than they are read: the order of making is
// what Qt's Tab follows by itself.
class TabOrderTest : public ::testing::Test {
protected:
    TabOrderTest() {
        page->setGeometry(330, 5, 100, 170);
        button->setGeometry(200, 100, 100, 30);
        hiddenButton->setGeometry(0, 0, 100, 30);
        hiddenButton->hide();
        amount->setGeometry(10, 100, 120, 24);
        code->setGeometry(150, 12, 60, 24);
        name->setGeometry(10, 10, 120, 24);
        box->setGeometry(10, 50, 120, 24);
        panel->setGeometry(10, 140, 300, 30);
        later->setGeometry(0, 0, 120, 24);
        panel->hide(); // shown later: its field keeps its place in the order
        dialog.resize(440, 180);
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    // The focus after count presses of key from the first field.
    QWidget* After(int count, Qt::Key key = Qt::Key_Tab) {
        name->setFocus();
        for (int i = 0; i < count; ++i)
            QTest::keyClick(QApplication::focusWidget(), key);
        return QApplication::focusWidget();
    }

    QDialog dialog;
    QPushButton* button = new QPushButton(QStringLiteral("OK"), &dialog);
    // As tall as the form beside it, as a web page or a list is: a row of its own.
    QLineEdit* page = new QLineEdit(&dialog);
    QPushButton* hiddenButton = new QPushButton(QStringLiteral("Design"), &dialog);
    QLineEdit* amount = new QLineEdit(&dialog);
    QLineEdit* code = new QLineEdit(&dialog);
    QLineEdit* name = new QLineEdit(&dialog);
    QCheckBox* box = new QCheckBox(QStringLiteral("EU only"), &dialog);
    QWidget* panel = new QWidget(&dialog);
    QLineEdit* later = new QLineEdit(panel);
};

TEST_F(TabOrderTest, TabFollowsTheRowsFromTheTopAndEachRowFromTheLeft) {
    const QList<QWidget*> expected{page, name, code, box, amount, button, later};
    EXPECT_EQ(VisualTabStops(dialog), expected);

    SetVisualTabOrder(dialog);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(After(i), expected[i + 1]) << i;
    // Not shown yet: Tab passes the panel's field by, and stops there once it shows.
    EXPECT_EQ(After(5), page);
    panel->show();
    EXPECT_EQ(After(5), later);
    EXPECT_EQ(After(2, Qt::Key_Backtab), later);
}

TEST_F(TabOrderTest, EnterPressesTheMainButtonOrMovesOn) {
    SetVisualTabOrder(dialog);
    auto* enter = new TEnterKey(&dialog);
    QSignalSpy clicked(button, &QPushButton::clicked);

    // Without a main button Enter goes from field to field, as Tab does.
    EXPECT_EQ(After(1, Qt::Key_Return), code);
    EXPECT_EQ(After(3, Qt::Key_Enter), amount);
    EXPECT_EQ(clicked.count(), 0);

    enter->SetMainButton(button);
    button->setEnabled(false);
    EXPECT_EQ(After(1, Qt::Key_Return), code);
    EXPECT_EQ(clicked.count(), 0);
    button->setEnabled(true);
    EXPECT_EQ(After(1, Qt::Key_Return), name);
    EXPECT_EQ(clicked.count(), 1);
    // On a button Enter presses that button, as Space does.
    enter->SetMainButton(nullptr);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_TRUE(button->hasFocus());
    // The dialog's own keys stay its own.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
