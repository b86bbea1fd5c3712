/*
 * Runs the terminal's main window from start-up to closing against a demo server. Every fixture
 * has a program folder of its own; Install writes the installed version into it, Start shows the
 * window, and StartLoggedOn also ticks the timer that opens the logon. Answers to dialogs are
 * queued before the action that opens them. Results are read from the window and from what
 * surrounds it: the server's log, the launcher's starts, the opened dialogs and the shown
 * messages. An orderly close during start-up takes two steps: the window sets Closing, and a later
 * timer tick emits Closed.
 */
#include "tests/common/WindowFixture.h"

#include "accounts/windows/Ledger.h"
#include "accounts/windows/PayoutBetWin.h"
#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "controls/RadioGroup.h"
#include "controls/TerminalButton.h"
#include "ledger/MoneyLedger.h"
#include "platform/Locale.h"
#include "platform/Random.h"
#include "printing/CashDrawer.h"
#include "printing/CounterStatus.h"
#include "printing/PrinterStatusWatch.h"
#include "printing/ReceiptCode.h"
#include "settings/RegistryPrinterCfg.h"
#include "settings/RegistryTermApp.h"
#include "settings/windows/ApplicationSettings.h"
#include "shell/Kalvio400Main.h"
#include "shell/LogonHttps.h"
#include "shell/OpenMoneyLine.h"
#include "shift/windows/OpenShift.h"

#include "tests/common/DemoServer.h"
#include "tests/common/DrawerProbe.h"
#include "tests/common/FakeUpdater.h"
#include "tests/shell/StartedMainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

namespace {

const QString SessionEnded = QStringLiteral("Your session has ended. Please log in again.");
const QString ConnectionFailed = QStringLiteral("The connection to the server failed");
const QString TextsFailed = QStringLiteral("The Connection to the server failed,\n while loading "
                                           "text strings, the Terminal must close...");
// The order counts, because EnabledFunctions reports in this order and is compared with the whole
// list. Login, Settings and Close are left out, as they work without a logon.
const QStringList FunctionTags = {"5", "6", "2", "7", "4", "1", "3", "9", "8"};

// The main window in a terminal folder of its own (configuration pointed at the demo server,
// button pictures, and an "uninstall.ini" when a test writes one). The logon dialog is driven
// through the modal seam; the one-second timer is ticked by the tests.
class MainWindowTest : public TWithDemoServer<MainWindowTest, WindowTest> {
protected:
    void SetUp() override {
        ASSERT_TRUE(server->IsRunning());
        // The tests delete and rewrite these files, so they work on copies. QFile::copy does not
        // overwrite, which makes a leftover in the folder fail here.
        for (const char* name : {"Kalvio40.ini", "MerrowParams.ini"})
            ASSERT_TRUE(QFile::copy(server->TerminalFolder() + name, Folder() + name));
        CopyPictures(Folder());
        // An updater that installs what it is asked for, unless a test says otherwise.
        launcher.Answer = FakeUpdater(TUpdateExit::Installed);
    }
    // The window goes before the fixture's own members and those of its base classes are
    // destroyed.
    void TearDown() override { window.reset(); }

    // Ends in a slash, so file names are appended directly.
    QString Folder() const { return program.path() + u'/'; }
    QString Updates(const QString& file) const { return server->Origin() + "/updates/" + file; }
    // The address at which the demo server replies with exactly these bytes: "4.12<br>" is asked
    // for as hex=342e31323c62723e. Hex keeps markup, line ends and zero bytes intact in the
    // address.
    QString Bytes(const QByteArray& reply) const {
        return server->Origin() + "/test/bytes?hex=" + QString::fromLatin1(reply.toHex());
    }
    // Creates the folder where needed, so a sub folder can get a version of its own. A second call
    // overwrites the file, and that is how tests change the installed version under a running
    // window.
    void Install(const QString& folder, const QString& version, const QString& updateUrl) {
        QDir().mkpath(folder);
        WriteFile(folder + "uninstall.ini", "AppName=Kalvio\r\nAppVersion=" + version +
                                                "\r\nUpdateURL=" + updateUrl + "\r\n");
    }
    // 4.11 is what "kalvio.txt" on the server offers, so a start with it checks for an update and
    // finds none.
    void InstallCurrent() { Install(Folder(), "4.11", Updates("kalvio.txt")); }

    // Leaves the window waiting for its logon tick. The reference is valid until the window is
    // reset or started anew.
    TF_Kalvio400Main& Start() {
        window = std::make_unique<TF_Kalvio400Main>(Folder());
        EXPECT_TRUE(ShowStarted(*window));
        return *window;
    }
    // Name and password are copied into the answer, as it runs when the logon dialog opens. Return
    // in the password field submits the dialog.
    void QueueLogon(const QString& user = "demo", const QString& password = "demo1234") {
        modal.QueueFor<TF_LogonHttps>([user, password](TF_LogonHttps& dialog) {
            dialog.edUserName->setText(user);
            dialog.edPassw->setText(password);
            QTest::keyClick(dialog.edPassw, Qt::Key_Return);
        });
    }
    // Start-up and the logon that the first tick opens.
    void StartLoggedOn() {
        InstallCurrent();
        Start();
        // A failed ASSERT in a helper leaves the helper and not the test that called it.
        ASSERT_TRUE(window->Timer1.isActive());
        QueueLogon();
        window->Timer1Timer();
        ASSERT_TRUE(window->LoggedOn) << messages.Shown.join('|').toStdString();
        // Start-up and logon may have left messages, and the tests compare the whole list with
        // what their own steps caused.
        messages.Shown.clear();
    }
    // A function window that makes one request and closes.
    void RegisterWindow(int tag, const QString& url) {
        // Registering a tag again replaces its window, so a test can give the same button another
        // request in the next round.
        window->FunctionWindows.Register(
            tag, [](QWidget* owner) { return std::make_unique<QDialog>(owner); });
        // One queued answer serves one opening, so the helper is called again before each further
        // press.
        modal.Queue([url](QDialog&) { HttpConnection().PostCommand(url, QString()); });
    }
    // Emits the button's signal directly, without mouse, focus or an enabled check in between.
    void Press(int tag) { emit window->ImageButton(tag)->Click(window->ImageButton(tag)); }

    bool Enabled(int tag) const { return window->ImageButton(tag)->Enabled(); }
    QStringList EnabledFunctions() const {
        QStringList tags;
        for (const QString& tag : FunctionTags)
            if (Enabled(tag.toInt()))
                tags.append(tag);
        return tags;
    }
    // Tops of the column's buttons in table order. A hidden button gives -1 and keeps its place in
    // the list, so the result shows which one is hidden as well as how the others moved.
    std::vector<int> ColumnTops() const {
        std::vector<int> tops;
        for (const TMainButton& row : MainButtons)
            if (row.InColumn) {
                const TTerminalButton* button = window->ImageButton(row.Tag);
                tops.push_back(button->Visible() ? button->Top() : -1);
            }
        return tops;
    }
    // Counts occurrences of the text in the server's log, so "/updates/" covers each file below
    // it. Where an exact number matters, tests compare with a count taken before.
    qsizetype Requests(const QString& path) const { return server->Log().count(path); }
    // The system picks a free port for the probe, and the probe's destruction on return closes it,
    // so a connection to that port is refused.
    static int ClosedPort() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        return probe.serverPort();
    }

