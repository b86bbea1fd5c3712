#include "BettingWindowFixture.h"

#include "betting/BetSlip.h"
#include "betting/EventLookup.h"
#include "betting/windows/EventNumbers.h"
#include "betting/windows/SelectReceiptType.h"
#include "events/OfferTypes.h"
#include "foundation/BaseStringList.h"
#include "platform/Random.h"
#include "platform/RecordingPrintSurface.h"
#include "settings/RegistryPrinterCfg.h"
#include "tests/common/Replies.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

TEST(EventLookupTest, CodesAreFourDigitsAndTheAlphaCode) {
    const struct {
        int number;
        const char* alpha;
        const char* code;
    } cases[] = {{7, "A", "0007A"}, {7, "", "0007"}, {123, "AB", "0123AB"}, {4711, "", "4711"}};
    for (const auto& c : cases) {
        EXPECT_EQ(EventCodeText(c.number, c.alpha), c.code) << c.number << c.alpha;
        EXPECT_EQ(EventNumberOf(c.code), c.number) << c.code;
    }
}

TEST(EventLookupTest, ResultKeysNameHomeDrawAndAway) {
    const struct {
        QChar key;
        bool named;
        TResultKey result;
    } cases[] = {{u'1', true, TResultKey::Home},
                 {u'0', true, TResultKey::Draw},
                 {u'2', true, TResultKey::Away},
                 {u'3', false, TResultKey::Home},
                 {u'X', false, TResultKey::Home}};
    for (const auto& c : cases) {
        TResultKey result = TResultKey::Home;
        EXPECT_EQ(ResultKeyOf(c.key, result), c.named) << c.key.toLatin1();
        EXPECT_EQ(result, c.result) << c.key.toLatin1();
    }
}

TEST(EventLookupTest, OutcomesTakeTheirTextsFromTheOddsFormWithFallbacks) {
    const TBaseStringList reply = Reply("ITEM_COUNT=1\nObjectID_1=11\nObjectID_X=12\n"
                                        "ObjectID_2=13\nActive_X=1\nOdds1=1.85\nOddsx=3.4\n"
                                        "Odds2=4\nOdds_UK2=3/1\nObjDescription_1=Home side\n"
                                        "ObjDescription_X=Draw\nObjDescription_2=Away side\n"
                                        "KICKOFFVAL=46008.625");
    const TEventReply uk = TEventReply::ReadEventReply(reply, 2);
    EXPECT_EQ(uk.Outcome(TResultKey::Home).Odds.GetText(), "1.85"); // no UK text: the value
    EXPECT_EQ(uk.Outcome(TResultKey::Draw).Odds.GetValue(), 3.4);   // key case does not matter
    EXPECT_EQ(uk.Outcome(TResultKey::Away).Odds.GetText(), "3/1");
    EXPECT_EQ(uk.Outcome(TResultKey::Away).ResultCode, 1);
    EXPECT_EQ(uk.Outcome(TResultKey::Home).ResultCode, 4);
    // Without third descriptions the first ones stand in.
    EXPECT_EQ(uk.Outcome(TResultKey::Away).ThirdDescription, "Away side");
    EXPECT_TRUE(uk.DrawOpen);
    EXPECT_EQ(uk.KickOff, 46010.625); // two days on
    TResultKey key;
    ASSERT_TRUE(uk.KeyOfObject(12, key));
    EXPECT_EQ(key, TResultKey::Draw);
    EXPECT_FALSE(uk.KeyOfObject(99, key));
}

