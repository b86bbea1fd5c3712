/*
 * Exercises the generated-bet coupon on three levels: reading replies and composing requests as
 * plain text, the match display alone, and the whole window against the demo server. In the window
 * a stake and a win are chosen, GenerateCoupon fills the coupon and the display, and PlaceCoupon
 * then books that coupon and prints its receipt, so the order of these calls matters. The receipt
 * tests skip the window: they hand a coupon and a bet record filled by hand to TDizUvoReceipt and
 * examine what a recording print surface caught.
 */
#include "BettingWindowFixture.h"

#include "betting/DizUvo.h"
#include "betting/DizUvoReceipt.h"
#include "betting/windows/DizUvoBet.h"
#include "betting/windows/MatchDisplay.h"
#include "betting/windows/SelectReceiptType.h"
#include "foundation/BaseStringList.h"
#include "foundation/DateTime.h"
#include "foundation/Errors.h"
#include "platform/RecordingPrintSurface.h"
#include "settings/RegistryPrinterCfg.h"
#include "tests/common/DrawerProbe.h"
#include "tests/common/LocaleTexts.h"
#include "tests/common/Replies.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace {

TEST(DizUvoCouponTest, ItemsAreReadWithTheirKickOffAndPlacedAsOneCoupon) {
    TDizUvoCoupon coupon;
    // The first item carries an unreadable bet type and an empty mark, the second little more than
    // its object id, so one reply covers both the defaults and the given values.
    coupon.ReadItems(Reply("ITEM_COUNT=2\nFIX_1_BetType=x\nFIX_1_League=Premier\n"
                           "FIX_1_Event=Home side - Away side\nFIX_1_MARK=\nFIX_1_Team=Home side\n"
                           "FIX_1_Objectid=501\nKO_YEAR_1=2011\nKO_MONTH_1=0\nKO_DAY_1=5\n"
                           "KO_HOUR_1=15\nKO_MIN_1=30\nFIX_2_Objectid=502\nFIX_2_MARK=2"));
    ASSERT_EQ(coupon.Count(), 2);
    const TDizUvoItem& first = coupon.Items[0];
    EXPECT_EQ(first.BetType, 1); // not a number
    // An empty mark falls back to 1, while the second item's explicit 2 is kept.
    EXPECT_EQ(first.Mark, 1);
    EXPECT_EQ(first.ObjectID, 501);
    // The event is split at the hyphen and nothing is trimmed, so the blanks around it stay with
    // the names.
    EXPECT_EQ(first.Home(), "Home side ");
    EXPECT_EQ(first.Away(), " Away side");
    EXPECT_EQ(DateTimeFromDays(first.KickOff),
              QDateTime(QDate(2011, 1, 5), QTime(15, 30), Qt::UTC)); // months count from 0
    EXPECT_EQ(coupon.Items[1].KickOff, 0);                           // no year: no kick-off
    EXPECT_EQ(coupon.Items[1].Mark, 2);
    // The reply names no coupon type: 30000 is the coupon's own value, and it goes out twice
    // below, as CT and as COUPON_TYPE.
    EXPECT_EQ(coupon.CouponType, 30000);

    coupon.CgbId = "77";
    coupon.Stake = 5;
    coupon.Payout = 50.5;
    // MCOUNT follows the number of items read, and both amounts are written with two decimals, so
    // 50.5 becomes 50.50.
    EXPECT_EQ(coupon.PlaceFields(),
              QStringList({"CT=30000", "MCOUNT=2", "CGBID=77", "CGBPAYOUT=50.50",
                           "COUPON_TYPE=30000", "STAKE=5.00"}));
    // Asking for a coupon writes the amounts in their shortest form, 5 and 50.5, unlike the
    // placement fields above.
    EXPECT_EQ(GenerateFields(5, 50.5, 3), QStringList({"stake=5", "win=50.5", "cid=3"}));
}

