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
    // The locale parses its pattern on every call, and a league's thousands of fixtures share a
    // few kick-off times: the last few texts are kept, each with all that made it.
    struct TMade {
        QDate Date;
        QTime Time;
        QString Pattern;
        QLocale Language;
        QString Text;
    };
    thread_local TMade made[4];
    thread_local int next = 0;
    const QLocale& language = platform::Locale().language;
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    for (const TMade& m : made)
        if (m.Date == date && m.Time == time && m.Pattern == pattern && m.Language == language &&
            !m.Text.isNull())
            return m.Text;
    // Through the date-time, whose time zone is fixed: QTime alone looks up the local zone.
    TMade& slot = made[next];
    next = (next + 1) % 4;
    slot = {date, time, pattern, language, language.toString(dateTime, pattern)};
    return slot.Text;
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