TEST(EventLookupTest, AlphaCodesSkipTheMarketsChosenElsewhere) {
    TOfferCodeTypesContainer codes;
    const int longest = LoadAlphaCodes(
        codes, Reply("OTCODE_1=DC\nOTDESC_1=Double\nOTCODE_2=CS\nOTCODE_3=HFT\nOTCODE_4=WIN\n"
                     "OTCODE_5=\nOTCODE_6=BTS\nOTDESC_6=Both"));
    EXPECT_EQ(codes.Count(), 2);
    EXPECT_EQ(longest, 3);
    for (const char* text : {"D", "DC", "B", "BT", "BTS"})
        EXPECT_TRUE(IsValidAlphaCode(codes, text)) << text;
    for (const char* text : {"C", "CS", "DX", "W"})
        EXPECT_FALSE(IsValidAlphaCode(codes, text)) << text;
}

// The window against the demo server's catalogue: event 1001 is the main offer of its first
// fixture, 1001OU an offer without a draw, "PB1001" a prepared coupon of three events.
class EventNumbersTest : public BettingServerTest<EventNumbersTest> {
protected:
    void SetUp() override {
        BettingServerTest::SetUp();
        window.show();
    }
    static void Type(QWidget* control, const QString& keys) { QTest::keyClicks(control, keys); }
    QString Cell(int row, int column) const { return w.sgEvents->item(row, column)->text(); }
    qsizetype Requests(const QString& note) const { return server->Log().count(note); }

    TF_EventNumbers window{nullptr};
    TF_EventNumbers& w = window;
};

TEST_F(EventNumbersTest, TypingNumberAndResultKeyFetchesTheEventAndChoosesTheOutcome) {
    ASSERT_NE(w.Slip, nullptr);
    EXPECT_TRUE(w.OwnsSlip);
    Type(w.edIdx, "1001");
    EXPECT_EQ(w.focusWidget(), w.edAlhpaCode); // the fourth digit moves on
    Type(w.edAlhpaCode, "2");

    ASSERT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
    EXPECT_EQ(Requests("evcode=1001 "), 1);
    ASSERT_EQ(w.Slip->Count(), 1);
    const TBetEvent400& selection = *w.Slip->Item(0);
    EXPECT_EQ(selection.EventNumber, 1001);
    EXPECT_EQ(selection.ObjectID, 100103); // the away outcome
    EXPECT_EQ(selection.ResultCode, 1);
    EXPECT_EQ(selection.SelectionText, "2");
    EXPECT_EQ(selection.Teams, "Harbour City v Northgate United"); // from the reply's "League"
    EXPECT_EQ(w.sgEvents->rowCount(), 1);
    EXPECT_EQ(Cell(0, 0), "1001");
    EXPECT_EQ(Cell(0, 1), "Harbour City");
    EXPECT_EQ(Cell(0, 3), "Northgate United");
    EXPECT_EQ(Cell(0, 8), "2");
    EXPECT_EQ(w.edRes->text(), "Away");
    EXPECT_EQ(w.focusWidget(), w.edIdx); // back at the event number
    EXPECT_TRUE(w.OutcomeChosen);

    // An alpha code that begins no offer code is refused as it is typed.
    Type(w.edIdx, "1002");
    Type(w.edAlhpaCode, "Q");
    EXPECT_EQ(messages.Shown, QStringList({"Invalid Code: Q"}));
    EXPECT_TRUE(w.edAlhpaCode->text().isEmpty());
    // An offer of the same match is refused: one selection per fixture.
    messages.Shown.clear();
    w.edIdx->setText("1001");
    Type(w.edAlhpaCode, "dc");
    EXPECT_EQ(w.edAlhpaCode->text(), "DC");
    QTest::keyClick(w.edAlhpaCode, Qt::Key_Return);
    EXPECT_EQ(messages.Shown, QStringList({texts.Text(85)})); // event number already there
    EXPECT_EQ(w.Slip->Count(), 1);
}