// A placement's reply is read once: a refusal for its text only, a booking into the record.
TEST(DizUvoCouponTest, APlacementIsReadIntoItsTextOrItsBet) {
    const QString reply = "ERRCODE=0\nERRMSG=\nBETID=42\nRECEIPT=100042\nNETSTAKE=5\nDATEDAY=4"
                          "\nDATEMONTH=1\nDATEYEAR=2027\nDATEHOUR=9\nDATEMIN=5\nDATESEC=7";
    TUBBet record;
    // The refusal carries BETID=42 on purpose: only then do the zeros below prove that the id was
    // ignored and not merely absent. The flag tells Read whether the placement was booked.
    const TCgbPlacement refused =
        TCgbPlacement::Read("ERRCODE=-1\nERRMSG=Coupon gone\nBETID=42", false, record);
    EXPECT_EQ(refused.ErrMsg, "Coupon gone");
    EXPECT_EQ(refused.BetId, 0);
    EXPECT_EQ(record.BetID, 0) << "a refusal is not read into the record";
    const TCgbPlacement booked = TCgbPlacement::Read(reply, true, record);
    EXPECT_EQ(booked.BetId, 42);
    EXPECT_EQ(booked.Receipt, "100042");
    EXPECT_EQ(booked.Code, 0);
    EXPECT_EQ(record.NetStake.ToText(), "5.00");
    EXPECT_TRUE(record.ReadProblem.isEmpty());
}

// A bad bet type is tolerated, but a bad count or object id must stop the reading, since the items
// could not be counted or identified. In the third text the year makes the kick-off be read, and
// month 12 lies outside 0 to 11.
TEST(DizUvoCouponTest, UnreadableCountsAndIdsRaise) {
    for (const char* text : {"ITEM_COUNT=two", "ITEM_COUNT=1\nFIX_1_Objectid=",
                             "ITEM_COUNT=1\nFIX_1_Objectid=1\nKO_YEAR_1=2011\nKO_MONTH_1=12"}) {
        TDizUvoCoupon coupon;
        EXPECT_THROW(coupon.ReadItems(Reply(text)), EKalvioError) << text;
    }
    // The first name gives the number of amounts, the second the prefix of the numbered keys, here
    // SAMOUNT_1 and SAMOUNT_2. An empty count raises instead of passing for an empty list.
    EXPECT_EQ(CgbAmounts(Reply("SCOUNT=2\nSAMOUNT_1=5\nSAMOUNT_2=7.5"), "SCOUNT", "SAMOUNT"),
              QStringList({"5.00", "7.50"}));
    EXPECT_THROW(CgbAmounts(Reply("SCOUNT="), "SCOUNT", "SAMOUNT"), EKalvioError);
}

class MatchDisplayTest : public BettingWindowTest {
protected:
    // Must stay ahead of display: members are initialised in the order of declaration, and the
    // display's constructor is given this address.
    QScrollArea box;
    TMatchDisplay* display = new TMatchDisplay(true, 0, 0, &box);
};

TEST_F(MatchDisplayTest, RowsFillInOrderAndClearingMovesTheSummaryDown) {
    EXPECT_EQ(display->Captions[0]->y(), 21);
    // The captions stand 17 apart, so the fifth starts at 21 + 68 = 89.
    EXPECT_EQ(display->Captions[4]->y(), 21 + 4 * 17);
    EXPECT_TRUE(display->Values[3]->isHidden());
    display->AddMatch("1", " ", "Home", "Away", "Home", "0", "League ,  today");
    display->AddMatch("2", " ", "Home", "Away", "Draw", "X2", "League ,  today");
    EXPECT_EQ(display->MatchCount, 2);
    const TMatchEntry& first = *display->Entries[0];
    EXPECT_EQ(first.Cells[2]->text(), "Home");
    // AddMatch is given no separator; the display puts it between the two teams itself.
    EXPECT_EQ(first.Cells[3]->text(), " - ");
    EXPECT_TRUE(first.Cells[6]->isHidden()); // an extra of "0" is left out
    EXPECT_FALSE(display->Entries[1]->Cells[6]->isHidden());
    EXPECT_EQ(display->Headings[1]->text(), "League ,  today");
    EXPECT_EQ(display->Entries[1]->Cells[0]->y(), 149 + 37);
    EXPECT_EQ(display->Entries[0]->Cells[2]->x(), 5 + 31 + 3);

    // Two matches are in already and i runs from 2 to 22, so 23 are offered in all. The last three
    // must be dropped without an error and without raising the count.
    for (int i = 2; i < TMatchDisplay::MaxMatches + 3; ++i)
        display->AddMatch(QString::number(i + 1), " ", "H", "A", "1", "", "L");
    EXPECT_EQ(display->MatchCount, TMatchDisplay::MaxMatches); // no row beyond the twentieth

    // Gives Clear a stake text to remove; otherwise the empty value below would prove nothing.
    display->SetStakeText("5.00");
    display->Clear();
    EXPECT_EQ(display->MatchCount, 0);
    EXPECT_TRUE(display->Values[2]->text().isEmpty());
    EXPECT_TRUE(display->Headings[0]->isHidden());
    EXPECT_EQ(display->Captions[0]->y(), 36);
}

