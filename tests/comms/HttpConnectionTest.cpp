/*
 * Drives THttpBaseConnection, and in places THttpTransport directly, against a demo server, and
 * checks both what the request carried and what a caller can read afterwards. The server's echo
 * page returns the request as named lines, which the tests read back through ReplyList; its bytes
 * page returns whatever body the URL spells out. Faults in transit come from a TFaultProxy set in
 * front of the same server and armed before the request it is to spoil. The session numbers sit in
 * AgentData, which Logon fills and PostCommand sends, while the server keeps its own sessions from
 * one test to the next.
 */
#include "comms/HttpConnection.h"
#include "comms/HttpTransport.h"
#include "comms/UrlList.h"
#include "foundation/TextUtils.h"
#include "platform/AppObject.h"
#include "platform/widgets/Messages.h"

#include "tests/common/ClosedPort.h"
#include "tests/common/DemoServer.h"
#include "tests/common/FaultProxy.h"
#include "tests/common/QtPrinters.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

// Talks to the demo server over real HTTP on loopback; AgentData is process-wide, so every
// test starts from a logged-off agent.
class HttpConnectionTest : public TWithDemoServer<HttpConnectionTest> {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a server that did not
        // start is reported as that and not as a string of failed requests.
        ASSERT_TRUE(server->IsRunning()) << "demo server did not start";
        AgentData.Clear();
        // The version is set anew for each test because one of them lowers it to 1.0, and a logon
        // with that version is answered with ERRCODE 1202.
        AgentData.AppVersion.SetValue(4.11);
        urls.AppFolder = server->TerminalFolder();
        urls.LoadConfig("Kalvio40.ini", "MerrowParams.ini");
    }
    void TearDown() override { AgentData.Clear(); }

    QString Test(const QString& path) const { return server->Origin() + "/test/" + path; }
    // A reply whose body is exactly these bytes.
    QString Bytes(const QByteArray& body, const QString& charset = {}) const {
        // Hex digits need no escaping in a URL, so an ampersand, an angle bracket or a byte such
        // as 0xE9 gets through as it is.
        QString url = Test("bytes?hex=") + QString::fromLatin1(body.toHex());
        return charset.isEmpty() ? url : url + "&charset=" + charset;
    }
    // The result tells only that the server gave a usable answer. A refused logon returns true as
    // well, so tests that need a session also check AgentData.LoginId.
    bool LogOnDemo(bool force = false) {
        return connection.Logon(urls.CommandUrl("LOGIN"), "demo", "demo1234", force);
    }

    TUrlList urls;
    THttpBaseConnection connection;
};

TEST_F(HttpConnectionTest, PostBeforeLogonCarriesNoSessionLine) {
    // With nobody logged on the terminal number is 0, and it goes out as data1 ahead of the
    // caller's query. Each pair is split at its first equals sign and the value is escaped, so
    // "a&b=c d" arrives as one field, a%26b%3Dc%20d, instead of breaking into two.
    ASSERT_TRUE(connection.PostCommand(Test("echo"), "cat=3", {"NOTE=a&b=c d", "N=1"}));
    const TBaseStringList& echo = connection.ReplyList();
    EXPECT_EQ(echo.GetString("METHOD"), "POST");
    EXPECT_EQ(echo.GetString("QUERY"), "data1=0&cat=3");
    EXPECT_EQ(echo.GetString("BODY"), "NOTE=a%26b%3Dc%20d&N=1");
    EXPECT_EQ(echo.GetString("HEADER_accept"), "text/html, */*");
    EXPECT_EQ(echo.GetString("HEADER_user-agent"), "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_TRUE(
        echo.GetString("HEADER_content-type").startsWith("application/x-www-form-urlencoded"));
    EXPECT_EQ(echo.GetString("HEADER_cookie"), "");
}