TEST_F(EventNumbersTest, RefusalsBeepAndShowTheirText) {
    // A draw key on an offer without a draw keeps the selection without outcome.
    w.edIdx->setText("1001");
    w.edAlhpaCode->setText("OU");
    ASSERT_TRUE(w.GetEvent());
    EXPECT_EQ(w.Slip->Item(0)->EventCode, "1001OU");
    EXPECT_FALSE(w.ResultKey(u'0'));
    EXPECT_EQ(messages.Shown.last(), texts.Text(392));
    EXPECT_EQ(w.Slip->Item(0)->ObjectID, 0);
    // Leaving the result field without a result warns.
    w.edResExit();
    EXPECT_EQ(messages.Shown.last(), texts.Text(393));
    // An unknown number is not found; a short number is not asked for.
    w.edIdx->setText("9999");
    w.edAlhpaCode->clear();
    EXPECT_FALSE(w.GetEvent());
    EXPECT_EQ(messages.Shown.last(), texts.Text(388));
    w.edIdx->setText("12");
    const qsizetype asked = Requests("EVENTLISTURL");
    EXPECT_FALSE(w.GetEvent());
    EXPECT_EQ(messages.Shown.last(), texts.Text(388));
    EXPECT_EQ(Requests("EVENTLISTURL"), asked);
    EXPECT_EQ(messages.Beeps, messages.Shown.size());
}

// Removing the selection being completed frees it: the window forgets it first, so a result
// key typed afterwards beeps instead of writing into freed memory.
TEST_F(EventNumbersTest, ARemovedSelectionIsForgottenBeforeTheSlipFreesIt) {
    for (const char* number : {"1003", "1001"}) {
        w.edIdx->setText(number);
        ASSERT_TRUE(w.GetEvent());
    }
    ASSERT_NE(w.CurrentSelection, nullptr);
    w.sgEvents->setCurrentCell(1, 0); // 1001, the one without an outcome yet
    w.btnDeleteEvClick();
    EXPECT_EQ(w.CurrentSelection, nullptr);
    EXPECT_FALSE(w.OutcomeChosen);
    const int beeps = messages.Beeps;
    EXPECT_FALSE(w.ResultKey(u'1'));
    EXPECT_EQ(messages.Beeps, beeps + 1);
    ASSERT_EQ(w.Slip->Count(), 1);
    EXPECT_EQ(w.Slip->Item(0)->EventNumber, 1003);
    EXPECT_EQ(w.Slip->Item(0)->ObjectID, 0);
}

TEST_F(EventNumbersTest, AClickedRowIsCompletedFromItsOwnEvent) {
    for (const char* number : {"1001", "1003"}) {
        w.edIdx->setText(number);
        ASSERT_TRUE(w.GetEvent());
    }
    w.sgEventsClick(0);
    ASSERT_TRUE(w.ResultKey(u'2'));
    EXPECT_EQ(w.Slip->Item(0)->ObjectID, 100103); // not the outcome of the event fetched last
    EXPECT_EQ(w.Slip->Item(1)->ObjectID, 0);
    EXPECT_EQ(Cell(0, 8), "2");
}

TEST_F(EventNumbersTest, TheTwentyFirstEventIsRefusedBeforeAnyRequest) {
    for (int n = 1; n <= TBetSlip400::MaxSelections; ++n) {
        std::unique_ptr<TBetEvent400> s = std::make_unique<TBetEventByCode400>(
            "T", "L", "B", 2000 + n, QString::number(2000 + n), n, n, 1, 1, QString(), 0);
        ASSERT_TRUE(w.Slip->AddSelection(s));
    }
    const qsizetype asked = Requests("EVENTLISTURL");
    w.edIdx->setText("1001");
    EXPECT_FALSE(w.GetEvent());
    EXPECT_EQ(messages.Shown, QStringList({texts.Text(40)}));
    EXPECT_EQ(Requests("EVENTLISTURL"), asked);
}

