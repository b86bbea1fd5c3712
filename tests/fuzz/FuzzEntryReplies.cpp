// The replies that bet entry reads: an event by its code, a prepared coupon's items, the offer
// codes, and the amounts and coupon of a computer-generated bet.
#include "FuzzSupport.h"

#include "betting/BetSlip.h"
#include "betting/DizUvo.h"
#include "betting/EventLookup.h"
#include "events/OfferTypes.h"
#include "foundation/Errors.h"
#include "foundation/TextUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Environment::Get();
    TBaseStringList reply;
    reply.SetText(HtmlToText(fuzz::Text(data, size)));

    for (int form = 1; form <= 3; ++form) {
        const TEventReply event = TEventReply::ReadEventReply(reply, form);
        TResultKey key;
        if (event.KeyOfObject(event.SelectedObjectID, key))
            FUZZ_CHECK(event.Outcome(key).ObjectId == event.SelectedObjectID);
        for (TResultKey k : {TResultKey::Home, TResultKey::Draw, TResultKey::Away})
            FUZZ_CHECK(!event.Outcome(k).Odds.GetText().isEmpty());
        // The selection the window would put on its slip can always be built and taken.
        TBetSlip400 slip;
        std::unique_ptr<TBetEvent400> selection =
            event.NewSelection(1, QStringLiteral("0001"), true);
        FUZZ_CHECK(slip.AddSelection(selection));
    }
    const int items = std::min(reply.GetInt(QStringLiteral("ITEM_COUNT")), 50);
    for (int n = 1; n <= items; ++n)
        TEventReply::ReadPreBetItem(reply, n, 2);

    TOfferCodeTypesContainer codes;
    const int longest = LoadAlphaCodes(codes, reply);
    for (int i = 0; i < codes.Count(); ++i) {
        FUZZ_CHECK(codes.CodeAt(i).size() <= longest);
        FUZZ_CHECK(IsValidAlphaCode(codes, codes.CodeAt(i)));
    }

    // Unreadable counts and ids raise EKalvioError, which the window reports; nothing else.
    try {
        CgbAmounts(reply, QStringLiteral("SCOUNT"), QStringLiteral("SAMOUNT"));
    } catch (const EKalvioError&) {
    }
    if (reply.GetInt(QStringLiteral("ITEM_COUNT")) <= 1000) {
        try {
            TDizUvoCoupon coupon;
            coupon.ReadItems(reply);
            FUZZ_CHECK(coupon.CouponType == TDizUvoCoupon::GeneratedCoupon);
            FUZZ_CHECK(coupon.Count() == std::max(0, reply.GetInt(QStringLiteral("ITEM_COUNT"))));
        } catch (const EKalvioError&) {
        }
    }
    return 0;
}
