#include "accounts/windows/ACPayout.h"
#include "accounts/windows/EnterDeposit.h"
#include "accounts/windows/GetACReport.h"
#include "accounts/windows/Ledger.h"
#include "accounts/windows/OpenClientAC.h"
#include "accounts/windows/PayoutBetWin.h"
#include "betting/windows/DizUvoBet.h"
#include "betting/windows/EventNumbers.h"
#include "betting/windows/MatchDisplay.h"
#include "betting/windows/SelectReceiptType.h"
#include "controls/TerminalButton.h"
#include "fixtures/windows/FixtureEventList.h"
#include "fixtures/windows/ScrollPanel.h"
#include "fixtures/windows/SelPrintFixtures.h"
#include "fixtures/windows/SelectFixtures.h"
#include "platform/RecordingPrintSurface.h"
#include "printing/FixturePrnList.h"
#include "printing/windows/PrintFixtures.h"
#include "settings/RegistryPrinterCfg.h"

#include "tests/betting/BettingWindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <functional>
#include <memory>
#include <utility>

namespace {

// Every function window worked as an agent without a mouse works it: each key goes to the
// control that has the focus, and nothing is clicked or set by the test. Against the demo
// server, with a till-roll receipt printer recorded.
class KeyboardTest : public BettingServerTest<KeyboardTest> {
protected:
    void SetUp() override {
        BettingServerTest::SetUp();
        printer.SetPrnTypeSelected(true);
        printer.SetIsTillRollPrinter(true);
        Put(keys::Data, "ReceiptType", QStringLiteral("0"));
    }

    template <class TWindow, class... TArgs> std::unique_ptr<TWindow> Open(TArgs&&... args) {
        auto window = std::make_unique<TWindow>(nullptr, std::forward<TArgs>(args)...);
        window->show();
        working = window.get();
        Activate();
        return window;
    }
    // The window being worked in has the keys. A window manager gives them back when a
    // passing window (progress, a message) goes; the offscreen platform leaves no window
    // active then, so the test does what the window manager would.
    void Activate() {
        if (QApplication::activeWindow() == working)
            return;
        working->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(working));
    }
    static QWidget* Focus() { return QApplication::focusWidget(); }
    void Press(Qt::Key key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            Activate();
            QWidget* focus = Focus();
            ASSERT_NE(focus, nullptr) << "no control has the focus";
            QTest::keyClick(focus, key);
        }
    }
    void Type(const QString& text) {
        for (const QChar key : text) {
            Activate();
            ASSERT_NE(Focus(), nullptr) << "no control has the focus";
            QTest::keyClicks(Focus(), QString(key));
        }
    }
    // The receipt choice that follows a bet, by keys: printing is chosen, Enter confirms.
    void QueueReceiptChoice() {
        modal.QueueFor<TF_SelectReceiptType>([this](TF_SelectReceiptType& choice) {
            QWidget* owner = std::exchange(working, &choice);
            Activate();
            Press(Qt::Key_Return);
            working = owner;
        });
    }
    QString Shown() const { return messages.Shown.join(u'|'); }
    qsizetype Logged(const QString& note) const { return server->Log().count(note); }

    TRegistryPrinterCfg printer{QStringLiteral("Kalvio")};
    platform::TRecordingPrintSurface surface;
    QWidget* working = nullptr;
};

TEST_F(KeyboardTest, ABetFromTheFixtureList) {
    QueueReceiptChoice();
    auto window = Open<TF_SelectFixtures>();
    ASSERT_NE(window->LeaguePanel, nullptr);
    EXPECT_EQ(Focus(), window->LeaguePanel->Grid) << "the leagues come first";
    // Down to "Premier Division" and Enter opens it.
    int premier = 0;
    while (premier < window->LeaguePanel->Grid->RowCount() &&
           window->LeaguePanel->Grid->RowAt(premier)->Cells[0]->text() != "Premier Division")
        ++premier;
    Press(Qt::Key_Down, premier);
    Press(Qt::Key_Return);
    ASSERT_EQ(window->labFixHdr->text(), "Premier Division") << Shown().toStdString();
    ASSERT_GE(window->FixtureList->Count(), 2);

    // Tab into the fixtures: the home box of the first row. Space ticks it; Down keeps the
    // column, Right goes to the draw.
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), window->FixtureList->Row(0)->HomeBox);
    Press(Qt::Key_Space);
    Press(Qt::Key_Down);
    EXPECT_EQ(Focus(), window->FixtureList->Row(1)->HomeBox);
    Press(Qt::Key_Right);
    Press(Qt::Key_Space);
    ASSERT_EQ(window->Slip.Count(), 2);

    // Tab leaves the list for the stake; Enter goes on to Enter Bet, and Enter there places.
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), window->edTotalStake);
    Type("4");
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    EXPECT_TRUE(messages.Shown.isEmpty()) << Shown().toStdString();
    EXPECT_EQ(modal.Opened, QStringList({"TF_SelectReceiptType"}));
    EXPECT_EQ(Logged("stake=4.00 mcount=2"), 1);
    EXPECT_EQ(surface.JobsStarted, 1);
    EXPECT_EQ(window->Slip.Count(), 0);
    // Ready for the next customer: no stake, the leagues have the keyboard.
    EXPECT_TRUE(window->edTotalStake->text().isEmpty());
    Activate();
    EXPECT_EQ(Focus(), window->LeaguePanel->Grid);
}