    // The picture folder below takes its path from this one, so this has to be declared first. The
    // window is last and is therefore destroyed first.
    QTemporaryDir program;
    TTerminalButton::ScopedPictureFolder programPictures{program.path()};
    std::unique_ptr<TF_Kalvio400Main> window;
};

TEST_F(MainWindowTest, StartsUpWithTheButtonColumnAndTheLogonOneTickLater) {
    InstallCurrent();
    Start();
    EXPECT_EQ(window->windowTitle(), "Kalvio V 4.11");
    EXPECT_EQ(window->pos(), QPoint(25, 25));
    EXPECT_FALSE(window->Closing);
    EXPECT_TRUE(window->Timer1.isActive());
    // The logon belongs to the first tick, which the test does not trigger here, so start-up
    // itself must open no dialog.
    EXPECT_TRUE(modal.Opened.isEmpty());
    EXPECT_EQ(window->ImageButton(ButtonTag::EnterBet)->Caption(), "F1 Enter Bet");
    EXPECT_EQ(window->ImageButton(ButtonTag::Report)->Caption(), "F7 Account Report");
    EXPECT_EQ(window->ImageButton(ButtonTag::Close)->Caption(), "Close");
    EXPECT_TRUE(window->btnEnterBet->isHidden());
    EXPECT_TRUE(EnabledFunctions().isEmpty());
    // Before a logon the agent can still log on, change the settings or leave.
    for (int tag : {ButtonTag::Login, ButtonTag::Settings, ButtonTag::Close})
        EXPECT_TRUE(Enabled(tag)) << tag;
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
}

// The agent sees the window before the start-up asks the server anything: the update check
// and the texts follow its first paint, in their own order, and the logon timer after them.
TEST_F(MainWindowTest, PaintsBeforeTheStartUpAsksTheServer) {
    InstallCurrent();
    window = std::make_unique<TF_Kalvio400Main>(Folder());
    // Takes a snapshot at the first paint. The callback is emptied before it runs, so further
    // paints do nothing, and returning false lets the window handle the event as usual.
    struct TFirstPaint : QObject {
        std::function<void()> Seen;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint && Seen)
                std::exchange(Seen, nullptr)();
            return false;
        }
    } firstPaint;
    // Both start values contradict the expectations below, so the test fails if no paint is seen.
    qsizetype requestsAtPaint = -1;
    bool timerAtPaint = true;
    QString titleAtPaint;
    QRect noSaleAtPaint;
    firstPaint.Seen = [&] {
        requestsAtPaint = server->Log().count(u'\n');
        timerAtPaint = window->Timer1.isActive();
        titleAtPaint = window->windowTitle();
        noSaleAtPaint = window->btnNoSale->geometry();
    };
    // Counted after construction and before the show: equal numbers at the first paint mean that
    // showing the window has sent nothing until then.
    const qsizetype requestsBefore = server->Log().count(u'\n');
    // Has to be in place before the show, or the first paint would pass unnoticed. Qt drops the
    // filter when the local object is destroyed, so it may go before the window.
    window->installEventFilter(&firstPaint);
    EXPECT_TRUE(ShowStarted(*window));
    EXPECT_EQ(requestsAtPaint, requestsBefore);
    EXPECT_FALSE(timerAtPaint);
    // The version is not in the title yet; it appears once start-up goes on after the paint.
    EXPECT_EQ(titleAtPaint, "Kalvio");
    EXPECT_GT(Requests("/updates/kalvio.txt"), 0);
    EXPECT_EQ(window->windowTitle(), "Kalvio V 4.11");
    EXPECT_TRUE(window->Timer1.isActive());
    EXPECT_EQ(window->pos(), QPoint(25, 25));
    // What was painted first stays where it was.
    EXPECT_EQ(window->btnNoSale->geometry(), noSaleAtPaint);
}

// The logon's second counts from the show, so a slow start-up (here an update check that
// takes 0.4 s) does not put the logon off; the timer is precise, not up to 5% off.
TEST_F(MainWindowTest, TheLogonFollowsOneSecondAfterTheShowWhateverTheStartUpTook) {
    Install(Folder(), "4.11", server->Origin() + "/test/stall?seconds=0.4");
    window = std::make_unique<TF_Kalvio400Main>(Folder());
    QElapsedTimer sinceShow;
    // Runs from just before the show, so the measured time includes the whole start-up.
    sinceShow.start();
    ASSERT_TRUE(ShowStarted(*window));
    const qint64 elapsed = sinceShow.elapsed();
    // Proves that the stalled check took place within the start-up. Without that delay, the timer
    // check below could not tell the two ways of counting apart.
    ASSERT_GE(elapsed, 400);
    ASSERT_TRUE(window->Timer1.isActive());
    EXPECT_EQ(window->Timer1.timerType(), Qt::PreciseTimer);
    // After a start-up of 450 ms about 550 ms must be left. A timer begun only after the start-up
    // would still have nearly 1000 ms and miss the tolerance of 50.
    EXPECT_NEAR(window->Timer1.remainingTime(), 1000 - elapsed, 50);
    QueueLogon();
    // Ticked by hand, so the test need not wait for the rest of the second.
    window->Timer1Timer();
    EXPECT_TRUE(window->LoggedOn) << messages.Shown.join('|').toStdString();
}

// The status line: the printer's state on the left, the last booking beside it, both within
// the main page's width at any window width.
TEST_F(MainWindowTest, TheStatusLineShowsTheLastBookingBesideThePrinter) {
    TCounterStatus status;
    platform::ScopedAppObject<TCounterStatus> installedStatus{status};
    InstallCurrent();
    Start();
    status.Tell("Bet 105004 (receipt 4711) booked, EUR 4.00, receipt printed");
    EXPECT_EQ(window->labLastAction->text(),
              "Bet 105004 (receipt 4711) booked, EUR 4.00, receipt printed");
    for (const int width : {1024, 1366, 1920}) {
        window->resize(width, 700);
        const QRect printer = window->labPrinterStatus->geometry();
        const QRect last = window->labLastAction->geometry();
        // The printer's state ends before the last booking begins, and the booking must not reach
        // under the button column on the right.
        EXPECT_LT(printer.right(), last.left()) << width;
        EXPECT_LE(last.right(), window->panRight->geometry().left()) << width;
        // The drawer's button in the column shows its whole caption.
        EXPECT_GE(window->btnNoSale->width(), window->btnNoSale->sizeHint().width() - 8) << width;
        // horizontalAdvance is the width of the text in pixels; a narrower label would cut the
        // booking off. The same is asked of the printer's state below.
        EXPECT_GE(last.width(),
                  window->labLastAction->fontMetrics().horizontalAdvance(status.Last()))
            << width;
        EXPECT_GE(printer.width(), window->labPrinterStatus->fontMetrics().horizontalAdvance(
                                       window->labPrinterStatus->text()))
            << width;
    }
}

