#pragma once

#include "foundation/DateTime.h"
#include "platform/Locale.h"
#include "platform/RecordingPrintSurface.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

// The locales the suites run under (tests/CMakeLists.txt).
inline QStringList TestLocaleNames() {
    return {QStringLiteral("C"), QStringLiteral("de_DE"), QStringLiteral("el_GR"),
            QStringLiteral("fr_FR"), QStringLiteral("tr_TR")};
}

// The longest date-time any of them writes: two-digit day, month and hour, and the day
// period where there is one (Greek: "30/12/24 12:59:59 μ.μ.", 22 characters).
inline QString LongestLocaleDateTime() {
    const QDateTime when(QDate(2024, 12, 30), QTime(12, 59, 59), Qt::UTC);
    QString longest;
    for (const QString& name : TestLocaleNames()) {
        const platform::ScopedLocale locale(platform::FormatsOf(QLocale(name)));
        const QString text = DateTimeText(when);
        if (text.size() > longest.size())
            longest = text;
    }
    return longest;
}

// The text is drawn whole on the page, and nothing else drawn covers it.
inline void ExpectWholeOnThePage(const platform::TRecordingPrintSurface& surface,
                                 const QString& text) {
    const std::vector<platform::TPrintOp> texts = surface.Texts();
    const auto found =
        std::find_if(texts.begin(), texts.end(),
                     [&text](const platform::TPrintOp& op) { return op.Text == text; });
    ASSERT_NE(found, texts.end()) << text.toStdString();
    const QRect place = found->Rect;
    EXPECT_TRUE(place.left() >= 0 && place.right() < surface.Width) << text.toStdString();
    for (const platform::TPrintOp& other : texts) {
        if (&other == &*found)
            continue;
        EXPECT_FALSE(place.intersects(other.Rect)) << other.Text.toStdString();
    }
}
