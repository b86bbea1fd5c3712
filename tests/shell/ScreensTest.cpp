/*
 * Puts the program's windows through one check, Shoot, which shows a window, measures it and its
 * controls, and saves its picture as a PNG. The first test makes its windows from a table of
 * factories in their opening state. The others first bring a window into a worked state, by
 * clicks, typed text or a ledger filled with movements, and then hand it over. Shoot closes the
 * window at the end, so whatever the picture is to contain must be done before the call.
 */
#include "accounts/windows/ACPayout.h"
#include "accounts/windows/EnterDeposit.h"
#include "accounts/windows/GetACReport.h"
#include "accounts/windows/Ledger.h"
#include "accounts/windows/OpenClientAC.h"
#include "accounts/windows/PayoutBetWin.h"
#include "betting/windows/Authorise.h"
#include "betting/windows/DizUvoBet.h"
#include "betting/windows/EventNumbers.h"
#include "betting/windows/SelectReceiptType.h"
#include "betting/UBBet.h"
#include "betting/windows/Authorise.h"
#include "betting/windows/DizUvoBet.h"
#include "betting/windows/EventNumbers.h"
#include "betting/windows/SelectReceiptType.h"
#include "controls/ColorRef.h"
#include "controls/TerminalButton.h"
#include "events/windows/OfferTypeSelection.h"
#include "fixtures/windows/CSHFDisplay.h"
#include "fixtures/windows/FixtureEventList.h"
#include "fixtures/windows/FixtureSelectExtras.h"
#include "fixtures/windows/ScrollPanel.h"
#include "fixtures/windows/SelPrintFixtures.h"
#include "fixtures/windows/SelectFixtures.h"
#include "platform/widgets/PrinterSetupDialog.h"
#include "printing/windows/PrintFixtures.h"
#include "settings/windows/ApplicationSettings.h"
#include "shell/JournalWindow.h"
#include "shell/LogonHttps.h"
#include "shell/RequestWaitWindow.h"
#include "shift/windows/CashUp.h"
#include "shift/windows/OpenShift.h"
#include "shift/windows/ShiftWindow.h"

#include "tests/betting/BettingWindowFixture.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace {

// Every window with the demo server's data, shown offscreen at its own size and grabbed to a
// PNG for review: into $KALVIO_SCREENS_DIR when set (scripts/screens.sh), else a folder that
// goes away. A window that cannot be made or shown, that is larger than a 1024x768 screen, or
// that places a control outside itself fails.
class ScreensTest : public BettingServerTest<ScreensTest> {
protected:
    // An unset variable and an empty one both read as an empty string, and both lead to the
    // scratch folder. A chosen folder is not created here: it must exist already, or saving the
    // picture fails.
    QString Folder() const {
        const QString chosen = qEnvironmentVariable("KALVIO_SCREENS_DIR");
        return chosen.isEmpty() ? scratch.path() : chosen;
    }

    // The checks on size, place and colour are not fatal, so one run reports each misplaced
    // control of a window. The name becomes the file name and must be unique across the tests, or
    // a later picture replaces an earlier one in a chosen folder. The window stays the caller's;
    // showing it beforehand does no harm.
    void Shoot(const QString& name, QWidget& window) {
        window.show();
        // Lets the pending show and layout events run, so that the sizes read below are the
        // settled ones.
        QCoreApplication::processEvents();
        EXPECT_LE(window.width(), 1024) << name.toStdString();
        EXPECT_LE(window.height(), 768) << name.toStdString();
        const QRect inside = window.rect();
        // The search goes down through all levels, so a control inside a panel is measured as well
        // as the panel itself.
        for (const QWidget* child : window.findChildren<QWidget*>()) {
            // Left out are controls the window keeps hidden, children that are windows of their
            // own with their own place on the screen, and the contents of scroll areas.
            if (!child->isVisibleTo(&window) || child->isWindow() || InScrollArea(*child, window))
                continue;
            // A child's position is relative to its parent, so it is converted to the window's
            // coordinates: a control at 10,20 in a panel at 100,50 is placed at 110,70. In a
            // window 800 wide, a control at 780 with a width of 30 ends at 810 and fails.
            const QRect place(child->mapTo(&window, QPoint(0, 0)), child->size());
            EXPECT_TRUE(inside.contains(place))
                << name.toStdString() << ": " << child->metaObject()->className() << " "
                << child->objectName().toStdString() << " at " << place.x() << "," << place.y()
                << " " << place.width() << "x" << place.height();
        }
        // Every usable picture button captioned in the colour the settings give.
        const QColor configured = ColorFromColorRef(AppTextStrings().GetBtnTextColor());
        for (const TTerminalButton* button : window.findChildren<TTerminalButton*>()) {
            if (!button->isVisibleTo(&window) || !button->Enabled() || !button->PictureLoaded())
                continue;
            // Compares the colour set in the label's palette, not painted pixels, so smoothed
            // edges of the letters play no part.
            EXPECT_EQ(button->Label->palette().color(QPalette::WindowText), configured)
                << name.toStdString() << ": " << button->Caption().toStdString();
        }
        const QImage picture = window.grab().toImage();
        ASSERT_FALSE(picture.isNull()) << name.toStdString();
        // The .png ending selects the format. A folder that is missing or cannot be written to
        // makes save return false.
        EXPECT_TRUE(picture.save(QDir(Folder()).filePath(name + QStringLiteral(".png"))))
            << name.toStdString();
        window.close();
    }

