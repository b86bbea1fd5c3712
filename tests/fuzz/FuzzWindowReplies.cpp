// The replies that the betting and account windows read: placement, stake authorisation, SMS
// receipt, account report and win payout.
#include "FuzzSupport.h"

#include "accounts/ACReport.h"
#include "accounts/WinPayout.h"
#include "betting/Authorisation.h"
#include "betting/PlaceRequest.h"
#include "betting/SmsReceipt.h"
#include "foundation/TextUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Environment::Get();
    TBaseStringList reply;
    reply.SetText(HtmlToText(fuzz::Text(data, size)));

    const TPlaceReply place(reply);
    FUZZ_CHECK(place.ErrCode == reply.GetInt(QStringLiteral("ERRCODE")));
    FUZZ_CHECK(fuzz::IsTrimmed(place.BetErrMsg));

    // However the server answers, the window gets a reaction it can act on.
    TAuthorisation authorisation(QStringLiteral("10.00"));
    for (int poll = 0; poll < 3; ++poll) {
        authorisation.ReadReply(reply);
        const TAuthorisation::TReaction reaction = authorisation.React();
        FUZZ_CHECK(!(reaction.Finish && reaction.Close));
    }

    TSmsReceipt sms;
    sms.ReadReply(reply);

    const TACReport::TFigures figures = TACReport::Read(reply);
    for (const QString& amount : {figures.BetAmount, figures.TotAmount, figures.BalanceAmount})
        FUZZ_CHECK(!amount.isEmpty());

    // A payout is paid, refused or unknown, and only a payable lookup leaves nothing to say.
    const TWinPayout::TLookup lookup = TWinPayout::ReadLookup(reply, 0);
    FUZZ_CHECK(lookup.Payable == (lookup.MessageText == 0));
    const TWinPayout::TPayout paid = TWinPayout::ReadPayout(reply);
    FUZZ_CHECK(paid.Unknown != paid.Answered);
    FUZZ_CHECK(!paid.Registered || paid.MessageText == TWinPayout::PaidText);
    FUZZ_CHECK(paid.Unknown == (paid.MessageText == 0));
    return 0;
}
