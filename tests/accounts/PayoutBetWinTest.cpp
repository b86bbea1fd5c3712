#include "accounts/windows/PayoutBetWin.h"

#include "controls/ScanKeys.h"
#include "controls/TerminalButton.h"
#include "printing/CounterStatus.h"
#include "printing/ReceiptCode.h"

#include "tests/accounts/AccountsFixture.h"
#include "tests/common/DrawerProbe.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

const QByteArray Payable = "STATUS=0<br>ERRCODE=0<br>BETID=17<br>PAYSTATUS=0<br>AMOUNT=12.50";

class PayoutBetWinTest : public TAccountsTest<PayoutBetWinTest> {
protected:
    // The window is a member and so is built before this runs. The texts are stored ahead of
    // show(), so they are in place by the time it appears.
    void SetUp() override {
        TAccountsTest::SetUp();
        StoreTexts({38, 170, 173, 174, 175, 216, 217, 255, 384, 399, 424});
        window.show();
    }

    // Sends key events, so the field's key handling sees each character; setText, used elsewhere,
    // replaces the whole text without them.
    void Type(const QString& keys) { QTest::keyClicks(window.edReceiptNo, keys); }
    // LookUp and PayOut emit the signal directly, so the handler runs even when the button is
    // disabled; the tests check the enabled state separately.
    void LookUp() { emit window.GetWinButton->Click(window.GetWinButton); }
    void PayOut() { emit window.OkButton->Click(window.OkButton); }
    bool PayoutEnabled() const { return window.OkButton->Enabled(); }
    // The receipt looked up with a reply that lets it be paid.
    void LookedUp() {
        Script("GETWIN", Payable);
        LookUp();
        // A failed ASSERT leaves only this helper, not the test that called it. Callers fill in
        // the receipt number first.
        ASSERT_TRUE(PayoutEnabled());
        messages.Shown.clear();
    }

    TF_PayoutBetWin window{nullptr};
};

TEST_F(PayoutBetWinTest, ShowsTheInterfaceTextsOnPictureButtons) {
    EXPECT_EQ(window.windowTitle(), TextOf(174));
    EXPECT_EQ(window.labReceiptNo->text(), TextOf(38));
    EXPECT_EQ(window.labAmount->text(), TextOf(175));
    EXPECT_EQ(window.GetWinButton->Caption(), TextOf(170));
    EXPECT_EQ(window.OkButton->Caption(), TextOf(255));
    EXPECT_EQ(window.CancelButton->Caption(), "Cancel"); // text 3 is not stored: the design's
    EXPECT_FALSE(window.GetWinButton->Enabled());
    EXPECT_FALSE(window.OkButton->Enabled());
    EXPECT_TRUE(window.CancelButton->Enabled());
    EXPECT_TRUE(window.edAmount->isEnabled() && window.edAmount->isReadOnly());
    EXPECT_FALSE(window.Memo1->isVisible());
    EXPECT_FALSE(window.BitBtn3->isVisible());
}

TEST_F(PayoutBetWinTest, TheReceiptNumberTakesDigitsAndAPointOnly) {
    Type("12a.5");
    EXPECT_EQ(window.edReceiptNo->text(), "12.5");
    EXPECT_EQ(messages.Beeps, 1);
    EXPECT_TRUE(window.GetWinButton->Enabled());
    QTest::keyClick(window.edReceiptNo, Qt::Key_Backspace);
    QTest::keyClick(window.edReceiptNo, Qt::Key_Left);
    EXPECT_EQ(window.edReceiptNo->text(), "12.");
    EXPECT_EQ(messages.Beeps, 1);
    window.edReceiptNo->clear();
    EXPECT_FALSE(window.GetWinButton->Enabled());
}

TEST_F(PayoutBetWinTest, TheLookupSendsTheNumberAsTyped) {
    Echo("GETWIN");
    Type("00123.5");
    QTest::keyClick(window.edReceiptNo, Qt::Key_Return);
    // The leading zeros survive, so the number travels as text; converted to a number it would
    // become 123.5.
    EXPECT_EQ(Echoed(), "Type=1&RECEIPT=00123.5");
}

