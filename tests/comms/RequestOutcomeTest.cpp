/*
 * Checks how PostRequest turns each way a request can end into one TReplyOutcome, and how Then
 * converts that into an outcome of another type. PostRequest is handed no connection, so the
 * fixture installs its own THttpBaseConnection as the application's before a test posts. Replies
 * come from the demo server's bytes page; its cut page and a closed port supply the failures.
 */
#include "comms/HttpConnection.h"
#include "comms/RequestOutcome.h"
#include "platform/AppObject.h"

#include "tests/common/ClosedPort.h"
#include "tests/common/DemoServer.h"

#include <gtest/gtest.h>

namespace {

class RequestOutcomeTest : public TWithDemoServer<RequestOutcomeTest> {
protected:
    void SetUp() override {
        ASSERT_TRUE(server->IsRunning()) << "demo server did not start";
        AgentData.Clear();
    }
    void TearDown() override { AgentData.Clear(); }

    QString Bytes(const QByteArray& body) const {
        return server->Origin() + "/test/bytes?hex=" + QString::fromLatin1(body.toHex());
    }

    THttpBaseConnection connection;
    platform::ScopedAppObject<THttpBaseConnection> installed{connection};
};

// A window tells the agent from the outcome alone, so each way a request can end must come out
// as its own state, with the code and text the agent is to be told.
TEST_F(RequestOutcomeTest, EachEndOfARequestIsItsOwnState) {
    struct Case {
        QString url;
        TRequestState state;
        int code, status;
        const char* text;
    };
    // A missing ERRCODE counts as 0, but one that is not a number makes the outcome Unknown, since
    // the server's verdict cannot be read. A refusal by ERRCODE fills code and leaves status at 0;
    // a refusal by STATUS does the reverse.
    const Case cases[] = {
        {Bytes("STATUS=0<br>ERRCODE=0<br>A=1"), TRequestState::Answered, 0, 0, ""},
        {Bytes("STATUS=0<br>A=1"), TRequestState::Answered, 0, 0, ""},
        {Bytes("STATUS=0<br>ERRCODE=7<br>ERRMSG=Stake too low"), TRequestState::Refused, 7, 0,
         "Stake too low"},
        {Bytes("STATUS=103<br>STATUS_DESC=Session ended"), TRequestState::Refused, 0, 103,
         "Session ended"},
        {Bytes("STATUS=0<br>ERRCODE=x"), TRequestState::Unknown, 0, 0,
         "the reply's ERRCODE is not a number"},
        {Bytes("no status here"), TRequestState::Unknown, 0, 0, nullptr},
        {server->Origin() + "/test/cut", TRequestState::Unknown, 0, 0, nullptr},
        {QStringLiteral("http://127.0.0.1:%1/x").arg(ClosedLoopbackPort()),
         TRequestState::NotSent, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        const TReplyOutcome outcome = PostRequest(c.url, {QStringLiteral("N=1")});
        EXPECT_EQ(outcome.State, c.state) << c.url.toStdString();
        EXPECT_EQ(outcome.Code, c.code) << c.url.toStdString();
        EXPECT_EQ(outcome.Status, c.status) << c.url.toStdString();
        // A null text marks a case whose wording is not fixed here, whereas an empty string
        // demands that there be no text.
        if (c.text) {
            EXPECT_EQ(outcome.Text, c.text) << c.url.toStdString();
        }
        if (c.state == TRequestState::Answered) {
            EXPECT_EQ(outcome.Record.GetString("A"), "1");
        }
        EXPECT_EQ(outcome.SessionEnded(), c.status == 103);
    }
}

TEST_F(RequestOutcomeTest, ThenReadsOnlyAnAnswerAndCarriesTheRest) {
    const auto count = [](const TBaseStringList& reply) {
        return TRequestOutcome<int>::Answer(reply.GetString("A").toInt());
    };
    EXPECT_EQ(PostRequest(Bytes("STATUS=0<br>A=41"), {}).Then(count).Record, 41);
    const TRequestOutcome<int> refused =
        PostRequest(Bytes("STATUS=0<br>ERRCODE=9<br>ERRMSG=No"), {}).Then(count);
    // The state is what shows that count was not run: the reply has no A, so count would have
    // produced a Record of 0 as well.
    EXPECT_EQ(refused.State, TRequestState::Refused);
    EXPECT_EQ(refused.Code, 9);
    EXPECT_EQ(refused.Text, "No");
    EXPECT_EQ(refused.Record, 0);
}

} // namespace
