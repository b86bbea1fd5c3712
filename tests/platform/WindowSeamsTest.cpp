/*
 * Checks the replaceable parts between windows and their surroundings: how a modal dialog runs,
 * how a web page is shown and what time it is. A test declares a scripted, recording or fixed
 * object as a local, and RunModal, CreateWebView or Now then use it without being passed it. Where
 * a result depends on the event loop, as with a browser process or a first paint, the test waits
 * for it instead of looking at once.
 */
#include "platform/Clock.h"
#include "platform/widgets/BrowserView.h"
#include "platform/widgets/ModalRunner.h"
#include "platform/widgets/WebView.h"

#include "tests/common/QtPrinters.h"

#include <QDialog>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A dialog that counts how often it was shown, as a window's show handling would run.
class TCountingDialog : public QDialog {
public:
    int Shown = 0;

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        ++Shown;
    }
};

TEST(ModalRunnerTest, ATestDrivesTheWindowAndEndsIt) {
    platform::TScriptedModalRunner modal;
    TCountingDialog dialog;
    // The driver is queued before the run and called while the dialog is on screen. The 7 it
    // passes to done() is what RunModal returns.
    modal.Queue([](QDialog& shown) {
        EXPECT_TRUE(shown.isVisible());
        shown.done(7);
    });
    EXPECT_EQ(platform::RunModal(dialog), 7);
    EXPECT_EQ(dialog.Shown, 1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ModalRunnerTest, AWindowLeftOpenOrWithoutADriverIsRejected) {
    platform::TScriptedModalRunner modal;
    QDialog dialog;
    // This driver returns without ending the dialog, so the runner has to close it and answer
    // Rejected instead of waiting for a user.
    modal.Queue([](QDialog&) {});
    EXPECT_EQ(platform::RunModal(dialog), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    // A leftover Accepted is planted before the second run, which has no driver queued. Without a
    // reset of the result, RunModal would report acceptance here.
    dialog.setResult(QDialog::Accepted);
    EXPECT_EQ(platform::RunModal(dialog), QDialog::Rejected);
    EXPECT_EQ(modal.Opened, (QStringList{"QDialog", "QDialog"}));
}

TEST(ModalRunnerTest, ADriverForAnotherKindOfWindowIsReported) {
    platform::TScriptedModalRunner modal;
    bool driven = false;
    // A plain QDialog is not a TCountingDialog, so the driver is not called with a wrong
    // reference. The run ends as Rejected and the window's class name is listed.
    modal.QueueFor<TCountingDialog>([&driven](TCountingDialog&) { driven = true; });
    QDialog plain;
    EXPECT_EQ(platform::RunModal(plain), QDialog::Rejected);
    EXPECT_FALSE(driven);
    EXPECT_EQ(modal.Mismatched, QStringList{"QDialog"});
}

TEST(ModalRunnerTest, RunsNestInTheirOrder) {
    platform::TScriptedModalRunner modal;
    QDialog outer;
    QDialog inner(&outer);
    // Drivers are taken in the order queued: the outer run takes this one, and the inner run
    // started inside it takes the next.
    modal.Queue([&inner](QDialog& shown) {
        EXPECT_EQ(platform::RunModal(inner), QDialog::Accepted);
        shown.accept();
    });
    modal.Queue([](QDialog& shown) { shown.accept(); });
    EXPECT_EQ(platform::RunModal(outer), QDialog::Accepted);
    EXPECT_EQ(modal.Pending(), 0);
}

TEST(WebViewTest, OnlyWebAddressesAreFollowed) {
    platform::TRecordingWebViews views;
    QWidget parent;
    platform::TWebView* view = platform::CreateWebView(&parent);
    const struct {
        QString address;
        bool followed;
    } cases[] = {
        {"http://127.0.0.1:8400/web/main.html", true},
        {"https://shop.example/", true},
        {"HTTP://shop.example/a", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"!* Unable to find String value!", false},
        {"http://", false},
        {"", false},
    };
    QStringList expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        EXPECT_EQ(view->Navigate(c.address), c.followed);
        if (c.followed)
            expected.append(c.address);
    }
    EXPECT_EQ(views.Navigated, expected);
    // Five refused addresses follow the last good one, so this also shows that a refusal leaves
    // the current address as it was.
    EXPECT_EQ(view->Address(), expected.last());
}

TEST(WebViewTest, WithoutWebEngineTheAddressIsShownAsPlainText) {
    if (platform::HasWebEngine())
        GTEST_SKIP() << "this build shows pages";
    QWidget parent;
    // With no recorder in force the factory gives the real lazy view, owned by its parent. Its
    // inner view exists only after Navigate.
    auto* view = dynamic_cast<platform::TLazyWebView*>(platform::CreateWebView(&parent));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Navigate("http://shop.example/main.html?a=1&b=2"));
    ASSERT_NE(dynamic_cast<platform::TAddressView*>(view->Started()), nullptr);
    const auto* label = view->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    // Plain text keeps the "&" and any markup in an address from being interpreted by the label.
    EXPECT_TRUE(label->text().endsWith("http://shop.example/main.html?a=1&b=2"));
}

