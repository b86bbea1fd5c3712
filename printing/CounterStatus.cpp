/*
 * Keeps the latest status text and announces each new one, and words the texts for bookings and
 * payouts.
 */
#include "printing/CounterStatus.h"

#include "platform/AppObject.h"

#include <QLocale>

void TCounterStatus::Tell(const QString& text) {
    // Stored before the signal, so a slot that calls Last() gets the new text.
    last = text;
    emit Changed(text);
}

TCounterStatus& CounterStatus() {
    return platform::InForce<TCounterStatus, TCounterStatus>();
}

QString BookingStatusText(const QString& booked, qint64 cents, const QString& currency,
                          const QString& receipt) {
    QString text = booked + QStringLiteral(" booked");
    // With EUR, 400 cents add ", EUR 4.00" in a locale whose decimal sign is a point; an empty
    // currency drops its space too.
    if (cents != 0)
        text += QStringLiteral(", ") + (currency.isEmpty() ? QString() : currency + u' ') +
                QLocale().toString(double(cents) / 100.0, 'f', 2);
    return text + QStringLiteral(", ") + receipt;
}

QString PaidOutStatusText(const QString& what, const QString& amount, const QString& currency) {
    return what + QStringLiteral(" paid out, ") +
           (currency.isEmpty() ? QString() : currency + u' ') + amount;
}