TEST_F(PayoutBetWinTest, EnterOnAnEmptyFieldSendsNothing) {
    Echo("GETWIN");
    QTest::keyClick(window.edReceiptNo, Qt::Key_Return);
    EXPECT_TRUE(connection.ReplyList().GetString("BODY").isEmpty());
    EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST_F(PayoutBetWinTest, TheLookupsReplyDecides) {
    // The error code is compared as text: 2 means not settled, while 02 gets the general refusal,
    // as do a missing code and a missing bet id. A missing pay status counts as not paid, and the
    // amount is shown as received, 1,234.5 included.
    const struct {
        const char* name;
        QByteArray reply; // empty: the request fails
        QStringList shown;
        bool payable;
    } cases[] = {
        {"not settled", "STATUS=0<br>ERRCODE=2", {TextOf(399)}, false},
        {"02 is not 2", "STATUS=0<br>ERRCODE=02", {TextOf(173)}, false},
        {"other error", "STATUS=0<br>ERRCODE=7<br>BETID=17", {TextOf(173)}, false},
        {"no error code", "STATUS=0<br>BETID=17<br>AMOUNT=5.00", {TextOf(173)}, false},
        {"bet id 0", "STATUS=0<br>ERRCODE=0<br>BETID=0<br>AMOUNT=5.00", {TextOf(173)}, false},
        {"no bet id", "STATUS=0<br>ERRCODE=0<br>AMOUNT=5.00", {TextOf(173)}, false},
        {"already paid",
         "STATUS=0<br>ERRCODE=0<br>BETID=17<br>PAYSTATUS=1<br>AMOUNT=5.00",
         {TextOf(216)},
         false},
        {"no pay status", "STATUS=0<br>ERRCODE=0<br>BETID=17<br>AMOUNT=1,234.5", {}, true},
        {"not paid", "STATUS=0<br>ERRCODE=0<br>BETID=17<br>PAYSTATUS=0<br>AMOUNT=5.00", {}, true},
        {"failed", "", {TextOf(384)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.edReceiptNo->setText("4711");
        // Each lookup starts from an earlier one that could be paid.
        LookedUp();
        // Overwrites the 12.50 from LookedUp, so a refused lookup can be seen to leave the amount
        // alone while turning the payout off.
        window.edAmount->setText("old");
        if (c.reply.isEmpty())
            Fail("GETWIN");
        else
            Script("GETWIN", c.reply);
        LookUp();
        EXPECT_EQ(messages.Shown, c.shown);
        EXPECT_EQ(PayoutEnabled(), c.payable);
        // Takes the text after the last =, so a payable case must have AMOUNT as its last field.
        if (c.payable)
            EXPECT_EQ(window.edAmount->text(), QString::fromLatin1(c.reply).section('=', -1));
        else
            EXPECT_EQ(window.edAmount->text(), "old");
        messages.Shown.clear();
    }
}

TEST_F(PayoutBetWinTest, ThePayoutsReplyDecides) {
    const struct {
        const char* name;
        QByteArray reply; // empty: the request fails
        QString shown;
        bool cleared;
        bool payable;
    } cases[] = {
        {"registered", "STATUS=0<br>PAYID=31", TextOf(217), true, false},
        // Only a payout id above 0 says registered, and only an error code says it is not.
        {"negative id", "STATUS=0<br>PAYID=-5", "The payout of receipt 4711 was", false, true},
        {"id 0", "STATUS=0<br>PAYID=0", "The payout of receipt 4711 was", false, true},
        {"cut after ERRCODE 0", "STATUS=0<br>ERRCODE=0<br>ERRMS", "The payout of receipt 4711 was",
         false, true},
        {"refused", "STATUS=0<br>ERRCODE=1", TextOf(424), false, false},
        // Paid before: told so, never "not registered".
        {"paid before", "STATUS=0<br>ERRCODE=4<br>PAYID=0", TextOf(216), false, false},
        {"not sent", "", TextOf(384), false, true},
        // The server may have registered it: the agent is told so and may ask again.
        {"answer lost", "500", "The payout of receipt 4711 was sent to the server", false, true},
        {"unreadable code", "STATUS=0<br>ERRCODE=x<br>PAYID=0", "The payout of receipt 4711 was",
         false, true},
    };
    const TDrawerProbe drawer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int pulses = drawer.Pulses();
        window.edReceiptNo->setText("4711");
        LookedUp();
        if (c.reply.isEmpty())
            Unreachable("INSPAY");
        else if (c.reply == "500")
            Fail("INSPAY");
        else
            Script("INSPAY", c.reply);
        CounterStatus().Tell(QString());
        PayOut();
        ExpectShownStartingWith(c.shown);
        // A registered payout tells its amount, in its message and on the status line.
        const QString paid =
            c.cleared ? PaidOutStatusText("Win of receipt 4711", "12.50", AgentData.Currency)
                      : QString();
        EXPECT_EQ(CounterStatus().Last(), paid);
        if (c.cleared) {
            EXPECT_TRUE(messages.Shown.last().endsWith("\n\n" + paid + '.'));
        }
        EXPECT_EQ(window.edReceiptNo->text().isEmpty(), c.cleared);
        EXPECT_EQ(window.edAmount->text().isEmpty(), c.cleared);
        EXPECT_EQ(PayoutEnabled(), c.payable);
        EXPECT_EQ(window.GetWinButton->Enabled(), !c.cleared);
        // Only a registered payout takes cash out of the drawer.
        EXPECT_EQ(drawer.Pulses() - pulses, c.cleared ? 1 : 0);
        EXPECT_TRUE(window.isVisible());
        messages.Shown.clear();
    }
}

// An amount belongs to the receipt it was looked up for: any edit of the number takes it back.
TEST_F(PayoutBetWinTest, EditingTheNumberAfterALookupTakesBackAmountAndPayout) {
    const struct {
        const char* name;
        std::function<void(QLineEdit*)> edit;
    } cases[] = {
        {"typed over", [](QLineEdit* field) { field->setText("4712"); }},
        {"a digit more", [](QLineEdit* field) { QTest::keyClicks(field, "3"); }},
        {"a digit less", [](QLineEdit* field) { QTest::keyClick(field, Qt::Key_Backspace); }},
        {"cleared", [](QLineEdit* field) { field->clear(); }},
        // The same number typed back is still not the look-up's: it is looked up again.
        {"typed back",
         [](QLineEdit* field) {
             QTest::keyClick(field, Qt::Key_Backspace);
             QTest::keyClicks(field, "1");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.edReceiptNo->setText("4711");
        LookedUp();
        EXPECT_EQ(window.edAmount->text(), "12.50");
        c.edit(window.edReceiptNo);
        EXPECT_TRUE(window.edAmount->text().isEmpty());
        EXPECT_FALSE(PayoutEnabled());
        EXPECT_FALSE(window.btnOk->isEnabled());
        // Even a payout asked for by hand pays nothing before a new look-up.
        Echo("INSPAY");
        window.btnOkClick();
        EXPECT_TRUE(Echoed().isEmpty());
        EXPECT_TRUE(messages.Shown.isEmpty());
    }
}

TEST_F(PayoutBetWinTest, ThePayoutSendsTheReceiptLookedUp) {
    window.edReceiptNo->setText("4711");
    LookedUp();
    window.edReceiptNo->setText("4712");
    LookedUp();
    Echo("INSPAY");
    PayOut();
    EXPECT_EQ(Echoed(), "Type=2&RECEIPT=4712");
}

TEST_F(PayoutBetWinTest, CancelClosesTheWindow) {
    emit window.CancelButton->Click(window.CancelButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

// Over real HTTP against the demo server's seeded receipts.
TEST_F(PayoutBetWinTest, PaysAWinOnceAgainstTheDemoServer) {
    LogOn();
    Type("100005");
    LookUp();
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
    EXPECT_EQ(window.edAmount->text(), "1250.00");
    PayOut();
    EXPECT_EQ(CounterStatus().Last(), "Win of receipt 100005 paid out, EUR 1250.00");
    EXPECT_EQ(messages.Shown, QStringList{TextOf(217) + "\n\n" + CounterStatus().Last() + '.'});
    EXPECT_TRUE(window.edReceiptNo->text().isEmpty());

    messages.Shown.clear();
    Type("100005");
    LookUp();
    for (const char* receipt : {"100004", "100003", "999"}) {
        window.edReceiptNo->setText(receipt);
        LookUp();
    }
    EXPECT_EQ(messages.Shown, (QStringList{TextOf(216), TextOf(399), TextOf(173), TextOf(173)}));
    EXPECT_FALSE(PayoutEnabled());
}

// Over real HTTP: a number typed over a looked-up receipt is not paid, nor is the one looked up.
TEST_F(PayoutBetWinTest, ANumberTypedOverALookedUpReceiptPaysNothingAgainstTheDemoServer) {
    LogOn();
    Type("100006");
    LookUp();
    EXPECT_EQ(window.edAmount->text(), "8.75");
    const qsizetype payouts = server->Log().count("inspay.asp");
    window.edReceiptNo->selectAll();
    Type("100001");
    EXPECT_TRUE(window.edAmount->text().isEmpty());
    window.btnOkClick();
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
    EXPECT_EQ(server->Log().count("inspay.asp"), payouts);

    // The receipt looked up is still unpaid, and is paid once it is looked up again.
    window.edReceiptNo->setText("100006");
    LookUp();
    EXPECT_EQ(window.edAmount->text(), "8.75");
    PayOut();
    EXPECT_EQ(messages.Shown,
              QStringList{TextOf(217) + "\n\nWin of receipt 100006 paid out, EUR 8.75."});
}

// A handheld scanner types the receipt's code (its letter, the number) and Enter, faster than
// any hand; over real HTTP against the demo server's seeded receipts.
TEST_F(PayoutBetWinTest, AScanTypedAsFastKeysPaysOutAWinningReceipt) {
    LogOn();
    QTest::keyClicks(window.edReceiptNo, TReceiptCode::Compose(TReceiptCode::TKind::BetReceipt,
                                                               QStringLiteral("100001")));
    QTest::keyClick(window.edReceiptNo, Qt::Key_Return);
    EXPECT_EQ(messages.Beeps, 0);
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
    EXPECT_EQ(window.edReceiptNo->text(), "100001");
    EXPECT_EQ(window.edAmount->text(), "125.50");
    PayOut();
    EXPECT_EQ(messages.Shown,
              QStringList{TextOf(217) + "\n\nWin of receipt 100001 paid out, EUR 125.50."});
}

TEST_F(PayoutBetWinTest, AScannedPreBetCodeIsRefusedAndAHandTypedLetterStillBeeps) {
    Echo("GETWIN");
    window.ScanCode(TReceiptCode::Compose(TReceiptCode::TKind::PreBetCode, "PB000012"));
    EXPECT_EQ(messages.Beeps, 1);
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(messages.Shown[0].contains("pre-bet code")) << messages.Shown[0].toStdString();
    EXPECT_TRUE(Echoed().isEmpty());
    EXPECT_TRUE(window.edReceiptNo->text().isEmpty());

    // A letter typed by hand is held for a moment, then refused as the field always did.
    Type("R");
    // Still 1: the letter could be the start of a scan, so the window waits for further keys. Once
    // the gap has passed without one, the letter counts as typed by hand and beeps. Waiting three
    // times MaxGapMs leaves room for a late timer, and qWait keeps the event loop running so that
    // it can fire.
    EXPECT_EQ(messages.Beeps, 1);
    QTest::qWait(int(TScanDetector::MaxGapMs) * 3);
    EXPECT_EQ(messages.Beeps, 2);
    Type("12");
    EXPECT_EQ(window.edReceiptNo->text(), "12");
}

} // namespace
