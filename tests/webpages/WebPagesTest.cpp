// The demo server's pages in the terminal's own web view: loaded whole, with their titles and
// the session's data, and no wider than the windows that show them.

#include "accounts/Deposit.h"
#include "accounts/windows/ACPayout.h"
#include "accounts/windows/Ledger.h"
#include "comms/WebSession.h"
#include "controls/TerminalButton.h"
#include "fixtures/windows/SelectFixtures.h"
#include "platform/widgets/WebView.h"
#include "shell/MainPage.h"

#include "tests/betting/BettingWindowFixture.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <csignal>
#include <unistd.h>

namespace {

// What a loaded page shows.
struct TPage {
    bool Loaded = false;
    QString Title;
    QString Text;
    int ScrollWidth = 0;
    int ViewWidth = 0;
};

// The window seams record web views; these tests put the program's own views back.
class WebPagesTest : public BettingServerTest<WebPagesTest> {
protected:
    void SetUp() override {
        if (!platform::HasWebEngine())
            GTEST_SKIP() << "Qt WebEngine is not installed (libqt6webenginewidgets6): the pages "
                            "are shown as addresses and are not tested here";
        BettingServerTest::SetUp();
    }

    // Waits for the page the view was sent to and reads it.
    static TPage Read(platform::TWebView& view, QSignalSpy& loaded) {
        TPage page;
        if (!loaded.wait(60000) && loaded.isEmpty())
            return page;
        page.Loaded = loaded.first().first().toBool();
        bool answered = false;
        view.RunScript(QStringLiteral("JSON.stringify({title: document.title, text: "
                                      "document.body.innerText, scroll: "
                                      "document.documentElement.scrollWidth, width: "
                                      "document.documentElement.clientWidth})"),
                       [&](const QVariant& result) {
                           const QJsonObject read =
                               QJsonDocument::fromJson(result.toString().toUtf8()).object();
                           page.Title = read.value("title").toString();
                           page.Text = read.value("text").toString();
                           page.ScrollWidth = read.value("scroll").toInt();
                           page.ViewWidth = read.value("width").toInt();
                           answered = true;
                       });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 20000)) << "no script answer";
        return page;
    }

    static void ExpectFits(const TPage& page, int viewWidth) {
        EXPECT_TRUE(page.Loaded);
        EXPECT_GT(page.ViewWidth, 0);
        EXPECT_LE(page.ViewWidth, viewWidth);
        EXPECT_LE(page.ScrollWidth, page.ViewWidth) << "the page scrolls sideways";
    }

    platform::TStandardWebViews standardViews;
    platform::ScopedAppObject<platform::TWebViewMaker> installedViews{standardViews};
};

TEST_F(WebPagesTest, TheMainPageLoadsAndFitsTheMainWindowsPageArea) {
    // The main page's area of the main window on a 1024x768 screen.
    QWidget area;
    area.resize(854, 720);
    platform::TWebView* view = platform::CreateWebView(&area);
    view->resize(area.size());
    area.show();
    QSignalSpy loaded(view, &platform::TWebView::Loaded);
    ASSERT_TRUE(view->Navigate(TMainPage::Address(urls, texts.Text(268))));
    const TPage page = Read(*view, loaded);
    ExpectFits(page, 854);
    EXPECT_EQ(page.Title, "Kalvio Bet");
    for (const char* name : {"F1 Enter Bet", "F2 Quick Bet", "Number Selection"})
        EXPECT_TRUE(page.Text.contains(name)) << name;
    // The page is shown by the browser program: Qt WebEngine is never loaded by the terminal.
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_FALSE(maps.readAll().contains("libQt6WebEngine"));
}

