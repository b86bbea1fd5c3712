// Fixture replies into event records, bet and deposit replies into their records. Messages go
// to the scripted seam.
#include "FuzzSupport.h"

#include "betting/UBBet.h"
#include "events/EventData.h"
#include "foundation/Errors.h"
#include "foundation/TextUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Environment& env = fuzz::Environment::Get();
    TBaseStringList reply;
    reply.SetText(HtmlToText(fuzz::Text(data, size)));
    const int items = std::clamp(reply.GetInt(QStringLiteral("ITEM_COUNT")), 0, 20);

    TKickoffKindChooser kinds;
    TEventDataListClass list;
    for (int n = 1; n <= std::max(items, 1); ++n) {
        const int kind = kinds.KindFor(reply.GetString(QStringLiteral("KICKOFFVAL"), n));
        FUZZ_CHECK(kind == 1 || kind == 2);
        for (int oddsType = 1; oddsType <= 3; ++oddsType) {
            auto league = ReadLeagueEvent(reply, n, oddsType, 7, kind);
            FUZZ_CHECK(league->Home.Active && league->Away.Active);
            FUZZ_CHECK(!league->Home.Odds.GetText().isEmpty());
            auto group = ReadGroupEvent(reply, n, oddsType);
            FUZZ_CHECK(!group->Draw.Label.isEmpty() || !group->Home.Label.isEmpty() ||
                       reply.GetString(QStringLiteral("OBJDESC31"), n).isEmpty() == false);
            list.Add(std::move(league));
        }
    }

    env.messages.Shown.clear();
    TUBBet bet;
    const int code = bet.ReadBetReply(reply);
    FUZZ_CHECK(code == TUBBet::ReadError || code == reply.GetInt(QStringLiteral("ERRCODE")));
    if (code == 0)
        FUZZ_CHECK(bet.StakeTax.Value() <= 0 || reply.GetFloat(QStringLiteral("STAKETAX")) < 0);
    // Below the windows nothing is shown: what the agent is to hear is returned.
    FUZZ_CHECK(env.messages.Shown.isEmpty());
    FUZZ_CHECK(code != TUBBet::ReadError || !bet.ReadProblem.isEmpty());

    TUBDeposit deposit;
    try {
        deposit.ReadDepositReply(reply);
        FUZZ_CHECK(!deposit.TransTimeText().isEmpty());
    } catch (const EKalvioError&) {
        // A bad date part is the caller's to report.
    }
    return 0;
}