// A browser program that is missing or cannot run here (Qt WebEngine not installed) leaves
// every view telling the address as plain text, and is not started again for the next view.
TEST(WebViewTest, ABrowserThatCannotStartLeavesTheAddressShown) {
    // Two ways to fail: the first program does not exist and cannot be started, the second starts
    // and exits at once with a failure code.
    for (const char* program : {"/nonexistent/kalvio-browser", "/bin/false"}) {
        SCOPED_TRACE(program);
        platform::TBrowserProcess browser{QString::fromLatin1(program)};
        QWidget parent;
        auto* first = new platform::TBrowserView(&parent, browser);
        EXPECT_TRUE(first->Navigate("http://shop.example/main.html?a=1&b=2"));
        const auto* notice = first->findChild<QLabel*>();
        ASSERT_NE(notice, nullptr);
        // The failure arrives through the event loop, hence the wait. The parent is never shown,
        // so isVisible() would stay false; isVisibleTo() asks only whether the notice itself is
        // hidden.
        ASSERT_TRUE(QTest::qWaitFor([notice] {
            return notice->isVisibleTo(notice->parentWidget()) && !notice->text().isEmpty();
        }));
        EXPECT_EQ(notice->textFormat(), Qt::PlainText);
        EXPECT_TRUE(notice->text().endsWith("http://shop.example/main.html?a=1&b=2"));

        // The second view shares the browser object already known to have failed, so its notice
        // must be there without waiting.
        auto* second = new platform::TBrowserView(&parent, browser);
        EXPECT_TRUE(second->Navigate("http://shop.example/ledger.html"));
        EXPECT_TRUE(
            second->findChild<QLabel*>()->text().endsWith("http://shop.example/ledger.html"));
        bool ran = false;
        second->RunScript("1", [&ran](const QVariant&) { ran = true; });
        // Gives a late callback its chance to run before checking that the script's result was
        // dropped.
        QCoreApplication::processEvents();
        EXPECT_FALSE(ran);
    }
}

// The browser is made only when a page is about to be shown: not with the window.
TEST(WebViewTest, ALazyViewMakesItsBrowserOnlyWhenPreparedOrSent) {
    platform::TRecordingWebViews recording;
    for (const bool prepared : {true, false}) {
        SCOPED_TRACE(prepared ? "prepared first" : "sent at once");
        QWidget parent;
        int made = 0;
        platform::TLazyWebView view(&parent, [&made, &recording](QWidget* inside) {
            ++made;
            return recording.Create(inside);
        });
        EXPECT_EQ(made, 0);
        EXPECT_EQ(view.Started(), nullptr);
        if (prepared) {
            view.Prepare();
            EXPECT_EQ(made, 1);
            ASSERT_NE(view.Started(), nullptr);
            EXPECT_EQ(view.Started()->parentWidget(), &view);
        }
        // A refused address must not start a browser: in the unprepared round the count is still 0
        // afterwards.
        EXPECT_FALSE(view.Navigate("file:///etc/passwd"));
        EXPECT_EQ(made, prepared ? 1 : 0);
        EXPECT_TRUE(view.Navigate("http://shop.example/main.html"));
        // Preparing after the page was sent makes no second browser.
        view.Prepare();
        EXPECT_EQ(made, 1);
        EXPECT_EQ(view.Started()->Address(), "http://shop.example/main.html");
        // The recorder outlives both rounds, so the entry is taken out and cannot satisfy the next
        // round's check.
        EXPECT_EQ(recording.Navigated.takeLast(), "http://shop.example/main.html");
    }
}

// Work put after a window's first paint waits for that paint, and runs once.
TEST(WebViewTest, WorkAfterTheFirstPaintRunsOnceWhenTheWindowHasPainted) {
    QWidget window;
    window.resize(200, 100);
    int runs = 0;
    platform::AfterFirstPaint(window, [&runs] { ++runs; });
    // Events are processed while the window is still hidden, to show that the work waits for a
    // paint and not merely for the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([&runs] { return runs > 0; }));
    window.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

// Root's browser runs without its sandbox instead of ending the program; nobody else's does.
TEST(WebViewTest, OnlyRootTurnsTheBrowserSandboxOff) {
    // The variable belongs to the whole process, so it is cleared before the test and again at its
    // end. Otherwise an inherited value would spoil the first check, and later tests would run
    // with the sandbox off.
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    EXPECT_TRUE(platform::PrepareWebEngine(false).isEmpty());
    EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"));
    const QString warning = platform::PrepareWebEngine(true);
    // In a build without the web engine there is no sandbox to turn off, so neither the variable
    // nor the warning appears even for root.
    EXPECT_EQ(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), platform::HasWebEngine());
    EXPECT_EQ(warning.contains("without its sandbox"), platform::HasWebEngine());
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
}

TEST(ClockTest, AFixedClockStandsUntilItIsMoved) {
    const QDateTime start(QDate(2024, 3, 1), QTime(9, 0));
    {
        platform::TFixedClock clock(start);
        EXPECT_EQ(platform::Now(), start);
        // 25 hours moves 1 March 09:00 to 2 March 10:00, so the date changes as well as the time.
        clock.AdvanceSeconds(25 * 3600);
        EXPECT_EQ(platform::Now(), start.addSecs(25 * 3600));
    }
    // The fixed clock ended with its scope and real time is back. Two seconds allow for the gap
    // between the two readings.
    EXPECT_LE(qAbs(platform::Now().secsTo(QDateTime::currentDateTime())), 2);
}

} // namespace
