/*
 * Drives the logon dialog by keys and clicks against a demo server, and checks what the user sees,
 * what lands in AgentData and what is stored for next time. SetUp loads the addresses and then the
 * server's texts; a test opens the dialog, Enter fills it and starts the logon, and the results
 * are read as soon as the key press returns. AgentData and the server's sessions outlive a dialog,
 * so a session that a test opens has to be ended again. Unusual answers come from a replaced LOGIN
 * address or a port where nobody listens.
 */
#include "tests/common/WindowFixture.h"
#include "tests/shell/LogonTexts.h"

#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "settings/AppTextStrings.h"
#include "settings/RegistryTermApp.h"
#include "shell/LogonHttps.h"

#include "tests/common/DemoServer.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

namespace {

using platform::TAnswer;

const QString ForceQuestion =
    QStringLiteral("This user is already logged in on another terminal.\r\n"
                   "Do you want to log in here and end the other session?");

// The dialog against the demo server over loopback, with the application-wide objects
// installed as the main window installs them and the server's texts loaded.
class LogonHttpsTest : public TWithDemoServer<LogonHttpsTest, WindowTest> {
protected:
    // The order counts: the folder is set before the configuration is loaded, and the texts are
    // fetched from the server through the addresses loaded there. A message at this point would
    // mean the texts failed to arrive, and it would also spoil the later checks of messages.Shown.
    void SetUp() override {
        ASSERT_TRUE(server->IsRunning());
        urls.AppFolder = server->TerminalFolder();
        urls.LoadConfig("Kalvio40.ini", "MerrowParams.ini");
        texts.RefreshTexts(0, 1);
        ASSERT_TRUE(messages.Shown.isEmpty());
        // The demo server accepts 4.11; a test further down sets 3.5 to be turned away as
        // outdated.
        AgentData.AppVersion.SetValue(4.11);
    }
    void TearDown() override { LogOut(AgentData); }

    // Ends a session the test opened, so the next test finds the agent logged off.
    void LogOut(const TAgentBaseData& agent) {
        // A login id of 0 or less means there is no session to end.
        if (agent.LoginId <= 0)
            return;
        // AgentData holds the given agent during the call and then gets its former content back,
        // LoginId included. TearDown passes AgentData itself, which makes the first assignment a
        // harmless copy onto itself.
        const TAgentBaseData current = AgentData;
        AgentData = agent;
        connection.Logout(urls.CommandUrl("LOGOUT"), agent.LoginId);
        AgentData = current;
    }
    std::unique_ptr<TF_LogonHttps> Open() {
        auto dialog = std::make_unique<TF_LogonHttps>(nullptr, "4.11");
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        return dialog;
    }
    static void Enter(TF_LogonHttps& dialog, const QString& user, const QString& password) {
        dialog.edUserName->setText(user);
        dialog.edPassw->setText(password);
        // The key press runs the whole logon before it returns, so any answer to a question must
        // be queued before Enter is called.
        QTest::keyClick(dialog.edPassw, Qt::Key_Return);
    }
    // The LOGIN command answered by a fixed reply.
    void LoginReplies(const QByteArray& reply) {
        // The new entry goes in front of the configured LOGIN line and is the one found, so a
        // second call overrides the first. Hex keeps the reply intact inside the address: STATUS
        // travels as 535441545553.
        urls.Insert(0, "LOGIN=../test/bytes?hex=" + QString::fromLatin1(reply.toHex()));
    }
    // The system picks a free port for the probe, which gives it up when the function returns. A
    // connection to that port then finds no listener.
    static int ClosedPort() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        return probe.serverPort();
    }
    QString Text(int n) { return texts.Text(n); }
    qsizetype Count(const QString& note) const { return server->Log().count(note); }

    // Each object stands before its installer, so that on destruction it is uninstalled first and
    // destroyed after.
    TUrlList urls;
    platform::ScopedAppObject<TUrlList> installedUrls{urls};
    THttpBaseConnection connection;
    platform::ScopedAppObject<THttpBaseConnection> installedConnection{connection};
    TRegistryTermApp settings{QStringLiteral("Kalvio")};
    platform::ScopedAppObject<TRegistryTermApp> installedSettings{settings};
    TAppTextStrings texts{QStringLiteral("Kalvio")};
    platform::ScopedAppObject<TAppTextStrings> installedTexts{texts};
};