    // The contents of a scroll area are cut to its view on purpose.
    static bool InScrollArea(const QWidget& child, const QWidget& window) {
        // Qt gives this object name to the viewport of its scroll areas. The walk starts at the
        // parent, so the viewport and the scroll area around it are still measured, and only what
        // lies within the viewport is excused.
        for (const QWidget* up = child.parentWidget(); up && up != &window; up = up->parentWidget())
            if (up->objectName() == QLatin1String("qt_scrollarea_viewport"))
                return true;
        return false;
    }

    // Belongs to the fixture, which is made anew for each test, and is removed with it, after the
    // test's own local objects are gone.
    QTemporaryDir scratch;
    // The record and the slip are handed to the authorise window; as members they outlive it.
    TUBBet record;
    TBetSlip400 slip;
};

TEST_F(ScreensTest, EveryWindowIsShownWholeOnASmallScreen) {
    // Functions rather than finished windows: each window is made only on its turn and destroyed
    // before the next one.
    const std::pair<QString, std::function<std::unique_ptr<QWidget>()>> windows[] = {
        {"logon", [] { return std::make_unique<TF_LogonHttps>(nullptr, "4.11"); }},
        {"settings", [] { return std::make_unique<TF_ApplicationSettings>(nullptr, 0); }},
        {"fixtures", [] { return std::make_unique<TF_SelectFixtures>(nullptr); }},
        {"event-numbers", [] { return std::make_unique<TF_EventNumbers>(nullptr); }},
        {"quick-bet", [] { return std::make_unique<TF_DizUvoBet>(nullptr); }},
        {"receipt-choice", [] { return std::make_unique<TF_SelectReceiptType>(nullptr, "4711"); }},
        {"win-payout", [] { return std::make_unique<TF_PayoutBetWin>(nullptr); }},
        {"deposit", [] { return std::make_unique<TF_EnterDeposit>(nullptr); }},
        {"open-account", [] { return std::make_unique<TF_OpenClientAC>(nullptr); }},
        {"account-payout", [] { return std::make_unique<TF_ACPayout>(nullptr); }},
        {"account-report", [] { return std::make_unique<TF_GetACReport>(nullptr); }},
        {"ledger", [] { return std::make_unique<TF_Ledger>(nullptr); }},
        {"authorise",
         [this] { return std::make_unique<TF_Authorise>(nullptr, record, "50.00", slip, 812); }},
        {"offer-types", [] { return std::make_unique<TF_OfferTypeSelection>(nullptr); }},
        {"fixtures-for-printing", [] { return std::make_unique<TF_SelPrintFixtures>(nullptr); }},
        {"print-fixtures", [] { return std::make_unique<TF_PrintFixtures>(nullptr); }},
        {"request-wait", [] { return std::make_unique<TF_RequestWait>(nullptr); }},
        {"journal", [] { return std::make_unique<TF_Journal>(nullptr, "Kalvio"); }},
    };
    for (const auto& [name, make] : windows) {
        SCOPED_TRACE(name.toStdString());
        const std::unique_ptr<QWidget> window = make();
        ASSERT_NE(window, nullptr);
        Shoot(name, *window);
    }
}

// The fixture window as the agent works it: a league open, two outcomes ticked, a long stake.
TEST_F(ScreensTest, TheFixtureWindowWithALeagueOpen) {
    TF_SelectFixtures window(nullptr);
    window.show();
    ASSERT_NE(window.LeaguePanel, nullptr);
    for (int i = 0; i < window.LeaguePanel->Grid->RowCount(); ++i)
        if (window.LeaguePanel->Grid->RowAt(i)->Cells[0]->text() == "Premier Division")
            window.LeaguePanel->Grid->RowAt(i)->Click();
    // The clicks below use rows 0 and 1, so fewer than two fixtures must stop the test here.
    ASSERT_GE(window.FixtureList->Count(), 2);
    QTest::mouseClick(window.FixtureList->Row(0)->HomeBox, Qt::LeftButton);
    QTest::mouseClick(window.FixtureList->Row(1)->AwayBox, Qt::LeftButton);
    QTest::keyClicks(window.edTotalStake, "123456789");
    Shoot("fixtures-league", window);
}