TEST_F(KeyboardTest, ABetByEventNumber) {
    QueueReceiptChoice();
    auto window = Open<TF_EventNumbers>();
    EXPECT_EQ(Focus(), window->edIdx);
    // The fourth digit moves on to the code, a result key chooses the outcome and comes back.
    Type("1001");
    Type("1");
    Type("1002");
    Type("2");
    ASSERT_EQ(window->Slip->Count(), 2) << Shown().toStdString();
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), window->edStake);
    Type("3");
    Press(Qt::Key_Return);
    EXPECT_TRUE(messages.Shown.isEmpty()) << Shown().toStdString();
    EXPECT_EQ(modal.Opened, QStringList({"TF_SelectReceiptType"}));
    EXPECT_EQ(Logged("stake=3.00 mcount=2"), 1);
    EXPECT_EQ(surface.JobsStarted, 1);
    // Ready for the next customer: no stake, no code, the event number has the keyboard.
    EXPECT_TRUE(window->edStake->text().isEmpty());
    EXPECT_TRUE(window->edAlhpaCode->text().isEmpty());
    Activate();
    EXPECT_EQ(Focus(), window->edIdx);
}

TEST_F(KeyboardTest, AComputerGeneratedBet) {
    QueueReceiptChoice();
    auto window = Open<TF_DizUvoBet>();
    EXPECT_EQ(Focus(), window->cbStakes);
    Press(Qt::Key_Down); // the first stake under the caption
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), window->cbPayouts);
    Press(Qt::Key_Down, 2);
    ASSERT_TRUE(window->btnGenBet->isEnabled()) << Shown().toStdString();
    Press(Qt::Key_Return); // on to Generate Bet
    Press(Qt::Key_Return);
    ASSERT_GT(window->MatchDisplay->MatchCount, 0) << Shown().toStdString();
    ASSERT_TRUE(window->btnAccept->isEnabled());
    // Past the coupon to Accept.
    Press(Qt::Key_Tab, 2);
    Press(Qt::Key_Return);
    EXPECT_TRUE(messages.Shown.isEmpty()) << Shown().toStdString();
    EXPECT_EQ(modal.Opened, QStringList({"TF_SelectReceiptType"}));
    EXPECT_GT(window->PlacedBetId, 0);
    EXPECT_EQ(surface.JobsStarted, 1);
}

TEST_F(KeyboardTest, AWinPayout) {
    auto window = Open<TF_PayoutBetWin>();
    EXPECT_EQ(Focus(), window->edReceiptNo);
    Type("100006");
    Press(Qt::Key_Return); // looks the receipt up
    EXPECT_EQ(window->edAmount->text(), "8.75") << Shown().toStdString();
    EXPECT_EQ(Focus(), window->OkButton) << "the next Enter pays out";
    Press(Qt::Key_Return);
    EXPECT_EQ(messages.Shown,
              QStringList{texts.Text(217) + "\n\nWin of receipt 100006 paid out, EUR 8.75."});
    EXPECT_TRUE(window->edReceiptNo->text().isEmpty());
}

