#include "tests/common/WindowFixture.h"

#include "accounts/PayoutBetWin.h"
#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "controls/RadioGroup.h"
#include "controls/TerminalButton.h"
#include "platform/Locale.h"
#include "platform/Random.h"
#include "printing/CounterStatus.h"
#include "printing/ReceiptCode.h"
#include "settings/ApplicationSettings.h"
#include "settings/RegistryTermApp.h"
#include "shell/Kalvio400Main.h"
#include "shell/LogonHttps.h"

#include "tests/common/DemoServer.h"

#include <QApplication>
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
const QStringList FunctionTags = {"5", "6", "2", "7", "4", "1", "3", "9", "8"};

// The main window in a terminal folder of its own (configuration pointed at the demo server,
// button pictures, and an "uninstall.ini" when a test writes one). The logon dialog is driven
// through the modal seam; the one-second timer is ticked by the tests.
class MainWindowTest : public TWithDemoServer<MainWindowTest, WindowTest> {
protected:
    void SetUp() override {
        ASSERT_TRUE(server->IsRunning());
        for (const char* name : {"Kalvio40.ini", "MerrowParams.ini"})
            ASSERT_TRUE(QFile::copy(server->TerminalFolder() + name, Folder() + name));
        CopyPictures(Folder());
    }
    void TearDown() override { window.reset(); }

    QString Folder() const { return program.path() + u'/'; }
    QString Updates(const QString& file) const { return server->Origin() + "/updates/" + file; }
    QString Bytes(const QByteArray& reply) const {
        return server->Origin() + "/test/bytes?hex=" + QString::fromLatin1(reply.toHex());
    }
    void Install(const QString& folder, const QString& version, const QString& updateUrl) {
        QDir().mkpath(folder);
        WriteFile(folder + "uninstall.ini", "AppName=Kalvio\r\nAppVersion=" + version +
                                                "\r\nUpdateURL=" + updateUrl + "\r\n");
    }
    void InstallCurrent() { Install(Folder(), "4.11", Updates("kalvio.txt")); }

    TF_Kalvio400Main& Start() {
        window = std::make_unique<TF_Kalvio400Main>(Folder());
        window->show();
        return *window;
    }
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
        ASSERT_TRUE(window->Timer1.isActive());
        QueueLogon();
        window->Timer1Timer();
        ASSERT_TRUE(window->LoggedOn) << messages.Shown.join('|').toStdString();
        messages.Shown.clear();
    }
    // A function window that makes one request and closes.
    void RegisterWindow(int tag, const QString& url) {
        window->FunctionWindows.Register(
            tag, [](QWidget* owner) { return std::make_unique<QDialog>(owner); });
        modal.Queue([url](QDialog&) { HttpConnection().PostCommand(url, QString()); });
    }
    void Press(int tag) { emit window->ImageButton(tag)->Click(window->ImageButton(tag)); }

    bool Enabled(int tag) const { return window->ImageButton(tag)->Enabled(); }
    QStringList EnabledFunctions() const {
        QStringList tags;
        for (const QString& tag : FunctionTags)
            if (Enabled(tag.toInt()))
                tags.append(tag);
        return tags;
    }
    std::vector<int> ColumnTops() const {
        std::vector<int> tops;
        for (const TMainButton& row : MainButtons)
            if (row.InColumn) {
                const TTerminalButton* button = window->ImageButton(row.Tag);
                tops.push_back(button->Visible() ? button->Top() : -1);
            }
        return tops;
    }
    qsizetype Requests(const QString& path) const { return server->Log().count(path); }
    static int ClosedPort() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        return probe.serverPort();
    }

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
    EXPECT_TRUE(modal.Opened.isEmpty());
    EXPECT_EQ(window->ImageButton(ButtonTag::EnterBet)->Caption(), "F1 Enter Bet");
    EXPECT_EQ(window->ImageButton(ButtonTag::Report)->Caption(), "F7 Account Report");
    EXPECT_EQ(window->ImageButton(ButtonTag::Close)->Caption(), "Close");
    EXPECT_TRUE(window->btnEnterBet->isHidden());
    EXPECT_TRUE(EnabledFunctions().isEmpty());
    for (int tag : {ButtonTag::Login, ButtonTag::Settings, ButtonTag::Close})
        EXPECT_TRUE(Enabled(tag)) << tag;
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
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
        EXPECT_LT(printer.right(), last.left()) << width;
        EXPECT_LE(last.right(), window->panRight->geometry().left()) << width;
        EXPECT_GE(last.width(),
                  window->labLastAction->fontMetrics().horizontalAdvance(status.Last()))
            << width;
    }
}

