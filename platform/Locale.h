#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

namespace platform {

// The regional settings the terminal depends on. Numbers from the server may come
// with either decimal separator, and dates are shown in the agent's own formats.
struct LocaleFormats {
    QChar decimalSeparator = u'.';
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy"); // Qt date pattern
    QString longTimeFormat = QStringLiteral("HH:mm:ss");    // Qt time pattern
    QString shortTimeFormat = QStringLiteral("HH:mm");      // Qt time pattern, no seconds
    // Writes what the patterns name in words (months, the day period) in the agent's
    // language: a Greek machine prints "μ.μ.", not "PM".
    QLocale language = QLocale::c();
};

// The formats of a locale as the terminal uses them: clock times without a time zone, the
// day period as the locale writes it, the short time without seconds.
LocaleFormats FormatsOf(const QLocale& locale);

// The formats in force: the system's, unless a test has installed fixed ones.
const LocaleFormats& Locale();

// Installs fixed formats while it lives, so tests can run the "." and "," cases on one
// machine without touching the process locale.
class ScopedLocale {
public:
    explicit ScopedLocale(const LocaleFormats& formats);
    ~ScopedLocale();
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    const LocaleFormats* previous;
    LocaleFormats installed;
};

} // namespace platform