// A big reply's line table is made once, as long as the reply needs, instead of growing (and
// being copied) while the reply arrives: beside the reply's own bytes, the list holds no more
// than a list of the same lines made at once.
TEST_F(HttpConnectionTest, ABigReplyIsHeldWithoutALineTableGrownAsItArrived) {
    const QString query = QStringLiteral("n=70000");
    ASSERT_TRUE(connection.PostCommand(Test("lines"), query));
    const TBaseStringList& reply = connection.ReplyList();
    ASSERT_EQ(reply.GetString("NAME_70000"), "value 0070000 of a long reply, padded to 40");
    // The same reply is fetched again as raw bytes for comparison. Here data1=0 is written into
    // the URL by hand, so that the query matches the one PostCommand sent.
    const THttpOutcome same = THttpTransport().PostForm(
        Test("lines?data1=0&") + query, QByteArray(), THttpLimits(), THttpTransport::TBody::Bytes);
    ASSERT_TRUE(same.Ok) << same.ErrorMessage.toStdString();
    const QByteArray text = Utf8HtmlToText(same.Bytes);
    TBaseStringList atOnce;
    atOnce.SetUtf8(text);
    ASSERT_EQ(atOnce.Count(), reply.Count());
    // Taking the text's own bytes out of each total leaves what the line tables cost, which is the
    // part that growth would inflate.
    const double tables = double(reply.HeldBytes() - same.Bytes.size());
    const double tablesAtOnce = double(atOnce.HeldBytes() - text.capacity());
    // The margin is 3 percent plus 4096 bytes: if the list made at once needs 1,000,000 bytes for
    // its tables, this one may use 1,034,096.
    EXPECT_LE(tables, 1.03 * tablesAtOnce + 4096) << tables << " against " << tablesAtOnce;
}

TEST_F(HttpConnectionTest, PostAfterLogonLeadsWithTheSessionPairs) {
    // Once these are set, the body opens with loginid and sessionid even when the caller passes no
    // fields, and the terminal number replaces the 0 in data1.
    AgentData.LoginId = 12;
    AgentData.SessionId = 123456789;
    AgentData.TerminalId = 77;
    ASSERT_TRUE(connection.PostCommand(Test("echo"), "cat=3"));
    EXPECT_EQ(connection.ReplyList().GetString("QUERY"), "data1=77&cat=3");
    EXPECT_EQ(connection.ReplyList().GetString("BODY"), "loginid=12&sessionid=123456789");
    // A list as the second argument is the body and not a query, so data1 stands alone in the URL
    // and X=1 follows the session pairs.
    ASSERT_TRUE(connection.PostCommand(Test("echo"), QStringList{"X=1"}));
    EXPECT_EQ(connection.ReplyList().GetString("QUERY"), "data1=77");
    EXPECT_EQ(connection.ReplyList().GetString("BODY"), "loginid=12&sessionid=123456789&X=1");
}

TEST_F(HttpConnectionTest, GetCarriesNeitherTerminalNorSession) {
    // Both numbers are set on purpose: a GET that picked up either of them would show it in the
    // echoed query or body.
    AgentData.LoginId = 12;
    AgentData.TerminalId = 77;
    ASSERT_TRUE(connection.GetCommand(Test("echo"), "a=1"));
    EXPECT_EQ(connection.ReplyList().GetString("METHOD"), "GET");
    EXPECT_EQ(connection.ReplyList().GetString("QUERY"), "a=1");
    EXPECT_EQ(connection.ReplyList().GetString("BODY"), "");
}

TEST_F(HttpConnectionTest, StatusRulesPerOperation) {
    // One reply, two verdicts. A POST takes STATUS=103 as a failure and reports 103, while a GET
    // succeeds on it and leaves Status at 0.
    const QString ended = Bytes("STATUS=103<br>ERRCODE=0<br>");
    EXPECT_FALSE(connection.PostCommand(ended, QString()));
    EXPECT_EQ(connection.ResultCode(), 103);
    EXPECT_TRUE(connection.GetCommand(ended, QString()));
    EXPECT_EQ(connection.ConnectStatus.Status, 0);

    // A GET still needs a status it can read. A missing one and a garbled one are told apart by
    // their descriptions, TRANS_STATUS_EMPTY and WEB_UNDEFINED.
    EXPECT_FALSE(connection.GetCommand(Bytes("ERRCODE=0<br>"), QString()));
    EXPECT_EQ(connection.ResultCode(), 1108);
    EXPECT_EQ(connection.StatusDescription(), "TRANS_STATUS_EMPTY");

    EXPECT_FALSE(connection.PostCommand(Bytes("STATUS=x<br>"), QString()));
    EXPECT_EQ(connection.StatusDescription(), "WEB_UNDEFINED");

    EXPECT_TRUE(connection.GetPlain(Bytes("STATUS=5<br>4.11"), QString()));
    EXPECT_TRUE(connection.RawMode);
    EXPECT_EQ(connection.ReplyList().GetLine(1), "4.11");
    EXPECT_EQ(connection.RawReply, "STATUS=5<br>4.11");
    EXPECT_EQ(connection.ReplyText(), "STATUS=5\r\n4.11\r\n");
}

