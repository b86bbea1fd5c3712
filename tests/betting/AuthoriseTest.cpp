/*
 * Follows a stake authorisation from the first request through polling to an offer, a refusal or a
 * cancel, at three levels. The plain state tests feed replies to TAuthorisation by hand: ReadReply
 * takes one in, then React says what the window has to show, enable, start or close. AuthoriseTest
 * runs the window with no server behind it, to pin what happens before a reply or without one.
 * AuthoriseServerTest plays the whole exchange with the demo server, up to the ledger entry of the
 * booked bet.
 */
#include "BettingWindowFixture.h"

#include "betting/Authorisation.h"
#include "betting/BetSlip.h"
#include "betting/UBBet.h"
#include "betting/windows/Authorise.h"
#include "controls/TerminalButton.h"
#include "ledger/MoneyRequest.h"
#include "tests/common/Replies.h"

#include <QLabel>
#include <QTimer>

namespace {

// A code of 0 or below counts as none, so data4 is left out altogether rather than sent as 0 or
// -1.
TEST(AuthorisationTest, ACodeIsSentOnlyWhenThereIsOne) {
    EXPECT_EQ(TAuthorisation::RequestFields(812, 0), QStringList({"data3=812"}));
    EXPECT_EQ(TAuthorisation::RequestFields(812, -1), QStringList({"data3=812"}));
    EXPECT_EQ(TAuthorisation::RequestFields(812, 15), QStringList({"data3=812", "data4=15"}));
}

TEST(AuthorisationTest, EachAnswerFromTheFirst) {
    using R = TAuthorisation::TReaction;
    const struct {
        const char* reply;
        // Text numbers, where 0 means there is nothing to show.
        int statusText, messageText;
        bool alert, enableAccept, startTimer, close;
    } cases[] = {
        {"AUSTATUS=2\nRESPSTATUS=7", 374, 0, false, false, true, false},
        {"AUSTATUS=3\nRESPSTATUS=7", 375, 0, false, false, true, false},
        {"AUSTATUS=9", 376, 376, true, false, false, true},
        {"AUSTATUS=11\nAUTHAMOUNT=40.00", 378, 378, true, true, false, false},
        {"AUSTATUS=12\nAUTHAMOUNT=40.00", 377, 377, true, true, false, false},
        // Every other state waits for the agent.
        {"AUSTATUS=0", 0, 0, false, false, false, false},
        {"AUSTATUS=5", 0, 0, false, false, false, false},
        {"", 0, 0, false, false, false, false},
    };
    for (const auto& c : cases) {
        // A new state for every row, because React remembers the state it showed last: a second
        // AUSTATUS=2 on the same object would give text 0 instead of 374.
        TAuthorisation state("50.00");
        state.ReadReply(Reply(c.reply));
        const R r = state.React();
        EXPECT_EQ(r.StatusText, c.statusText) << c.reply;
        EXPECT_EQ(r.MessageText, c.messageText) << c.reply;
        EXPECT_EQ(r.Alert, c.alert) << c.reply;
        EXPECT_EQ(r.EnableAccept, c.enableAccept) << c.reply;
        EXPECT_EQ(r.StartTimer, c.startTimer) << c.reply;
        EXPECT_EQ(r.Close, c.close) << c.reply;
        // None of these replies carries a TRANSNUM, and without one the authorisation is never
        // finished.
        EXPECT_FALSE(r.Finish) << c.reply;
    }
}

// Two answers with the same AUSTATUS: the second gives text 0, so the label is left alone, but
// still asks for the timer, or polling would stop after one round. RespStatus follows the newest
// reply, here from 7 to 8.
TEST(AuthorisationTest, AWaitingStateIsShownOnceAndPolledWithTheServersCode) {
    TAuthorisation state("50.00");
    state.ReadReply(Reply("AUSTATUS=2\nRESPSTATUS=7"));
    EXPECT_EQ(state.React().StatusText, 374);
    EXPECT_EQ(state.RespStatus, 7);
    EXPECT_TRUE(state.WithdrawOnCancel());
    state.ReadReply(Reply("AUSTATUS=2\nRESPSTATUS=8"));
    const auto again = state.React();
    EXPECT_EQ(again.StatusText, 0);
    EXPECT_TRUE(again.StartTimer);
    EXPECT_EQ(state.RespStatus, 8);
}

// State 11 comes three times with different outcomes: first the offer, then TRANSNUM=0 with text
// 383 and more polling, and at last TRANSNUM=9001, which finishes.
TEST(AuthorisationTest, AnAcceptedOfferEndsWithItsTransactionNumber) {
    TAuthorisation state("50.00");
    state.ReadReply(Reply("AUSTATUS=11\nAUTHAMOUNT=40.00\nRESPSTATUS=11"));
    EXPECT_TRUE(state.React().EnableAccept);
    EXPECT_EQ(state.AllowedStakeText, "40.00");
    EXPECT_EQ(state.AuthAmount.ToText(), "40.00");
    // Accepted but not yet booked: keep polling.
    state.ReadReply(Reply("AUSTATUS=11\nAUTHAMOUNT=40.00\nTRANSNUM=0\nRESPSTATUS=11"));
    auto r = state.React();
    EXPECT_EQ(r.StatusText, 383);
    EXPECT_TRUE(r.StartTimer);
    EXPECT_FALSE(r.Finish);
    // AuthReply stays empty while the number is 0; it is filled by the reply that finishes.
    EXPECT_EQ(state.AuthReply.Count(), 0);
    state.ReadReply(Reply("AUSTATUS=11\nAUTHAMOUNT=40.00\nTRANSNUM=9001"));
    r = state.React();
    EXPECT_TRUE(r.Finish);
    EXPECT_EQ(state.AuthReply.GetInt("TRANSNUM"), 9001);
}

// Unlike 11, state 12 changes AuthAmount alone: 30.00 is offered while the allowed stake text
// stays at 50.00. The number 5 then finishes it without a new status text.
TEST(AuthorisationTest, AnOfferOfTwelveKeepsTheAllowedStakeText) {
    TAuthorisation state("50.00");
    state.ReadReply(Reply("AUSTATUS=12\nAUTHAMOUNT=30.00"));
    state.React();
    EXPECT_EQ(state.AllowedStakeText, "50.00");
    EXPECT_EQ(state.AuthAmount.ToText(), "30.00");
    state.ReadReply(Reply("AUSTATUS=12\nTRANSNUM=5"));
    const auto r = state.React();
    EXPECT_EQ(r.StatusText, 0);
    EXPECT_TRUE(r.Finish);
}

// The window without a server: anything it sends fails and shows text 384.
class AuthoriseTest : public BettingWindowTest {
protected:
    // The window is built from record and slip, so both have to be declared above it: members are
    // constructed in the order of declaration.
    TUBBet record;
    TBetSlip400 slip;
    TF_Authorise window{nullptr, record, "50.00", slip, 812};
};

TEST_F(AuthoriseTest, OnShowTheAllowedStakeAndTheFirstStatus) {
    window.show();
    EXPECT_EQ(window.labAllowedStake->text(), "50.00");
    EXPECT_EQ(window.labShowStatus->text(), "Status(1): Request Authorisation");
    EXPECT_FALSE(window.Timer1->isActive());
    // In milliseconds. The interval is set from the start, but the timer stands still until a
    // reply asks for it.
    EXPECT_EQ(window.Timer1->interval(), 5000);
}

// In state 1 there is nothing to withdraw yet; a cancel after the first reply does send something,
// as the server test shows with code 14.
TEST_F(AuthoriseTest, CancelBeforeAnyReplySendsNothing) {
    window.show();
    window.CancelButton->Click(window.CancelButton);
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_TRUE(messages.Shown.isEmpty()) << "a request was attempted";
}

// Accepted does not by itself mean a booked bet: here it comes with AuthTransNum 0.
TEST_F(AuthoriseTest, AcceptBeforeAnyOfferTakesTheAllowedStake) {
    window.show();
    window.btnAcceptBetClick();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.AuthTransNum, 0);
    EXPECT_TRUE(messages.Shown.isEmpty());
}

