// The replies that the betting and account windows read: placement, stake authorisation, SMS
// receipt, account report, win payout, and every money reply as the ledger reads it.
#include "FuzzSupport.h"

#include "accounts/ACReport.h"
#include "accounts/WinPayout.h"
#include "betting/Authorisation.h"
#include "betting/PlaceRequest.h"
#include "betting/SmsReceipt.h"
#include "foundation/TextUtils.h"
#include "ledger/MoneyReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Environment::Get();
    TBaseStringList reply;
    reply.SetText(HtmlToText(fuzz::Text(data, size)));

    const TPlaceReply place(reply);
    FUZZ_CHECK(place.ErrCode == reply.GetInt(QStringLiteral("ERRCODE")));
    FUZZ_CHECK(fuzz::IsTrimmed(place.BetErrMsg));
    // Read whole, a refusal is told or asked about; an unreadable reply is told.
    TUBBet record;
    const TPlaceReply read = TPlaceReply::Read(reply, record);
    FUZZ_CHECK(read.Code == 0 || read.AskAuthorisation || !read.Told.isEmpty());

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
    // Every money reply, read for the ledger: booked only with the proof a booking carries.
    for (const TMoneyKind kind :
         {TMoneyKind::Bet, TMoneyKind::GeneratedBet, TMoneyKind::AuthorisedBet, TMoneyKind::Deposit,
          TMoneyKind::WinPayout, TMoneyKind::AccountPayout, TMoneyKind::NewAccount}) {
        TMoneyRequestRecord sent;
        sent.Kind = kind;
        sent.Fields = {QStringLiteral("AMOUNT=25.00"), QStringLiteral("RECEIPT=100005")};
        const TMoneyAnswer answer = TMoneyReplies::Read(sent, reply);
        FUZZ_CHECK(answer.State == TMoneyState::Booked || answer.State == TMoneyState::Refused ||
                   answer.State == TMoneyState::Unknown);
        if (answer.State == TMoneyState::Booked) {
            FUZZ_CHECK(!answer.Number.trimmed().isEmpty());
            if (kind == TMoneyKind::WinPayout)
                FUZZ_CHECK(
                    TMoneyReplies::IsPositiveNumber(reply.GetString(QStringLiteral("PAYID"))));
            if (kind == TMoneyKind::Deposit)
                FUZZ_CHECK(answer.AmountCents == 2500);
        }
    }
    return 0;
}
