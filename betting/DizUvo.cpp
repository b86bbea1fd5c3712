/*
 * Builds the requests for a computer-generated coupon and reads the replies into coupons, amount
 * lists and placements. Generate fills a coupon through ReadItems and keeps the whole reply text
 * in it. PlaceRequest passes that text on in ReceiptData, and FromReceiptData later runs it
 * through ReadItems again, so a coupon read back gets its lines by the same rules as a new one.
 * Since a new coupon has type 0 until ReadItems has run, the placement fields rely on that call
 * having come first.
 */
#include "betting/DizUvo.h"

#include "comms/UrlList.h"
#include "foundation/BaseStringList.h"
#include "foundation/DateTime.h"
#include "foundation/Errors.h"
#include "foundation/TextUtils.h"

namespace {

// The item keys of a generation reply: "FIX_" n "_" name.
QString FixKey(int n, const char* name) {
    // FixKey(2, "Team") gives "FIX_2_Team"; ReadItems counts n from 1.
    return QStringLiteral("FIX_%1_%2").arg(n).arg(QString::fromLatin1(name));
}

// The kick-off of item n; the server counts months from 0.
double ReadKickOff(const TBaseStringList& reply, int n) {
    // A missing year means the item has no kick-off, which is allowed and gives 0. Once a year is
    // there, the other parts must make a real date.
    if (reply.GetString(QStringLiteral("KO_YEAR"), n).isEmpty())
        return 0;
    auto part = [&](const char* key) {
        // A missing or unreadable part becomes 0. For the hour and minute that is midnight and for
        // the month it is January, but day 0 is no date and throws below.
        return StrToIntDef(reply.GetString(QString::fromLatin1(key), n), 0);
    };
    const QDate date(part("KO_YEAR"), part("KO_MONTH") + 1, part("KO_DAY"));
    const QTime time(part("KO_HOUR"), part("KO_MIN"));
    if (!date.isValid() || !time.isValid())
        throw EKalvioError(QStringLiteral("Invalid kick-off of match %1").arg(n));
    // Marked as UTC, so that no local time zone or daylight-saving rule enters the day count.
    return DaysFromDateTime(QDateTime(date, time, Qt::UTC));
}

// The text has a decimal point in any locale: 2.5 becomes "2.50".
QString TwoDecimals(double value) {
    return QString::number(value, 'f', 2);
}

} // namespace

QString TDizUvoItem::KickOffText() const {
    return KickOff > 0 ? ShortDateMinutesText(DateTimeFromDays(KickOff)) : QString();
}

void TDizUvoCoupon::ReadItems(const TBaseStringList& reply) {
    // Read before the old items are cleared, so an unreadable count leaves the coupon as it was.
    // An error further down leaves it with just the lines read up to then.
    const int count = StrictInt(reply.GetString(QStringLiteral("ITEM_COUNT")));
    Items.clear();
    CouponType = GeneratedCoupon;
    for (int n = 1; n <= count; ++n) {
        TDizUvoItem item;
        item.BetType = StrToIntDef(reply.GetString(FixKey(n, "BetType")), 1);
        item.League = reply.GetString(FixKey(n, "League"));
        item.KickOff = ReadKickOff(reply, n);
        item.Event = reply.GetString(FixKey(n, "Event"));
        item.Mark = StrToIntDef(reply.GetString(FixKey(n, "MARK")), 1);
        item.Team = reply.GetString(FixKey(n, "Team"));
        // Bet type and mark fall back to 1, but there is no usable default for an outcome id, so a
        // bad one throws and the line is not added.
        item.ObjectID = StrictInt(reply.GetString(FixKey(n, "Objectid")));
        Items.push_back(item);
    }
}

// The lines themselves are not sent: the server gets the coupon's id and the number of lines. The
// coupon type goes out under two names, "CT" and "COUPON_TYPE".
QStringList TDizUvoCoupon::PlaceFields() const {
    return {QStringLiteral("CT=%1").arg(CouponType),
            QStringLiteral("MCOUNT=%1").arg(Count()),
            QStringLiteral("CGBID=") + CgbId,
            QStringLiteral("CGBPAYOUT=") + TwoDecimals(Payout),
            QStringLiteral("COUPON_TYPE=%1").arg(CouponType),
            QStringLiteral("STAKE=") + TwoDecimals(Stake)};
}

TMoneyRequestRecord TDizUvoCoupon::PlaceRequest() const {
    TMoneyRequestRecord request;
    request.Kind = TMoneyKind::GeneratedBet;
    request.Command = QStringLiteral("PLACECGB");
    request.Fields = PlaceFields();
    request.Content = request.Fields.join(u'\n');
    request.RequestNumber = CgbId;
    request.Description = QStringLiteral("Generated bet of ") + TwoDecimals(Stake);
    // Rounded, not cut: 0.29 * 100 is slightly below 29 in binary, and cutting would book 28
    // cents.
    request.AmountCents = qRound64(Stake * 100);
    request.Receipt = ReceiptData();
    return request;
}