TEST_F(LogonHttpsTest, ShowsTheServersTextsAndAStoredUserName) {
    settings.SetUserName("maria");
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), "Terminal Logon, Ver. 4.11");
    EXPECT_EQ(dialog->labName->text(), "User Name:");
    EXPECT_EQ(dialog->labPassw->text(), "Password:");
    EXPECT_EQ(dialog->labInfotext->text(), "Please Log in");
    ASSERT_NE(dialog->LogonButton, nullptr);
    EXPECT_EQ(dialog->LogonButton->Caption(), "Login");
    EXPECT_EQ(dialog->LogonButton->Tag(), 52);
    EXPECT_EQ(dialog->ExitButton->Caption(), "Exit");
    EXPECT_TRUE(dialog->btnLogon->isHidden());
    EXPECT_FALSE(dialog->cbShowLastLogin->isChecked()); // the stored setting, not the design
    EXPECT_EQ(dialog->edUserName->text(), "maria");
    // With the name already known the cursor waits in the password; without a stored name it
    // starts in the name field.
    EXPECT_EQ(dialog->focusWidget(), dialog->edPassw);
    EXPECT_EQ(dialog->edPassw->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog->edUserName->maxLength(), 25);
}

// Opening the dialog is enough to store the default name. Later tests rely on this: finding
// "Username" in the store means that the logon itself stored nothing.
TEST_F(LogonHttpsTest, WithoutAStoredUserNameShowsAndStoresUsername) {
    auto dialog = Open();
    EXPECT_EQ(dialog->edUserName->text(), "Username");
    EXPECT_EQ(StoredText(keys::Data, "UserName"), "Username");
    EXPECT_EQ(dialog->focusWidget(), dialog->edUserName);
}

