/*
 * Takes a bet slip from its request fields to the printed receipt. The first tests work on the
 * request and reply rules alone; PlaceBetTest adds a window whose requests fail, and
 * PlaceBetServerTest runs the same window against a demo server. Both fixtures hand the window a
 * pointer to their own slip, so results are read from either. Agent answers and drivers for modal
 * windows are queued before the call that needs them, and what was shown, asked or opened is read
 * from the recorders afterwards. Where a table of cases shares one window, recorders and ids are
 * reset between rounds as the checks need it.
 */
#include "BettingWindowFixture.h"

#include "betting/BetSlip.h"
#include "betting/EventLookup.h"
#include "betting/PlaceRequest.h"
#include "betting/UBBet.h"
#include "betting/windows/Authorise.h"
#include "betting/windows/PlaceBet.h"
#include "betting/windows/SelectReceiptType.h"
#include "foundation/TextUtils.h"
#include "platform/EscPosLink.h"
#include "platform/Random.h"
#include "platform/RecordingPrintSurface.h"
#include "printing/CounterStatus.h"
#include "settings/RegistryPrinterCfg.h"
#include "tests/common/DrawerProbe.h"

#include "tests/common/ScriptedReply.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cstdlib>
#include <functional>

namespace {

// Bet types of the three selections: all different, so that their order shows.
constexpr int BetTypes[] = {1, 7, 3};

// Selection n (from 1) with outcome 100 + n at odds 1.5.
void AddSelections(TBetSlip400& slip, int count) {
    // Numbering goes on from the selections the slip already holds: with three in it, one more
    // becomes selection 4 with event 14, outcome 104 and, by (4 - 1) % 3 = 0, bet type 1 again.
    for (int n = slip.Count() + 1; count-- > 0; ++n) {
        auto s = std::make_unique<TBetEvent400>(
            BetTypes[(n - 1) % 3], n, 10 + n, 0, 1, QStringLiteral("E%1").arg(n),
            QStringLiteral("Match result"), QStringLiteral("League"),
            QStringLiteral("Home %1 v Away %1").arg(n), QString(), 0, 4, 100 + n,
            QStringLiteral("Home"), QStringLiteral("1"), TOdds::FromValue(1.5));
        ASSERT_TRUE(slip.AddSelection(s));
    }
}

QStringList Names(const QStringList& lines) {
    QStringList names;
    for (const QString& line : lines)
        names.append(line.section(u'=', 0, 0));
    return names;
}

// The fields have a fixed order with one BET_TYPE_n per selection near the front, so with three
// selections RND stands at index 12 and OBJ_DATA_ARR at 13, which the index checks below rely on.
TEST(PlaceRequestTest, AllSelectionsAreSentInTheServersOrder) {
    TBetSlip400 slip;
    AddSelections(slip, 3);
    slip.Stake = 2;
    slip.RandomNumber = 4000000000u; // above the signed range: sent unsigned
    const QStringList fields = TPlaceRequest::Fields(slip);
    EXPECT_EQ(Names(fields),
              QStringList({"BET_TYPE", "BET_TYPE_1", "BET_TYPE_2", "BET_TYPE_3", "LC",
                           "COUPON_TYPE", "MCOUNT", "STAKE", "OBJECTS_ARR", "EVENT_ARR", "ODDS_ARR",
                           "TOT_ODDS", "RND", "OBJ_DATA_ARR"}));
    const QStringList expected{"BET_TYPE=35000",    "BET_TYPE_1=1", "BET_TYPE_2=7",
                               "BET_TYPE_3=3",      "LC=35000",     "COUPON_TYPE=35000",
                               "MCOUNT=3",          "STAKE=2.00",   "OBJECTS_ARR=101,102,103",
                               "EVENT_ARR=11,12,13"};
    EXPECT_EQ(fields.mid(0, expected.size()), expected);
    // Read as a signed 32-bit number, 4000000000 would go out as -294967296.
    EXPECT_EQ(fields.at(12), "RND=4000000000");
    EXPECT_EQ(fields.at(13).section(u'=', 1).split(u';').size(), 3);
}

// A placement whose answer was lost goes again as the very same request, so the server can
// book it once; a changed slip, an answer or a new slip make a new request, never number 0.
TEST(PlaceRequestTest, TheRequestNumberStaysUntilTheBetChangesOrIsAnswered) {
    platform::TFixedRandom random;
    random.Queue(4242);
    TBetSlip400 slip;
    AddSelections(slip, 3);
    slip.Stake = 2;
    const QStringList first = TPlaceRequest::Compose(slip);
    EXPECT_EQ(first.at(12), "RND=4242");
    // Each check number is made from the request number and the selection's outcome, here 101 to
    // 103, so a new request number has to renew them all before the object data is written.
    for (int i = 0; i < slip.Count(); ++i)
        EXPECT_EQ(slip.Item(i)->CheckNumber, TCheckNumber::MakeCheckNumber(4242, 101 + i)) << i;
    EXPECT_EQ(first.last(), "OBJ_DATA_ARR=" + slip.ObjectDataArray());
    EXPECT_EQ(TPlaceRequest::Compose(slip), first);

    // The steps build on one another, so their order counts: the slip holds three selections after
    // the first, four after the next two and one after the last.
    const struct {
        const char* what;
        std::function<void(TBetSlip400&)> change;
        const char* rnd;
    } steps[] = {
        {"another stake", [](TBetSlip400& s) { s.Stake = 3; }, "RND=7001"},
        {"another selection", [](TBetSlip400& s) { AddSelections(s, 1); }, "RND=7002"},
        {"an answer", [](TBetSlip400& s) { s.RequestAnswered(); }, "RND=7003"},
        {"a cleared slip",
         [](TBetSlip400& s) {
             s.Clear();
             AddSelections(s, 1);
         },
         "RND=7004"},
    };
    for (const auto& step : steps) {
        step.change(slip); // new selections draw their own first check numbers
        // This 0 must be thrown away and a second number drawn; a request that took it would show
        // RND=0 in the check.
        random.Queue(0);   // never a request number
        random.Queue(std::atoi(step.rnd + 4));
        // RND moves with the number of BET_TYPE_n fields: nine other fields come before it, so it
        // stands at index 12 for three selections, 13 for four and 10 for one.
        EXPECT_EQ(TPlaceRequest::Compose(slip).at(slip.Count() + 9), step.rnd) << step.what;
    }
}

// The enabled flag outweighs the feature: without it ERRMSG is the text to show, whatever the
// feature says. With it, the feature decides between the question and BETERRMSG.
TEST(PlaceReplyTest, ARefusedStakeLeadsToAuthorisationOnlyWhenBothAllowIt) {
    using R = TPlaceReply::TStakeRefusal;
    const struct {
        bool enabled, featureOff;
        R refusal;
    } cases[] = {
        {true, false, R::AskAuthorisation},
        {true, true, R::ShowBetErrMsg},
        {false, false, R::ShowErrMsg},
        {false, true, R::ShowErrMsg},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TPlaceReply::StakeRefusal(c.enabled, c.featureOff), c.refusal)
            << c.enabled << c.featureOff;
    for (int code : {-3516, -3522, -3800})
        EXPECT_TRUE(TPlaceReply::IsStakeRefusal(code)) << code;
    // The neighbours -3521 and -3523 and the positive 3522 show that exact codes count, not a
    // range or the absolute value.
    for (int code : {0, -3523, -3521, 3522, 1108})
        EXPECT_FALSE(TPlaceReply::IsStakeRefusal(code)) << code;
}

// Placement without a server: every request fails, so anything sent shows texts 384 and 385.
class PlaceBetTest : public BettingWindowTest {
protected:
    PlaceBetTest() {
        for (int n : {42, 373, 384, 385})
            texts.StoreText(QStringLiteral("TEXTSTRING(%1)").arg(n),
                            QStringLiteral("Text %1").arg(n));
        AddSelections(slip, 3);
        place.Slip = &slip;
    }
    QString RequestFailed() { return texts.Text(384) + ", " + texts.Text(385); }