TEST_F(HttpConnectionTest, TransportFailuresAreResultsNotErrors) {
    const quint16 freePort = ClosedLoopbackPort();

    // Once the request may have reached the server, what it did there is unknown.
    struct Case {
        QString url;
        const char* what;
        bool unknown;
    };
    // Only the refused connection proves that no request went out. A 404 counts as unknown
    // although the server did reply, because that reply says nothing of what was done with the
    // command.
    const Case cases[] = {
        {Test("status?code=404"), "HTTP 404", true},
        {QStringLiteral("http://127.0.0.1:%1/x").arg(freePort), "connection refused", false},
        {Test("cut"), "reply cut off", true},
    };
    for (const Case& c : cases) {
        // Each case starts from a good reply holding A=1, so the empty list checked below shows
        // that a failure clears the earlier reply. It also puts OutcomeUnknown back to false.
        ASSERT_TRUE(connection.PostCommand(Bytes("STATUS=0<br>A=1"), QString()));
        EXPECT_FALSE(connection.OutcomeUnknown());
        EXPECT_FALSE(connection.PostCommand(c.url, QString())) << c.what;
        EXPECT_EQ(connection.OutcomeUnknown(), c.unknown) << c.what;
        EXPECT_EQ(connection.ResultCode(), 1108) << c.what;
        EXPECT_EQ(connection.ConnectStatus.ExceptNum, 201) << c.what;
        EXPECT_FALSE(connection.ConnectStatus.ExceptMsg.isEmpty()) << c.what;
        EXPECT_EQ(connection.ReplyList().Count(), 0) << c.what;
        EXPECT_EQ(connection.ReplyList().GetString("A"), "") << c.what;
    }
}