// The window against the demo server, which offers stakes 2 to 20 and wins 20 to 500.
class DizUvoBetTest : public BettingServerTest<DizUvoBetTest> {
protected:
    // The window is a member and so is built before this runs, while the addresses are still empty
    // and nobody is logged on. It may be shown only after the base has loaded the addresses and
    // logged on.
    void SetUp() override {
        BettingServerTest::SetUp();
        window.show();
    }
    // Acts as a user's choice. Setting the index from code does not make Qt emit activated, so the
    // signal is sent by hand. A text that is not in the list gives index -1, which leaves nothing
    // selected.
    static void Choose(QComboBox* list, const QString& text) {
        list->setCurrentIndex(list->findText(text));
        emit list->activated(list->currentIndex());
    }

    TF_DizUvoBet window{nullptr};
    TF_DizUvoBet& w = window;
};

TEST_F(DizUvoBetTest, ChoicesEnableGenerationOnlyForAStakeBelowTheWin) {
    ASSERT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
    EXPECT_EQ(w.cbStakes->count(), 5); // the caption and the server's four amounts
    EXPECT_EQ(w.cbStakes->itemText(3), "10.00");
    EXPECT_EQ(w.cbPayouts->currentIndex(), 0);

    Choose(w.cbStakes, w.cbStakes->itemText(0)); // the caption entry
    EXPECT_EQ(messages.Shown, QStringList({texts.Text(266)}));
    // Equal amounts are the boundary case: 20 against 20 is refused with text 267, so the win has
    // to exceed the stake. With 100 the button comes on, and going back to the caption must switch
    // it off again.
    Choose(w.cbStakes, "20.00");
    Choose(w.cbPayouts, "20.00");
    EXPECT_EQ(messages.Shown.last(), texts.Text(267));
    EXPECT_FALSE(w.btnGenBet->isEnabled());
    Choose(w.cbPayouts, "100.00");
    EXPECT_TRUE(w.btnGenBet->isEnabled());
    Choose(w.cbPayouts, w.cbPayouts->itemText(0));
    EXPECT_EQ(messages.Shown.last(), texts.Text(265));
    EXPECT_FALSE(w.btnGenBet->isEnabled());
}