TEST_F(MainWindowTest, TheColumnFollowsTheStoredFeatureFlags) {
    const struct {
        QString flag;
        std::vector<int> tops;
    } cases[] = {
        {"0", {6, 46, 86, 136, 176, 216, 266, 306, 356}},
        {"1", {-1, 6, 46, 96, 136, 176, 226, 266, 316}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag.toStdString());
        Put(keys::Parameters, "FEATUREID[1]", c.flag);
        InstallCurrent();
        Start();
        EXPECT_EQ(ColumnTops(), c.tops);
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
        QFile::remove(Folder() + "uninstall.ini");
        if (c.installed)
            InstallCurrent();
        Start();
        EXPECT_EQ(window->windowTitle(), c.title);
        EXPECT_EQ(window->Title, c.title);
        window.reset();
    }
}

TEST_F(MainWindowTest, ALogonEnablesTheButtonsAndShowsTheMainPage) {
    StartLoggedOn();
    EXPECT_EQ(modal.Opened, QStringList{"TF_LogonHttps"});
    EXPECT_EQ(window->windowTitle(), "Kalvio V 4.11 - Logged in as: Dublin Central");
    EXPECT_EQ(window->LoginLogId, AgentData.LoginId);
    EXPECT_EQ(EnabledFunctions(), FunctionTags);
    EXPECT_EQ(webViews.Navigated, QStringList{server->Origin() + "/web/main.html"});
    EXPECT_EQ(window->MainPageUrl, server->Origin() + "/web/main.html");
    EXPECT_FALSE(window->Timer1.isActive());
    EXPECT_EQ(Requests("/kalvio/termparams.asp"), Requests("/kalvio/login.asp"));
}

// Starting the browser takes longer than the rest of a start-up: it starts while the logon
// dialog, already painted, waits for the agent.
TEST_F(MainWindowTest, TheBrowserStartsOnceTheLogonDialogHasPainted) {
    InstallCurrent();
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();
    EXPECT_EQ(webViews.Prepared, 0);
    int beforeItsPaint = -1;
    modal.QueueFor<TF_LogonHttps>([this, &beforeItsPaint](TF_LogonHttps& dialog) {
        beforeItsPaint = webViews.Prepared;
        EXPECT_TRUE(QTest::qWaitFor([this] { return webViews.Prepared > 0; }));
        dialog.reject();
    });
    window->Timer1Timer();
    EXPECT_EQ(beforeItsPaint, 0);
    EXPECT_EQ(webViews.Prepared, 1);
}

TEST_F(MainWindowTest, CancellingTheFirstLogonClosesTheProgram) {
    InstallCurrent();
    Start();
    QSignalSpy closed(window.get(), &TF_Kalvio400Main::Closed);
    window->Timer1Timer(); // no driver: the dialog is cancelled
    EXPECT_EQ(modal.Opened, QStringList{"TF_LogonHttps"});
    EXPECT_TRUE(window->Closing);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->Timer1.isActive());
    EXPECT_EQ(closed.count(), 0);
    window->Timer1Timer();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(window->ImageButton(ButtonTag::Close), nullptr);
}

TEST_F(MainWindowTest, ALogonThatCannotWorkClosesTheProgram) {
    // The session numbers the terminal will draw, so a made-up reply can name them.
    const auto sessionOfNextLogon = [] {
        const platform::TFixedRandom random(7);
        TWebSession session;
        session.Generate();
        return session.SessionId;
    };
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
        QFile::remove(Folder() + "uninstall.ini");
        if (c.installed)
            InstallCurrent();
        if (!c.loginReply.isEmpty())
            WriteFile(Folder() + "Kalvio40.ini",
                      "APPNAME=Kalvio\r\nLOGOUT=logout.asp\r\nSTRDATA=strdata.asp\r\n"
                      "LOGIN=../test/bytes?hex=" +
                          QString::fromLatin1(c.loginReply.toHex()) + "\r\n");
        Start();
        const platform::TFixedRandom random(7);
        QueueLogon();
        window->Timer1Timer();
        ASSERT_EQ(messages.Shown.size(), 1);
        EXPECT_TRUE(messages.Shown[0].startsWith(c.shown)) << messages.Shown[0].toStdString();
        EXPECT_TRUE(window->Closing);
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(window->Timer1.isActive());
        window.reset();
    }
}