// The key names here must match those in FromReceiptData. Lines and coupon type are not stored, as
// they come back from the generation text.
QJsonObject TDizUvoCoupon::ReceiptData() const {
    return {{QStringLiteral("generation"), Generation},
            {QStringLiteral("cgbid"), CgbId},
            {QStringLiteral("stake"), Stake},
            {QStringLiteral("payout"), Payout}};
}

TDizUvoCoupon TDizUvoCoupon::FromReceiptData(const QJsonObject& data) {
    TDizUvoCoupon coupon;
    coupon.Generation = data.value(QStringLiteral("generation")).toString();
    // Without the generation text the other keys are not looked at: the result is an empty coupon
    // with stake and payout 0.
    if (coupon.Generation.isEmpty())
        return coupon;
    TBaseStringList reply;
    reply.SetText(coupon.Generation);
    coupon.ReadItems(reply);
    // The id and both amounts are stored apart from the reply, because ReadItems sets nothing but
    // the lines and the coupon type.
    coupon.CgbId = data.value(QStringLiteral("cgbid")).toString();
    coupon.Stake = data.value(QStringLiteral("stake")).toDouble();
    coupon.Payout = data.value(QStringLiteral("payout")).toDouble();
    return coupon;
}

// With "SCOUNT" 2, the entries "SAMOUNT_1" and "SAMOUNT_2" are read, and an amount of 5 is listed
// as "5.00". A count of 0 or below gives an empty list.
QStringList CgbAmounts(const TBaseStringList& reply, const QString& countKey,
                       const QString& amountKey) {
    // No more amounts than lines: a wild count must not fill the lists without end.
    const int count = std::min(StrictInt(reply.GetString(countKey)), reply.Count());
    QStringList amounts;
    for (int n = 1; n <= count; ++n)
        amounts.append(TwoDecimals(ParseNumber(reply.GetString(amountKey, n))));
    return amounts;
}

// Up to 15 significant digits without trailing zeros, so 10 is sent as "10" and 2.5 as "2.5",
// unlike the two fixed decimals of PlaceFields.
QStringList GenerateFields(double stake, double payout, int regionId) {
    // Plain decimal texts with a point whatever the agent's locale: the server reads numbers.
    return {QStringLiteral("stake=") + QString::number(stake, 'g', 15),
            QStringLiteral("win=") + QString::number(payout, 'g', 15),
            QStringLiteral("cid=%1").arg(regionId)};
}

TRequestOutcome<TDizUvoRequests::TAmounts> TDizUvoRequests::Params() {
    return PostRequest(UrlList().CommandUrl(QStringLiteral("GETCGBPARAMS")), QStringList())
        .Then([](const TBaseStringList& reply) {
            TAmounts amounts;
            // Each list is assigned after its reading has succeeded. A bad "SCOUNT" therefore
            // leaves both lists empty, while a bad "PCOUNT" keeps the stakes. The outcome still
            // counts as answered, so callers have to look at Unreadable.
            try {
                amounts.Stakes =
                    CgbAmounts(reply, QStringLiteral("SCOUNT"), QStringLiteral("SAMOUNT"));
                amounts.Payouts =
                    CgbAmounts(reply, QStringLiteral("PCOUNT"), QStringLiteral("PAMOUNT"));
            } catch (const EKalvioError& error) {
                amounts.Unreadable = error.Message;
            }
            return TRequestOutcome<TAmounts>::Answer(amounts);
        });
}

TRequestOutcome<TDizUvoRequests::TGenerated> TDizUvoRequests::Generate(double stake, double payout,
                                                                       int regionId) {
    return PostRequest(UrlList().CommandUrl(QStringLiteral("GENCGB")),
                       GenerateFields(stake, payout, regionId))
        .Then([stake, payout](const TBaseStringList& reply) {
            TGenerated generated;
            const QString cgbId = reply.GetString(QStringLiteral("CGBID"));
            // The id decides before anything else is read. "-1" gives an answer with an empty
            // coupon, while "0" is a valid id.
            generated.Generated = StrictInt(cgbId) >= 0;
            if (generated.Generated) {
                generated.Coupon.ReadItems(reply);
                generated.Coupon.CgbId = cgbId;
                // Stake and payout are the amounts asked for, captured by value when the request
                // was made; they are not read from the reply.
                generated.Coupon.Stake = stake;
                generated.Coupon.Payout = payout;
                generated.Coupon.Generation = reply.Text();
                generated.ItemCount = reply.GetString(QStringLiteral("ITEM_COUNT"));
            }
            return TRequestOutcome<TGenerated>::Answer(generated);
        });
}

TCgbPlacement TCgbPlacement::Read(const QString& replyText, bool booked, TUBBet& record) {
    TBaseStringList reply;
    reply.SetText(replyText);
    TCgbPlacement placement;
    // The error text is read for a booked reply too. Without a booking the bet record stays
    // untouched, BetId is 0 and Code stays ReadError.
    placement.ErrMsg = reply.GetString(QStringLiteral("ERRMSG"));
    if (!booked)
        return placement;
    // Read before the record is filled, so that an unreadable id throws while the record is still
    // unchanged.
    placement.BetId = StrictInt(reply.GetString(QStringLiteral("BETID")));
    placement.Receipt = reply.GetString(QStringLiteral("RECEIPT"));
    placement.Code = record.ReadBetReply(reply);
    return placement;
}
