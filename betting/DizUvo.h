#pragma once

#include "betting/UBBet.h"
#include "comms/RequestOutcome.h"
#include "ledger/MoneyLedger.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

class TBaseStringList;

// One line of a computer-generated coupon.
class TDizUvoItem {
public:
    int ObjectID = 0;
    int Mark = 1;
    int BetType = 1;
    QString Team;
    QString Event; // "home - away"
    QString League;
    double KickOff = 0; // days since 30 December 1899; 0 = none

    // The two sides of Event, split at its first "-".
    QString Home() const { return Event.section(u'-', 0, 0); }
    QString Away() const { return Event.section(u'-', 1); }
    // Short date and "HH:mm"; empty without a kick-off.
    QString KickOffText() const;
};

// A coupon the server generated for a stake and a desired win ("GENCGB"), placed as a whole
// ("PLACECGB").
class TDizUvoCoupon {
public:
    static constexpr int GeneratedCoupon = 30000;

    // The coupon's lines from a generation reply. Throws EKalvioError when a count, an
    // outcome id or a kick-off cannot be read.
    void ReadItems(const TBaseStringList& reply);
    int Count() const { return int(Items.size()); }
    // The fields of the placement request.
    QStringList PlaceFields() const;
    // The ledger's record of the placement ("PLACECGB"): the coupon's id is its number. It
    // keeps the coupon (ReceiptData), for the receipt of a bet that a check away from the
    // window finds booked.
    TMoneyRequestRecord PlaceRequest() const;
    // The coupon as the ledger keeps it: the generation's reply and the amounts chosen.
    QJsonObject ReceiptData() const;
    // The coupon again from what the ledger kept; no items when nothing was kept. Throws
    // EKalvioError as ReadItems does.
    static TDizUvoCoupon FromReceiptData(const QJsonObject& data);

    int CouponType = 0;
    double Stake = 0;
    double Payout = 0;
    QString CgbId;
    std::vector<TDizUvoItem> Items;
    QString TransTimeText;
    // The generation's reply as it came, which the coupon's lines were read from.
    QString Generation;
};

// The amounts the agent may choose from ("GETCGBPARAMS"): countKey names how many there are,
// amountKey + "_" n each one, written with two decimals. Throws EKalvioError when the count is
// not a whole number.
QStringList CgbAmounts(const TBaseStringList& reply, const QString& countKey,
                       const QString& amountKey);

// The fields of the generation request.
QStringList GenerateFields(double stake, double payout, int regionId);

// The requests of a computer-generated bet that read the server's lists and coupons.
class TDizUvoRequests {
public:
    // The amounts of "GETCGBPARAMS"; a count that is not a whole number ends the reading, and
    // Unreadable says why (the lists keep what was read before it).
    struct TAmounts {
        QStringList Stakes;
        QStringList Payouts;
        QString Unreadable;
    };
    static TRequestOutcome<TAmounts> Params();

    // A coupon of "GENCGB": none when the server could make none (a "CGBID" below 0).
    struct TGenerated {
        bool Generated = false;
        TDizUvoCoupon Coupon; // its id, stake and payout set
        QString ItemCount;    // "ITEM_COUNT" as the server wrote it
    };
    // Throws EKalvioError when the id, a count, an outcome id or a kick-off cannot be read.
    static TRequestOutcome<TGenerated> Generate(double stake, double payout, int regionId);
};

// A generated bet's placement ("PLACECGB") as the server answered it, read once: the refusal's
// text, or the booked bet's id and receipt number with its details read into the bet record.
struct TCgbPlacement {
    // Throws EKalvioError when a booked reply's "BETID" is not a whole number.
    static TCgbPlacement Read(const QString& replyText, bool booked, TUBBet& record);

    QString ErrMsg;
    int BetId = 0;
    QString Receipt;
    int Code = TUBBet::ReadError; // the record's reading of a booked reply
};