TEST_F(MainWindowTest, CancellingALaterLogonLeavesTheProgramRunningWithoutFunctions) {
    StartLoggedOn();
    const qsizetype logouts = Requests("/kalvio/logout.asp");
    Press(ButtonTag::Login); // no driver: the dialog is cancelled
    EXPECT_EQ(Requests("/kalvio/logout.asp"), logouts + 1);
    EXPECT_EQ(modal.Opened.size(), 2);
    EXPECT_FALSE(window->LoggedOn);
    EXPECT_FALSE(window->Closing);
    EXPECT_TRUE(window->isVisible());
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
        EXPECT_EQ(modal.Opened.last(), "QDialog");
        EXPECT_EQ(messages.Shown, c.shown);
        EXPECT_EQ(Enabled(ButtonTag::EnterBet), c.enabled);
        EXPECT_TRUE(Enabled(ButtonTag::Login));
    }
}

TEST_F(MainWindowTest, FunctionKeysDoWhatTheirButtonsDo) {
    StartLoggedOn();
    const auto pressKey = [this](int key) {
        // The window manager gives the main window back its keys when a window closes.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), Qt::Key(key));
    };
    // A stand-in window per function, named by its tag, so the test sees which one a key opens.
    QStringList opened;
    for (const TMainButton& row : MainButtons)
        if (row.Tag != ButtonTag::Login && row.Tag != ButtonTag::Close)
            window->FunctionWindows.Register(row.Tag, [tag = row.Tag](QWidget* owner) {
                auto stand = std::make_unique<QDialog>(owner);
                stand->setObjectName(QString::number(tag));
                return stand;
            });
    QStringList expected;
    for (const TMainButton& row : MainButtons) {
        if (row.Key == 0 || row.Tag == ButtonTag::Login)
            continue;
        modal.Queue([&opened](QDialog& stand) { opened.append(stand.objectName()); });
        pressKey(row.Key);
        expected.append(QString::number(row.Tag));
    }
    EXPECT_EQ(opened, expected);
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();

    // Login's key logs out and offers the logon; left without one, the function keys do
    // nothing, as their buttons do nothing.
    pressKey(Qt::Key_F11);
    EXPECT_EQ(modal.Opened.last(), "TF_LogonHttps");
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
        looked = payout.edReceiptNo->text();
        amount = payout.edAmount->text();
        if (payout.OkButton->Enabled())
            emit payout.OkButton->Click(payout.OkButton);
    });
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    const qsizetype paidBefore = Requests("inspay.asp");
    QTest::keyClicks(focus, TReceiptCode::Compose(TReceiptCode::TKind::BetReceipt, "100001"));
    QTest::keyClick(focus, Qt::Key_Return);
    EXPECT_EQ(modal.Opened.last(), "TF_PayoutBetWin");
    EXPECT_EQ(looked, "100001");
    EXPECT_EQ(amount, "125.50");
    EXPECT_EQ(Requests("inspay.asp") - paidBefore, 1) << messages.Shown.join('|').toStdString();
}

TEST_F(MainWindowTest, AFunctionWithoutItsWindowSaysSo) {
    StartLoggedOn();
    window->FunctionWindows = TFunctionWindows(); // every function of the program has one
    Press(ButtonTag::ViewFixtures);
    EXPECT_EQ(messages.Shown, QStringList{"This function is not available yet."});
    EXPECT_EQ(modal.Opened, QStringList{"TF_LogonHttps"});
}

TEST_F(MainWindowTest, SettingsOpensTheApplicationSettingsDialog) {
    StartLoggedOn();
    modal.QueueFor<TF_ApplicationSettings>([](TF_ApplicationSettings& settings) {
        settings.rgOddsType->Item(2)->click();
        settings.btnCancel->click();
    });
    Press(ButtonTag::Settings);
    EXPECT_EQ(modal.Opened, (QStringList{"TF_LogonHttps", "TF_ApplicationSettings"}));
    EXPECT_TRUE(modal.Mismatched.isEmpty());
    EXPECT_EQ(RegTermApp().GetOddsType(), 3);
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
}