TEST_F(EventNumbersTest, APreparedCouponSkipsWhatIsOnTheSlipAndTotalsFollowTheStake) {
    w.edIdx->setText("1002");
    ASSERT_TRUE(w.GetEvent()); // the fixture of PB1001's second item
    ASSERT_TRUE(w.ResultKey(u'1'));
    Type(w.edPreBetCode, "pb1001");
    EXPECT_EQ(w.edPreBetCode->text(), "PB1001");
    QTest::keyClick(w.edPreBetCode, Qt::Key_Return);

    EXPECT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(messages.Shown.value(0).endsWith(texts.Text(85) + ","))
        << messages.Shown.value(0).toStdString();
    ASSERT_EQ(w.Slip->Count(), 3);
    EXPECT_EQ(w.Slip->Item(1)->EventCode, "1001");
    EXPECT_EQ(w.Slip->Item(2)->EventNumber, 1005);
    EXPECT_GT(w.Slip->Item(1)->ObjectID, 0); // the server's chosen outcome
    // An item of a prepared coupon names its outcome by its first description; its second
    // text, which receipts print, is the third description, as a typed event's.
    EXPECT_EQ(w.Slip->Item(1)->SelectionText, "Harbour City");
    EXPECT_EQ(w.Slip->Item(1)->SelectionText2, "1");
    EXPECT_EQ(Cell(1, 8), "1");
    EXPECT_EQ(Cell(2, 0), "1005");
    EXPECT_TRUE(w.edPreBetCode->text().isEmpty());

    // Totals: a stake of 10 at the product of the odds, less no stake tax.
    double product = 1;
    for (int i = 0; i < w.Slip->Count(); ++i)
        product *= w.Slip->Item(i)->Odds.GetValue();
    Type(w.edStake, "10");
    EXPECT_TRUE(w.btnEnterBet->isEnabled());
    EXPECT_TRUE(w.labPromptSelectCount->text().contains(
        QStringLiteral("Possible Win: %1").arg(product * 10, 0, 'f', 2)))
        << w.labPromptSelectCount->text().toStdString();
    EXPECT_TRUE(w.labPromptSelectCount->text().startsWith("Selections:  3, Total Odds: "));

    // Removing the first row takes its selection off the slip.
    w.sgEvents->setCurrentCell(0, 0);
    w.btnDeleteEvClick();
    EXPECT_EQ(w.Slip->Count(), 2);
    EXPECT_FALSE(w.Slip->HasEventNumber(1002));
    EXPECT_EQ(w.CurrentSelection, w.Slip->Item(1)); // the last one added stays current

    // An unknown code finds nothing.
    messages.Shown.clear();
    w.edPreBetCode->setText("NONE");
    w.LoadPreBetCode();
    EXPECT_EQ(messages.Shown, QStringList({texts.Text(416)}));
}

TEST_F(EventNumbersTest, EnterPlacesTheBetAndClearsTheEntries) {
    TRegistryPrinterCfg printer("Kalvio");
    printer.SetPrnTypeSelected(true);
    printer.SetIsTillRollPrinter(true);
    Put(keys::Data, "ReceiptType", QStringLiteral("0"));
    platform::TRecordingPrintSurface surface;
    platform::TFixedRandom random;
    modal.QueueFor<TF_SelectReceiptType>([](TF_SelectReceiptType& r) { r.btnOkClick(); });
    for (const char* number : {"1001", "1003"}) {
        w.edIdx->setText(number);
        ASSERT_TRUE(w.GetEvent());
        ASSERT_TRUE(w.ResultKey(u'1'));
    }
    Type(w.edStake, "5");
    QTest::keyClick(w.edStake, Qt::Key_Return);

    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
    EXPECT_EQ(modal.Opened, QStringList({"TF_SelectReceiptType"}));
    EXPECT_EQ(Requests("mcount=2"), 1);
    EXPECT_EQ(w.Slip->Count(), 0);
    EXPECT_EQ(w.sgEvents->rowCount(), 0);
    EXPECT_FALSE(w.btnEnterBet->isEnabled());
    EXPECT_EQ(surface.JobsStarted, 1);
}

} // namespace
