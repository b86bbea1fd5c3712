#pragma once

#include "comms/RequestOutcome.h"
#include "foundation/BaseStringList.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The figures of the shop's account for a date range, as the report window shows them: the
// request's fields and the boxes filled from the reply.
class TACReport {
public:
    // The boxes of the report, as shown. Counts are the reply's texts; amounts have two
    // decimals, deductions (cancellations, wins, withdrawals) negated.
    struct TFigures {
        QString BetCount, BetAmount;
        // Empty when the reply's tax is 0: the row is then left out of the printout.
        QString TaxAmount;
        QString CancelCount, CancelAmount;
        QString WinCount, WinAmount;
        QString DepCount, DepAmount;
        QString PayCount, PayAmount;
        // Stakes - cancellations - wins + deposits - withdrawals; tax does not count.
        QString TotAmount;
        QString BalanceAmount;
    };

    // "STARTDATE" the first day, "ENDDATE" the day after the last, so the server's range ends
    // at midnight after the last day chosen.
    static QStringList Fields(const QDate& fromDate, const QDate& toDate);
    static TFigures Read(const TBaseStringList& reply);
    // Two decimals, at least one character wide.
    static QString Amount(double value);

    // Posts "GETREPORT": answered with the reply's lines, which Read and the shift's server
    // report read.
    static TReplyOutcome Fetch(const QDate& fromDate, const QDate& toDate);
};
