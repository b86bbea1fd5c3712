#include "foundation/DateTime.h"
#include "platform/Locale.h"

#include <gtest/gtest.h>

namespace {

// The formats that the real locales give, through the same reading as the system's: a Greek
// machine writes its own day period, no locale's time carries a zone, and the short time has
// no seconds even where the locale's own short time has them (C).
TEST(LocaleDateTime, EachLocaleWritesItsOwnForms) {
    struct Case {
        const char* locale;
        QChar separator;
        const char* evening;   // DateTimeText of 30 December 2024 19:30:05
        const char* kickoff;   // ShortDateTimeText of the same
        const char* morning;   // ShortTimeText of 07:05
        const char* printDate; // "dd MMM yyyy, HH:mm" through LocaleText
    };
    const Case cases[] = {
        {"el_GR", u',', "30/12/24 7:30:05 μ.μ.", "30/12/24 7:30 μ.μ.", "7:05 π.μ.",
         "30 Δεκ 2024, 19:30"},
        {"de_DE", u',', "30.12.24 19:30:05", "30.12.24 19:30", "07:05", "30 Dez. 2024, 19:30"},
        {"fr_FR", u',', "30/12/2024 19:30:05", "30/12/2024 19:30", "07:05", "30 déc. 2024, 19:30"},
        {"tr_TR", u',', "30.12.2024 19:30:05", "30.12.2024 19:30", "07:05", "30 Ara 2024, 19:30"},
        {"C", u'.', "30 Dec 2024 19:30:05", "30 Dec 2024 19:30", "07:05", "30 Dec 2024, 19:30"},
        {"en_US", u'.', "12/30/24 7:30:05 PM", "12/30/24 7:30 PM", "7:05 AM", "30 Dec 2024, 19:30"},
        // Literal text in quotes stays, letters and all.
        {"fr_CA", u',', "2024-12-30 19 h 30 min 05 s", "2024-12-30 19 h 30", "07 h 05",
         "30 déc. 2024, 19:30"},
    };
    const QDateTime evening(QDate(2024, 12, 30), QTime(19, 30, 5), Qt::UTC);
    const QDateTime morning(QDate(2024, 3, 5), QTime(7, 5, 9), Qt::UTC);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const platform::ScopedLocale locale(platform::FormatsOf(QLocale(c.locale)));
        EXPECT_EQ(platform::Locale().decimalSeparator, c.separator);
        EXPECT_EQ(DateTimeText(evening), QString::fromUtf8(c.evening));
        EXPECT_EQ(ShortDateTimeText(evening), QString::fromUtf8(c.kickoff));
        EXPECT_EQ(ShortTimeText(morning), QString::fromUtf8(c.morning));
        EXPECT_EQ(LocaleText(evening, QStringLiteral("dd MMM yyyy, HH:mm")),
                  QString::fromUtf8(c.printDate));
    }
}

// Fixed formats installed by a test are written as they are, in the C locale's words.
TEST(LocaleDateTime, FixedFormatsAreWrittenAsTheyAre) {
    const platform::ScopedLocale locale(platform::LocaleFormats{});
    const QDateTime when(QDate(2017, 11, 15), QTime(12, 0, 7), Qt::UTC);
    EXPECT_EQ(DateTimeText(when), "15/11/2017 12:00:07");
    EXPECT_EQ(ShortDateTimeText(when), "15/11/2017 12:00");
    EXPECT_EQ(ShortDateMinutesText(when), "15/11/2017 12:00");
    EXPECT_EQ(LongTimeText(when), "12:00:07");
}

} // namespace