// The printer the settings chose, or the word that none is, so an agent sees why print is not
// offered.
TEST_F(MainWindowTest, TheStatusLineTellsWhichReceiptPrinterIsChosen) {
    // Fixes the reported printer state as a PDF file, so the text does not depend on the printers
    // of the machine running the test.
    const platform::ScopedPrinterState pdf(platform::TPrinterState::PdfFile);
    InstallCurrent();
    Start();
    EXPECT_EQ(window->labPrinterStatus->text(), "No receipt printer chosen \u2014 F12 Settings");
    // Written straight to the store, without the settings dialog, so the window has to notice the
    // change by its own refresh.
    TRegistryPrinterCfg printer("Kalvio");
    printer.SetReceiptPrinterName("KalvioPDF");
    printer.SetPrnTypeSelected(true);
    printer.SetIsTillRollPrinter(true);
    const QString chosen = "Receipt printer: KalvioPDF (till roll), PDF file";
    // Waits for one refresh interval and two seconds more, since the change may come just after a
    // refresh.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->labPrinterStatus->text() == chosen; },
                                TPrinterStatusWatch::RefreshMs + 2000))
        << window->labPrinterStatus->text().toStdString();
    EXPECT_GE(window->labPrinterStatus->width(),
              window->labPrinterStatus->fontMetrics().horizontalAdvance(chosen));
}

// The ledger is a page like the main page, and opens as large as the main page's area.
TEST_F(MainWindowTest, TheLedgerOpensAsLargeAsTheMainPage) {
    StartLoggedOn();
    for (const QSize screen : {QSize(1024, 768), QSize(1280, 900)}) {
        window->resize(screen);
        QSize opened;
        // The answer only notes the size and leaves the ledger. It is queued once per round, as
        // each opening uses one up.
        modal.QueueFor<TF_Ledger>([&opened](TF_Ledger& ledger) { opened = ledger.size(); });
        Press(ButtonTag::Liability);
        EXPECT_EQ(opened, window->panMain->size()) << screen.width();
    }
}

TEST_F(MainWindowTest, TheColumnFollowsTheStoredFeatureFlags) {
    const struct {
        // With "1" the first button is hidden and the rest move up by its 40 pixels: 46 becomes 6,
        // 136 becomes 96. Buttons lie 40 apart, or 50 where a new group begins, as from 86 to 136.
        QString flag;
        std::vector<int> tops;
    } cases[] = {
        {"0", {6, 46, 86, 136, 176, 216, 266, 306, 356}},
        {"1", {-1, 6, 46, 96, 136, 176, 226, 266, 316}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag.toStdString());
        // Stored before Start, because the column is laid out from the flag without any logon.
        Put(keys::Parameters, "FEATUREID[1]", c.flag);
        InstallCurrent();
        Start();
        EXPECT_EQ(ColumnTops(), c.tops);
        // Destroyed at the end of the round, since Start would otherwise construct the next window
        // while this one still exists.
        window.reset();
    }
}

