/*
 * Checks how the answer to a login request becomes an outcome. Most cases hand made-up replies
 * straight to TLogonAttempt::Evaluate and look at the returned result, the messages shown and
 * whether the shared AgentData was wiped. The last test goes through TLogonAttempt::Run with no
 * login address, so it ends before a request is sent. The fixture stores texts 13 and 384 itself,
 * which fixes the expected wording without a server.
 */
#include "tests/common/WindowFixture.h"
#include "tests/shell/LogonTexts.h"

#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "foundation/BaseStringList.h"
#include "settings/AppTextStrings.h"
#include "shell/LogonAttempt.h"

namespace {

using TOutcome = TLogonAttempt::TOutcome;

const QString Connection384 = QStringLiteral("The connection to the server failed");

// The reply interpretation on its own: the replies are made up, the texts stored.
class LogonAttemptTest : public WindowTest {
protected:
    LogonAttemptTest() {
        texts.StoreText("TEXTSTRING(13)", Failed13);
        texts.StoreText("TEXTSTRING(384)", Connection384);
    }
    static TBaseStringList Reply(const QString& lines) {
        TBaseStringList reply;
        reply.SetText(lines);
        return reply;
    }

    // The table is declared before the object that installs it: members are destroyed in reverse
    // order, so the installation ends while the table still exists.
    TAppTextStrings texts{QStringLiteral("Kalvio")};
    platform::ScopedAppObject<TAppTextStrings> installedTexts{texts};
};

// STATUS is weighed before ERRCODE: STATUS=7 with ERRCODE=0 fails, although that error code with
// STATUS=0 logs on. An empty STATUS counts as 9999, while x1 can't be read at all and leaves
// StatusRead false. The agent's data is cleared in just the rows with status 0 and an error code
// other than 0.
TEST_F(LogonAttemptTest, ReadsTheReply) {
    const QString outdated = TLogonAttempt::OutdatedProgram;
    const struct {
        bool requestOk;
        QString reply;
        TOutcome outcome;
        QStringList shown;
        bool clearPassword;
        bool statusRead;
        int status;
        bool agentCleared;
    } cases[] = {
        {true, "STATUS=0\nERRCODE=0\nERRMSG=", TOutcome::LoggedOn, {}, false, true, 0, false},
        {true,
         "STATUS=0\nERRCODE=1201\nERRMSG=Wrong",
         TOutcome::Refused,
         {Failed13},
         true,
         true,
         0,
         true},
        {true,
         "STATUS=0\nERRCODE=1202\nERRMSG=",
         TOutcome::Outdated,
         {outdated},
         false,
         true,
         0,
         true},
        {true,
         "STATUS=0\nERRCODE=1202\nERRMSG=Get 4.20",
         TOutcome::Outdated,
         {"Get 4.20"},
         false,
         true,
         0,
         true},
        // Any other code: the server's own message when it gives one, else text 13.
        {true,
         "STATUS=0\nERRCODE=1299\nERRMSG=Shop <b>closed</b>",
         TOutcome::Refused,
         {"Shop <b>closed</b>"},
         false,
         true,
         0,
         true},
        {true,
         "STATUS=0\nERRCODE=1299\nERRMSG=",
         TOutcome::Refused,
         {Failed13},
         false,
         true,
         0,
         true},
        {true, "STATUS=0", TOutcome::Refused, {Failed13}, false, true, 0, true}, // ERRCODE 99
        {true, "STATUS=7\nERRCODE=0", TOutcome::Failed, {Failed13}, true, true, 7, false},
        {true, "STATUS=\nERRCODE=0", TOutcome::Failed, {Failed13}, true, true, 9999, false},
        {true,
         "STATUS=x1\nERRCODE=0",
         TOutcome::Failed,
         {"Exception in User Authentication: 'x1' is not a valid integer value"},
         false,
         false,
         0,
         false},
        {false, "", TOutcome::Failed, {Connection384, Failed13}, true, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        messages.Shown.clear();
        // Set again for each row, because a refused row resets it to 0. Finding 1001 afterwards
        // shows that the agent's data was left alone.
        AgentData.TerminalId = 1001;
        const TLogonAttempt::TResult result = TLogonAttempt::Evaluate(c.requestOk, Reply(c.reply));
        EXPECT_EQ(result.Outcome, c.outcome);
        EXPECT_EQ(messages.Shown, c.shown);
        EXPECT_EQ(result.ClearPassword, c.clearPassword);
        EXPECT_EQ(result.StatusRead, c.statusRead);
        // With x1 or a failed request there is no status to compare; the 0 in those rows is
        // filler.
        if (c.statusRead) {
            EXPECT_EQ(result.Status, c.status);
        }
        EXPECT_EQ(AgentData.TerminalId, c.agentCleared ? 0 : 1001);
    }
}

// The address list and the connection are both installed, so the missing address is what stops the
// attempt. Sent tells this failure from one where a request went out.
TEST_F(LogonAttemptTest, NoLoginAddressSendsNothing) {
    TUrlList urls; // nothing loaded: every command address is empty
    platform::ScopedAppObject<TUrlList> installedUrls(urls);
    THttpBaseConnection connection;
    platform::ScopedAppObject<THttpBaseConnection> installedConnection(connection);
    const TLogonAttempt::TResult result = TLogonAttempt::Run("demo", "demo1234", false);
    EXPECT_EQ(result.Outcome, TOutcome::Failed);
    EXPECT_FALSE(result.Sent);
    EXPECT_EQ(messages.Shown, QStringList{"Unable to find URL."});
}

} // namespace