// The browser program's processes that this test started.
QList<pid_t> BrowserProcesses() {
    QList<pid_t> found;
    for (const QFileInfo& entry : QDir(QStringLiteral("/proc")).entryInfoList(QDir::Dirs)) {
        QFile stat(entry.filePath() + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...".
        const QByteArray text = stat.readAll();
        const QByteArray name =
            text.mid(text.indexOf('(') + 1, text.lastIndexOf(')') - text.indexOf('(') - 1);
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (name == "kalvio-browser" && fields.size() > 1 && fields[1].toInt() == getpid())
            found.append(entry.fileName().toInt());
    }
    return found;
}

// A browser that goes (killed, crashed) leaves the view telling the address, and the next page
// starts it again.
TEST_F(WebPagesTest, ABrowserThatWentIsStartedAgainForTheNextPage) {
    QWidget area;
    area.resize(854, 720);
    platform::TWebView* view = platform::CreateWebView(&area);
    view->resize(area.size());
    area.show();
    QSignalSpy loaded(view, &platform::TWebView::Loaded);
    const QString address = TMainPage::Address(urls, texts.Text(268));
    ASSERT_TRUE(view->Navigate(address));
    ASSERT_TRUE(Read(*view, loaded).Loaded);

    const QList<pid_t> running = BrowserProcesses();
    ASSERT_EQ(running.size(), 1);
    kill(running.first(), SIGKILL);
    const auto telling = [view] {
        const auto* notice = view->findChild<QLabel*>();
        return notice && notice->isVisibleTo(view) && notice->text().endsWith(view->Address());
    };
    EXPECT_TRUE(QTest::qWaitFor(telling, 10000));

    loaded.clear();
    ASSERT_TRUE(view->Navigate(address));
    const TPage page = Read(*view, loaded);
    EXPECT_TRUE(page.Loaded);
    EXPECT_EQ(page.Title, "Kalvio Bet");
    EXPECT_FALSE(telling());
    EXPECT_EQ(BrowserProcesses().size(), 1);
}

TEST_F(WebPagesTest, TheStartPageFitsTheFixtureWindow) {
    TF_SelectFixtures window(nullptr);
    QSignalSpy loaded(window.CppWebBrowser1, &platform::TWebView::Loaded);
    window.show();
    const TPage page = Read(*window.CppWebBrowser1, loaded);
    ExpectFits(page, window.CppWebBrowser1->width());
    EXPECT_EQ(page.Title, "Kalvio Bet - Fixtures");
    EXPECT_TRUE(page.Text.contains("Enter Bet"));
}

TEST_F(WebPagesTest, TheLedgerShowsThisTerminalAndFitsItsWindow) {
    // A booking of today: the ledger lists the shop's real entries, not only its seed.
    const TDeposit::TOutcome deposit =
        TDeposit::Place({QString(), QString(), QStringLiteral("KV1001"), QStringLiteral("37.25")});
    ASSERT_EQ(deposit.Result, TDeposit::TResult::Booked) << deposit.Message.toStdString();
    TF_Ledger window(nullptr, QString::number(AgentData.TerminalId));
    window.resize(854, 720);
    QSignalSpy loaded(window.WebBrow, &platform::TWebView::Loaded);
    window.show();
    const TPage page = Read(*window.WebBrow, loaded);
    ExpectFits(page, window.WebBrow->width());
    EXPECT_EQ(page.Title, "Kalvio Bet - Ledger");
    EXPECT_TRUE(page.Text.contains(QStringLiteral("terminal %1").arg(AgentData.TerminalId)))
        << page.Text.toStdString();
    EXPECT_TRUE(page.Text.contains(QStringLiteral("37.25"))) << page.Text.toStdString();
    EXPECT_TRUE(page.Text.contains(QDate::currentDate().toString(Qt::ISODate)) ||
                page.Text.contains(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))))
        << page.Text.toStdString();
}

TEST_F(WebPagesTest, TheWithdrawalsPageListsTheShopsWithdrawalsAndFitsClientPayout) {
    TF_ACPayout window(nullptr);
    QSignalSpy loaded(window.CppWebBrowser1, &platform::TWebView::Loaded);
    window.show();
    // The page is asked for this session: its terminal and its logon.
    const QString address = window.CppWebBrowser1->Address();
    EXPECT_TRUE(address.contains(
        QStringLiteral("data1=%1&data2=%2").arg(AgentData.TerminalId).arg(AgentData.LoginId)))
        << address.toStdString();
    const TPage page = Read(*window.CppWebBrowser1, loaded);
    ExpectFits(page, window.CppWebBrowser1->width());
    EXPECT_EQ(page.Title, "Kalvio Bet - Withdrawals");
    EXPECT_TRUE(page.Text.contains(
        QStringLiteral("%1, terminal %2").arg(AgentData.ShopName).arg(AgentData.TerminalId)))
        << page.Text.toStdString();
    for (const char* code : {"QUICKPAY", "CODEORFX", "SPAREONE"})
        EXPECT_TRUE(page.Text.contains(code)) << code;
    EXPECT_FALSE(page.Text.contains("Please log in."));

    // A payout made here shows on the page again, with the time it was paid at.
    loaded.clear();
    QTest::keyClicks(window.edReqCode, "QUICKPAY");
    emit window.ReqCodeButton->Click(window.ReqCodeButton);
    const TPage paid = Read(*window.CppWebBrowser1, loaded);
    ExpectFits(paid, window.CppWebBrowser1->width());
    EXPECT_TRUE(paid.Text.contains(QStringLiteral("%1-").arg(QDate::currentDate().year())))
        << paid.Text.toStdString();
}

} // namespace
