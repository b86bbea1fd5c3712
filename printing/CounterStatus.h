#pragma once

#include <QObject>
#include <QString>

// The last booking and what became of its receipt ("Bet 105004 (receipt 4711) booked, EUR 4.00,
// receipt printed"), kept until the next one, for the main window's status line. Told by the
// one place every booked receipt prints through.
class TCounterStatus : public QObject {
    Q_OBJECT
public:
    void Tell(const QString& text);
    QString Last() const { return last; }

signals:
    void Changed(const QString& text);

private:
    QString last;
};

// The program's one, or the one a test installed.
TCounterStatus& CounterStatus();

// "<booked> booked, <currency> <amount>, <what became of the receipt>"; no amount when cents
// is 0.
QString BookingStatusText(const QString& booked, qint64 cents, const QString& currency,
                          const QString& receipt);
// "<what> paid out, <currency> <amount>", the amount as the window showed it.
QString PaidOutStatusText(const QString& what, const QString& amount, const QString& currency);
