#pragma once

#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "settings/AppTextStrings.h"
#include "settings/RegistryTermApp.h"

#include "tests/common/ClosedPort.h"
#include "tests/common/DemoServer.h"
#include "tests/common/ScriptedReply.h"
#include "tests/common/WindowFixture.h"

#include <QByteArray>
#include <QUrl>

// A window of the accounts on the window seams, with the demo server of the suite: the
// server addresses of the sample configuration, the connection, the terminal's settings and
// interface texts installed as the main window installs them. Message texts are stored as
// "Text <n>", so a test sees which one was shown.
template <class Fixture> class TAccountsTest : public TWithDemoServer<Fixture, WindowTest> {
protected:
    using Base = TWithDemoServer<Fixture, WindowTest>;

    void SetUp() override {
        ASSERT_TRUE(Base::server->IsRunning()) << "demo server did not start";
        urls.AppFolder = Base::server->TerminalFolder();
        urls.LoadConfig(QStringLiteral("Kalvio40.ini"), QStringLiteral("MerrowParams.ini"));
        AgentData.AppVersion.SetValue(4.11);
    }

    void StoreTexts(std::initializer_list<int> numbers) {
        for (int n : numbers)
            texts.StoreText(QStringLiteral("TEXTSTRING(%1)").arg(n), TextOf(n));
    }
    static QString TextOf(int n) { return QStringLiteral("Text %1").arg(n); }

    // The command answers with exactly these lines (a status block of their own included).
    void Script(const QString& command, const QByteArray& reply) {
        ScriptReply(urls, Base::server->Origin(), command, reply);
    }
    // The command's request comes back as the reply's METHOD, QUERY and BODY.
    // reply: lines the echo adds ("WID=9002;X=1"), as a booking must carry them.
    void Echo(const QString& command, const QString& reply = QString()) {
        urls.ScriptBaseUrl = Base::server->Origin() + QStringLiteral("/test/");
        urls.Insert(0, command + QStringLiteral("=echo") +
                           (reply.isEmpty()
                                ? QString()
                                : QStringLiteral("?reply=") +
                                      QString::fromLatin1(QUrl::toPercentEncoding(reply))));
    }
    // The command fails: the server answers HTTP 500.
    void Fail(const QString& command) {
        urls.ScriptBaseUrl = Base::server->Origin() + QStringLiteral("/test/");
        urls.Insert(0, command + QStringLiteral("=status?code=500"));
    }
    // The command reaches no server: the connection is refused and nothing is sent.
    void Unreachable(const QString& command) {
        urls.ScriptBaseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(ClosedLoopbackPort());
        urls.Insert(0, command + QStringLiteral("=x"));
    }
    // Exactly one message was shown and it begins so.
    void ExpectShownStartingWith(const QString& start) const {
        ASSERT_EQ(this->messages.Shown.size(), 1) << this->messages.Shown.join("|").toStdString();
        EXPECT_TRUE(this->messages.Shown.at(0).startsWith(start))
            << this->messages.Shown.at(0).toStdString();
    }
    // The body of the request the last echo received (no session line: not logged on).
    QString Echoed() const { return connection.ReplyList().GetString(QStringLiteral("BODY")); }
    void LogOn() {
        ASSERT_TRUE(connection.Logon(urls.CommandUrl(QStringLiteral("LOGIN")),
                                     QStringLiteral("demo"), QStringLiteral("demo1234"), true));
        ASSERT_GT(AgentData.LoginId, 0);
    }

    TUrlList urls;
    platform::ScopedAppObject<TUrlList> installedUrls{urls};
    THttpBaseConnection connection;
    platform::ScopedAppObject<THttpBaseConnection> installedConnection{connection};
    TRegistryTermApp settings{QStringLiteral("Kalvio")};
    platform::ScopedAppObject<TRegistryTermApp> installedSettings{settings};
    TAppTextStrings texts{QStringLiteral("Kalvio")};
    platform::ScopedAppObject<TAppTextStrings> installedTexts{texts};
};