    // Declared before place, so it is destroyed after the window that points at it.
    TBetSlip400 slip;
    TF_PlaceBet place{nullptr};
};

// An empty stake and one that is no number are refused with the same text as one below the
// minimum. The minimum itself is allowed: 2 against 2.0 goes on to the request.
TEST_F(PlaceBetTest, AStakeBelowTheMinimumIsRefusedBeforeAnyRequest) {
    settings.WriteParamFloat("MINSTAKE_PARAM", 2.0);
    const struct {
        const char* stake;
        bool sent;
    } cases[] = {{"1.99", false}, {"2", true}, {"2.00", true}, {"", false}, {"abc", false}};
    for (const auto& c : cases) {
        messages.Shown.clear();
        messages.Beeps = 0;
        place.EnteredStake = c.stake;
        // A refused stake and a failed request both give Failed; the message checked next tells
        // whether a request went out.
        EXPECT_EQ(place.PlaceBet(), TF_PlaceBet::Failed) << c.stake;
        EXPECT_EQ(messages.Shown, QStringList({c.sent ? RequestFailed() : texts.Text(42)}))
            << c.stake;
        EXPECT_EQ(messages.Beeps, 1) << c.stake;
        EXPECT_EQ(slip.Count(), 3) << "the slip stays for a new attempt";
        EXPECT_EQ(slip.Stake, ParseNumber(c.stake));
        EXPECT_FALSE(place.BetRecord) << "the record lives for one placement";
    }
}

// A "PLACE" reply is read once, below the window: into the bet record and into what the agent
// is told and asked, each text once, nothing shown on the way.
TEST_F(PlaceBetTest, APlaceReplyIsReadIntoWhatTheAgentIsTold) {
    // The refusal with code -3523 gets this minimum added to its text: "Too high" becomes "Too
    // high 2.00".
    settings.WriteParamFloat("MINSTAKE_PARAM", 2.0);
    const QString refused = "BETID=77\nMAXBET=50.00\nBETERRMSG=Too high\nERRMSG=Limit reached\n";
    // For -3800 BETERRMSG is told in each of the three cases. The question follows if server and
    // feature allow it, a missing permission from the server adds ERRMSG, and with the feature off
    // nothing is added, since the text to show is the one already told.
    const struct {
        QString reply;
        bool featureOff;
        int code;
        QStringList told;
        bool ask;
    } cases[] = {
        {"ERRCODE=-3522\nAuthorizeEnabled=1\n" + refused, false, -3522, {}, true},
        {"ERRCODE=-3522\nAuthorizeEnabled=1\n" + refused, true, -3522, {"Too high"}, false},
        {"ERRCODE=-3516\nAuthorizeEnabled=0\n" + refused, false, -3516, {"Limit reached"}, false},
        {"ERRCODE=-3800\nAuthorizeEnabled=1\n" + refused, false, -3800, {"Too high"}, true},
        {"ERRCODE=-3800\nAuthorizeEnabled=1\n" + refused, true, -3800, {"Too high"}, false},
        {"ERRCODE=-3800\nAuthorizeEnabled=0\n" + refused,
         false,
         -3800,
         {"Too high", "Limit reached"},
         false},
        {"ERRCODE=-3523\n" + refused, false, -3523, {"Too high 2.00"}, false},
        {"ERRCODE=7\nBETERRMSG=Odds changed", false, 7, {"Odds changed"}, false},
        {"ERRCODE=abc",
         false,
         TUBBet::ReadError,
         {"A error occured when updating bet data: 'abc' is not a valid integer value"},
         false},
    };
    for (const auto& c : cases) {
        settings.WriteParamInt("FEATUREID[12]", c.featureOff ? 1 : 0);
        TUBBet record;
        TBaseStringList reply;
        reply.SetText(c.reply);
        // This local is the reply and hides the fixture's window of the same name.
        const TPlaceReply place = TPlaceReply::Read(reply, record);
        EXPECT_EQ(place.Code, c.code) << c.reply.toStdString();
        EXPECT_EQ(place.Told, c.told) << c.reply.toStdString();
        EXPECT_EQ(place.AskAuthorisation, c.ask) << c.reply.toStdString();
        // MAXBET is taken over for -3516 and -3522. With -3800 and -3523 the reply carries it too,
        // yet the record's field stays empty.
        EXPECT_EQ(record.MaxBet, TPlaceReply::IsStakeRefusal(c.code) && c.code != -3800
                                     ? QString("50.00")
                                     : QString())
            << c.reply.toStdString();
    }
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
}

// The reply of "PLACE" with the answer the agent gives to the authorisation question.
TEST_F(PlaceBetTest, EachReplyIsReportedOnceAndOnlyAnAcceptedBetGoesOn) {
    const QString time = "\nDATEDAY=15\nDATEMONTH=11\nDATEYEAR=2017\nDATEHOUR=12\nDATEMIN=5"
                         "\nDATESEC=9";
    const QString refused = "BETID=77\nMAXBET=50.00\nBETERRMSG=Too high\nERRMSG=Limit reached\n";
    // Answering No keeps the server's code as the result and shows nothing more. Yes opens the
    // authorisation window, and closing that turns the result into 99.
    const struct {
        QString reply;
        bool featureOff;
        platform::TAnswer answer;
        int result;
        QStringList shown;
        bool asked;
    } cases[] = {
        {"ERRCODE=0\nRECEIPT=100042\nBETID=42" + time, false, platform::TAnswer::No, 0, {}, false},
        {"ERRCODE=-3522\nAuthorizeEnabled=1\n" + refused,
         false,
         platform::TAnswer::No,
         -3522,
         {},
         true},
        {"ERRCODE=-3522\nAuthorizeEnabled=1\n" + refused,
         true,
         platform::TAnswer::No,
         -3522,
         {"Too high"},
         false},
        {"ERRCODE=-3516\nAuthorizeEnabled=0\n" + refused,
         false,
         platform::TAnswer::No,
         -3516,
         {"Limit reached"},
         false},
        // The record shows the bet's message of this refusal itself; placement adds ERRMSG.
        {"ERRCODE=-3800\nAuthorizeEnabled=0\n" + refused,
         false,
         platform::TAnswer::No,
         -3800,
         {"Too high", "Limit reached"},
         false},
        // Cancelled authorisation (no driver queued: the window is closed at once).
        {"ERRCODE=-3516\nAuthorizeEnabled=1\n" + refused,
         false,
         platform::TAnswer::Yes,
         99,
         {},
         true},
        {"ERRCODE=-3501\nBETERRMSG=Event closed",
         false,
         platform::TAnswer::No,
         -3501,
         {"Event closed"},
         false},
        {"ERRCODE=7\nBETERRMSG=Odds changed",
         false,
         platform::TAnswer::No,
         7,
         {"Odds changed"},
         false},
    };
    for (const auto& c : cases) {
        settings.WriteParamInt("FEATUREID[12]", c.featureOff ? 1 : 0);
        messages.Shown.clear();
        messages.Questions.clear();
        // An answer is queued only where a question is due; a spare one would wait for the
        // question of a later case.
        if (c.asked)
            messages.QueueAnswer(c.answer);
        // PlaceBet leaves no record behind, so a direct call of ReadPlaceReply needs one made
        // here.
        place.BetRecord = std::make_unique<TUBBet>();
        // The window is the same in each case: without this the 42 of the accepted bet would still
        // stand when the refusals are checked.
        place.PlacedBetId = 0;
        TBaseStringList reply;
        reply.SetText(c.reply);
        EXPECT_EQ(place.ReadPlaceReply(reply), c.result) << c.reply.toStdString();
        EXPECT_EQ(messages.Shown, c.shown) << c.reply.toStdString();
        EXPECT_EQ(messages.Questions, c.asked ? QStringList({texts.Text(373)}) : QStringList())
            << c.reply.toStdString();
        // Several refusals carry BETID=77, which must not pass for a placed bet.
        EXPECT_EQ(place.PlacedBetId, c.result == 0 ? 42 : 0) << c.reply.toStdString();
    }
    // The first case set this number and it is not reset between cases, so the refusals that
    // followed left it alone.
    EXPECT_EQ(place.ReceiptNumber, 100042);
    // Of the two cases that ask, the one answered Yes opens the window and the other does not.
    EXPECT_EQ(modal.Opened, QStringList({"TF_Authorise"}));
}

// Without a readable ERRCODE nobody knows whether the bet is on the server; with ERRCODE 0 the
// server has it, even when a detail such as its time cannot be read.
TEST_F(PlaceBetTest, UnreadableRepliesAreUnknownButAnAcceptedBetStaysAccepted) {
    // BETID=42 stands in both replies but counts only with ERRCODE 0. The second reply names the
    // 31st of February, so the failure comes from the date and not from the code.
    const struct {
        QString reply;
        int result;
        int betId;
    } cases[] = {
        {"BETID=42\nRECEIPT=1", TF_PlaceBet::OutcomeUnknown, 0},
        {"ERRCODE=0\nBETID=42\nRECEIPT=100042\nDATEDAY=31\nDATEMONTH=2\nDATEYEAR=2017"
         "\nDATEHOUR=1\nDATEMIN=1\nDATESEC=1",
         TF_PlaceBet::Accepted, 42},
    };
    for (const auto& c : cases) {
        messages.Shown.clear();
        place.PlacedBetId = 0;
        place.BetRecord = std::make_unique<TUBBet>();
        TBaseStringList list;
        list.SetText(c.reply);
        EXPECT_EQ(place.ReadPlaceReply(list), c.result) << c.reply.toStdString();
        ASSERT_EQ(messages.Shown.size(), 1) << c.reply.toStdString();
        EXPECT_TRUE(messages.Shown.at(0).startsWith("A error occured when updating bet data: "));
        EXPECT_EQ(place.PlacedBetId, c.betId);
    }
    // These read the record the last case left behind, so the accepted reply has to stay last in
    // the table.
    EXPECT_EQ(place.BetRecord->TransTimeText(), TTransactionTime::UnreadableText);
    EXPECT_EQ(place.BetRecord->DetailsError, "Invalid argument to date encode");
}

// An agent who prints receipts hears of a paused or missing printer before the bet goes out.
TEST_F(PlaceBetTest, APrinterThatCannotPrintIsToldBeforeTheBetGoesOut) {
    TRegistryPrinterCfg printer("Kalvio");
    printer.SetPrnTypeSelected(true);
    Put(keys::Data, "ReceiptType", QStringLiteral("0"));
    // The pause holds to the end of the test, so the SMS placement further down meets the same
    // paused printer and its silence comes from the receipt type alone.
    const platform::ScopedPrinterState paused(platform::TPrinterState::Paused);
    place.EnteredStake = "5";
    EXPECT_EQ(place.PlaceBet(), TF_PlaceBet::Failed); // the agent says No: nothing is sent
    EXPECT_EQ(messages.Questions,
              QStringList{"The receipt printer is paused: this bet's receipt cannot print now.\n\n"
                          "Place the bet anyway?"});
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
    EXPECT_EQ(slip.Count(), 3);

    // Yes goes on to the server (none here: the request fails as any other).
    messages.QueueAnswer(platform::TAnswer::Yes);
    EXPECT_EQ(place.PlaceBet(), TF_PlaceBet::Failed);
    EXPECT_EQ(messages.Shown, QStringList{texts.Text(384) + ", " + texts.Text(385)});

    // An SMS receipt needs no printer: no question.
    messages.Questions.clear();
    Put(keys::Data, "ReceiptType", QStringLiteral("1"));
    place.PlaceBet();
    EXPECT_TRUE(messages.Questions.isEmpty());
}

// A thermal printer spoken to directly says itself that it is out of paper.
TEST_F(PlaceBetTest, AThermalPrinterOutOfPaperIsToldBeforeTheBetGoesOut) {
    TRegistryPrinterCfg printer("Kalvio");
    printer.SetPrnTypeSelected(true);
    printer.SetIsTillRollPrinter(true);
    printer.SetTillRollEscPos(true);
    platform::TEscPosOptions options;
    options.Address = "socket://till:9100";
    printer.SetEscPosOptions(options);
    Put(keys::Data, "ReceiptType", QStringLiteral("0"));
    platform::TRecordingEscPosLink link;
    platform::TEscPosStatus status;
    status.PaperOut = true;
    link.SetStatus(status);
    place.EnteredStake = "5";
    EXPECT_EQ(place.PlaceBet(), TF_PlaceBet::Failed); // the agent says No: nothing is sent
    EXPECT_EQ(messages.Questions,
              QStringList{"The receipt printer is out of paper: this bet's receipt cannot print "
                          "now.\n\nPlace the bet anyway?"});
    EXPECT_EQ(slip.Count(), 3);
    // Paper nearly at its end still prints: no question.
    messages.Questions.clear();
    // PaperOut has to be taken back, as it would still bring up the question; what remains is the
    // warning that the paper is near its end.
    status.PaperOut = false;
    status.PaperNearEnd = true;
    link.SetStatus(status);
    place.PlaceBet();
    EXPECT_TRUE(messages.Questions.isEmpty());
}

// MaxBet is kept as text. 50.00 replaces the stake of 500 in slip and window; with 0 or an empty
// text the result is AuthorisationClosed, the 500 stays and the message repeats the text as it
// stands in the record.
TEST_F(PlaceBetTest, TakingTheAllowedStakeWithoutAuthorisation) {
    const struct {
        const char* allowed;
        int result;
        double stake;
        QStringList shown;
    } cases[] = {
        {"50.00", TF_PlaceBet::AllowedStakeTaken, 50, {}},
        {"0", TF_PlaceBet::AuthorisationClosed, 500, {"Error in Stake: Stake=0"}},
        {"", TF_PlaceBet::AuthorisationClosed, 500, {"Error in Stake: Stake="}},
    };
    for (const auto& c : cases) {
        messages.Shown.clear();
        place.BetRecord = std::make_unique<TUBBet>();
        place.BetRecord->MaxBet = c.allowed;
        place.StakeValue = slip.Stake = 500;
        modal.QueueFor<TF_Authorise>([](TF_Authorise& w) { w.btnAcceptBetClick(); });
        EXPECT_EQ(place.OfferAuthorisation(), c.result) << c.allowed;
        EXPECT_EQ(slip.Stake, c.stake) << c.allowed;
        EXPECT_EQ(place.StakeValue, c.stake) << c.allowed;
        EXPECT_EQ(messages.Shown, c.shown) << c.allowed;
    }
}

// Placement on the demo server, which accepts stakes from 1.00 to 100.00 and prices every
// selection from its own catalogue: the slip holds the prepared coupon "PB1001".
class PlaceBetServerTest : public BettingServerTest<PlaceBetServerTest> {
protected:
    void SetUp() override {
        BettingServerTest::SetUp();
        AddCatalogueSelections(slip, 3);
        place.Slip = &slip;
    }
    // Hides the namespace's array of the same name inside this fixture. The types are joined in
    // slip order, the form in which the server logs them.
    QString BetTypes() const {
        QStringList types;
        for (int i = 0; i < slip.Count(); ++i)
            types << QString::number(slip.Item(i)->BetType);
        return types.join(u',');
    }
    // The notes of the last "PLACE" the server logged.
    QString LastPlaceLine() {
        // Searched from the end, so earlier bets in the log do not get in the way. Without a match
        // the result is empty, and a bet id read from it becomes 0.
        const QStringList lines = server->Log().split(u'\n');
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->contains("PLACE"))
                return *it;
        return QString();
    }