// With no reply to read, AuthStatus stays at 1 and no poll is started, so the window waits for the
// agent to cancel.
TEST_F(AuthoriseTest, AFailedRequestLeavesTheStateAndOnlyCancelWorks) {
    window.show();
    window.btnReqAuthClick();
    EXPECT_EQ(messages.Shown, QStringList({texts.Text(384)}));
    EXPECT_EQ(window.AuthStatus, 1);
    EXPECT_FALSE(window.Timer1->isActive());
    EXPECT_FALSE(window.ReqAuthButton->Enabled()) << "the request works once";
    EXPECT_FALSE(window.AcceptButton->Enabled());
    EXPECT_TRUE(window.CancelButton->Enabled());
}

// The whole authorisation against the demo server.
class AuthoriseServerTest : public BettingServerTest<AuthoriseServerTest> {
protected:
    TUBBet record;
    TBetSlip400 slip;
};

TEST_F(AuthoriseServerTest, RequestPollOfferAcceptAndTheAuthorisedBet) {
    // The demo server offers 25.00 on the second poll for a bet whose id does not end in 9.
    const int betId = RefusedBetId([](int id) { return id % 10 != 9; });
    ASSERT_GT(betId, 0);
    TF_Authorise window(nullptr, record, "50.00", slip, betId);
    // The steps are queued before RunModal, which does not return until the window has closed.
    modal.QueueFor<TF_Authorise>([this](TF_Authorise& w) {
        w.ReqAuthButton->Click(w.ReqAuthButton);
        EXPECT_EQ(w.labShowStatus->text(), "Status(2): " + texts.Text(374));
        ASSERT_TRUE(w.Timer1->isActive());
        // The timer's handler is called directly, so the test need not wait 5 seconds for each
        // poll.
        w.Timer1Timer();
        EXPECT_EQ(w.labShowStatus->text(), "Status(3): " + texts.Text(375));
        w.Timer1Timer();
        EXPECT_EQ(w.labShowStatus->text(), "Status(11): " + texts.Text(378));
        EXPECT_EQ(w.labAllowedStake->text(), "25.00");
        EXPECT_FALSE(w.Timer1->isActive());
        ASSERT_TRUE(w.AcceptButton->Enabled());
        w.AcceptButton->Click(w.AcceptButton);
    });
    EXPECT_EQ(platform::RunModal(window), QDialog::Accepted);
    EXPECT_EQ(messages.Shown, QStringList({texts.Text(378)}));
    // For a bet id of 41 this would be 700041.
    EXPECT_EQ(window.AuthTransNum, 700000 + betId);
    EXPECT_EQ(window.AuthAmount.ToText(), "25.00");
    // The window writes the outcome into the caller's record: the stake is the 25.00 offered, not
    // the 50.00 asked for.
    EXPECT_EQ(record.NetStake.ToText(), "25.00");
    EXPECT_EQ(record.BetID, betId);
    EXPECT_FALSE(window.AuthorisationTime.isEmpty());
    const QString log = server->Log();
    EXPECT_TRUE(log.contains(QStringLiteral("bet=%1 code=15").arg(betId))) << log.toStdString();

    // The acceptance booked the bet: the ledger holds it with the receipt of the final answer,
    // and checking it again is answered with that same bet.
    ASSERT_NE(window.Acceptance.Id, 0);
    const auto entry = ledger.Entry(window.Acceptance.Id);
    // Stops the test here if the ledger has no such entry, since the lines below dereference it.
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Request.Kind, TMoneyKind::AuthorisedBet);
    EXPECT_EQ(entry->Answer.State, TMoneyState::Booked);
    EXPECT_EQ(entry->Answer.ServerId, QString::number(betId));
    EXPECT_GT(entry->Answer.Number.toInt(), 0);
    // The ledger counts in cents, so 25.00 is 2500.
    EXPECT_EQ(entry->Answer.AmountCents, 2500);
    const TMoneyOutcome again = TMoneyRequest::Resend(*entry);
    EXPECT_EQ(again.State, TMoneyState::Booked);
    // The same receipt number shows that asking again did not book a second bet.
    EXPECT_EQ(again.Entry.Answer.Number, entry->Answer.Number);
}

