/*
 * Checks how the reply to a money request is turned into an answer: booked, refused or unknown.
 * Each case pairs a request, built by Sent, with the text of a reply, and TMoneyReplies::Read
 * judges the two together. A reply that is cut short, garbled or at odds with its request must
 * come out as unknown, so that money is neither taken as booked nor as refused on half a message.
 * A separate test covers whether cash changes hands.
 */
#include "ledger/MoneyReplies.h"
#include "foundation/BaseStringList.h"

#include <gtest/gtest.h>

namespace {

// Builds the request a reply is judged against. AmountCents is 12.50 in every case, while the
// deposits ask for 25.00 in their AMOUNT field; the deposit booked with AMOUNT=25.00 thus shows
// that the field is what the reply has to match.
TMoneyRequestRecord Sent(TMoneyKind kind, QStringList fields, const QString& data = QString()) {
    TMoneyRequestRecord r;
    r.Kind = kind;
    r.Fields = std::move(fields);
    r.Data = data;
    r.AmountCents = 1250;
    return r;
}

// The six time fields a booked bet must carry. It ends in a line break and is put last in a reply.
const QString BetTime =
    QStringLiteral("DATEDAY=1\nDATEMONTH=12\nDATEYEAR=2026\nDATEHOUR=14\nDATEMIN=2\nDATESEC=9\n");

struct TCase {
    const char* what;
    TMoneyKind kind;
    QStringList fields;
    QString data;
    QString reply;
    TMoneyState state;
    // Given only for booked cases, as the test looks at the number in no other state.
    QString number = QString();
};

class MoneyRepliesTest : public ::testing::TestWithParam<TCase> {};

TEST_P(MoneyRepliesTest, ABookingIsBelievedOnlyWithItsFieldsInForm) {
    const TCase& c = GetParam();
    TBaseStringList reply;
    reply.SetText(c.reply);
    const TMoneyAnswer answer = TMoneyReplies::Read(Sent(c.kind, c.fields, c.data), reply);
    // Compared as int so that a failure prints the two states as plain numbers.
    EXPECT_EQ(int(answer.State), int(c.state)) << c.what;
    if (c.state == TMoneyState::Booked) {
        EXPECT_EQ(answer.Number, c.number) << c.what;
    }
}

const QStringList Deposit{QStringLiteral("AMOUNT=25.00"), QStringLiteral("RND=9")};
// A booked payout takes its number from this RECEIPT: the reply brings only PAYID=900001, yet
// 100005 is expected.
const QStringList Payout{QStringLiteral("Type=2"), QStringLiteral("RECEIPT=100005")};
// The reply must name the withdrawal by WID; without it even ERRCODE=0 stays unknown. forc=0 marks
// a payout that is not forced.
const QStringList Withdrawal{QStringLiteral("rcode=1234"), QStringLiteral("forc=0"),
                             QStringLiteral("wid=77")};
using S = TMoneyState;

// A nonzero ERRCODE, negative or positive, means refused, but 0 alone never means booked. The bet
// cut inside RECEIPT shows why: of 105001 only 10 arrived, which is still a good number, and just
// the missing time gives the cut away. In the same way a deposit needs its AMOUNT, a payout its
// PAYID and a new account its ACCOUNT. The registered payout has no ERRCODE at all and is booked
// on PAYID alone.
INSTANTIATE_TEST_SUITE_P(
    EveryMoneyCommand, MoneyRepliesTest,
    ::testing::Values(
        TCase{"bet booked",
              TMoneyKind::Bet,
              {},
              {},
              "ERRCODE=0\nBETID=5001\nRECEIPT=105001\nGROSSTAKE=10.00\n" + BetTime,
              S::Booked,
              "105001"},
        TCase{"bet cut inside RECEIPT",
              TMoneyKind::Bet,
              {},
              {},
              "ERRCODE=0\nBETID=5001\nRECEIPT=10",
              S::Unknown},
        TCase{"bet without time",
              TMoneyKind::Bet,
              {},
              {},
              "ERRCODE=0\nBETID=5001\nRECEIPT=105001",
              S::Unknown},
        TCase{"bet receipt not a number",
              TMoneyKind::GeneratedBet,
              {},
              {},
              "ERRCODE=0\nBETID=5001\nRECEIPT=10x\n" + BetTime,
              S::Unknown},
        TCase{"bet refused",
              TMoneyKind::Bet,
              {},
              {},
              "ERRCODE=-3516\nBETERRMSG=Too much",
              S::Refused},
        TCase{"bet ERRCODE garbled", TMoneyKind::Bet, {}, {}, "ERRCODE=0x", S::Unknown},
        TCase{"deposit booked",
              TMoneyKind::Deposit,
              Deposit,
              {},
              "ERRCODE=0\nRECEIPT=31\nAMOUNT=25.00",
              S::Booked,
              "31"},
        TCase{"deposit of another amount",
              TMoneyKind::Deposit,
              Deposit,
              {},
              "ERRCODE=0\nRECEIPT=31\nAMOUNT=2.50",
              S::Unknown},
        TCase{"deposit cut before AMOUNT",
              TMoneyKind::Deposit,
              Deposit,
              {},
              "ERRCODE=0\nRECEIPT=31",
              S::Unknown},
        TCase{"deposit refused",
              TMoneyKind::Deposit,
              Deposit,
              {},
              "ERRCODE=3\nERRMSG=No",
              S::Refused},
        TCase{"payout registered",
              TMoneyKind::WinPayout,
              Payout,
              {},
              "PAYID=900001",
              S::Booked,
              "100005"},
        TCase{"payout cut after ERRCODE=0",
              TMoneyKind::WinPayout,
              Payout,
              {},
              "ERRCODE=0\nERRMS",
              S::Unknown},
        TCase{"payout already paid",
              TMoneyKind::WinPayout,
              Payout,
              {},
              "ERRCODE=4\nPAYID=0",
              S::Refused},
        TCase{"account payout done",
              TMoneyKind::AccountPayout,
              Withdrawal,
              {},
              "ERRCODE=0\nWID=77",
              S::Booked,
              "77"},
        TCase{"account payout without WID",
              TMoneyKind::AccountPayout,
              Withdrawal,
              {},
              "ERRCODE=0",
              S::Unknown},
        TCase{"account payout refused",
              TMoneyKind::AccountPayout,
              Withdrawal,
              {},
              "ERRCODE=1605\nERRMSG=Bad code",
              S::Refused},
        TCase{"account opened",
              TMoneyKind::NewAccount,
              {},
              {},
              "ERRCODE=0\nUSERNAME=jo_b\nACCOUNT=3300012",
              S::Booked,
              "3300012"},
        TCase{"account cut before ACCOUNT",
              TMoneyKind::NewAccount,
              {},
              {},
              "ERRCODE=0\nUSERNAME=jo_b",
              S::Unknown},
        TCase{"account refused", TMoneyKind::NewAccount, {}, {}, "ERRCODE=-205", S::Refused}));

TEST(MoneyRepliesCash, AForcedAccountPayoutIsRecordedButNoCashLeaves) {
    TBaseStringList reply;
    reply.SetText(QStringLiteral("ERRCODE=0\nWID=77"));
    // This request carries its values in Data, joined by &, and leaves Fields empty, so forc=1
    // stands only there. The last check reads the same reply for a payout with forc=0, where cash
    // does leave.
    const auto forced = TMoneyReplies::Read(
        Sent(TMoneyKind::AccountPayout, {}, QStringLiteral("rcode=0000&forc=1&comment=x&wid=77")),
        reply);
    EXPECT_EQ(forced.State, TMoneyState::Booked);
    EXPECT_FALSE(forced.Cash);
    EXPECT_TRUE(TMoneyReplies::Read(Sent(TMoneyKind::AccountPayout, Withdrawal), reply).Cash);
}

} // namespace
