#include "foundation/DateTime.h"

#include "platform/Locale.h"

#include <cmath>

namespace {

const QDate DayZero(1899, 12, 30);
constexpr qint64 MsPerDay = 24 * 60 * 60 * 1000;

} // namespace

QDateTime DateTimeFromDays(double days) {
    if (!std::isfinite(days) || std::fabs(days) > 3e6) // beyond year 9999: treat as day zero
        days = 0;
    const double whole = std::floor(days);
    const qint64 ms = qint64(std::llround((days - whole) * double(MsPerDay)));
    // A plain calendar time, not a local one: no time-zone look-up, no daylight-saving gaps.
    return QDateTime(DayZero.addDays(qint64(whole)), QTime(0, 0), Qt::UTC).addMSecs(ms);
}

double DaysFromDateTime(const QDateTime& dateTime) {
    const qint64 day = DayZero.daysTo(dateTime.date());
    return double(day) + double(dateTime.time().msecsSinceStartOfDay()) / double(MsPerDay);
}

QString LocaleText(const QDateTime& dateTime, const QString& pattern) {
    // Through the date-time, whose time zone is fixed: QTime alone looks up the local zone.
    return platform::Locale().language.toString(dateTime, pattern);
}

QString ShortDateText(const QDateTime& dateTime) {
    return LocaleText(dateTime, platform::Locale().shortDateFormat);
}

QString ShortDateMinutesText(const QDateTime& dateTime) {
    return ShortDateText(dateTime) + u' ' + LocaleText(dateTime, QStringLiteral("HH:mm"));
}

QString LongTimeText(const QDateTime& dateTime) {
    return LocaleText(dateTime, platform::Locale().longTimeFormat);
}

QString ShortTimeText(const QDateTime& dateTime) {
    return LocaleText(dateTime, platform::Locale().shortTimeFormat);
}

QString DateTimeText(const QDateTime& dateTime) {
    return ShortDateText(dateTime) + u' ' + LongTimeText(dateTime);
}

QString ShortDateTimeText(const QDateTime& dateTime) {
    return ShortDateText(dateTime) + u' ' + ShortTimeText(dateTime);
}