    // Slips of every test of the suite meet the same server: their request numbers differ.
    platform::TFixedRandom random{uint32_t(QDateTime::currentMSecsSinceEpoch())};
    // Members are built in this order and destroyed in reverse, so random is in place before the
    // slip's selections can draw from it, and the slip outlives the window that points at it.
    TBetSlip400 slip;
    TF_PlaceBet place{nullptr};
};

TEST_F(PlaceBetServerTest, ABetIsPlacedItsReceiptPrintedAndTheSlipCleared) {
    settings.WriteParamFloat("MINSTAKE_PARAM", 2.0);
    TRegistryPrinterCfg printer("Kalvio");
    printer.SetPrnTypeSelected(true);
    printer.SetIsTillRollPrinter(true);
    Put(keys::Data, "ReceiptType", QStringLiteral("0"));
    platform::TRecordingPrintSurface surface;
    const TDrawerProbe drawer;
    // What the server must receive: the check numbers of the slip's request number.
    TPlaceRequest::RenewCheckNumbers(slip, TCheckNumber(slip.RandomNumber));
    // Taken before placing, because a placed bet empties the slip and its items are gone by the
    // time of the checks.
    const QString objectData = slip.ObjectDataArray();
    const QString rnd = QString::number(slip.RandomNumber);
    const QString types = BetTypes();
    const QString teams = slip.Item(0)->Teams;
    modal.QueueFor<TF_SelectReceiptType>([](TF_SelectReceiptType& w) {
        ASSERT_TRUE(w.PrintChosen());
        w.btnOkClick();
    });

    place.EnteredStake = "2";
    EXPECT_EQ(place.PlaceBet(), TF_PlaceBet::Placed) << messages.Shown.join('|').toStdString();
    EXPECT_TRUE(messages.Shown.isEmpty()) << messages.Shown.join('|').toStdString();
    EXPECT_EQ(slip.Count(), 0);

    const QString line = LastPlaceLine();
    for (const QString& note : QStringList{"stake=2.00", "mcount=3", "bettypes=" + types,
                                           "rnd=" + rnd, "objdata=" + objectData, "ERRCODE=0"})
        EXPECT_TRUE(line.contains(note)) << note.toStdString() << " in " << line.toStdString();
    // The blank before bet keeps the pattern from matching inside a longer word. With no match
    // captured(1) is empty and toInt gives 0, which the next check stops.
    const int betId = QRegularExpression(" bet=(\\d+)").match(line).captured(1).toInt();
    ASSERT_GT(betId, 0) << line.toStdString();
    EXPECT_EQ(place.PlacedBetId, betId);
    // The demo server's receipt number follows from the bet: bet 42 gets receipt 100042.
    EXPECT_EQ(place.ReceiptNumber, 100000 + betId);

    EXPECT_EQ(surface.JobsStarted, 1);
    const QString printed = surface.TextLines().join(u'\n');
    EXPECT_TRUE(printed.contains(QString::number(100000 + betId))) << printed.toStdString();
    // Six digits, filled up with zeros: bet 42 is printed as PB000042.
    EXPECT_TRUE(printed.contains(QStringLiteral("PB%1").arg(betId, 6, 10, QChar(u'0'))))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains(teams)) << printed.toStdString();
    // The stake is in the agent's hand: the drawer opens once.
    EXPECT_EQ(drawer.Pulses(), 1);
}

