/*
 * Tests the account payout window and the text helpers of TClientPayout. The fixture sets up the
 * server's answers, opens the window and drives it with keys and button signals; the tests then
 * read the controls, the messages, the pages visited and the request as it was echoed. A payout
 * usually takes two requests: REQUESTPAYOUT says what a code allows, and EFFECTPAYOUT completes or
 * forces it. An answer has to be set before the action that sends its request. One test near the
 * end goes through the same steps against the demo server.
 */
#include "accounts/windows/ACPayout.h"
#include "accounts/windows/ForcePayout.h"

#include "controls/TerminalButton.h"
#include "printing/CounterStatus.h"

#include "tests/accounts/AccountsFixture.h"
#include "tests/common/DrawerProbe.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QUrlQuery>
#include <memory>

namespace {

// The window's parameters as most tests want them: a reason of at least 10 characters and a
// receipt code of 6. Some tests make bad variants by replacing ITEM_COUNT=1 or LEN=6 in this text,
// so a change to its wording would leave those variants unaltered.
const QByteArray Params = "STATUS=0<br>ERRCODE=0<br>ITEM_COUNT=1<br>MIN_COMMENT_LEN=10<br>"
                          "RECEIPTCODE_LEN=6";

// A reply to a request code, with the state given.
QByteArray Withdrawal(const char* status) {
    // The net amount is the amount less the charge, 50 - 1.5 = 48.50. The three are written with
    // different numbers of decimals, so a test can tell a formatted label such as EUR 1.50 from
    // the server's own text.
    return QByteArray("STATUS=0<br>ERRCODE=0<br>REQSTATUS=") + status +
           "<br>WID=9002<br>APP_AMOUNT=50<br>CHARGE=1.5<br>NETAMOUNT=48.50";
}

TEST(ClientPayoutTest, TheForcedPayoutTravelsEncodedInTheUrl) {
    // The space, the & and the = in the reason would break the query apart if they went in raw.
    // Decoding the query again must give back the very same text.
    const QString data = TClientPayout::ForceData("Lost phone & code=gone", "9002");
    EXPECT_EQ(data, "rcode=0000&forc=1&comment=Lost%20phone%20%26%20code%3Dgone&wid=9002");
    EXPECT_EQ(QUrlQuery(data).queryItemValue("comment", QUrl::FullyDecoded),
              "Lost phone & code=gone");
    // An ordinary completion uses the same four names as a list of fields: the customer's code in
    // rcode, an empty comment and forc=0, where the forced one has 0000, the reason and forc=1.
    EXPECT_EQ(TClientPayout::CompleteFields("246810", "9002"),
              (QStringList{"rcode=246810", "comment=", "forc=0", "wid=9002"}));
}

TEST(ClientPayoutTest, AMemoCountsALineBreakAsTwoCharacters) {
    // Five characters as Qt holds them, but the break counts for two: 2 + 2 + 2 = 6.
    EXPECT_EQ(TClientPayout::MemoLength("ab\ncd"), 6);
    EXPECT_EQ(TClientPayout::MemoLength(""), 0);
}

TEST(ClientPayoutTest, AReasonStopsAtItsLimit) {
    const QString full(120, u'a');
    const QString almost(119, u'a');
    // The limit is 120. From 119 a letter still fits, while a line break would make 121. Backspace
    // must pass even when the reason is full, or the agent could not shorten it.
    const struct {
        const char* name;
        QString before;
        QChar key;
        bool takes;
    } cases[] = {
        {"a letter into the last place", almost, u'b', true},
        {"a line break past the limit", almost, u'\r', false},
        {"a letter past the limit", full, u'b', false},
        {"backspace on a full reason", full, u'\b', true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TClientPayout::MemoTakes(c.before, c.key), c.takes) << c.name;
    EXPECT_EQ(TClientPayout::CutMemo(QString(130, u'c')), QString(120, u'c'));
    // 119 letters and a break count as 121, so the break is dropped whole and 119 remain.
    EXPECT_EQ(TClientPayout::CutMemo(almost + "\n"), almost);
}

// The payout window shown after its parameters were scripted; the agent of terminal 1001 is
// logged on as login 5007 for the page's address.
class ACPayoutTest : public TAccountsTest<ACPayoutTest> {
protected:
    // The texts the tests compare with through TextOf are loaded here by number; a test that uses
    // a further text needs its number added. The currency is what the amount labels and the paid
    // messages start with.
    void SetUp() override {
        TAccountsTest::SetUp();
        StoreTexts(
            {1, 3, 73, 175, 180, 270, 272, 273, 274, 275, 277, 278, 279, 280, 281, 289, 356, 384});
        AgentData.Currency = "EUR";
    }
    // An empty argument makes the request itself fail; it does not stand for an empty reply. The
    // answer is set before the window is made because the window asks for its parameters as it
    // opens. Each call replaces the window, so a reference from an earlier call is dead
    // afterwards.
    TF_ACPayout& Open(const QByteArray& params = Params) {
        if (params.isEmpty())
            Fail("PAYOUTPARAMS");
        else
            Script("PAYOUTPARAMS", params);
        window = std::make_unique<TF_ACPayout>(nullptr);
        window->show();
        return *window;
    }
    // Shown with a request code submitted whose reply had the state given.
    TF_ACPayout& Requested(const char* status) {
        // Brings the window to the point after the first request, with a full code of eight
        // letters sent. The messages of that step are cleared, so a test sees just those its own
        // actions cause.
        TF_ACPayout& w = Open();
        Script("REQUESTPAYOUT", Withdrawal(status));
        QTest::keyClicks(w.edReqCode, "CODEORFX");
        Click(w.ReqCodeButton);
        messages.Shown.clear();
        return w;
    }
    // Emits the signal directly, whatever the button's state, so a click here does not prove that
    // the button was enabled. Tests for which that matters check Enabled themselves.
    static void Click(TTerminalButton* button) { emit button->Click(button); }
    // The background of an entry that takes no input; the tests expect it exactly where the
    // receipt code entry is disabled.
    static bool Grey(const QWidget* control) {
        return control->palette().color(QPalette::Base) == QColor(237, 237, 237);
    }
    QStringList Amounts() const {
        return {window->labAmount->text(), window->labCharge->text(), window->labTotal->text()};
    }

    std::unique_ptr<TF_ACPayout> window;
};

TEST_F(ACPayoutTest, ShowsTheTextsAndTheTerminalsWithdrawals) {
    // Set before Open, because the page is visited while the window opens and its address carries
    // these two as data1 and data2.
    AgentData.TerminalId = 1001;
    AgentData.LoginId = 5007;
    TF_ACPayout& w = Open();
    EXPECT_EQ(w.windowTitle(), TextOf(275));
    EXPECT_EQ(w.labReqCode->text(), TextOf(277));
    EXPECT_EQ(w.labPromptAmount->text(), TextOf(175));
    EXPECT_EQ(w.labPromptCharge->text(), TextOf(279));
    EXPECT_EQ(w.labPromptTotal->text(), TextOf(180));
    EXPECT_EQ(w.labReceiptCode->text(), TextOf(278));
    EXPECT_EQ(w.labForce->text(), TextOf(280));
    EXPECT_EQ(w.ReqCodeButton->Caption(), TextOf(272));
    EXPECT_EQ(w.ReceiptCodeButton->Caption(), TextOf(273));
    EXPECT_EQ(w.ForceButton->Caption(), TextOf(274));
    EXPECT_EQ(w.CloseButton->Caption(), TextOf(1));
    EXPECT_EQ(w.MinCommentLength, 10);
    EXPECT_EQ(w.ReceiptCodeLength, 6);
    EXPECT_TRUE(messages.Shown.isEmpty());
    EXPECT_FALSE(progress.isVisible());
    EXPECT_FALSE(w.labStatus->isVisible());

    // A fresh window offers the request code entry and Close. The other controls wait for a
    // complete code or for the server's answer to it.
    EXPECT_TRUE(w.edReqCode->isEnabled());
    EXPECT_FALSE(w.ReqCodeButton->Enabled());
    EXPECT_FALSE(w.edReceiptCode->isEnabled());
    EXPECT_TRUE(Grey(w.edReceiptCode));
    EXPECT_FALSE(w.ReceiptCodeButton->Enabled());
    EXPECT_FALSE(w.memForce->isEnabled());
    EXPECT_FALSE(w.ForceButton->Enabled());
    EXPECT_TRUE(w.CloseButton->Enabled());
    // The page always goes over plain http, whatever the connection uses.
    EXPECT_EQ(webViews.Navigated,
              QStringList{QStringLiteral("http://127.0.0.1:%1/kalvio/browsepayoutac.asp"
                                         "?data1=1001&data2=5007")
                              .arg(server->Port())});
}

TEST_F(ACPayoutTest, ParametersThatCannotBeReadCloseTheWindowHalfASecondLater) {
    // A failed request and an item count of 0 give the same general text, while a length that is
    // no number gives the conversion error with the offending value. A missing length is read as
    // an empty value and ends the same way.
    const struct {
        const char* name;
        QByteArray reply; // empty: the request fails
        QString shown;
    } cases[] = {
        {"failed", "", TextOf(384)},
        {"no items", QByteArray(Params).replace("ITEM_COUNT=1", "ITEM_COUNT=0"), TextOf(384)},
        {"length not a number", QByteArray(Params).replace("LEN=6", "LEN=6x"),
         "ERROR: '6x' is not a valid integer value"},
        {"length missing", "STATUS=0<br>ERRCODE=0<br>ITEM_COUNT=1<br>RECEIPTCODE_LEN=6",
         "ERROR: '' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Shown.clear();
        webViews.Navigated.clear();
        TF_ACPayout& w = Open(c.reply);
        EXPECT_EQ(messages.Shown, QStringList{c.shown});
        EXPECT_FALSE(w.edReqCode->isEnabled());
        EXPECT_FALSE(w.ReqCodeButton->Enabled());
        EXPECT_FALSE(w.edReceiptCode->isEnabled());
        EXPECT_TRUE(webViews.Navigated.isEmpty());
        EXPECT_FALSE(progress.isVisible());
        // The window is still on screen here, so the agent can see it behind the message; the
        // timer closes it after 500 ms. Since each Open replaces the window before, the closing
        // itself is awaited for the last case only, with 3000 ms as an upper bound.
        EXPECT_TRUE(w.Timer1->isActive());
        EXPECT_EQ(w.Timer1->interval(), 500);
        EXPECT_TRUE(w.isVisible());
    }
    // The last one closes on its own.
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 3000);
    EXPECT_EQ(window->result(), QDialog::Rejected);
}

TEST_F(ACPayoutTest, AReplyWithoutItemCountButWithBothLengthsIsEnough) {
    // A missing item count is not treated like a count of 0: the two lengths are enough, and they
    // are taken over as 3 and 4.
    TF_ACPayout& w = Open("STATUS=0<br>ERRCODE=0<br>MIN_COMMENT_LEN=3<br>RECEIPTCODE_LEN=4");
    EXPECT_TRUE(messages.Shown.isEmpty());
    EXPECT_EQ(w.MinCommentLength, 3);
    EXPECT_EQ(w.ReceiptCodeLength, 4);
    EXPECT_FALSE(w.Timer1->isActive());
}

TEST_F(ACPayoutTest, TheRequestCodeTakesLettersInUpperCase) {
    TF_ACPayout& w = Open();
    // Eight keys, but the digit is refused with a beep, which leaves seven letters in upper case.
    // The button needs eight, so it stays off until the h is typed and goes off again with the
    // Backspace.
    QTest::keyClicks(w.edReqCode, "ab1cdefg");
    EXPECT_EQ(w.edReqCode->text(), "ABCDEFG");
    EXPECT_EQ(messages.Beeps, 1);
    EXPECT_FALSE(w.ReqCodeButton->Enabled());
    QTest::keyClicks(w.edReqCode, "h");
    EXPECT_EQ(w.edReqCode->text(), "ABCDEFGH");
    EXPECT_TRUE(w.ReqCodeButton->Enabled());
    QTest::keyClick(w.edReqCode, Qt::Key_Backspace);
    EXPECT_FALSE(w.ReqCodeButton->Enabled());
    // A full stop is taken like a letter: it lands in the text and the number of beeps stays at 1.
    QTest::keyClicks(w.edReqCode, ".");
    EXPECT_EQ(w.edReqCode->text(), "ABCDEFG.");
    EXPECT_EQ(messages.Beeps, 1);
}

TEST_F(ACPayoutTest, ACodeOfAnotherLengthIsNotSent) {
    TF_ACPayout& w = Open();
    Echo("REQUESTPAYOUT");
    // setText goes round the check made on each key, and calling the handler goes round the
    // disabled button, so what is tested is the handler's own check of the length. With nine
    // letters it shows a message, and the empty echo shows that nothing was sent.
    w.edReqCode->setText("ABCDEFGHI");
    w.btnReqCodeClick();
    EXPECT_EQ(messages.Shown, QStringList{TextOf(270)});
    EXPECT_TRUE(Echoed().isEmpty());
}

TEST_F(ACPayoutTest, TheRequestCodesReplyDecides) {
    // The state in the reply decides what opens up: 12 allows the receipt code and the forced
    // payout, 18 the receipt code alone. The other states listed open nothing and show no amounts,
    // even where the reply carries them. An ERRCODE of 00 counts as an error although its value is
    // zero, so the state 12 behind it has no effect. State 11 pays at once and has a test of its
    // own.
    const struct {
        const char* name;
        QByteArray reply; // empty: the request fails
        QString shown;
        bool receiptEntry;
        bool forceEntry;
        bool amounts;
    } cases[] = {
        {"receipt code or force", Withdrawal("12"), TextOf(289), true, true, true},
        {"receipt code only", Withdrawal("18"),
         "Enter a valid Receipt Code to complete the transaction.", true, false, true},
        {"locked", Withdrawal("17"), "Payout locked", false, false, false},
        {"paid", Withdrawal("20"), "Payout has already been completed.", false, false, false},
        {"forced", Withdrawal("21"), "Payout has already been completed.", false, false, false},
        {"unknown", Withdrawal("13"), "Unexpected status.", false, false, false},
        {"not a number", Withdrawal("1x"), "'1x' is not a valid integer value", false, false,
         false},
        {"00 is not 0", "STATUS=0<br>ERRCODE=00<br>ERRMSG=No such code<br>REQSTATUS=12",
         "No such code", false, false, false},
        {"refused", "STATUS=0<br>ERRCODE=1601<br>ERRMSG=No such code", "No such code", false, false,
         false},
        {"failed", "", TextOf(384), false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Shown.clear();
        TF_ACPayout& w = Open();
        QTest::keyClicks(w.edReqCode, "CODEORFX");
        if (c.reply.isEmpty())
            Fail("REQUESTPAYOUT");
        else
            Script("REQUESTPAYOUT", c.reply);
        Click(w.ReqCodeButton);
        EXPECT_EQ(messages.Shown, QStringList{c.shown});
        EXPECT_EQ(w.edReceiptCode->isEnabled(), c.receiptEntry);
        EXPECT_EQ(Grey(w.edReceiptCode), !c.receiptEntry);
        EXPECT_EQ(w.memForce->isEnabled(), c.forceEntry);
        // The server's 50, 1.5 and 48.50 all appear with two decimals after the currency and a
        // space. A plain 0 is what the labels hold as long as no withdrawal is shown.
        const QStringList shownAmounts{"EUR 50.00", "EUR 1.50", "EUR 48.50"};
        const QStringList designAmounts{"0", "0", "0"};
        EXPECT_EQ(Amounts(), c.amounts ? shownAmounts : designAmounts);
        EXPECT_EQ(w.WithdrawalId, c.amounts ? "9002" : "");
        // The status label takes over the server's own error text; the other outcomes in the table
        // appear in a message and leave the label empty.
        EXPECT_EQ(w.labStatus->text(), c.shown == "No such code" ? c.shown : "");
        // The code stays in its field after each of these answers, so it can be corrected or sent
        // again.
        EXPECT_EQ(w.edReqCode->text(), "CODEORFX");
        EXPECT_TRUE(w.isVisible());
    }
}

TEST_F(ACPayoutTest, APayoutDueAtOnceIsCompletedWithoutACode) {
    TF_ACPayout& w = Open();
    // State 11 makes the window send the second request by itself, within the one click below.
    // Both answers must therefore be in place before it.
    Script("REQUESTPAYOUT", Withdrawal("11"));
    QTest::keyClicks(w.edReqCode, "QUICKPAY");
    Echo("EFFECTPAYOUT", "WID=9002");
    Click(w.ReqCodeButton);
    // No code was asked of the customer, so rcode goes out empty, and forc=0 marks the payout as
    // an ordinary one.
    EXPECT_EQ(Echoed(), "rcode=&comment=&forc=0&wid=9002");
    // The net amount as the server wrote it, straight after the currency.
    const QString done = TextOf(281) + ", EUR48.50";
    EXPECT_EQ(messages.Shown, QStringList{done});
    EXPECT_EQ(w.labStatus->text(), done);
    EXPECT_EQ(Amounts(), (QStringList{"EUR 50.00", "EUR 1.50", "EUR 48.50"}));
    EXPECT_EQ(CounterStatus().Last(), "Account withdrawal 9002 paid out, EUR 48.50");
    // The fields are emptied and the window stays open for the next customer's code, unlike after
    // a payout by receipt code, which closes it.
    EXPECT_TRUE(w.edReqCode->text().isEmpty());
    EXPECT_TRUE(w.edReceiptCode->text().isEmpty());
    EXPECT_FALSE(w.ReqCodeButton->Enabled());
    EXPECT_EQ(webViews.Navigated.size(), 2); // the page again, with the payout on it
    EXPECT_TRUE(w.isVisible());
}

TEST_F(ACPayoutTest, TheReceiptCodeCompletesThePayoutAndClosesTheWindow) {
    // Counts the pulses sent to the drawer; made before the payout so that it is there to see the
    // one expected at the end.
    const TDrawerProbe drawer;
    TF_ACPayout& w = Requested("12");
    // The letter is refused with a beep, so 24681 remains, one digit short of the six in Params.
    // The 0 typed next completes the code and turns the button on.
    QTest::keyClicks(w.edReceiptCode, "2468a1");
    EXPECT_EQ(messages.Beeps, 1);
    EXPECT_FALSE(w.ReceiptCodeButton->Enabled());
    QTest::keyClicks(w.edReceiptCode, "0");
    EXPECT_TRUE(w.ReceiptCodeButton->Enabled());
    Echo("EFFECTPAYOUT", "WID=9002");
    Click(w.ReceiptCodeButton);
    EXPECT_EQ(Echoed(), "rcode=246810&comment=&forc=0&wid=9002");
    // Here the message is the text alone, without the amount that a payout due at once adds to it.
    EXPECT_EQ(messages.Shown, QStringList{TextOf(281)});
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(drawer.Pulses(), 1);
}

TEST_F(ACPayoutTest, ARefusedOrFailedCompletionKeepsTheWindow) {
    // Two kinds of failure are kept apart. If the request did not reach the server, the general
    // text will do. If it did and the answer was lost, the payout may have been made, so the
    // message must say that it was sent.
    const struct {
        const char* name;
        QByteArray reply; // empty: the request fails
        QString shown;
        QString status;
    } cases[] = {
        {"refused", "STATUS=0<br>ERRCODE=1605<br>ERRMSG=Wrong code", "ERROR: Wrong code",
         "ERROR: Wrong code"},
        {"00 is not 0", "STATUS=0<br>ERRCODE=00<br>ERRMSG=Odd", "ERROR: Odd", "ERROR: Odd"},
        {"not sent", "", TextOf(384), ""},
        {"answer lost", "500", "The account payout was sent to the server, but no readable", ""},
    };
    const TDrawerProbe drawer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Shown.clear();
        TF_ACPayout& w = Requested("18");
        QTest::keyClicks(w.edReceiptCode, "112233");
        // The reply 500 is a marker for Fail and is not sent as a body; an empty one stands for a
        // server that cannot be reached.
        if (c.reply.isEmpty())
            Unreachable("EFFECTPAYOUT");
        else if (c.reply == "500")
            Fail("EFFECTPAYOUT");
        else
            Script("EFFECTPAYOUT", c.reply);
        Click(w.ReceiptCodeButton);
        // The table holds just the beginning of the longer message, so the comparison is made on
        // the start of the text.
        ExpectShownStartingWith(c.shown);
        EXPECT_EQ(w.labStatus->text(), c.status);
        // The code stays after a refusal or a failure, so the agent can correct it or try again
        // without typing it anew.
        EXPECT_EQ(w.edReceiptCode->text(), "112233");
        EXPECT_TRUE(w.isVisible());
    }
    // Checked after the loop, so it covers all four cases: without a confirmed payout the drawer
    // stays shut.
    EXPECT_EQ(drawer.Pulses(), 0);
}

TEST_F(ACPayoutTest, ANewRequestCodeTakesBackTheEntriesOfTheLastOne) {
    TF_ACPayout& w = Requested("12");
    QTest::keyClicks(w.edReceiptCode, "246810");
    // 23 characters, well over the minimum of 10, so the button is on before the code is touched
    // and its going off below means something.
    QTest::keyClicks(w.memForce, "Customer lost the phone");
    EXPECT_TRUE(w.ForceButton->Enabled());
    // Taking a single letter off the code is enough: the answer belonged to the full code, so the
    // entries it opened are emptied and closed.
    QTest::keyClick(w.edReqCode, Qt::Key_Backspace);
    EXPECT_FALSE(w.edReceiptCode->isEnabled());
    EXPECT_TRUE(w.edReceiptCode->text().isEmpty());
    EXPECT_FALSE(w.ReceiptCodeButton->Enabled());
    EXPECT_FALSE(w.memForce->isEnabled());
    EXPECT_TRUE(w.memForce->toPlainText().isEmpty());
    EXPECT_FALSE(w.ForceButton->Enabled());
    // The amounts shown are those of the withdrawal a payout would complete: none now.
    EXPECT_EQ(Amounts(), (QStringList{"0", "0", "0"}));
    EXPECT_TRUE(w.WithdrawalId.isEmpty());
}

// A code submitted again may meet another answer (locked, paid, refused, no answer): what the
// last answer allowed is taken back first, so nothing is sent for a withdrawal no longer shown.
TEST_F(ACPayoutTest, ACodeSubmittedAgainTakesBackTheLastWithdrawalFirst) {
    const struct {
        const char* name;
        QByteArray reply; // empty: the request fails
    } cases[] = {
        {"refused", "STATUS=0<br>ERRCODE=1601<br>ERRMSG=No such code"},
        {"locked", Withdrawal("17")},
        {"failed", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TF_ACPayout& w = Requested("12");
        QTest::keyClicks(w.edReceiptCode, "246810");
        // Stops the test if the first answer did not open the receipt code, since the checks for a
        // disabled button further down would then prove nothing.
        ASSERT_TRUE(w.ReceiptCodeButton->Enabled());
        if (c.reply.isEmpty())
            Fail("REQUESTPAYOUT");
        else
            Script("REQUESTPAYOUT", c.reply);
        Click(w.ReqCodeButton);
        EXPECT_FALSE(w.edReceiptCode->isEnabled());
        EXPECT_FALSE(w.ReceiptCodeButton->Enabled());
        EXPECT_FALSE(w.memForce->isEnabled());
        EXPECT_EQ(Amounts(), (QStringList{"0", "0", "0"}));
        EXPECT_TRUE(w.WithdrawalId.isEmpty());
        // Just the withdrawal is taken back; the code remains for another attempt.
        EXPECT_EQ(w.edReqCode->text(), "CODEORFX");
    }
}

TEST_F(ACPayoutTest, TheForceButtonFollowsTheReasonAsItWasBeforeEachKey) {
    TF_ACPayout& w = Requested("12");
    // The button is judged on the length before the key takes effect, which must exceed the
    // minimum of 10. At the k that length is 10, so the button stays off. At the Backspace it is
    // 11, so the button comes on although 10 characters are left.
    QTest::keyClicks(w.memForce, "abcdefghijk"); // 11 characters, but 10 before the last key
    EXPECT_FALSE(w.ForceButton->Enabled());
    QTest::keyClick(w.memForce, Qt::Key_Backspace);
    EXPECT_TRUE(w.ForceButton->Enabled());
    w.memForce->clear();
    // Nine letters and a line break make 9 + 2 = 11. The j then finds 11 characters before it,
    // which is enough to turn the button on.
    QTest::keyClicks(w.memForce, "abcdefghi");
    QTest::keyClick(w.memForce, Qt::Key_Return); // a line break counts twice: 11
    QTest::keyClicks(w.memForce, "j");
    EXPECT_TRUE(w.ForceButton->Enabled());
}

TEST_F(ACPayoutTest, TheReasonTakesAtMost120Characters) {
    TF_ACPayout& w = Requested("12");
    // 118 letters and a line break fill the limit exactly, 118 + 2 = 120, so the b that follows is
    // refused.
    QTest::keyClicks(w.memForce, QString(118, u'a'));
    QTest::keyClick(w.memForce, Qt::Key_Return);
    EXPECT_EQ(TClientPayout::MemoLength(w.memForce->toPlainText()), 120);
    QTest::keyClicks(w.memForce, "b");
    EXPECT_EQ(TClientPayout::MemoLength(w.memForce->toPlainText()), 120);
    // Text set as a whole does not pass the check on single keys, yet it is cut as well, from 130
    // to 120.
    w.memForce->setPlainText(QString(130, u'c'));
    EXPECT_EQ(w.memForce->toPlainText(), QString(120, u'c'));
}

TEST_F(ACPayoutTest, AForcedPayoutSendsTheReasonAndClosesTheWindowWhateverTheAnswer) {
    const struct {
        const char* name;
        QByteArray reply; // empty: the request fails
        QString shown;
    } cases[] = {
        // A forced payout is recorded, not completed: never "the payout has been completed".
        {"recorded", "STATUS=0<br>ERRCODE=0<br>WID=9002", TClientPayout::ForcedText()},
        {"refused", "STATUS=0<br>ERRCODE=1604<br>ERRMSG=Too short", "ERROR: Too short"},
        {"not sent", "", TextOf(384)},
        {"answer lost", "500", "The account payout was sent to the server, but no readable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Shown.clear();
        TF_ACPayout& w = Requested("12");
        // One digit is typed into the receipt code so that the check for an empty field at the end
        // has something to show. The payout is forced without a complete code.
        QTest::keyClicks(w.edReceiptCode, "1");
        QTest::keyClicks(w.memForce, "Lost phone & code=gone");
        if (c.reply.isEmpty())
            Unreachable("EFFECTPAYOUT");
        else if (c.reply == "500")
            Fail("EFFECTPAYOUT");
        else
            Script("EFFECTPAYOUT", c.reply);
        QString info;
        // Queued before the click, because the force button opens a modal dialog and the click
        // does not return until that has been answered. The dialog's text is copied into info,
        // since the dialog itself is gone by the time it is compared.
        modal.QueueFor<TF_ForcePayout>([&](TF_ForcePayout& dialog) {
            info = dialog.memForceInfo->toPlainText();
            EXPECT_EQ(dialog.Comment, "Lost phone & code=gone");
            EXPECT_EQ(dialog.WithdrawalId, "9002");
            EXPECT_EQ(dialog.OkButton->Caption(), TextOf(73));
            EXPECT_EQ(dialog.CancelButton->Caption(), TextOf(3));
            Click(dialog.OkButton);
        });
        Click(w.ForceButton);
        EXPECT_EQ(info, TextOf(356));
        ExpectShownStartingWith(c.shown);
        EXPECT_TRUE(w.edReqCode->text().isEmpty());
        EXPECT_TRUE(w.edReceiptCode->text().isEmpty());
        // The window closes after a refusal or a failure too, unlike with a receipt code, where it
        // stays for another try.
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(modal.Mismatched.isEmpty());
    }
}

TEST_F(ACPayoutTest, TheForcedPayoutCarriesTheReasonInTheUrlUnchanged) {
    TF_ACPayout& w = Requested("12");
    QTest::keyClicks(w.memForce, "Lost phone & code=gone");
    Echo("EFFECTPAYOUT");
    modal.QueueFor<TF_ForcePayout>([](TF_ForcePayout& dialog) { Click(dialog.OkButton); });
    Click(w.ForceButton);
    // The query as it arrived at the server. A forced payout puts its values into the address, so
    // they are looked for here and the body is expected to be empty.
    const QUrlQuery query(connection.ReplyList().GetString("QUERY"));
    EXPECT_EQ(query.queryItemValue("comment", QUrl::FullyDecoded), "Lost phone & code=gone");
    EXPECT_EQ(query.queryItemValue("rcode"), "0000");
    EXPECT_EQ(query.queryItemValue("forc"), "1");
    EXPECT_EQ(query.queryItemValue("wid"), "9002");
    EXPECT_TRUE(Echoed().isEmpty()); // no field lines, not logged on: an empty body
}

TEST_F(ACPayoutTest, CancellingTheForcedPayoutSendsNothingAndClosesTheWindow) {
    TF_ACPayout& w = Requested("12");
    QTest::keyClicks(w.memForce, "Customer lost the phone");
    // With the echo set, a request would leave its method in the reply list. The empty METHOD
    // below therefore shows that cancelling sent nothing.
    Echo("EFFECTPAYOUT");
    modal.QueueFor<TF_ForcePayout>([](TF_ForcePayout& dialog) { Click(dialog.CancelButton); });
    Click(w.ForceButton);
    EXPECT_TRUE(connection.ReplyList().GetString("METHOD").isEmpty());
    EXPECT_TRUE(messages.Shown.isEmpty());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

TEST_F(ACPayoutTest, CloseEndsTheWindowWithCancel) {
    TF_ACPayout& w = Open();
    Click(w.CloseButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

// Over real HTTP against the demo server's seeded withdrawals: one that needs the customer's
// code, one paid at once.
TEST_F(ACPayoutTest, PaysOutAgainstTheDemoServer) {
    LogOn();
    // Built directly and not through Open, which would put a scripted answer in the place of the
    // demo server's own parameters.
    window = std::make_unique<TF_ACPayout>(nullptr);
    window->show();
    TF_ACPayout& w = *window;
    ASSERT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
    EXPECT_EQ(w.ReceiptCodeLength, 6);

    // Typed in lower case; the field turns it into the upper-case code under which the page lists
    // the withdrawal. This one is paid at once, so the window stays open for the second code.
    QTest::keyClicks(w.edReqCode, "sparetwo");
    Click(w.ReqCodeButton);
    EXPECT_EQ(messages.Shown, QStringList{TextOf(281) + ", EUR12.00"});
    EXPECT_TRUE(w.isVisible());

    messages.Shown.clear();
    QTest::keyClicks(w.edReqCode, "spareone");
    Click(w.ReqCodeButton);
    EXPECT_EQ(messages.Shown, QStringList{TextOf(289)});
    // The net amount is the amount less the charge: 15.00 - 0.30 = 14.70.
    EXPECT_EQ(Amounts(), (QStringList{"EUR 15.00", "EUR 0.30", "EUR 14.70"}));
    QTest::keyClicks(w.edReceiptCode, "102031");
    Click(w.ReceiptCodeButton);
    EXPECT_EQ(messages.Shown.last(), "ERROR: The receipt code is not valid.");
    // The refused code is still in the field, so replacing its last digit is enough to correct it.
    QTest::keyClick(w.edReceiptCode, Qt::Key_Backspace);
    QTest::keyClicks(w.edReceiptCode, "0");
    Click(w.ReceiptCodeButton);
    EXPECT_EQ(messages.Shown.last(), TextOf(281));
    EXPECT_FALSE(w.isVisible());

    // The page the window showed lists both as paid.
    ASSERT_EQ(webViews.Navigated.size(), 3);
    EXPECT_TRUE(webViews.Navigated.last().endsWith(
        QStringLiteral("?data1=%1&data2=%2").arg(AgentData.TerminalId).arg(AgentData.LoginId)));
    // From the window comes just the address; the page is fetched here over the connection, to see
    // the two payouts as the server recorded them.
    ASSERT_TRUE(connection.GetPlain(webViews.Navigated.last(), QString()));
    const QString page = connection.RawReply;
    EXPECT_TRUE(page.contains("<td>SPAREONE</td><td>KV1001</td><td>15.00</td><td>0.30</td>"
                              "<td>14.70</td><td>paid</td>"))
        << page.toStdString();
    EXPECT_TRUE(page.contains("<td>SPARETWO</td><td>KV1002</td><td>12.00</td><td>0.00</td>"
                              "<td>12.00</td><td>paid</td>"));
}

} // namespace
