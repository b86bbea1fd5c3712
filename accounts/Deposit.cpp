#include "accounts/Deposit.h"

#include "betting/BetSlip.h"
#include "betting/UBBet.h"
#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "foundation/DFValue.h"
#include "foundation/Errors.h"
#include "foundation/TextUtils.h"
#include "settings/AppTextStrings.h"

QString TDepositEntry::CustomerText() const {
    return CustID.isEmpty() ? IntTelCode + QStringLiteral("-") + MobNum : CustID;
}

QString TDepositEntry::WireAmount() const {
    TDFValueClass amount(0, 0, 2);
    amount.SetFromText(Amount);
    return amount.ToText();
}

QStringList TDeposit::Fields(const TDepositEntry& entry, quint32 rnd) {
    QStringList fields{QStringLiteral("BET_TYPE=%1").arg(BetType)};
    if (!entry.MobNum.isEmpty())
        fields << QStringLiteral("DACPHONE=") + entry.IntTelCode + entry.MobNum;
    if (!entry.CustID.isEmpty())
        fields << QStringLiteral("DAC=") + entry.CustID;
    fields << QStringLiteral("AMOUNT=") + entry.WireAmount() << QStringLiteral("RND=%1").arg(rnd);
    return fields;
}

TDeposit::TOutcome TDeposit::Place(const TDepositEntry& entry) const {
    TOutcome outcome;
    THttpBaseConnection& connection = HttpConnection();
    if (!connection.PostCommand(UrlList().CommandUrl(QStringLiteral("PLACEDEPOSIT")), QString(),
                                Fields(entry, TCheckNumber().Value))) {
        outcome.Message = AppTextStrings().Text(ConnectionFailedText) + QStringLiteral(", ") +
                          AppTextStrings().Text(DepositFailedText);
        return outcome;
    }
    const TBaseStringList& reply = connection.ReplyList();
    if (StrToIntDef(reply.GetString(QStringLiteral("ERRCODE")), 0) != 0) {
        outcome.Result = TResult::Refused;
        outcome.Message = reply.GetString(QStringLiteral("ErrMsg"));
        if (outcome.Message.isEmpty())
            outcome.Message = AppTextStrings().Text(ConnectionFailedText);
        return outcome;
    }
    outcome.Result = TResult::Booked;
    outcome.ReceiptNo = StrToIntDef(reply.GetString(QStringLiteral("RECEIPT")), 0);
    try {
        TUBDeposit deposit;
        deposit.ReadDepositReply(reply);
        outcome.TransTimeText = deposit.TransTimeText();
    } catch (const EKalvioError& error) {
        outcome.TimeError = error.Message;
    }
    return outcome;
}