TEST_F(PlaceBetServerTest, RefusedStakesKeepTheSlip) {
    // The stake of 0.50 passes the window's own check here, reaches the server and comes back as
    // -3523. The two stakes of 500 differ in the answer alone: No keeps -3522, Yes leads to the
    // window and, once that closes, to 99.
    const struct {
        const char* stake;
        platform::TAnswer answer;
        int result;
        int shown;
    } cases[] = {
        {"0.50", platform::TAnswer::No, -3523, 1}, // below the server's minimum
        {"500", platform::TAnswer::No, -3522, 0},  // above the allowed stake: question only
        {"500", platform::TAnswer::Yes, 99, 0},    // authorisation window cancelled
    };
    const TDrawerProbe drawer;
    for (const auto& c : cases) {
        messages.Shown.clear();
        messages.Questions.clear();
        if (c.result != -3523)
            messages.QueueAnswer(c.answer);
        place.EnteredStake = c.stake;
        EXPECT_EQ(place.PlaceBet(), c.result) << c.stake;
        EXPECT_EQ(messages.Shown.size(), c.shown) << messages.Shown.join('|').toStdString();
        EXPECT_EQ(slip.Count(), 3) << c.stake;
        EXPECT_EQ(slip.Stake, ParseNumber(c.stake)) << c.stake;
    }
    EXPECT_EQ(modal.Opened, QStringList({"TF_Authorise"}));
    EXPECT_EQ(drawer.Pulses(), 0);
}

