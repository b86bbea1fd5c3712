/*
 * Checks how NAME=VALUE server replies become fields of bet and deposit records, and which
 * problems are kept, returned or thrown. Each test builds a reply with Reply, reads it into a
 * record directly or through TPlaceReply::Read, then compares the result code, the fields and the
 * formatted texts. The fixture's bet is new for each test but reused within one, so a later reply
 * also shows what happens to values an earlier one left.
 */
#include "betting/UBBet.h"
#include "betting/PlaceRequest.h"
#include "foundation/Errors.h"
#include "platform/Locale.h"

#include "tests/common/Replies.h"
#include "tests/settings/SettingsFixture.h"

namespace {

// Bet replies are read on a temporary store (the minimum stake lives there), with fixed date
// formats and scripted messages.
class UBBetTest : public SettingsTest {
protected:
    // Fixed patterns make the expected "15/11/2017 12:05:09" independent of the locale the suite
    // runs under.
    static platform::LocaleFormats Formats() {
        platform::LocaleFormats formats;
        formats.shortDateFormat = "dd/MM/yyyy";
        formats.longTimeFormat = "HH:mm:ss";
        return formats;
    }
    // Minute and second have one digit on purpose: the formatted time must pad them to 05 and 09,
    // while Time.Minute keeps the "5" as sent.
    const QString Date =
        "DATEDAY=15\nDATEMONTH=11\nDATEYEAR=2017\nDATEHOUR=12\nDATEMIN=5\nDATESEC=9\n";
    // Declared before bet, so the formats are in force when bet is constructed and until after it
    // is destroyed.
    platform::ScopedLocale locale{Formats()};
    TUBBet bet;
};

TEST_F(UBBetTest, AcceptedBetDetails) {
    EXPECT_EQ(bet.ReadBetReply(Reply("ERRCODE=0\nBETID=77\nNETSTAKE=9.50\nGROSSTAKE=10\n"
                                     "STAKETAX=0.50\nWINTAX=11\nWINBONUS=10\nMAXWIN=100\n"
                                     "WBDESC=null\nWTDESC=Win tax\nWINBTCAPTION=Before\n"
                                     "WINATCAPTION=After\nTRANSNUM=T-1\nPREBETCODE=PB9\nXBDO=1\n" +
                                     Date)),
              0);
    EXPECT_EQ(bet.BetID, 77);
    // Taxes arrive positive and are held as deductions, so 0.50 becomes -0.50.
    EXPECT_EQ(bet.StakeTax.ToText(), "-0.50");
    EXPECT_EQ(bet.WinTax.ToText(), "-11.00");
    // MAXWIN 100 plus WINBONUS 10 gives 110; taking off WINTAX 11 leaves 99.
    EXPECT_EQ(bet.MaxWinWithBonus.ToText(), "110.00");
    EXPECT_EQ(bet.MaxWinAfterTax.ToText(), "99.00");
    // WBDESC was sent as the word null, which must read as no text.
    EXPECT_EQ(bet.WinBonusText, "");
    EXPECT_EQ(bet.WinTaxText, "Win tax");
    EXPECT_EQ(bet.TransTimeText(), "15/11/2017 12:05:09");
    EXPECT_EQ(bet.Time.Minute, "5");
    EXPECT_EQ(bet.PreBetCode, "PB9");
    EXPECT_TRUE(bet.XbdoFlag);
    EXPECT_TRUE(bet.ReadProblem.isEmpty());
    EXPECT_TRUE(messages.Shown.isEmpty());

    // A zero tax and an empty one must both read as 0.00, without a minus sign from the negation.
    TUBBet noTax;
    noTax.ReadBetReply(Reply("ERRCODE=0\nWINTAX=0\nSTAKETAX=\n" + Date));
    EXPECT_EQ(noTax.WinTax.ToText(), "0.00");
    EXPECT_EQ(noTax.StakeTax.ToText(), "0.00");
}

// The record takes in a refusal and tells nothing; what the agent is told of it is placement's,
// read from the same reply.
TEST_F(UBBetTest, RefusalsAndTheirMessages) {
    // Stored before the reply is read, because the refusal's text is completed with it: 2 is told
    // as 2.00.
    settings.WriteParamText("MINSTAKE_PARAM", "2");
    const TPlaceReply low =
        TPlaceReply::Read(Reply("ERRCODE=-3523\nBETERRMSG=Stake too low, minimum"), bet);
    EXPECT_EQ(low.Code, -3523);
    EXPECT_EQ(low.Told, QStringList{"Stake too low, minimum 2.00"});

    EXPECT_EQ(bet.ReadBetReply(Reply("ERRCODE=-3522\nBETERRMSG=Too much\nMAXBET=50")), -3522);
    EXPECT_EQ(bet.MaxBet, "50");
    // A refusal that could be read is no read problem, although its code is negative.
    EXPECT_TRUE(bet.ReadProblem.isEmpty());

    const TPlaceReply closed = TPlaceReply::Read(Reply("ERRCODE=-1\nBETERRMSG=Event closed"), bet);
    EXPECT_EQ(closed.Code, -1);
    // This reply has no MAXBET, so the 50 from the refusal before it must be gone.
    EXPECT_EQ(bet.MaxBet, "");
    EXPECT_EQ(closed.Told, QStringList{"Event closed"});
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
}

// An unreadable ERRCODE is a read error; an accepted bet with an unreadable time stays accepted
// (the server has it), with the time shown as unreadable and what the agent is to be told.
TEST_F(UBBetTest, UnreadableRepliesAreReportedAsErrors) {
    struct Case {
        QString reply;
        int result;
        const char* message;
    };
    const Case cases[] = {
        {"ERRCODE=abc", TUBBet::ReadError,
         "A error occured when updating bet data: 'abc' is not a valid integer value"},
        {"BETID=1", TUBBet::ReadError,
         "A error occured when updating bet data: '' is not a valid integer value"},
        {"ERRCODE=0\nPREBETCODE=PB1\nDATEDAY=1\nDATEMONTH=13\nDATEYEAR=2017\nDATEHOUR=0"
         "\nDATEMIN=0\nDATESEC=0",
         0, "A error occured when updating bet data: Invalid argument to date encode"},
    };
    for (const Case& c : cases) {
        messages.Shown.clear();
        // A new record for each case, so no problem text or code can be left from the case before.
        TUBBet fresh;
        EXPECT_EQ(fresh.ReadBetReply(Reply(c.reply)), c.result) << c.message;
        EXPECT_EQ(fresh.ReadProblem, c.message);
        EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
        if (c.result == 0) {
            EXPECT_EQ(fresh.TransTimeText(), TTransactionTime::UnreadableText);
            EXPECT_EQ(fresh.PreBetCode, "PB1");
        }
    }
}

TEST_F(UBBetTest, DepositReply) {
    TUBDeposit deposit;
    deposit.ReadDepositReply(Reply("TRANSNUM=D-5\n" + Date));
    EXPECT_EQ(deposit.TransNum, "D-5");
    EXPECT_EQ(deposit.TransTimeText(), "15/11/2017 12:05:09");
    TUBDeposit bad;
    // Unlike a bet, a deposit throws on an unreadable date; its number is already set by then and
    // stays readable.
    EXPECT_THROW(bad.ReadDepositReply(Reply("TRANSNUM=D-6\nDATEDAY=x")), EKalvioError);
    EXPECT_EQ(bad.TransNum, "D-6");
}

} // namespace