// A reply that is not whole, whatever the way it broke, came after the request was sent: what
// the server did is unknown, and nothing of the reply is read.
TEST_F(HttpConnectionTest, AReplyBrokenInTransitLeavesTheOutcomeUnknown) {
    const TFaultProxy proxy(server->Port());
    ASSERT_TRUE(proxy.IsRunning());
    const struct {
        const char* kind;
        const char* what;
    } cases[] = {
        {"cut", "shorter than its Content-Length"},
        {"excess", "longer than its Content-Length"},
        {"reset", "reset after half a reply"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Arming spoils a single matching request, which is why the repeat further down passes
        // whole through the same proxy without anything being disarmed.
        ASSERT_TRUE(proxy.Arm(c.kind, "/test/echo"));
        EXPECT_FALSE(connection.PostCommand(proxy.Origin() + "/test/echo", QStringList{"X=1"}));
        EXPECT_TRUE(connection.OutcomeUnknown());
        EXPECT_EQ(connection.ResultCode(), 1108);
        EXPECT_EQ(connection.ConnectStatus.ExceptNum, 201);
        EXPECT_EQ(connection.ReplyList().Count(), 0);
        // Unbroken, the same request is read as ever.
        ASSERT_TRUE(connection.PostCommand(proxy.Origin() + "/test/echo", QStringList{"X=1"}));
        EXPECT_FALSE(connection.OutcomeUnknown());
        EXPECT_EQ(connection.ReplyList().GetString("BODY"), "X=1");
    }
}

// An answer without a readable status block says nothing of what the server did; a readable
// one, refusals included, does.
TEST_F(HttpConnectionTest, OnlyAReadableStatusBlockIsAnAnswer) {
    const struct {
        QByteArray body;
        bool unknown;
    } cases[] = {
        {"<html><body>Internal error</body></html>", true},
        {"STATUS=x<br>ERRCODE=0", true},
        {"STATUS=103<br>ERRCODE=0", false},
        {"STATUS=0<br>ERRCODE=-3501", false},
    };
    for (const auto& c : cases) {
        // The return value is left aside: a readable refusal such as STATUS=103 makes PostCommand
        // fail too, so it cannot tell a refusal from a reply that could not be read.
        connection.PostCommand(Bytes(c.body), QString());
        EXPECT_EQ(connection.OutcomeUnknown(), c.unknown) << c.body.toStdString();
    }
}

// The password of a logon must never follow a redirect to another server (or to plain http).
TEST_F(HttpConnectionTest, RedirectsAreFollowedOnlyOnTheirOwnServer) {
    const TFaultProxy proxy(server->Port());
    ASSERT_TRUE(proxy.IsRunning());
    // The target lies on the proxy's own origin, so this redirect is followed. It has to name the
    // proxy and not the demo server behind it.
    ASSERT_TRUE(proxy.Arm("redirect", "/first", proxy.Origin() + "/test/echo?via=redirect"));
    ASSERT_TRUE(connection.PostCommand(proxy.Origin() + "/first", QStringList{"X=1"}));
    EXPECT_EQ(connection.ReplyList().GetString("METHOD"), "POST"); // 307 repeats the request
    EXPECT_EQ(connection.ReplyList().GetString("BODY"), "X=1");

    // The count is taken before the logon so that an unchanged log afterwards proves the
    // redirected request never arrived. The error message alone would not show that.
    const qsizetype echoes = server->Log().count("/test/echo");
    // Proxy and demo server share a host and differ only in port, which is enough to make them two
    // origins.
    ASSERT_TRUE(proxy.Arm("redirect", "login", server->Origin() + "/test/echo"));
    EXPECT_FALSE(connection.Logon(proxy.Origin() + "/kalvio/login.asp", "demo", "demo1234", false));
    EXPECT_TRUE(connection.ConnectStatus.ExceptMsg.contains("not followed"))
        << connection.ConnectStatus.ExceptMsg.toStdString();
    EXPECT_EQ(server->Log().count("/test/echo"), echoes);

    // An upper-case host and a spelled-out port 443 still match, since host names ignore case and
    // 443 is the default for https. A change of scheme, host or port does not match, even when the
    // path stays the same.
    const struct {
        const char* to;
        bool same;
    } targets[] = {
        {"https://shop.example/kalvio/b.asp", true}, {"https://SHOP.example:443/x", true},
        {"http://shop.example/kalvio/b.asp", false}, {"https://other.example/x", false},
        {"https://shop.example:8443/x", false},      {"javascript:alert(1)", false},
    };
    for (const auto& t : targets)
        EXPECT_EQ(THttpTransport::SameOrigin("https://shop.example/kalvio/a.asp", t.to), t.same)
            << t.to;
}

TEST_F(HttpConnectionTest, RequestsAndRepliesAreBounded) {
    // Zero or a negative number does not mean "no limit": both fall back to 120 seconds, while a
    // positive value such as 30 is kept.
    EXPECT_EQ(THttpLimits::TotalFor(0), 120);
    EXPECT_EQ(THttpLimits::TotalFor(-5), 120);
    EXPECT_EQ(THttpLimits::TotalFor(30), 30);

    THttpLimits small;
    small.MaxReplyBytes = 1024 * 1024;
    // At more than 40 characters a line, 100000 lines overrun 1 MB several times. Sent is still
    // true, because the request had gone out before the reply proved too long.
    const THttpOutcome tooLong = THttpTransport().Get(Test("lines?n=100000"), small);
    EXPECT_FALSE(tooLong.Ok);
    EXPECT_TRUE(tooLong.Sent);
    EXPECT_EQ(tooLong.ErrorMessage, "The server's reply is longer than 1 MB.");

    // A server that drips a byte now and then never trips the stall limit; the whole-request
    // limit still ends the wait.
    const TFaultProxy proxy(server->Port());
    ASSERT_TRUE(proxy.IsRunning());
    ASSERT_TRUE(proxy.Arm("drip", "/slow"));
    THttpLimits limits;
    limits.TotalSeconds = 2;
    QElapsedTimer clock;
    clock.start();
    const THttpOutcome dripped = THttpTransport().Get(proxy.Origin() + "/slow", limits);
    // The 6 seconds leave a slow machine some slack over the 2-second limit, so the check is on
    // the wait being ended at all, not on exact timing.
    EXPECT_LT(clock.elapsed(), 6000);
    EXPECT_FALSE(dripped.Ok);
    EXPECT_EQ(dripped.ErrorMessage, "The server did not answer within 2 seconds.");
}

// A logon whose answer was lost goes again with the same session numbers, so the server can
// answer the repeat instead of meeting the lost logon as a session elsewhere.
TEST_F(HttpConnectionTest, ALostLogonIsRepeatedWithItsSessionNumbers) {
    const TFaultProxy proxy(server->Port());
    ASSERT_TRUE(proxy.IsRunning());
    const QString login = proxy.Origin() + "/kalvio/login.asp";
    ASSERT_TRUE(proxy.Arm("drop", "login.asp"));
    EXPECT_FALSE(connection.Logon(login, "demo", "demo1234", true));
    EXPECT_TRUE(connection.OutcomeUnknown());
    // The number is read from the connection's Session and not from AgentData, as the failed logon
    // brought no answer to fill that from.
    const uint32_t lost = connection.Session.SessionId;
    // The repeat goes out without force. Were it taken for a second session, the server would
    // refuse it and LoginId would stay 0, as in LogonElsewhereIsRefusedUntilForced.
    ASSERT_TRUE(connection.Logon(login, "demo", "demo1234", false));
    EXPECT_EQ(connection.Session.SessionId, lost);
    EXPECT_GT(AgentData.LoginId, 0);
    EXPECT_FALSE(AgentData.LogonRefused);
    // Answered: the next logon is a new one.
    ASSERT_TRUE(connection.Logon(login, "demo", "demo1234", true));
    EXPECT_NE(connection.Session.SessionId, lost);
}

TEST_F(HttpConnectionTest, SilentServerTimesOut) {
    // The page stalls for 20 seconds and the test allows 8, so passing means that the one-second
    // limit ended the wait and not the server's late answer.
    connection.SetTimeoutSeconds(1);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(connection.GetCommand(Test("stall"), "seconds=20"));
    EXPECT_LT(clock.elapsed(), 8000);
    EXPECT_EQ(connection.ResultCode(), 1108);
    EXPECT_EQ(connection.ConnectStatus.ExceptNum, 201);
}

TEST_F(HttpConnectionTest, BodyThatIsNotUtf8IsStillRead) {
    // The byte 0xE9 on its own is not valid UTF-8, so with no charset declared it reads as the
    // replacement character U+FFFD and the rest of the name survives. Declared as iso-8859-1, the
    // same byte is an accented e.
    EXPECT_TRUE(connection.GetCommand(Bytes("STATUS=0<br>NAME=caf\xE9<br>"), QString()));
    EXPECT_EQ(connection.ReplyList().GetString("NAME"), QString("caf") + QChar(0xFFFD));
    EXPECT_TRUE(connection.GetCommand(Bytes("STATUS=0<br>NAME=caf\xE9", "iso-8859-1"), QString()));
    EXPECT_EQ(connection.ReplyList().GetString("NAME"), "café");
    // UTF-8 is read as it comes, a byte-order mark left out of the first name.
    EXPECT_TRUE(
        connection.GetCommand(Bytes("\xEF\xBB\xBFNAME=caf\xC3\xA9<br>STATUS=0"), QString()));
    EXPECT_EQ(connection.ReplyList().GetString("NAME"), "café");
}

TEST_F(HttpConnectionTest, LogonFillsAgentDataAndLogoutEndsTheSession) {
    ASSERT_TRUE(LogOnDemo(true));
    EXPECT_GT(AgentData.LoginId, 0);
    EXPECT_GT(AgentData.TerminalId, 0);
    EXPECT_EQ(AgentData.SessionId, int(connection.Session.SessionId));
    EXPECT_FALSE(AgentData.LogonRefused);
    EXPECT_TRUE(connection.IsActivated());
    EXPECT_FALSE(AgentData.ShopName.isEmpty());
    EXPECT_FALSE(AgentData.Currency.isEmpty());
    EXPECT_EQ(connection.ReplyList().GetString("password"), "");

    // A command now carries the session, and the server accepts it.
    EXPECT_TRUE(connection.PostCommand(urls.CommandUrl("TERMPARAMS"), QString()));

    // A wrong session number is refused with 103.
    const int session = AgentData.SessionId;
    AgentData.SessionId = session + 1;
    EXPECT_FALSE(connection.PostCommand(urls.CommandUrl("TERMPARAMS"), QString()));
    EXPECT_EQ(connection.ResultCode(), 103);
    // The true number goes back in so that the steps from here on run under the session the server
    // granted.
    AgentData.SessionId = session;

    const uint32_t previous = connection.Session.SessionId;
    connection.Logout(urls.CommandUrl("LOGOUT"), AgentData.LoginId);
    EXPECT_EQ(connection.ResultCode(), 0);
    EXPECT_FALSE(connection.PostCommand(urls.CommandUrl("TERMPARAMS"), QString()));
    EXPECT_EQ(connection.ResultCode(), 103);

    // This logon is not forced, so a LoginId above 0 shows that the logout really closed the
    // session at the server and did not just forget it here.
    ASSERT_TRUE(LogOnDemo());
    EXPECT_GT(AgentData.LoginId, 0);
    EXPECT_NE(connection.Session.SessionId, previous);
    EXPECT_FALSE(server->Log().contains("demo1234")); // the password is never logged
}

TEST_F(HttpConnectionTest, LogonElsewhereIsRefusedUntilForced) {
    THttpBaseConnection otherTerminal;
    // After this a session is open at the server whichever way it went: either this logon opened
    // one, or it was refused because an earlier test had left one open, and it returns true in
    // both cases.
    ASSERT_TRUE(otherTerminal.Logon(urls.CommandUrl("LOGIN"), "demo", "demo1234", false));
    // Both connections write to the same AgentData, so without this the other terminal's LoginId
    // could be mistaken for the result of the second logon.
    AgentData.Clear();

    ASSERT_TRUE(LogOnDemo());
    EXPECT_EQ(AgentData.LoginId, 0);
    EXPECT_TRUE(AgentData.LogonRefused);

    // The flag left by the refusal serves as the force argument of the next try, and a successful
    // logon clears it again.
    ASSERT_TRUE(LogOnDemo(AgentData.LogonRefused));
    EXPECT_GT(AgentData.LoginId, 0);
    EXPECT_FALSE(AgentData.LogonRefused);
}

TEST_F(HttpConnectionTest, WrongPasswordAndOldProgramAreErrorCodes) {
    // The exchange itself worked, so Logon returns true and the reason for the refusal has to be
    // read from ERRCODE: 1201 for the password, 1202 for the version.
    ASSERT_TRUE(connection.Logon(urls.CommandUrl("LOGIN"), "demo", "wrong", false));
    EXPECT_EQ(connection.ReplyList().GetInt("ERRCODE"), 1201);

    AgentData.AppVersion.SetValue(1.0);
    ASSERT_TRUE(LogOnDemo());
    EXPECT_EQ(connection.ReplyList().GetInt("ERRCODE"), 1202);
}

TEST_F(HttpConnectionTest, DiallingCodesAreFetchedOnce) {
    ASSERT_TRUE(LogOnDemo(true)); // an earlier test may have left the agent logged on
    ASSERT_GT(AgentData.LoginId, 0);
    QStringList eu;
    QStringList others;
    // The flag chooses which group is returned, true for the first list and false for the second.
    // The first call brings in both groups, so the second adds no request to the server's log.
    ASSERT_TRUE(connection.GetDiallingCodes(eu, urls.CommandUrl("INTTELCODES"), true));
    const int requests = server->Log().count("inttelcodes");
    ASSERT_TRUE(connection.GetDiallingCodes(others, urls.CommandUrl("INTTELCODES"), false));
    EXPECT_EQ(server->Log().count("inttelcodes"), requests);
    EXPECT_FALSE(eu.isEmpty());
    EXPECT_FALSE(others.isEmpty());
    // Each line must have text ahead of its comma, and no line may turn up in both lists.
    for (const QString& line : eu + others) {
        EXPECT_TRUE(line.contains(", ")) << line.toStdString();
        EXPECT_FALSE(line.startsWith(", ")) << line.toStdString();
        EXPECT_FALSE(others.contains(line) && eu.contains(line));
    }
    EXPECT_FALSE(connection.DefaultDialCode.isEmpty());
}

} // namespace