TEST_F(PlaceBetServerTest, AnAuthorisedStakeGoesOnToTheReceiptOfTheAuthorisedBet) {
    // The demo server refuses to authorise bet ids ending in 9: step past such an id.
    do {
        TBetSlip400 other;
        AddCatalogueSelections(other, 1);
        TF_PlaceBet first(nullptr);
        first.Slip = &other;
        first.EnteredStake = "1";
        // Being fatal, this also keeps the loop from running on when bets are not accepted.
        ASSERT_EQ(first.PlaceBet(), TF_PlaceBet::Placed);
        // Ids are taken to rise by one per bet. After bet 18 the next would be 19, so another is
        // placed; after bet 19 the next is 20 and the loop ends.
        if ((first.PlacedBetId + 1) % 10 != 9)
            break;
    } while (true);
    messages.QueueAnswer(platform::TAnswer::Yes);
    // The timer's handler is called by hand, so the test need not wait for real ticks. The offer
    // is there after the second call, which is why accepting comes last.
    modal.QueueFor<TF_Authorise>([](TF_Authorise& w) {
        w.btnReqAuthClick();
        w.Timer1Timer();
        w.Timer1Timer(); // the server offers 25.00
        w.btnAcceptBetClick();
    });
    QString receiptFor;
    // Notes the bet the receipt is for and returns without pressing OK, so nothing is printed and
    // the status line below says so.
    modal.QueueFor<TF_SelectReceiptType>(
        [&receiptFor](TF_SelectReceiptType& w) { receiptFor = w.BetIdText; });

    place.EnteredStake = "500";
    EXPECT_EQ(place.PlaceBet(), TF_PlaceBet::Placed) << messages.Shown.join('|').toStdString();
    EXPECT_EQ(place.StakeValue, 25.0);
    // The id comes from the log line of the refused PLACE: the bet keeps it through the
    // authorisation.
    const int betId = QRegularExpression(" bet=(\\d+)").match(LastPlaceLine()).captured(1).toInt();
    EXPECT_EQ(place.PlacedBetId, betId);
    EXPECT_EQ(receiptFor, QString::number(betId)) << "the receipt names the authorised bet";
    EXPECT_EQ(place.ReceiptNumber, 100000 + betId) << "the receipt of the final answer";
    EXPECT_EQ(slip.Count(), 0);
    // Not printed, the bet is on the status line all the same.
    const QString booked =
        QStringLiteral("Bet %1 (receipt %2)").arg(betId).arg(place.ReceiptNumber);
    // 2500 is the authorised 25.00 in hundredths.
    EXPECT_EQ(CounterStatus().Last(),
              BookingStatusText(booked, 2500, AgentData.Currency, "no printed receipt"));
}

