#pragma once

#include "foundation/BaseStringList.h"
#include "foundation/DFValue.h"

#include <QString>

// The six date parts of a bet or deposit reply, as received, and the time made from them.
struct TTransactionTime {
    // What a receipt shows for a time that could not be read.
    static inline const QString UnreadableText = QStringLiteral("(time not readable)");

    QString Day, Month, Year, Hour, Minute, Second;
    QString TransTimeText;

    // Reads "DATEDAY" ... "DATESEC" and formats the date and time in the locale's form.
    // Throws EKalvioError when a part is not a whole number or the date is impossible; the
    // text is then UnreadableText.
    void Read(const TBaseStringList& reply);
};

// What the server said about an accepted bet: amounts, captions and the transaction time.
class TUBBetData {
public:
    virtual ~TUBBetData() = default;

    // Reads the bet details of an accepted bet or an authorised stake. Throws EKalvioError
    // for an impossible transaction time (the fields read before it keep their values).
    void ReadBetDetails(const TBaseStringList& reply);

    int BetID = 0;
    QString WinTaxText;
    QString WinBonusText;
    QString WinBeforeTaxCaption;
    QString WinAfterTaxCaption;
    TDFValueClass NetStake;
    TDFValueClass StakeTax; // held with the opposite sign, as printed
    TDFValueClass GrossStake;
    TDFValueClass WinTax; // held with the opposite sign, as printed
    TDFValueClass WinBonus;
    TDFValueClass MaxWin;
    TDFValueClass MaxWinAfterTax;
    TDFValueClass MaxWinWithBonus;
    QString TransNum;
    QString MaxBet;
    TTransactionTime Time;
    QString PreBetCode;
    bool XbdoFlag = false;

    const QString& TransTimeText() const { return Time.TransTimeText; }
};

// The ERRCODE values of a bet reply that the terminal acts on.
struct TBetCodes {
    enum : int {
        Accepted = 0,
        StakeOverLimit = -3516,    // above the allowed stake: the server names it
        StakeAboveAllowed = -3522, // the same
        StakeBelowMinimum = -3523,
        StakeRefused = -3800, // refused; the server may let it be authorised
    };
};

// A bet reply read into its record: the details of an accepted bet, or the stake a refused one
// allows. What the agent is told of a refusal is placement's to say (TPlaceReply).
class TUBBet : public TUBBetData {
public:
    static constexpr int ReadError = -300;

    // ERRCODE of the reply (0 accepted, negative refused), or ReadError when the ERRCODE
    // could not be read. A stake above the allowed one keeps the allowed stake in MaxBet. An
    // accepted bet stays accepted when a detail cannot be read: the server has it; DetailsError
    // says what was wrong. Either failure leaves in ReadProblem what the agent is to be told.
    int ReadBetReply(const TBaseStringList& reply);
    // The stake-refusal codes after which the server names the stake it allows ("MAXBET").
    static bool NamesAllowedStake(int code);

    QString DetailsError;
    QString ReadProblem; // empty when the reply was read whole
    QString Reserved;    // stays empty
};

class TUBDepositData {
public:
    virtual ~TUBDepositData() = default;

    TDFValueClass Amount; // stays 0
    QString TransNum;
    QString Reserved1;
    TTransactionTime Time;
    int Reserved2 = 0;

    const QString& TransTimeText() const { return Time.TransTimeText; }
};

class TUBDeposit : public TUBDepositData {
public:
    // Reads "TRANSNUM" and the transaction time; a bad date part throws EKalvioError.
    void ReadDepositReply(const TBaseStringList& reply);

    QString Reserved3;
    QString Reserved4;
};