TEST_F(DizUvoBetTest, AGeneratedCouponIsShownPlacedAndPrinted) {
    TRegistryPrinterCfg printer("Kalvio");
    printer.SetPrnTypeSelected(true);
    printer.SetIsTillRollPrinter(true);
    Put(keys::Data, "ReceiptType", QStringLiteral("0"));
    platform::TRecordingPrintSurface surface;
    const TDrawerProbe drawer;
    // PlaceCoupon opens this dialog itself, so the answer has to be queued before the call.
    modal.QueueFor<TF_SelectReceiptType>([](TF_SelectReceiptType& r) { r.btnOkClick(); });

    Choose(w.cbStakes, "5.00");
    Choose(w.cbPayouts, "50.00");
    w.GenerateCoupon();
    ASSERT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
    ASSERT_GT(w.MatchDisplay->MatchCount, 1);
    EXPECT_EQ(w.MatchDisplay->MatchCount, w.Coupon.Count());
    EXPECT_EQ(w.MatchDisplay->Values[2]->text(), "5.00");
    EXPECT_TRUE(w.MatchDisplay->Values[2]->isVisible());
    EXPECT_TRUE(w.MatchDisplay->Captions[4]->isVisible());
    EXPECT_EQ(w.MatchDisplay->Values[1]->text(), "50.00");
    EXPECT_TRUE(w.MatchDisplay->Headings[0]->text().startsWith("Premier Division ,  "));
    EXPECT_TRUE(w.btnAccept->isEnabled());
    const QString firstMatch = w.Coupon.Items.at(0).Event;

    w.PlaceCoupon();
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
    EXPECT_EQ(modal.Opened, QStringList({"TF_SelectReceiptType"}));
    EXPECT_GT(w.PlacedBetId, 0);
    EXPECT_EQ(surface.JobsStarted, 1);
    const QString printed = surface.TextLines().join(u'\n');
    EXPECT_TRUE(printed.contains(w.ReceiptNumber)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(firstMatch)) << printed.toStdString();
    EXPECT_FALSE(w.btnAccept->isEnabled());
    EXPECT_EQ(w.MatchDisplay->MatchCount, 0);
    EXPECT_EQ(w.btnCancel->text(), texts.Text(8));
    EXPECT_EQ(drawer.Pulses(), 1);

    // The same coupon again is answered with the bet the server holds: no second bet.
    const int placed = w.PlacedBetId;
    // Baseline for the second placement: another booking would add an entry to the server's log.
    const qsizetype bets = server->Log().count(" bet=");
    w.PlaceCoupon();
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
    EXPECT_EQ(w.PlacedBetId, placed);
    EXPECT_EQ(server->Log().count(" bet="), bets);
}

TEST_F(DizUvoBetTest, ACouponTheServerCannotMakeIsNotShown) {
    const TDrawerProbe drawer;
    // Set directly because the lists keep the button disabled for 20 against 20. GenerateCoupon
    // then has to cope with the pair itself, reporting text 66 and leaving nothing to accept.
    w.Stake = 20;
    w.Payout = 20;
    w.GenerateCoupon();
    EXPECT_EQ(messages.Shown, QStringList({texts.Text(66)}));
    EXPECT_FALSE(w.btnAccept->isEnabled());
    EXPECT_EQ(w.MatchDisplay->MatchCount, 0);
    EXPECT_EQ(drawer.Pulses(), 0);
}

// The texts of a generated-bet receipt as printed on a till roll or on a sheet.
std::vector<platform::TPrintOp> PrintedTexts(const TDizUvoCoupon& coupon, const TUBBet& bet,
                                             bool tillRoll) {
    TRegistryPrinterCfg printer("Kalvio");
    printer.SetPrnTypeSelected(true);
    printer.SetIsTillRollPrinter(tillRoll);
    // Handed to nobody, so it has to exist before the receipt printer that draws on it.
    platform::TRecordingPrintSurface surface;
    {
        // The inner block destroys the receipt printer before the surface is read, so anything it
        // still does at its end is recorded too.
        TReceiptPrinter receipt("Kalvio");
        TDizUvoReceipt(coupon, "100123", bet, QString()).Print(receipt);
    }
    return surface.Texts();
}

TEST_F(MatchDisplayTest, ReceiptLayoutsListEveryItemAndTheTotals) {
    AgentData.ReceiptHeader = "Corner Shop";
    AgentData.Currency = "EUR";
    TDizUvoCoupon coupon;
    coupon.ReadItems(Reply("ITEM_COUNT=2\nFIX_1_League=Premier\nFIX_1_Event=A - B\n"
                           "FIX_1_Team=A\nFIX_1_Objectid=1\nFIX_2_League=First\n"
                           "FIX_2_Event=C - D\nFIX_2_Team=D\nFIX_2_Objectid=2"));
    coupon.TransTimeText = "05/01/2011 15:30:00";
    TUBBet bet;
    // Without a win tax the win after tax equals the win with bonus, 55.5 in both fields.
    bet.NetStake.SetValue(5);
    bet.MaxWinAfterTax.SetValue(55.5);
    bet.MaxWinWithBonus.SetValue(55.5);
    for (bool tillRoll : {true, false}) {
        QStringList lines;
        for (const platform::TPrintOp& op : PrintedTexts(coupon, bet, tillRoll))
            lines << op.Text;
        for (const QString& text : {QString("Corner Shop"), QString("100123"), QString("A - B"),
                                    QString("D"), QString("55.50")})
            EXPECT_TRUE(lines.join('\n').contains(text)) << tillRoll << ": " << text.toStdString()
                                                         << " in " << lines.join('|').toStdString();
        // indexOf compares whole texts, so the second event must be drawn in one piece, and the
        // items keep the coupon's order.
        EXPECT_LT(lines.indexOf("A - B"), lines.indexOf("C - D")) << tillRoll;
    }
}