TEST_F(MainWindowTest, TheTitleShowsTheInstalledVersion) {
    const struct {
        bool installed;
        QString title;
    } cases[] = {{true, "Kalvio V 4.11"}, {false, "Kalvio V 0.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // Removed in both rounds, so the second one really has no installed version and falls back
        // to 0.00.
        QFile::remove(Folder() + "uninstall.ini");
        if (c.installed)
            InstallCurrent();
        Start();
        EXPECT_EQ(window->windowTitle(), c.title);
        EXPECT_EQ(window->Title, c.title);
        window.reset();
    }
}

// A money request whose answer was lost stays on the status line, over the last booking,
// until the agent checks it again or a logon checks it.
TEST_F(MainWindowTest, AnUnknownMoneyRequestIsOnTheStatusLineUntilItIsChecked) {
    StartLoggedOn();
    // Enters a deposit in the ledger as if its answer had been lost. The description is the
    // beginning of the text the status line shows.
    const auto lost = [&](const QString& rnd, const QString& amount) {
        TMoneyRequestRecord request;
        request.Kind = TMoneyKind::Deposit;
        request.Command = "PLACEDEPOSIT";
        request.RequestNumber = rnd;
        request.Content = rnd;
        request.Fields = {"BET_TYPE=40000", "DAC=KV1001", "AMOUNT=" + amount, "RND=" + rnd};
        request.Description = "Deposit of " + amount;
        // Must be the terminal that is logged on, because open requests are looked up by terminal.
        request.TerminalId = AgentData.TerminalId;
        ASSERT_TRUE(ledger.Record(request));
    };
    lost("777001", "25.00");
    // Recording alone does not touch the window; this call is followed by the line's appearance.
    window->SessionCheck();
    // The open request takes the place of the last booking, so exactly one of the two is visible
    // at a time.
    EXPECT_TRUE(window->OpenMoney->isVisible());
    EXPECT_FALSE(window->labLastAction->isVisible());
    // The time comes from the test's clock, so the text can be compared in full.
    EXPECT_EQ(window->OpenMoney->labOpen->text(),
              "Deposit of 25.00 at " + clock.Now().toString("HH:mm") + ": outcome unknown");
    EXPECT_LE(window->OpenMoney->geometry().right(), window->panRight->geometry().left());

    // The server's answer settles the request: the line disappears and the last booking is visible
    // again.
    window->OpenMoney->btnCheckAgain->click();
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(messages.Shown[0].contains(": booked by the server"))
        << messages.Shown[0].toStdString();
    EXPECT_FALSE(window->OpenMoney->isVisible());
    EXPECT_TRUE(window->labLastAction->isVisible());

    // The second request is not shown or checked by hand first, so it is the logon below that has
    // to settle it and tell the agent.
    lost("777002", "8.00");
    messages.Shown.clear();
    QueueLogon();
    window->btnLoginClick();
    ASSERT_TRUE(window->LoggedOn);
    EXPECT_TRUE(messages.Shown.join('|').contains("Deposit of 8.00 at "))
        << messages.Shown.join('|').toStdString();
    EXPECT_TRUE(ledger.Open(AgentData.TerminalId).isEmpty());
    EXPECT_FALSE(window->OpenMoney->isVisible());
}

TEST_F(MainWindowTest, ADamagedMoneyLedgerIsToldAtLogonAndKeptAside) {
    // Written before the start, so the window meets a ledger file that is no database at all.
    WriteFile(storeDir.filePath("ledger.sqlite"), "not a ledger at all");
    InstallCurrent();
    Start();
    QueueLogon();
    window->Timer1Timer();
    // The damage does not stop the logon; the agent is told where the old file went.
    ASSERT_TRUE(window->LoggedOn);
    ASSERT_FALSE(ledger.SetAside().isEmpty());
    EXPECT_TRUE(messages.Shown.join('|').contains("kept unchanged as " + ledger.SetAside()))
        << messages.Shown.join('|').toStdString();
    QFile aside(ledger.SetAside());
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    // The file set aside must be byte for byte the damaged one, as its records may still matter.
    EXPECT_EQ(aside.readAll(), "not a ledger at all");
}

TEST_F(MainWindowTest, ALogonEnablesTheButtonsAndShowsTheMainPage) {
    StartLoggedOn();
    // The logon opens the agent's shift: here its float is not given, so none opens.
    EXPECT_EQ(modal.Opened, (QStringList{"TF_LogonHttps", "TF_OpenShift"}));
    EXPECT_EQ(window->windowTitle(), "Kalvio V 4.11 - Logged in as: Dublin Central");
    EXPECT_EQ(window->LoginLogId, AgentData.LoginId);
    // Equal to the complete list, so no function stays disabled after a logon.
    EXPECT_EQ(EnabledFunctions(), FunctionTags);
    EXPECT_EQ(webViews.Navigated, QStringList{server->Origin() + "/web/main.html"});
    EXPECT_EQ(window->MainPageUrl, server->Origin() + "/web/main.html");
    // The timer has done its work with the logon. Where a logon ends in closing the program, it
    // keeps running instead.
    EXPECT_FALSE(window->Timer1.isActive());
    // Compares the two counts, so it holds whatever the log contained before: one request for
    // parameters per login.
    EXPECT_EQ(Requests("/kalvio/termparams.asp"), Requests("/kalvio/login.asp"));
}

// Starting the browser takes longer than the rest of a start-up: it starts while the logon
// dialog, already painted, waits for the agent.
TEST_F(MainWindowTest, TheBrowserStartsOnceTheLogonDialogHasPainted) {
    InstallCurrent();
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Lets work that is already queued run, so the 0 below means the browser was not started and
    // not merely that it was still pending.
    QCoreApplication::processEvents();
    EXPECT_EQ(webViews.Prepared, 0);
    // A value the counter cannot have, so an answer that did not run is noticed.
    int beforeItsPaint = -1;
    modal.QueueFor<TF_LogonHttps>([this, &beforeItsPaint](TF_LogonHttps& dialog) {
        beforeItsPaint = webViews.Prepared;
        // qWaitFor keeps the event loop going inside the answer. That is when the dialog paints
        // and the browser is started.
        EXPECT_TRUE(QTest::qWaitFor([this] { return webViews.Prepared > 0; }));
        dialog.reject();
    });
    window->Timer1Timer();
    EXPECT_EQ(beforeItsPaint, 0);
    // Still 1 after the dialog has ended, so the browser is not started a second time.
    EXPECT_EQ(webViews.Prepared, 1);
}

TEST_F(MainWindowTest, CancellingTheFirstLogonClosesTheProgram) {
    InstallCurrent();
    Start();
    QSignalSpy closed(window.get(), &TF_Kalvio400Main::Closed);
    window->Timer1Timer(); // no driver: the dialog is cancelled
    EXPECT_EQ(modal.Opened, QStringList{"TF_LogonHttps"});
    // The first tick hides the window and marks it as closing, but the timer stays active and
    // Closed has not been emitted. That is left to the second tick.
    EXPECT_TRUE(window->Closing);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->Timer1.isActive());
    EXPECT_EQ(closed.count(), 0);
    window->Timer1Timer();
    EXPECT_EQ(closed.count(), 1);
    // Closing has also released the buttons, so their lookup returns null from here on.
    EXPECT_EQ(window->ImageButton(ButtonTag::Close), nullptr);
}

