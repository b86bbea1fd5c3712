#pragma once

#include "ledger/MoneyLedger.h"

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
    // The ledger's record of the placement ("PLACECGB"): the coupon's id is its number.
    TMoneyRequestRecord PlaceRequest() const;

    int CouponType = 0;
    double Stake = 0;
    double Payout = 0;
    QString CgbId;
    std::vector<TDizUvoItem> Items;
    QString TransTimeText;
};

// The amounts the agent may choose from ("GETCGBPARAMS"): countKey names how many there are,
// amountKey + "_" n each one, written with two decimals. Throws EKalvioError when the count is
// not a whole number.
QStringList CgbAmounts(const TBaseStringList& reply, const QString& countKey,
                       const QString& amountKey);

// The fields of the generation request.
QStringList GenerateFields(double stake, double payout, int regionId);