// With a win tax each caption goes with its own amount on both layouts: before tax the win
// with its bonus, after tax what the customer is paid.
TEST_F(MatchDisplayTest, TheWinTaxLinesPairEachCaptionWithItsOwnAmount) {
    AgentData.Currency = "EUR";
    TDizUvoCoupon coupon;
    coupon.ReadItems(Reply("ITEM_COUNT=1\nFIX_1_League=Premier\nFIX_1_Event=A - B\n"
                           "FIX_1_Team=A\nFIX_1_Objectid=1"));
    TUBBet bet;
    // The amounts agree with each other: 100 + 10 bonus = 110, and the tax is held as a negative
    // number, so 110 - 11 = 99. All the wins differ, so a caption paired with the wrong one shows
    // up.
    bet.NetStake.SetValue(10);
    bet.MaxWin.SetValue(100);
    bet.WinBonus.SetValue(10);
    bet.MaxWinWithBonus.SetValue(110);
    bet.WinTax.SetValue(-11);
    bet.MaxWinAfterTax.SetValue(99);
    bet.WinBeforeTaxCaption = "Win before tax";
    bet.WinAfterTaxCaption = "Win after tax";
    bet.WinTaxText = "Win tax";
    for (bool tillRoll : {true, false}) {
        SCOPED_TRACE(tillRoll);
        const std::vector<platform::TPrintOp> texts = PrintedTexts(coupon, bet, tillRoll);
        // The texts drawn on the caption's line, joined.
        const auto lineWith = [&texts](const QString& caption) {
            // The first text equal to the caption fixes the height, and every text at that height
            // is then joined in drawing order. If the caption was not printed, y stays -1 and the
            // line normally comes out empty, which fails the checks below.
            int y = -1;
            for (const platform::TPrintOp& op : texts)
                if (y < 0 && op.Text == caption)
                    y = op.Rect.y();
            QStringList line;
            for (const platform::TPrintOp& op : texts)
                if (op.Rect.y() == y)
                    line << op.Text.trimmed();
            return line.join(u'|');
        };
        // Only the end of the line is compared, so a currency may stand before the amount.
        EXPECT_TRUE(lineWith("Win before tax").endsWith("110.00"))
            << lineWith("Win before tax").toStdString();
        EXPECT_TRUE(lineWith("Win after tax").endsWith("99.00"))
            << lineWith("Win after tax").toStdString();
    }
}

// The transaction time as long as a locale writes it stays whole on a roll of 36 characters
// (80 mm) and of 24 (58 mm).
TEST_F(MatchDisplayTest, TheTillRollKeepsTheLongestLocaleDateTimeWhole) {
    TDizUvoCoupon coupon;
    coupon.ReadItems(Reply("ITEM_COUNT=1\nFIX_1_League=Premier\nFIX_1_Event=A - B\n"
                           "FIX_1_Team=A\nFIX_1_Objectid=1"));
    coupon.TransTimeText = LongestLocaleDateTime();
    TRegistryPrinterCfg printer("Kalvio");
    printer.SetPrnTypeSelected(true);
    printer.SetIsTillRollPrinter(true);
    for (const int characters : {36, 24}) {
        SCOPED_TRACE(characters);
        platform::TRecordingPrintSurface surface;
        // Ten units of width for each character: 360 for the wide roll, 240 for the narrow one. It
        // is set before the receipt printer is created, so the layout starts from this width.
        surface.Width = characters * 10;
        {
            TReceiptPrinter receipt("Kalvio");
            TDizUvoReceipt(coupon, "100123", TUBBet(), QString()).Print(receipt);
        }
        ExpectWholeOnThePage(surface, coupon.TransTimeText);
    }
}

} // namespace