TEST_F(MainWindowTest, ALogonThatCannotWorkClosesTheProgram) {
    // The session numbers the terminal will draw, so a made-up reply can name them.
    const auto sessionOfNextLogon = [] {
        // The same seed is used before the logon below, so this session draws the number the
        // terminal will draw. The seeding ends with the lambda.
        const platform::TFixedRandom random(7);
        TWebSession session;
        session.Generate();
        return session.SessionId;
    };
    // The reply has to name the expected session to be taken as an answer to this logon;
    // Activate=0 is then what the case is about.
    const QByteArray notActivated = "STATUS=0<br>ERRCODE=0<br>TerminalID=1001<br>LoginID=77<br>"
                                    "SessionID=" +
                                    QByteArray::number(sessionOfNextLogon()) +
                                    "<br>Activate=0<br>ShopName=Dublin Central<br>";
    const struct {
        const char* name;
        bool installed;        // without "uninstall.ini" the version is 0.00: too old
        QByteArray loginReply; // empty: the demo server's own
        QString shown;
    } cases[] = {
        {"program too old", false, {}, "You are using an outdated version of the Terminal"},
        {"terminal not activated", true, notActivated,
         "This terminal has not been activated. Please contact your betting office."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Shown.clear();
        // The file of the round before would otherwise remain and give the first case a version.
        QFile::remove(Folder() + "uninstall.ini");
        if (c.installed)
            InstallCurrent();
        // Sends the logon to the made-up reply. The path starts with "../" because the scripts lie
        // under "/kalvio/" and the reply does not.
        if (!c.loginReply.isEmpty())
            WriteFile(Folder() + "Kalvio40.ini",
                      "APPNAME=Kalvio\r\nLOGOUT=logout.asp\r\nSTRDATA=strdata.asp\r\n"
                      "LOGIN=../test/bytes?hex=" +
                          QString::fromLatin1(c.loginReply.toHex()) + "\r\n");
        Start();
        // Seeded after Start, right before the logon, so numbers drawn during start-up cannot
        // shift the session number.
        const platform::TFixedRandom random(7);
        QueueLogon();
        window->Timer1Timer();
        ASSERT_EQ(messages.Shown.size(), 1);
        EXPECT_TRUE(messages.Shown[0].startsWith(c.shown)) << messages.Shown[0].toStdString();
        // Cancelling the first logon leads to the same state: hidden and closing, with the timer
        // left to finish.
        EXPECT_TRUE(window->Closing);
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(window->Timer1.isActive());
        window.reset();
    }
}

// The logon opens the agent's shift with the float typed; the status line shows its agent and
// the cash expected, opens the shift window, and the logout offers the cash-up first.
TEST_F(MainWindowTest, TheLogonOpensTheShiftAndTheLogoutOffersItsCashUp) {
    InstallCurrent();
    Start();
    QueueLogon();
    modal.QueueFor<TF_OpenShift>([](TF_OpenShift& open) {
        // The typed 150 is shown as 150.00 by the status line, the cash expected while nothing has
        // been booked.
        open.edFloat->setText("150");
        open.btnOk->click();
    });
    window->Timer1Timer();
    ASSERT_TRUE(window->LoggedOn) << messages.Shown.join('|').toStdString();
    EXPECT_TRUE(window->btnShift->isVisible());
    EXPECT_EQ(window->btnShift->text(), "demo: cash 150.00");
    EXPECT_GE(window->btnShift->width(),
              window->btnShift->fontMetrics().horizontalAdvance(window->btnShift->text()));
    // No answer is queued for the shift window, so it ends by itself; what counts is that it
    // opened.
    window->btnShift->click();
    EXPECT_EQ(modal.Opened.last(), "TF_Shift");

    Press(ButtonTag::Login); // No to the cash-up; the logon dialog is cancelled
    EXPECT_EQ(messages.Questions, QStringList{"Cash up the shift of demo now?"});
    EXPECT_FALSE(window->btnShift->isVisible());
    // The shift stays open for the next logon of the same agent, which opens no other.
    QueueLogon();
    Press(ButtonTag::Login);
    ASSERT_TRUE(window->LoggedOn);
    // Still 1 after two logons, because the second one found the shift of the same agent open and
    // had no float to ask for.
    EXPECT_EQ(modal.Opened.count("TF_OpenShift"), 1);
    EXPECT_EQ(window->btnShift->text(), "demo: cash 150.00");
}

TEST_F(MainWindowTest, CancellingALaterLogonLeavesTheProgramRunningWithoutFunctions) {
    StartLoggedOn();
    // Taken after the first logon, so the comparison below sees just the logout caused by the
    // button.
    const qsizetype logouts = Requests("/kalvio/logout.asp");
    Press(ButtonTag::Login); // no driver: the dialog is cancelled
    EXPECT_EQ(Requests("/kalvio/logout.asp"), logouts + 1);
    EXPECT_EQ(modal.Opened, (QStringList{"TF_LogonHttps", "TF_OpenShift", "TF_LogonHttps"}));
    // The logout is done before the dialog opens, so cancelling does not return the agent to the
    // old session.
    EXPECT_FALSE(window->LoggedOn);
    EXPECT_FALSE(window->Closing);
    EXPECT_TRUE(window->isVisible());
    // Unlike after a cancelled first logon, no closing tick is pending and the window stays.
    EXPECT_FALSE(window->Timer1.isActive());
    EXPECT_TRUE(EnabledFunctions().isEmpty());
    EXPECT_TRUE(Enabled(ButtonTag::Login));

    // And logging on again brings them back.
    QueueLogon();
    Press(ButtonTag::Login);
    EXPECT_TRUE(window->LoggedOn);
    EXPECT_EQ(EnabledFunctions(), FunctionTags);
}

TEST_F(MainWindowTest, AfterAFunctionWindowTheLastRequestDecides) {
    StartLoggedOn();
    const struct {
        const char* name;
        QString url;
        QStringList shown;
        bool enabled;
    } cases[] = {
        {"success", Bytes("STATUS=0<br>ERRCODE=0<br>"), {}, true},
        {"failure", server->Origin() + "/test/status?code=500", {ConnectionFailed}, true},
        {"session ended", Bytes("STATUS=103<br>ERRCODE=0<br>"), {SessionEnded}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Shown.clear();
        RegisterWindow(ButtonTag::WinPayout, c.url);
        Press(ButtonTag::WinPayout);
        // The window itself opened and closed normally in every case; messages and buttons follow
        // from its request.
        EXPECT_EQ(modal.Opened.last(), "QDialog");
        EXPECT_EQ(messages.Shown, c.shown);
        EXPECT_EQ(Enabled(ButtonTag::EnterBet), c.enabled);
        EXPECT_TRUE(Enabled(ButtonTag::Login));
    }
}

class TRecordedNoSales : public TDrawerOpenings {
public:
    // The time is ignored; the tests look at who opened the drawer and how often.
    void NoSale(const QString& agent, const QDateTime&) override { Agents << agent; }
    QStringList Agents;
    // Installs the object as the program's record of drawer openings. Declared after the list, so
    // the list exists when calls can arrive and outlives the installation.
    platform::ScopedAppObject<TDrawerOpenings> installed{*this};
};

// "No sale" opens the drawer and is recorded with the agent, from its button or Ctrl+D, only
// for an agent logged on, and says so when there is no drawer.
TEST_F(MainWindowTest, NoSaleWaitsForTheLogon) {
    TRecordedNoSales noSales;
    const TDrawerProbe drawer;
    InstallCurrent();
    Start();
    EXPECT_FALSE(window->btnNoSale->isEnabled());
    // Called directly, past the disabled button, so the handler itself has to refuse when no agent
    // is logged on.
    window->btnNoSaleClick();
    EXPECT_TRUE(noSales.Agents.isEmpty());
    EXPECT_EQ(drawer.Pulses(), 0);
}

TEST_F(MainWindowTest, NoSaleOpensTheDrawerAndIsRecorded) {
    TRecordedNoSales noSales;
    StartLoggedOn();
    ASSERT_TRUE(window->btnNoSale->isEnabled());
    window->btnNoSale->click();
    // No drawer is set up yet. The agent is told so, and an opening that did not happen is not
    // recorded.
    EXPECT_EQ(messages.Shown, QStringList{NoDrawerText});
    EXPECT_TRUE(noSales.Agents.isEmpty());

    messages.Shown.clear();
    // From here on there is a drawer that counts its pulses, set up under the program's name.
    const TDrawerProbe drawer(UrlList().AppName);
    window->btnNoSale->click();
    // Qt delivers a shortcut to the active window, so the keys would be lost without this.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keySequence(window.get(), TF_Kalvio400Main::NoSaleKeys);
    // One pulse from the click and one from the keys. The earlier try without a drawer adds
    // nothing to either count.
    EXPECT_EQ(drawer.Pulses(), 2);
    EXPECT_EQ(noSales.Agents, QStringList(2, QStringLiteral("demo")));
    EXPECT_TRUE(window->labLastAction->text().startsWith("No sale: cash drawer opened at "));
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
}

TEST_F(MainWindowTest, FunctionKeysDoWhatTheirButtonsDo) {
    StartLoggedOn();
    const auto pressKey = [this](int key) {
        // The window manager gives the main window back its keys when a window closes.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The key goes to the widget that has the focus, as from a real keyboard, so the test also
        // covers keys pressed while a control holds it.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), Qt::Key(key));
    };
    // A stand-in window per function, named by its tag, so the test sees which one a key opens.
    QStringList opened;
    for (const TMainButton& row : MainButtons)
        if (row.Tag != ButtonTag::Login && row.Tag != ButtonTag::Close)
            window->FunctionWindows.Register(row.Tag, [tag = row.Tag](QWidget* owner) {
                // The tag is copied into the factory, since the loop's row is gone when a key
                // opens the window.
                auto stand = std::make_unique<QDialog>(owner);
                stand->setObjectName(QString::number(tag));
                return stand;
            });
    QStringList expected;
    for (const TMainButton& row : MainButtons) {
        // Rows without a key are skipped, and Login is tried last because it ends the session the
        // other keys need.
        if (row.Key == 0 || row.Tag == ButtonTag::Login)
            continue;
        modal.Queue([&opened](QDialog& stand) { opened.append(stand.objectName()); });
        pressKey(row.Key);
        expected.append(QString::number(row.Tag));
    }
    // Compares the order too, so a key that opens its neighbour's window is noticed.
    EXPECT_EQ(opened, expected);
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();

    // Login's key logs out and offers the logon; left without one, the function keys do
    // nothing, as their buttons do nothing.
    pressKey(Qt::Key_F11);
    EXPECT_EQ(modal.Opened.last(), "TF_LogonHttps");
    // Compared after the next key: an unchanged number shows that F1 opened nothing without a
    // logon.
    const qsizetype runs = modal.Opened.size();
    pressKey(Qt::Key_F1);
    EXPECT_EQ(modal.Opened.size(), runs);
}

// A handheld scanner at the counter: the receipt's code typed as quick keys ending in Enter on
// the main window opens Win Payout with the receipt looked up, and the agent pays it out.
TEST_F(MainWindowTest, AScanOnTheMainWindowPaysOutAWinningReceipt) {
    StartLoggedOn();
    QString looked, amount;
    modal.QueueFor<TF_PayoutBetWin>([&](TF_PayoutBetWin& payout) {
        // Read as soon as the window opens, so the number and amount come from the scan and not
        // from typing in the window.
        looked = payout.edReceiptNo->text();
        amount = payout.edAmount->text();
        // The signal would go out from a disabled button too, so the state is asked first. A
        // receipt that cannot be paid then shows up as no payment request.
        if (payout.OkButton->Enabled())
            emit payout.OkButton->Click(payout.OkButton);
    });
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Without a focus widget the window itself takes the keys, as the scan has to work in both
    // states.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    const qsizetype paidBefore = Requests("inspay.asp");
    // The keys follow each other without delay, as from a scanner.
    QTest::keyClicks(focus, TReceiptCode::Compose(TReceiptCode::TKind::BetReceipt, "100001"));
    QTest::keyClick(focus, Qt::Key_Return);
    EXPECT_EQ(modal.Opened.last(), "TF_PayoutBetWin");
    EXPECT_EQ(looked, "100001");
    EXPECT_EQ(amount, "125.50");
    // Exactly one request: the Enter that ends the scan must not cause a second payment.
    EXPECT_EQ(Requests("inspay.asp") - paidBefore, 1) << messages.Shown.join('|').toStdString();
}

TEST_F(MainWindowTest, AFunctionWithoutItsWindowSaysSo) {
    StartLoggedOn();
    // An empty registry replaces the one of the window, so the button finds nothing to open and
    // has to say so.
    window->FunctionWindows = TFunctionWindows(); // every function of the program has one
    Press(ButtonTag::ViewFixtures);
    EXPECT_EQ(messages.Shown, QStringList{"This function is not available yet."});
    EXPECT_EQ(modal.Opened, (QStringList{"TF_LogonHttps", "TF_OpenShift"}));
}

TEST_F(MainWindowTest, SettingsOpensTheApplicationSettingsDialog) {
    StartLoggedOn();
    modal.QueueFor<TF_ApplicationSettings>([](TF_ApplicationSettings& settings) {
        // Item 2 is stored as 3 at the click, so the value is there although the dialog is then
        // cancelled.
        settings.rgOddsType->Item(2)->click();
        settings.btnCancel->click();
    });
    Press(ButtonTag::Settings);
    EXPECT_EQ(modal.Opened,
              (QStringList{"TF_LogonHttps", "TF_OpenShift", "TF_ApplicationSettings"}));
    EXPECT_TRUE(modal.Mismatched.isEmpty());
    EXPECT_EQ(RegTermApp().GetOddsType(), 3);
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
}

TEST_F(MainWindowTest, ResizingKeepsTheBottomButtonsAtTheirDistance) {
    InstallCurrent();
    Start();
    // Read anew at each call, before and after the resize.
    const auto tops = [this] {
        return std::vector<int>{window->ImageButton(ButtonTag::Login)->Top(),
                                window->ImageButton(ButtonTag::Settings)->Top(),
                                window->ImageButton(ButtonTag::Close)->Top()};
    };
    EXPECT_EQ(tops(), (std::vector<int>{486, 529, 572}));
    window->resize(1100, 800);
    // The panel keeps its width of 170 at the right edge, 930 plus 170 being 1100, and takes the
    // full height.
    EXPECT_EQ(window->panRight->geometry(), QRect(930, 0, 170, 800));
    // The three move down together by 184, as from 486 to 670, and keep their 43 pixels between
    // each other. The column at the top stays at 6.
    EXPECT_EQ(tops(), (std::vector<int>{670, 713, 756}));
    EXPECT_EQ(window->ImageButton(ButtonTag::EnterBet)->Top(), 6);
}

TEST_F(MainWindowTest, TheUpdateCheckAtStartUp) {
    // Sets the point as decimal separator, so the outcome of the case with a comma does not depend
    // on the machine's locale.
    const platform::ScopedLocale point({u'.', "dd/MM/yyyy", "HH:mm:ss"});
    const struct {
        const char* name;
        QString installed; // empty: no "uninstall.ini"
        QString versionFile;
        bool updated;
        QString title;
    } cases[] = {
        {"newer on the server", "4.10", Updates("kalvio.txt"), true, "Kalvio V 4.10"},
        {"same version", "4.11", Updates("kalvio.txt"), false, "Kalvio V 4.11"},
        {"a comma reads 0", "4.10", Bytes("4,11\r\n"), false, "Kalvio V 4.10"},
        {"nothing installed", "", Updates("kalvio.txt"), false, "Kalvio V 0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Folder() + "uninstall.ini");
        if (!c.installed.isEmpty())
            Install(Folder(), c.installed, c.versionFile);
        launcher.Started.clear();
        // The version file comes from either address, depending on the case, so both are counted.
        const qsizetype checks = Requests("/updates/") + Requests("/test/bytes");
        Start();
        // Without an installed version there is nothing to compare, and the server is not even
        // asked.
        EXPECT_EQ(Requests("/updates/") + Requests("/test/bytes") - checks,
                  c.installed.isEmpty() ? 0 : 1);
        EXPECT_EQ(launcher.Started,
                  c.updated ? QStringList{Folder() + "Updater.exe"} : QStringList());
        // The default answer of the launcher installs what is asked for, so the terminal closes
        // just when the updater ran.
        EXPECT_EQ(window->Closing, c.updated);
        EXPECT_EQ(window->windowTitle(), c.title);
        if (c.updated) {
            EXPECT_EQ(launcher.Waited, QList<bool>{true});
            QSignalSpy closed(window.get(), &TF_Kalvio400Main::Closed);
            // The tick that would have opened the logon closes the program instead, which is why
            // no dialog is expected.
            window->Timer1Timer();
            EXPECT_EQ(closed.count(), 1);
            EXPECT_TRUE(modal.Opened.isEmpty());
        }
        window.reset();
    }
}

// The terminal closes for its restart only when a newer version is installed; otherwise it
// goes on to its logon, and an update that failed is told once.
TEST_F(MainWindowTest, TheStartGoesOnUnlessANewerVersionIsInstalled) {
    // The byte order mark for little endian, followed by each character as its low byte and a
    // zero: "4" becomes 34 00. The charset in the address lets the reply name its encoding.
    QByteArray utf16 = "\xFF\xFE";
    for (const QChar c : QString("4.12\r\n"))
        utf16 += char(c.unicode()) + QByteArray(1, '\0');
    const QString utf16File = Bytes(utf16) + "&charset=utf-16";
    // Versions are compared part by part and not as decimal numbers: 4.10 is newer than 4.9, and
    // 4.12.1 is newer than 4.12.
    const struct {
        const char* name;
        QString installed, versionFile;
        TUpdateExit updater;
        // Whether the updater really changes the installed version. The last case sets it to
        // false: the updater reports success, but 4.11 is still there, so the terminal must not
        // close.
        bool changesVersion;
        QString asked; // the version the updater is told to install; empty: not run
        bool closes;
        // A part of the expected message; empty means that nothing may be shown.
        const char* told;
    } cases[] = {
        {"4.12<br>, installed", "4.11", Bytes("4.12<br>"), TUpdateExit::Installed, true, "4.12",
         true, ""},
        {"4.12<br>, up to date after all", "4.11", Bytes("4.12<br>"), TUpdateExit::UpToDate, true,
         "4.12", false, ""},
        {"UTF-16, installed", "4.11", utf16File, TUpdateExit::Installed, true, "4.12", true, ""},
        {"UTF-16, up to date after all", "4.11", utf16File, TUpdateExit::UpToDate, true, "4.12",
         false, ""},
        // A rolling deployment: the terminal was told 4.12, the updater's request met a machine
        // still offering 4.11.
        {"rolling 4.12 then 4.11", "4.11", Bytes("4.12\r\n"), TUpdateExit::UpToDate, true, "4.12",
         false, ""},
        {"4.12.1 over 4.12", "4.12", Bytes("4.12.1\r\n"), TUpdateExit::Installed, true, "4.12.1",
         true, ""},
        {"4.10 over 4.9", "4.9", Bytes("4.10\r\n"), TUpdateExit::Installed, true, "4.10", true, ""},
        {"4.9 is older than 4.10", "4.10", Bytes("4.9\r\n"), TUpdateExit::Installed, true, "",
         false, ""},
        {"refused", "4.11", Bytes("4.12<br>"), TUpdateExit::Refused, true, "4.12", false,
         "The update to Kalvio 4.12 was refused"},
        {"failed", "4.11", Bytes("4.12<br>"), TUpdateExit::Failed, true, "4.12", false,
         "The update to Kalvio 4.12 was not installed"},
        {"says installed, but is not", "4.11", Bytes("4.12<br>"), TUpdateExit::Installed, false,
         "4.12", false, "but 4.11 is still installed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written in each round, because the updater of the round before may have changed the
        // installed version.
        Install(Folder(), c.installed, c.versionFile);
        launcher.Answer = FakeUpdater(c.updater, c.changesVersion);
        launcher.Arguments.clear();
        messages.Shown.clear();
        Start();
        // The updater is told the offered version without the markup or line end of the file:
        // "4.12<br>" is passed on as 4.12.
        const QList<QStringList> asked =
            c.asked.isEmpty() ? QList<QStringList>{} : QList<QStringList>{{"--install", c.asked}};
        EXPECT_EQ(launcher.Arguments, asked);
        EXPECT_EQ(window->Closing, c.closes);
        // The first character decides: a zero there is an empty text, and no message is expected.
        EXPECT_EQ(messages.Shown.size(), *c.told ? 1 : 0) << messages.Shown.join('|').toStdString();
        if (*c.told && !messages.Shown.isEmpty()) {
            EXPECT_TRUE(messages.Shown[0].contains(c.told)) << messages.Shown[0].toStdString();
        }
        // Where the terminal stays open, the logon must work as after any other start.
        if (!c.closes) {
            QueueLogon();
            window->Timer1Timer();
            EXPECT_TRUE(window->LoggedOn);
        }
        window.reset();
    }
}

// A failure that stays is told at the start, not again at each daily check.
TEST_F(MainWindowTest, AFailedUpdateIsToldOnce) {
    Install(Folder(), "4.10", Updates("kalvio.txt"));
    launcher.Answer = FakeUpdater(TUpdateExit::Failed);
    Start();
    // The failure at start-up is told here and then cleared away, so the list below can show a
    // repetition.
    ASSERT_EQ(messages.Shown.size(), 1);
    QueueLogon();
    window->Timer1Timer();
    ASSERT_TRUE(window->LoggedOn);
    messages.Shown.clear();
    // More than a day, so the check is due again; it runs after the next function window.
    clock.AdvanceSeconds(25 * 3600);
    RegisterWindow(ButtonTag::Deposit, Bytes("STATUS=0<br>ERRCODE=0<br>"));
    Press(ButtonTag::Deposit);
    // The second start shows that the update was tried again, so the empty list below means
    // silence and not a skipped check.
    EXPECT_EQ(launcher.Started.size(), 2);
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
    EXPECT_FALSE(window->Closing);
}

// The launcher learns that a new version starts from the file it names, made when the logon
// dialog is reached; its notice (an update rolled back) is told once, before the logon.
TEST_F(MainWindowTest, TheStartIsProvedToTheLauncherAtTheLogon) {
    QTemporaryDir state;
    const QString mark = state.filePath("started-1");
    // The environment belongs to the whole test process, so both variables are removed again
    // further down, before the last checks.
    qputenv("KALVIO_START_MARK", mark.toLocal8Bit());
    qputenv("KALVIO_NOTICE", "Kalvio 4.12 did not start and was rolled back to 4.11.");
    InstallCurrent();
    Start();
    // A finished start-up is not enough as proof; the file appears with the logon.
    EXPECT_FALSE(QFile::exists(mark));
    EXPECT_EQ(messages.Shown,
              QStringList{"Kalvio 4.12 did not start and was rolled back to 4.11."});
    QueueLogon();
    window->Timer1Timer();
    qunsetenv("KALVIO_START_MARK");
    qunsetenv("KALVIO_NOTICE");
    EXPECT_TRUE(QFile::exists(mark));
    EXPECT_TRUE(window->LoggedOn);
}

TEST_F(MainWindowTest, TheUpdatersPackageIsCheckedInItsSubFolder) {
    InstallCurrent();
    // The sub folder has a version file of its own, and 1.00 is older than what "pellam.txt"
    // offers. The terminal's own version is current, so one updater is started.
    Install(Folder() + "Pellam/", "1.00", Updates("pellam.txt"));
    Start();
    EXPECT_EQ(launcher.Started, QStringList{Folder() + "Pellam/Updater.exe"});
    // The update concerns the other package, so the terminal need not restart.
    EXPECT_FALSE(window->Closing);
}

TEST_F(MainWindowTest, TheDailyCheckRunsAfterAFunctionWindowOnceADayHasPassed) {
    StartLoggedOn();
    const QString success = Bytes("STATUS=0<br>ERRCODE=0<br>");
    const qsizetype checks = Requests("/updates/kalvio.txt");
    // 23 hours are not enough; the two hours added below make it 25 since the check at start-up.
    clock.AdvanceSeconds(23 * 3600);
    RegisterWindow(ButtonTag::Deposit, success);
    Press(ButtonTag::Deposit);
    EXPECT_EQ(Requests("/updates/kalvio.txt"), checks);

    // A day later the server offers more than is installed: the updater runs, the terminal
    // closes at the next tick.
    Install(Folder(), "4.10", Updates("kalvio.txt"));
    clock.AdvanceSeconds(2 * 3600);
    RegisterWindow(ButtonTag::Deposit, success);
    Press(ButtonTag::Deposit);
    EXPECT_EQ(Requests("/updates/kalvio.txt"), checks + 1);
    EXPECT_EQ(launcher.Started, QStringList{Folder() + "Updater.exe"});
    EXPECT_TRUE(window->Closing);
    EXPECT_TRUE(window->Timer1.isActive());
}

TEST_F(MainWindowTest, AMissingConfigurationFileClosesInOrder) {
    // Removed after SetUp copied it, so the start finds the other configuration file but not this
    // one.
    QFile::remove(Folder() + "MerrowParams.ini");
    InstallCurrent();
    Start();
    EXPECT_EQ(messages.Shown,
              QStringList{"Configuration file Exception, Sorry the program has to close..."});
    EXPECT_TRUE(window->Closing);
    QSignalSpy closed(window.get(), &TF_Kalvio400Main::Closed);
    // The first tick closes the program and no logon is opened, as there is no server to log on
    // to.
    window->Timer1Timer();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(modal.Opened.isEmpty());
    EXPECT_FALSE(store.KeyExists(keys::Branch)); // nothing was written
}

TEST_F(MainWindowTest, ADeadServerAtStartUpClosesInOrder) {
    const QString dead = QStringLiteral("127.0.0.1:%1").arg(ClosedPort());
    QFile params(Folder() + "MerrowParams.ini");
    ASSERT_TRUE(params.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(params.readAll());
    params.close();
    // Replaces the host up to the end of its line and leaves the line break and the other entries
    // as they are.
    text.replace(QRegularExpression("SCRIPT_HOST_NAME=[^\r\n]*"), "SCRIPT_HOST_NAME=" + dead);
    WriteFile(Folder() + "MerrowParams.ini", text);
    // The update check uses an address of its own, so it has to point to the dead port as well.
    Install(Folder(), "4.11", "http://" + dead + "/updates/kalvio.txt");

    Start();
    // The two messages keep the order of the start-up: the update check fails first, then the
    // loading of the texts, which is what ends the program.
    EXPECT_EQ(messages.Shown,
              (QStringList{"An Error occured, the Connection failed.", TextsFailed}));
    EXPECT_TRUE(window->Closing);
    QSignalSpy closed(window.get(), &TF_Kalvio400Main::Closed);
    window->Timer1Timer();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(modal.Opened.isEmpty());
    EXPECT_EQ(StoredText(keys::Data, "UserName"), ""); // the store is readable and untouched
}

TEST_F(MainWindowTest, AMissingButtonPictureClosesBeforeAnythingStarts) {
    QFile::remove(Folder() + "BtnBlank1.jpg");
    InstallCurrent();
    // Taken before the start, so the comparison at the end covers the whole start-up.
    const qsizetype requests = server->Log().count(u'\n');
    Start();
    // Created after Start has returned, so it sees Closed only if the signal comes later from the
    // event loop.
    QSignalSpy closed(window.get(), &TF_Kalvio400Main::Closed);
    EXPECT_EQ(messages.Shown, QStringList{"Graphics file not found, program must close..."});
    EXPECT_TRUE(window->Closing);
    // Here the test does not tick the timer; the window has to close by itself within three
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&closed] { return closed.count() == 1; }, 3000));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(server->Log().count(u'\n'), requests); // no update check, no text download
    EXPECT_TRUE(modal.Opened.isEmpty());
    EXPECT_TRUE(launcher.Started.isEmpty());
}

// The whole way, as the program runs: the one-second tick opens the logon dialog, the agent
// types and clicks, the terminal loads its parameters and shows the main page; Close logs out.
TEST_F(MainWindowTest, EndToEndLogonAgainstTheDemoServer) {
    InstallCurrent();
    // Queued before Start, because this time the real timer opens the dialog while the test waits.
    modal.QueueFor<TF_LogonHttps>([](TF_LogonHttps& dialog) {
        // The field may already hold a name, and typed keys would be added to it.
        dialog.edUserName->clear();
        QTest::keyClicks(dialog.edUserName, "demo");
        QTest::keyClicks(dialog.edPassw, "demo1234");
        // The click goes to the button's label, so the mouse path is covered too, which emitting
        // the signal would skip.
        QTest::mouseClick(dialog.LogonButton->Label, Qt::LeftButton);
    });
    Start();
    QSignalSpy closed(window.get(), &TF_Kalvio400Main::Closed);
    // Waiting runs the event loop, which the timer's second needs. The other four seconds are left
    // for the logon and the loading.
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->LoggedOn; }, 5000))
        << messages.Shown.join('|').toStdString();
    EXPECT_EQ(window->windowTitle(), "Kalvio V 4.11 - Logged in as: Dublin Central");
    EXPECT_EQ(AgentData.TerminalId, 1001);
    EXPECT_EQ(EnabledFunctions(), FunctionTags);
    EXPECT_EQ(webViews.Navigated, QStringList{server->Origin() + "/web/main.html"});
    EXPECT_EQ(StoredText(keys::Data, "UserName"), "demo");
    // The parameters loaded at the logon are in the store, not just in memory.
    EXPECT_EQ(StoredText(keys::Parameters, "MAXFOLD_PARAM"), "8");
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();

    const qsizetype logouts = Requests("/kalvio/logout.asp");
    QTest::mouseClick(window->ImageButton(ButtonTag::Close)->Label, Qt::LeftButton);
    // From a running session Close emits the signal within the click, without waiting for a tick,
    // and logs the agent out once.
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Requests("/kalvio/logout.asp"), logouts + 1);
}

} // namespace