// The authorisation's final answer books the bet; a receipt without its number (missing, 0,
// no number) is neither printed nor journaled, and the agent is told the bet is booked.
TEST_F(PlaceBetServerTest, AnAuthorisedBetWithoutAReceiptNumberIsToldNotPrinted) {
    // The authorisation's answer without its receipt field; the cases add their own at the end,
    // which is why those texts begin with the separator.
    const QByteArray final = "STATUS=0<br>ERRCODE=0<br>AUSTATUS=11<br>RESPSTATUS=11<br>"
                             "TRANSNUM=704242<br>AUTHAMOUNT=25.00<br>BETID=4242<br>"
                             "NETSTAKE=25.00<br>GROSSTAKE=25.00<br>STAKETAX=0.00<br>"
                             "MAXWIN=90.00<br>DATEDAY=4<br>DATEMONTH=1<br>DATEYEAR=2027<br>"
                             "DATEHOUR=9<br>DATEMIN=5<br>DATESEC=7";
    const struct {
        const char* name;
        QByteArray receipt;
        bool printed;
    } cases[] = {
        {"missing", "", false},
        {"zero", "<br>RECEIPT=0", false},
        {"no number", "<br>RECEIPT=R1", false},
        {"negative", "<br>RECEIPT=-104242", false},
        {"whole", "<br>RECEIPT=104242", true},
    };
    // Kept because the scripted replies below change this address, and each round has to start
    // from the server's own.
    const QString scripts = urls.ScriptBaseUrl;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        urls.ScriptBaseUrl = scripts; // the selections come from the server's own lists
        if (slip.Count() == 0)
            AddCatalogueSelections(slip, 3);
        ScriptReply(urls, server->Origin(), "PLACE",
                    "STATUS=0<br>ERRCODE=-3522<br>BETERRMSG=Too high<br>BETID=4242<br>"
                    "MAXBET=100.00<br>AuthorizeEnabled=1");
        ScriptReply(urls, server->Origin(), "BABAUTHURL", final + c.receipt);
        messages.Shown.clear();
        modal.Opened.clear();
        messages.QueueAnswer(platform::TAnswer::Yes);
        // The scripted answer is final at once, so no timer tick is needed between asking and
        // accepting.
        modal.QueueFor<TF_Authorise>([](TF_Authorise& w) {
            w.btnReqAuthClick();
            w.btnAcceptBetClick();
        });
        // Queued only when the window will open; otherwise the driver would stay behind for a
        // later case. It does nothing, as the opening itself is what is checked.
        if (c.printed)
            modal.QueueFor<TF_SelectReceiptType>([](TF_SelectReceiptType&) {});
        place.EnteredStake = "500";
        EXPECT_EQ(place.PlaceBet(), TF_PlaceBet::Placed) << messages.Shown.join('|').toStdString();
        EXPECT_EQ(slip.Count(), 0) << "the bet is booked";
        EXPECT_EQ(place.PlacedBetId, 4242);
        EXPECT_EQ(modal.Opened.contains("TF_SelectReceiptType"), c.printed);
        const QStringList told = messages.Shown.filter("transaction number 704242");
        if (c.printed) {
            EXPECT_TRUE(told.isEmpty()) << messages.Shown.join('|').toStdString();
            EXPECT_EQ(place.ReceiptNumber, 104242);
        } else {
            ASSERT_EQ(told.size(), 1) << messages.Shown.join('|').toStdString();
            EXPECT_TRUE(told[0].contains("no receipt number")) << told[0].toStdString();
            EXPECT_TRUE(told[0].contains("Check the bet's receipt number"))
                << told[0].toStdString();
        }
    }
}

} // namespace
