/*
 * Copies bet and deposit replies into records. A bet reply is read in two stages: first the code
 * that says whether the bet was taken, then, for code 0, the amounts, captions and time. The
 * transaction time is read last in both kinds of reply, because it can throw and the values before
 * it should be kept.
 */
#include "betting/UBBet.h"

#include "foundation/DateTime.h"
#include "foundation/Errors.h"
#include "foundation/TextUtils.h"

namespace {

// A value that the server sends as "null" when it has none keeps the field as it was.
void StoreUnlessNull(QString& field, const QString& value) {
    // Only the exact text "null" is skipped; an empty value is stored and clears the field.
    if (value != u"null")
        field = value;
}

} // namespace

void TTransactionTime::Read(const TBaseStringList& reply) {
    Day = reply.GetString(QStringLiteral("DATEDAY"));
    Month = reply.GetString(QStringLiteral("DATEMONTH"));
    Year = reply.GetString(QStringLiteral("DATEYEAR"));
    Hour = reply.GetString(QStringLiteral("DATEHOUR"));
    Minute = reply.GetString(QStringLiteral("DATEMIN"));
    Second = reply.GetString(QStringLiteral("DATESEC"));
    // Set before the conversions, which can throw, so a failure never leaves the time of an
    // earlier reply.
    TransTimeText = UnreadableText;
    const QDate date(StrictInt(Year), StrictInt(Month), StrictInt(Day));
    const QTime time(StrictInt(Hour), StrictInt(Minute), StrictInt(Second));
    // Whole numbers can still make no date: day 31 of month 2 is refused here.
    if (!date.isValid() || !time.isValid())
        throw EKalvioError(QStringLiteral("Invalid argument to date encode"));
    TransTimeText = DateTimeText(QDateTime(date, time, Qt::UTC));
}

void TUBBetData::ReadBetDetails(const TBaseStringList& reply) {
    XbdoFlag = reply.GetInt(QStringLiteral("XBDO")) != 0;
    BetID = reply.GetInt(QStringLiteral("BETID"));
    NetStake.SetFromText(reply.GetString(QStringLiteral("NETSTAKE")));
    GrossStake.SetFromText(reply.GetString(QStringLiteral("GROSSTAKE")));
    StakeTax.SetFromText(reply.GetString(QStringLiteral("STAKETAX")));
    WinTax.SetFromText(reply.GetString(QStringLiteral("WINTAX")));
    WinBonus.SetFromText(reply.GetString(QStringLiteral("WINBONUS")));
    MaxWin.SetFromText(reply.GetString(QStringLiteral("MAXWIN")));
    StakeTax.MultiplyBy(-1);
    WinTax.MultiplyBy(-1);
    // The tax is already negative, so adding it deducts it: a maximum win of 100, a bonus of 10
    // and a tax of 11 give 110 with bonus and 99 after tax.
    MaxWinWithBonus.SetValue(MaxWin.Value() + WinBonus.Value());
    MaxWinAfterTax.SetValue(MaxWinWithBonus.Value() + WinTax.Value());
    StoreUnlessNull(WinBonusText, reply.GetString(QStringLiteral("WBDESC")));
    StoreUnlessNull(WinTaxText, reply.GetString(QStringLiteral("WTDESC")));
    StoreUnlessNull(WinBeforeTaxCaption, reply.GetString(QStringLiteral("WINBTCAPTION")));
    StoreUnlessNull(WinAfterTaxCaption, reply.GetString(QStringLiteral("WINATCAPTION")));
    TransNum = reply.GetString(QStringLiteral("TRANSNUM"));
    PreBetCode = reply.GetString(QStringLiteral("PREBETCODE"));
    Time.Read(reply);
}

int TUBBet::ReadBetReply(const TBaseStringList& reply) {
    const QString errorIntro = QStringLiteral("A error occured when updating bet data: ");
    ReadProblem.clear();
    int code = ReadError;
    try {
        BetID = reply.GetInt(QStringLiteral("BETID"));
        code = StrictInt(reply.GetString(QStringLiteral("ERRCODE")));
    } catch (const EKalvioError& e) {
        ReadProblem = errorIntro + e.Message;
        return ReadError;
    }
    // Any other readable code clears MaxBet, so a limit from an earlier reply does not linger.
    if (NamesAllowedStake(code))
        MaxBet = reply.GetString(QStringLiteral("MAXBET")); // placement decides
    else
        MaxBet.clear();
    if (code == 0) {
        try {
            ReadBetDetails(reply);
        } catch (const EKalvioError& e) {
            // The code stays 0, so the caller still treats the bet as accepted.
            DetailsError = e.Message;
            ReadProblem = errorIntro + e.Message;
        }
    }
    return code;
}

// StakeRefused is left out: it is a stake refusal too, but MAXBET is not read for it.
bool TUBBet::NamesAllowedStake(int code) {
    return code == TBetCodes::StakeOverLimit || code == TBetCodes::StakeAboveAllowed;
}

void TUBDeposit::ReadDepositReply(const TBaseStringList& reply) {
    TransNum = reply.GetString(QStringLiteral("TRANSNUM"));
    Time.Read(reply);
}