// An id ending in 9, such as 19, is refused within two polls. State 9 closes the window by itself,
// so the first set of steps has no cancel click.
TEST_F(AuthoriseServerTest, ARefusalClosesAndACancelWithdraws) {
    TF_Authorise refused(nullptr, record, "50.00", slip,
                         RefusedBetId([](int id) { return id % 10 == 9; }));
    modal.QueueFor<TF_Authorise>([](TF_Authorise& w) {
        w.btnReqAuthClick();
        w.Timer1Timer();
        w.Timer1Timer();
    });
    EXPECT_EQ(platform::RunModal(refused), QDialog::Rejected);
    EXPECT_EQ(messages.Shown, QStringList({texts.Text(376)}));
    EXPECT_EQ(refused.AuthStatus, 9);

    const int cancelledId = RefusedBetId([](int) { return true; });
    TF_Authorise cancelled(nullptr, record, "50.00", slip, cancelledId);
    modal.QueueFor<TF_Authorise>([](TF_Authorise& w) {
        w.btnReqAuthClick();
        w.btnCancelClick();
    });
    EXPECT_EQ(platform::RunModal(cancelled), QDialog::Rejected);
    // A refusal and a cancel both end as Rejected; the code 14 in the server's log is what shows
    // that the request was withdrawn.
    EXPECT_TRUE(server->Log().contains(QStringLiteral("bet=%1 code=14").arg(cancelledId)));
}

} // namespace