TEST_F(MainWindowTest, ResizingKeepsTheBottomButtonsAtTheirDistance) {
    InstallCurrent();
    Start();
    const auto tops = [this] {
        return std::vector<int>{window->ImageButton(ButtonTag::Login)->Top(),
                                window->ImageButton(ButtonTag::Settings)->Top(),
                                window->ImageButton(ButtonTag::Close)->Top()};
    };
    EXPECT_EQ(tops(), (std::vector<int>{486, 529, 572}));
    window->resize(1100, 800);
    EXPECT_EQ(window->panRight->geometry(), QRect(930, 0, 170, 800));
    EXPECT_EQ(tops(), (std::vector<int>{670, 713, 756}));
    EXPECT_EQ(window->ImageButton(ButtonTag::EnterBet)->Top(), 6);
}

TEST_F(MainWindowTest, TheUpdateCheckAtStartUp) {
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
        const qsizetype checks = Requests("/updates/") + Requests("/test/bytes");
        Start();
        EXPECT_EQ(Requests("/updates/") + Requests("/test/bytes") - checks,
                  c.installed.isEmpty() ? 0 : 1);
        EXPECT_EQ(launcher.Started,
                  c.updated ? QStringList{Folder() + "Updater.exe"} : QStringList());
        EXPECT_EQ(window->Closing, c.updated);
        EXPECT_EQ(window->windowTitle(), c.title);
        if (c.updated) {
            EXPECT_EQ(launcher.Waited, QList<bool>{true});
            QSignalSpy closed(window.get(), &TF_Kalvio400Main::Closed);
            window->Timer1Timer();
            EXPECT_EQ(closed.count(), 1);
            EXPECT_TRUE(modal.Opened.isEmpty());
        }
        window.reset();
    }
}

TEST_F(MainWindowTest, TheUpdatersPackageIsCheckedInItsSubFolder) {
    InstallCurrent();
    Install(Folder() + "Pellam/", "1.00", Updates("pellam.txt"));
    Start();
    EXPECT_EQ(launcher.Started, QStringList{Folder() + "Pellam/Updater.exe"});
    EXPECT_FALSE(window->Closing);
}

TEST_F(MainWindowTest, TheDailyCheckRunsAfterAFunctionWindowOnceADayHasPassed) {
    StartLoggedOn();
    const QString success = Bytes("STATUS=0<br>ERRCODE=0<br>");
    const qsizetype checks = Requests("/updates/kalvio.txt");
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
    QFile::remove(Folder() + "MerrowParams.ini");
    InstallCurrent();
    Start();
    EXPECT_EQ(messages.Shown,
              QStringList{"Configuration file Exception, Sorry the program has to close..."});
    EXPECT_TRUE(window->Closing);
    QSignalSpy closed(window.get(), &TF_Kalvio400Main::Closed);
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
    text.replace(QRegularExpression("SCRIPT_HOST_NAME=[^\r\n]*"), "SCRIPT_HOST_NAME=" + dead);
    WriteFile(Folder() + "MerrowParams.ini", text);
    Install(Folder(), "4.11", "http://" + dead + "/updates/kalvio.txt");

    Start();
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
    const qsizetype requests = server->Log().count(u'\n');
    Start();
    QSignalSpy closed(window.get(), &TF_Kalvio400Main::Closed);
    EXPECT_EQ(messages.Shown, QStringList{"Graphics file not found, program must close..."});
    EXPECT_TRUE(window->Closing);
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
    modal.QueueFor<TF_LogonHttps>([](TF_LogonHttps& dialog) {
        dialog.edUserName->clear();
        QTest::keyClicks(dialog.edUserName, "demo");
        QTest::keyClicks(dialog.edPassw, "demo1234");
        QTest::mouseClick(dialog.LogonButton->Label, Qt::LeftButton);
    });
    Start();
    QSignalSpy closed(window.get(), &TF_Kalvio400Main::Closed);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->LoggedOn; }, 5000))
        << messages.Shown.join('|').toStdString();
    EXPECT_EQ(window->windowTitle(), "Kalvio V 4.11 - Logged in as: Dublin Central");
    EXPECT_EQ(AgentData.TerminalId, 1001);
    EXPECT_EQ(EnabledFunctions(), FunctionTags);
    EXPECT_EQ(webViews.Navigated, QStringList{server->Origin() + "/web/main.html"});
    EXPECT_EQ(StoredText(keys::Data, "UserName"), "demo");
    EXPECT_EQ(StoredText(keys::Parameters, "MAXFOLD_PARAM"), "8");
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();

    const qsizetype logouts = Requests("/kalvio/logout.asp");
    QTest::mouseClick(window->ImageButton(ButtonTag::Close)->Label, Qt::LeftButton);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Requests("/kalvio/logout.asp"), logouts + 1);
}

} // namespace