// A fixture's further offers, and its correct-score and half-time/full-time markets.
TEST_F(ScreensTest, TheFurtherOffersAndTheScoreMarketsOfAFixture) {
    // Declared before the window that is given it, so it is destroyed after that window.
    TBetSlip400 slip;
    TF_FixtureSelectExtras extras(nullptr, 10010, slip);
    Shoot("fixture-extras", extras);
    TF_CSHFDisplay correctScore(nullptr, "Harbour City", "Northgate United", "", 3, 10017, "5.26",
                                "4.00", "1.57", 1);
    correctScore.show();
    ASSERT_GE(correctScore.OutcomePanels[0]->Grid->RowCount(), 1);
    correctScore.OutcomePanels[0]->Grid->RowAt(0)->Click();
    Shoot("correct-score", correctScore);
    TF_CSHFDisplay halfTime(nullptr, "Harbour City", "Northgate United", "", 5, 10018, "5.26",
                            "4.00", "1.57", 1);
    Shoot("half-time-full-time", halfTime);
}

// Fixtures for printing with a league's fixtures in the grid, and the print dialog with its
// page range.
TEST_F(ScreensTest, TheFixturesForPrintingWithALeagueOpenAndThePrintDialog) {
    TF_SelPrintFixtures window(nullptr);
    window.show();
    ASSERT_NE(window.LeaguePanel, nullptr);
    for (int i = 0; i < window.LeaguePanel->Grid->RowCount(); ++i)
        if (window.LeaguePanel->Grid->RowAt(i)->Cells[0]->text() == "Premier Division")
            window.LeaguePanel->Grid->RowAt(i)->Click();
    Shoot("fixtures-for-printing-league", window);

    // Shoot shows the dialog without exec, so the test does not wait for someone to answer it.
    platform::TPrinterSetupDialog dialog;
    dialog.OfferPageRange();
    Shoot("print-dialog", dialog);
}

// The shift windows of a morning: an open shift with movements of every kind and one unknown.
TEST_F(ScreensTest, TheShiftWindowsWithAShiftUnderWay) {
    TMoneyLedger ledger(scratch.filePath(QStringLiteral("ledger.sqlite")));
    // The windows below are not handed the ledger, so it is installed for this scope. Declared
    // after the ledger, the installation ends before the ledger is destroyed.
    platform::ScopedAppObject<TMoneyLedger> installedLedger(ledger);
    TShiftBook book(ledger);
    const auto shift = book.Open(AgentData.TerminalId, QStringLiteral("maria"), 15000);
    ASSERT_TRUE(shift);
    for (TMoneyKind kind : TShiftFigures::Kinds()) {
        TMoneyRequestRecord r;
        r.Kind = kind;
        r.TerminalId = AgentData.TerminalId;
        r.AmountCents = 1250;
        r.Description = MoneyKindName(kind) + QStringLiteral(" of 12.50");
        // The request is recorded first because the answer is attached by the entry's Id.
        const auto entry = ledger.Record(r);
        TMoneyAnswer a;
        a.State = kind == TMoneyKind::Deposit ? TMoneyState::Unknown : TMoneyState::Booked;
        a.AmountCents = r.AmountCents;
        a.Cash = true;
        // A deposit gets no answer at all, which leaves its request as the one with an unknown
        // outcome; the other kinds are booked with the full 1250 cents, 12.50.
        if (kind != TMoneyKind::Deposit)
            ledger.Answer(entry->Id, a);
    }
    TF_OpenShift open(nullptr, AgentData.TerminalId, QStringLiteral("maria"));
    Shoot("open-shift", open);
    TF_Shift shifts(nullptr, AgentData.TerminalId, QStringLiteral("maria"), "Kalvio");
    Shoot("shifts", shifts);
    TF_CashUp cashUp(nullptr, *shift, "Kalvio");
    cashUp.show();
    QCoreApplication::processEvents();
    // The cell must already hold an item, since item() returns null for an empty one. Setting the
    // text raises the table's change signals, as an edit by hand does.
    cashUp.gridCount->item(3, 1)->setText(QStringLiteral("2"));
    cashUp.edReason->setText(QStringLiteral("Change given twice"));
    Shoot("cash-up", cashUp);
}

} // namespace
