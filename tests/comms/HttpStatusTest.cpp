/*
 * Checks the parts of the HTTP code that need no server: reading a status block, turning it into a
 * result code, encoding a form, decoding a body and drawing session numbers. Most tests feed a
 * table of inputs straight to one function; the session numbers come from a fixed random source,
 * so a failure repeats.
 */
#include "comms/HttpConnection.h"
#include "comms/HttpTransport.h"
#include "platform/Random.h"

#include "tests/common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

THttpConnectStatus Parse(const QString& reply) {
    TBaseStringList list;
    list.SetText(reply);
    THttpConnectStatus status;
    status.Parse(list);
    return status;
}

TEST(THttpConnectStatus, ReadsTheStatusBlock) {
    struct Case {
        const char* reply;
        int status;
        int errCode;
        const char* desc;
    };
    // A missing or empty STATUS gives 101, while one that is not a number gives 999999 and error
    // code 114, and its own description is replaced. An unreadable ERRCODE also gives 114 but
    // leaves a good STATUS alone.
    const Case cases[] = {
        {"STATUS=0\nERRCODE=0\nERRMSG=", 0, 0, ""},
        {"STATUS=103\nERRCODE=5\nSTATUS_DESC=ended", 103, 5, "ended"},
        {"ERRCODE=0", 101, 0, "TRANS_STATUS_EMPTY"},
        {"STATUS=\nERRCODE=0", 101, 0, "TRANS_STATUS_EMPTY"},
        {"STATUS=ok\nSTATUS_DESC=x", 999999, 114, "WEB_UNDEFINED"},
        {"STATUS=0\nERRCODE=abc", 0, 114, ""},
    };
    for (const Case& c : cases) {
        const THttpConnectStatus s = Parse(QString::fromUtf8(c.reply));
        EXPECT_EQ(s.Status, c.status) << c.reply;
        EXPECT_EQ(s.ErrCode, c.errCode) << c.reply;
        EXPECT_EQ(s.StatusDesc, QString::fromUtf8(c.desc)) << c.reply;
    }
    const THttpConnectStatus full =
        Parse("STATUS=1\nEXCEPTNUM=7\nEXCEPTNUMLOW=1\nEXCEPTNUMHIGH=9\nEXCEPTMSG=boom\nERRMSG=m");
    EXPECT_EQ(full.ExceptNum, 7);
    EXPECT_EQ(full.ExceptNumLow, 1);
    EXPECT_EQ(full.ExceptNumHigh, 9);
    EXPECT_EQ(full.ExceptMsg, "boom");
    EXPECT_EQ(full.ErrMsg, "m");
}

TEST(THttpBaseConnection, ResultCodeFromStatus) {
    THttpBaseConnection connection;
    // Only 0 and 103 come through as they are; the other values tried all become 1108.
    const std::pair<int, int> cases[] = {{0, 0},         {103, 103}, {101, 1108},
                                         {999999, 1108}, {5, 1108},  {1108, 1108}};
    for (const auto& [status, result] : cases) {
        connection.ConnectStatus.Status = status;
        EXPECT_EQ(connection.ResultCode(), result) << status;
    }
}

TEST(THttpBaseConnection, FormEncodesNamesAndValues) {
    // The first "=" separates name from value and later ones are encoded, so "x y=1=2" becomes
    // x%20y=1%3D2. A line without "=" stays a bare name, and é is encoded as its two UTF-8 bytes.
    EXPECT_EQ(THttpBaseConnection::FormBody({"a=b&c=d", "x y=1=2", "plain", "é=~._-"}),
              "a=b%26c%3Dd&x%20y=1%3D2&plain&%C3%A9=~._-");
    EXPECT_EQ(THttpBaseConnection::FormBody({}), "");
}

TEST(THttpTransport, DecodesWithTheDeclaredCharset) {
    const QByteArray latin = "caf\xE9";
    EXPECT_EQ(THttpTransport::DecodeBody(latin, "text/html; charset=ISO-8859-1"), "café");
    EXPECT_EQ(THttpTransport::DecodeBody("caf\xC3\xA9", "text/html"), "café");
    EXPECT_EQ(THttpTransport::DecodeBody("caf\xC3\xA9", "text/html; charset=\"utf-8\""), "café");
    // Not UTF-8 and nothing declared: read anyway, the bad byte replaced.
    EXPECT_EQ(THttpTransport::DecodeBody(latin, ""), QString("caf") + QChar(0xFFFD));
    // An unknown charset name must not lose the reply.
    EXPECT_EQ(THttpTransport::DecodeBody("ok", "text/html; charset=no-such-set"), "ok");
}

TEST(TWebSession, NumbersAlwaysHaveNineDigitsInRange) {
    platform::TFixedRandom random(12345);
    // i = 0, j = 0 gives v = 1, the longest walk up to the range.
    random.Queue(0);
    random.Queue(0);
    // The largest i and j give a product above the range.
    random.Queue(46982);
    random.Queue(46981);
    for (int draw = 0; draw < 200; ++draw) {
        const uint32_t n = TWebSession::DrawNumber();
        EXPECT_GE(n, 100000000u);
        EXPECT_LE(n, 805306367u);
        // The format pads with zeros, so this length check catches only numbers that are too long;
        // the lower bound above catches short ones.
        EXPECT_EQ(QString::asprintf("%09u", n).size(), 9);
    }
}

// The version belongs to the program and not to the logged-on agent, so clearing the agent must
// leave it for the next logon.
TEST(TAgentBaseData, ClearKeepsTheProgramVersion) {
    TAgentBaseData agent;
    agent.AppVersion.SetValue(4.11);
    agent.LoginId = 7;
    agent.ShopName = "Shop";
    agent.IsEuMember = true;
    agent.Clear();
    EXPECT_EQ(agent.LoginId, 0);
    EXPECT_EQ(agent.ShopName, "");
    EXPECT_FALSE(agent.IsEuMember);
    EXPECT_EQ(agent.AppVersion.ToText(), "4.11");
}

} // namespace
