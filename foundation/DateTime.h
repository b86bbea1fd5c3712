#pragma once

#include <QDateTime>
#include <QString>

// Dates travel as day counts: whole days since 30 December 1899, the time of day as the
// fraction. Shown in the agent's own formats and language (platform locale seam).

// A calendar time without time zone (Qt::UTC stands for "no zone").
QDateTime DateTimeFromDays(double days);
double DaysFromDateTime(const QDateTime& dateTime);

// A Qt date-time pattern written in the agent's language (month names, day period).
QString LocaleText(const QDateTime& dateTime, const QString& pattern);
// The locale's short date format.
QString ShortDateText(const QDateTime& dateTime);
// Short date, a blank, hours and minutes ("HH:mm"): how kick-offs are shown.
QString ShortDateMinutesText(const QDateTime& dateTime);
// The locale's long time format (with seconds).
QString LongTimeText(const QDateTime& dateTime);
// The locale's short time, without seconds.
QString ShortTimeText(const QDateTime& dateTime);
// Short date, a blank, long time: the standard date-and-time form.
QString DateTimeText(const QDateTime& dateTime);
// Short date, a blank, short time: the date-and-time form without seconds.
QString ShortDateTimeText(const QDateTime& dateTime);