// The rows run on one dialog, so the button has to follow each change of text. The last row leaves
// it enabled, and clearing the password afterwards disables it again before Enter is tried.
TEST_F(LogonHttpsTest, LoginIsEnabledOnlyWhenBothFieldsHoldText) {
    auto dialog = Open();
    const struct {
        QString user;
        QString password;
        bool enabled;
    } cases[] = {{"", "", false}, {"demo", "", false}, {"", "pw", false}, {"demo", "pw", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE((c.user + "/" + c.password).toStdString());
        dialog->edUserName->setText(c.user);
        dialog->edPassw->setText(c.password);
        EXPECT_EQ(dialog->LogonButton->Enabled(), c.enabled);
    }
    // Enter starts the logon even so.
    dialog->edPassw->clear();
    QTest::keyClick(dialog->edUserName, Qt::Key_Return);
    EXPECT_EQ(messages.Shown, QStringList{Failed13});
}

TEST_F(LogonHttpsTest, TabMovesFromNameToPasswordToLogin) {
    auto dialog = Open();
    // A disabled button can't take the focus, so the password is filled in first; the name field
    // already holds the default name.
    dialog->edPassw->setText("pw");
    dialog->edUserName->setFocus();
    QTest::keyClick(dialog->edUserName, Qt::Key_Tab);
    EXPECT_EQ(dialog->focusWidget(), dialog->edPassw);
    QTest::keyClick(dialog->edPassw, Qt::Key_Tab);
    EXPECT_EQ(dialog->focusWidget(), dialog->LogonButton);
    QTest::mouseClick(dialog->labName, Qt::LeftButton);
    EXPECT_EQ(dialog->focusWidget(), dialog->edUserName);
}

TEST_F(LogonHttpsTest, AnAcceptedLogonFillsAgentDataAndStoresTheUserName) {
    auto dialog = Open();
    // A check box reacts only over its box and caption, so the click aims at the left end and not
    // at the middle, which may be empty. The tick reaches the settings at once, before any logon.
    QTest::mouseClick(dialog->cbShowLastLogin, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(settings.GetShowLastLogin());
    Enter(*dialog, "demo", "demo1234");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->LoggedOnFlag);
    EXPECT_EQ(dialog->LastStatus, 0);
    EXPECT_GT(AgentData.LoginId, 0);
    EXPECT_EQ(AgentData.TerminalId, 1001);
    EXPECT_EQ(dialog->ReplyCopy.Values("ShopName"), "Dublin Central");
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(messages.Shown[0].startsWith("Welcome, you are logged in.\r\nLast Login: "))
        << messages.Shown[0].toStdString();
    EXPECT_EQ(StoredText(keys::Data, "UserName"), "demo");
}

TEST_F(LogonHttpsTest, AWrongPasswordIsRefusedAndTheDialogStays) {
    auto dialog = Open();
    // Filled beforehand so that an empty shop name afterwards proves the refusal cleared it.
    AgentData.ShopName = "left over";
    Enter(*dialog, "demo", "wrong");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(messages.Shown, QStringList{Failed13});
    EXPECT_EQ(dialog->Message, Failed13);
    EXPECT_TRUE(dialog->edPassw->text().isEmpty());
    EXPECT_TRUE(AgentData.ShopName.isEmpty());
    EXPECT_EQ(dialog->LastStatus, 0);
}

// Status 0 is not enough by itself: a wrong password also leaves LastStatus at 0, yet its row
// expects the name not to be stored. The outdated program is turned away too, but its row expects
// "demo".
TEST_F(LogonHttpsTest, TheUserNameIsStoredOnlyAfterAReplyWithStatus0) {
    const QString dead = QStringLiteral("http://127.0.0.1:%1/kalvio/").arg(ClosedPort());
    const struct {
        const char* name;
        QString password;
        bool deadServer;
        bool outdated;
        QString stored;
    } cases[] = {
        {"accepted", "demo1234", false, false, "demo"},
        {"refused, then Exit", "wrong", false, false, "Username"},
        {"no connection, then Exit", "demo1234", true, false, "Username"},
        {"program too old", "demo1234", false, true, "demo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied so that opening the dialog stores "Username" again. Otherwise "demo" from the
        // first row would still be there and the next two rows would fail.
        settings.SetUserName("");
        urls.ScriptBaseUrl = c.deadServer ? dead : server->Origin() + "/kalvio/";
        AgentData.AppVersion.SetValue(c.outdated ? 3.5 : 4.11);
        auto dialog = Open();
        Enter(*dialog, "demo", c.password);
        // A refusal or a lost connection leaves the dialog open, so Exit closes it; in the other
        // rows it has closed itself.
        if (dialog->isVisible())
            QTest::mouseClick(dialog->ExitButton->Label, Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(StoredText(keys::Data, "UserName"), c.stored);
        // LogOut puts the old LoginId back, so Clear must follow. The next row then starts logged
        // off, and TearDown doesn't end the last session twice.
        LogOut(AgentData);
        AgentData.Clear();
    }
}

TEST_F(LogonHttpsTest, NoConnectionShowsText384ThenText13) {
    urls.ScriptBaseUrl = QStringLiteral("http://127.0.0.1:%1/kalvio/").arg(ClosedPort());
    auto dialog = Open();
    Enter(*dialog, "demo", "demo1234");
    EXPECT_EQ(messages.Shown, (QStringList{Text(384), Failed13}));
    EXPECT_TRUE(dialog->isVisible());
    // -1 stands for no status received, unlike the 0 that a refused logon leaves.
    EXPECT_EQ(dialog->LastStatus, -1);
    QTest::mouseClick(dialog->ExitButton->Label, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

// The server's own message is shown when it sends one, otherwise the built-in text. Either way the
// dialog ends as Rejected, so its caller sees no logon.
TEST_F(LogonHttpsTest, AnOutdatedProgramClosesTheDialogWithCancel) {
    const struct {
        QByteArray reply;
        QString shown;
    } cases[] = {
        {"STATUS=0<br>ERRCODE=1202<br>ERRMSG=<br>",
         "You are using an outdated version of the Terminal software, please download new "
         "version."},
        {"STATUS=0<br>ERRCODE=1202<br>ERRMSG=Please install 4.20<br>", "Please install 4.20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        messages.Shown.clear();
        LoginReplies(c.reply);
        auto dialog = Open();
        Enter(*dialog, "demo", "demo1234");
        EXPECT_EQ(messages.Shown, QStringList{c.shown});
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
}

// Three attempts are needed. No leaves everything as it was, Yes only arms the next attempt and
// renames the button, and the Enter after that takes the session over without a third question.
TEST_F(LogonHttpsTest, TakingOverALogonActiveElsewhereIsAskedFirst) {
    // The same agent on another terminal.
    THttpBaseConnection other;
    ASSERT_TRUE(other.Logon(urls.CommandUrl("LOGIN"), "demo", "demo1234", false));
    // The other terminal's logon filled the same AgentData, so it is copied for comparison and
    // then cleared, and the dialog starts logged off.
    const TAgentBaseData elsewhere = AgentData;
    ASSERT_GT(elsewhere.LoginId, 0);
    AgentData.Clear();

    auto dialog = Open();
    messages.QueueAnswer(TAnswer::No);
    Enter(*dialog, "demo", "demo1234");
    EXPECT_EQ(messages.Questions, QStringList{ForceQuestion});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(AgentData.LogonRefused); // No: the next attempt is not forced
    EXPECT_EQ(dialog->LogonButton->Caption(), "Login");

    messages.QueueAnswer(TAnswer::Yes);
    QTest::keyClick(dialog->edPassw, Qt::Key_Return);
    EXPECT_EQ(messages.Questions.size(), 2);
    // Still no takeover in the server's log: the answer Yes sent nothing that forces the logon.
    EXPECT_EQ(Count("took over"), 0);
    EXPECT_EQ(dialog->LogonButton->Caption(), "Force Login");
    EXPECT_TRUE(dialog->isVisible());

    QTest::keyClick(dialog->edPassw, Qt::Key_Return);
    EXPECT_EQ(Count("took over"), 1);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_GT(AgentData.LoginId, 0);
    // The takeover opens a session with a number of its own and does not continue the old one.
    EXPECT_NE(AgentData.LoginId, elsewhere.LoginId);
    EXPECT_EQ(messages.Questions.size(), 2);
}

} // namespace