TEST_F(KeyboardTest, ADeposit) {
    auto window = Open<TF_EnterDeposit>();
    EXPECT_EQ(Focus(), window->edMobNum);
    Type("871234567");
    Press(Qt::Key_Tab); // the customer id is closed while a number is typed
    EXPECT_EQ(Focus(), window->edAmount);
    Type("25");
    Press(Qt::Key_Return); // on to the deposit button: a field's Enter never books
    EXPECT_EQ(Focus(), window->OkButton);
    EXPECT_TRUE(messages.Shown.isEmpty()) << Shown().toStdString();
    Press(Qt::Key_Return);
    EXPECT_EQ(surface.JobsStarted, 1) << Shown().toStdString();
    EXPECT_TRUE(window->edAmount->text().isEmpty());
}

TEST_F(KeyboardTest, OpensAnAccount) {
    auto window = Open<TF_OpenClientAC>();
    EXPECT_EQ(Focus(), window->edMobNum);
    Type("871112233");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), window->edEmail);
    Type("kim.byrne@example.com");
    Press(Qt::Key_Return, 2); // past the user name taken from the address, to the button
    EXPECT_EQ(Focus(), window->OkButton);
    Press(Qt::Key_Return);
    EXPECT_EQ(surface.JobsStarted, 1) << Shown().toStdString();
    EXPECT_TRUE(window->edMobNum->text().isEmpty());
}

TEST_F(KeyboardTest, AnAccountPayout) {
    auto window = Open<TF_ACPayout>();
    EXPECT_EQ(Focus(), window->edReqCode);
    Type("codeonly");
    Press(Qt::Key_Return, 2); // on to the button, and the request is looked up
    EXPECT_EQ(window->labTotal->text(), "EUR 73.50") << Shown().toStdString();
    EXPECT_EQ(Focus(), window->edReceiptCode) << Shown().toStdString();
    messages.Shown.clear();
    Type("112233");
    Press(Qt::Key_Return, 2);
    EXPECT_EQ(Logged("EFFECTPAYOUT user"), 1) << server->Log().toStdString();
    EXPECT_EQ(messages.Shown.size(), 1) << Shown().toStdString();
}

TEST_F(KeyboardTest, AnAccountReport) {
    auto window = Open<TF_GetACReport>();
    EXPECT_EQ(Focus(), window->FromDate);
    Press(Qt::Key_Return); // a report only reads: Enter in a date shows it
    EXPECT_TRUE(window->btnPrint->isEnabled()) << Shown().toStdString();
    EXPECT_EQ(Focus(), window->FromDate);
}

TEST_F(KeyboardTest, FixturesAddedForPrinting) {
    auto window = Open<TF_SelPrintFixtures>();
    ASSERT_NE(window->LeaguePanel, nullptr);
    EXPECT_EQ(Focus(), window->LeaguePanel->Grid);
    Press(Qt::Key_Return); // the first league
    ASSERT_GT(window->sgFixtures->rowCount(), 2) << Shown().toStdString();
    Press(Qt::Key_Tab, 2); // past the grid to Add to Print
    EXPECT_EQ(Focus(), window->btnAddToPrint);
    Press(Qt::Key_Return);
    ASSERT_TRUE(window->PrintWindow->isVisible());
    EXPECT_GT(window->PrintWindow->Collection->RowCount(), 2);
}

TEST_F(KeyboardTest, EscapeClosesEveryFunctionWindow) {
    const std::pair<const char*, std::function<std::unique_ptr<QDialog>()>> windows[] = {
        {"fixtures", [] { return std::make_unique<TF_SelectFixtures>(nullptr); }},
        {"event numbers", [] { return std::make_unique<TF_EventNumbers>(nullptr); }},
        {"quick bet", [] { return std::make_unique<TF_DizUvoBet>(nullptr); }},
        {"win payout", [] { return std::make_unique<TF_PayoutBetWin>(nullptr); }},
        {"deposit", [] { return std::make_unique<TF_EnterDeposit>(nullptr); }},
        {"open account", [] { return std::make_unique<TF_OpenClientAC>(nullptr); }},
        {"account payout", [] { return std::make_unique<TF_ACPayout>(nullptr); }},
        {"account report", [] { return std::make_unique<TF_GetACReport>(nullptr); }},
        {"ledger", [] { return std::make_unique<TF_Ledger>(nullptr); }},
        {"fixtures for printing", [] { return std::make_unique<TF_SelPrintFixtures>(nullptr); }},
    };
    for (const auto& [name, make] : windows) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QDialog> window = make();
        window->show();
        working = window.get();
        Activate();
        Press(Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
    }
}

} // namespace
