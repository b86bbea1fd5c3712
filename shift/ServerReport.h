#pragma once

#include "shift/ShiftFigures.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class TBaseStringList;

// One kind of the cash-up's comparison: the terminal's figures beside the server's.
struct TReportComparison {
    QString Kind;
    int TerminalCount = 0;
    qint64 TerminalCents = 0;
    int ServerCount = 0;
    qint64 ServerCents = 0;

    qint64 DifferenceCents() const { return TerminalCents - ServerCents; }
    bool Agrees() const { return TerminalCount == ServerCount && DifferenceCents() == 0; }
};

// The server's account report (GETREPORT) for the whole days of a shift, read into the kinds
// the terminal counts. The server reports the whole shop by whole days, so other terminals and
// other shifts of those days are in it too: the report says so.
class TServerReport {
public:
    static TServerReport Read(const TBaseStringList& reply, const QDate& from, const QDate& to);

    QDate From, To;
    int BetCount = 0, DepositCount = 0, WinCount = 0, PayoutCount = 0;
    qint64 BetCents = 0, TaxCents = 0, DepositCents = 0, WinCents = 0, PayoutCents = 0;

    // Kind by kind: bets (every route), stake tax, deposits, win payouts, account payouts.
    QList<TReportComparison> Compare(const TShiftFigures& figures) const;
    // Compare as texts: kind, terminal's count / amount, server's, difference.
    QList<QStringList> Rows(const TShiftFigures& figures) const;
    // "The server's report covers the whole shop for 03/01/2027 to 03/01/2027."
    QString Coverage() const;

    QJsonObject ToJson() const;
    static TServerReport FromJson(const QJsonObject& body);
};
