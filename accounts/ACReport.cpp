/*
 * Builds the account report: Fetch posts the date range that Fields turns into request lines, and
 * Read turns the reply into the texts for the report's boxes. Amounts pass through Amount, while
 * counts stay the server's own text. Fetch hands back the reply lines unread, so the caller passes
 * them to Read as a separate step.
 */
#include "accounts/ACReport.h"

#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "foundation/DFValue.h"
#include "foundation/TextUtils.h"

namespace {

const QString DateFormat = QStringLiteral("yyyy-MM-dd");

double Number(const TBaseStringList& reply, const char* key) {
    return ParseNumber(reply.GetString(QString::fromLatin1(key)));
}

QString Count(const TBaseStringList& reply, const char* key) {
    return reply.GetString(QString::fromLatin1(key));
}

} // namespace

QStringList TACReport::Fields(const QDate& fromDate, const QDate& toDate) {
    // For 1 to 31 January 2024 this gives STARTDATE=2024-01-01 and ENDDATE=2024-02-01; addDays
    // carries over month and year ends.
    return {QStringLiteral("STARTDATE=%1").arg(fromDate.toString(DateFormat)),
            QStringLiteral("ENDDATE=%1").arg(toDate.addDays(1).toString(DateFormat))};
}

QString TACReport::Amount(double value) {
    const TDFValueClass shown(value, 1, 2);
    // The sign is judged on the formatted text, since rounding can turn a small negative value
    // into a zero that still carries its minus.
    const QString text = shown.ToText();
    // A deduction of nothing (or of less than a cent) shows as 0.00, never as -0.00.
    if (text.startsWith(u'-') && ParseNumber(text) == 0)
        return text.mid(1);
    return text;
}

TACReport::TFigures TACReport::Read(const TBaseStringList& reply) {
    TFigures f;
    const double stakes = Number(reply, "STAKES");
    const double cancelled = Number(reply, "CAMOUNT");
    const double tax = Number(reply, "TAX");
    const double wins = Number(reply, "WINSAMOUNT");
    const double deposits = Number(reply, "DAMOUNT");
    const double withdrawals = Number(reply, "ACPAYAMOUNT");

    f.BetCount = Count(reply, "BCOUNT");
    f.BetAmount = Amount(stakes);
    f.CancelCount = Count(reply, "CCOUNT");
    // Negating a cancelled amount of 0 yields a negative zero, which Amount cleans up; the same
    // holds for wins and withdrawals.
    f.CancelAmount = Amount(-cancelled);
    if (tax != 0)
        f.TaxAmount = Amount(tax);
    f.WinCount = Count(reply, "WINSCOUNT");
    f.WinAmount = Amount(-wins);
    f.DepCount = Count(reply, "DCOUNT");
    f.DepAmount = Amount(deposits);
    f.PayCount = Count(reply, "ACPAYCOUNT");
    f.PayAmount = Amount(-withdrawals);
    // Adds the unrounded numbers, not the texts above. Stakes 100, cancellations 10, wins 30,
    // deposits 50 and withdrawals 20 give 90.00.
    f.TotAmount = Amount(stakes - cancelled - wins + deposits - withdrawals);
    f.BalanceAmount = Amount(Number(reply, "BALANCE"));
    return f;
}

TReplyOutcome TACReport::Fetch(const QDate& fromDate, const QDate& toDate) {
    // The figures are shown whatever the reply's ERRCODE says, as they always were: only a
    // request that came to no readable reply is not an answer.
    THttpBaseConnection& connection = HttpConnection();
    if (connection.PostCommand(UrlList().CommandUrl(QStringLiteral("GETREPORT")), QString(),
                               Fields(fromDate, toDate)))
        return TReplyOutcome::Answer(connection.ReplyList());
    return TReplyOutcome::Other(connection.OutcomeUnknown() ? TRequestState::Unknown
                                                            : TRequestState::NotSent,
                                connection.ConnectStatus.ExceptMsg);
}
