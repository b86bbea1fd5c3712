#include "platform/Locale.h"

#include <QLocale>
#include <QRegularExpression>

namespace platform {
namespace {

LocaleFormats SystemFormats() {
    const QLocale system = QLocale::system();
    LocaleFormats formats;
    const QString point = system.decimalPoint();
    if (!point.isEmpty())
        formats.decimalSeparator = point.front();
    formats.shortDateFormat = system.dateFormat(QLocale::ShortFormat);
    // Qt's long formats may name the time zone ("t"); the terminal's times are plain
    // clock times, so the zone is left out.
    formats.longTimeFormat = system.timeFormat(QLocale::LongFormat)
                                 .remove(QRegularExpression(QStringLiteral("\\s*t+")))
                                 .trimmed();
    return formats;
}

const LocaleFormats* current = nullptr;

} // namespace

const LocaleFormats& Locale() {
    if (current)
        return *current;
    static const LocaleFormats system = SystemFormats();
    return system;
}

ScopedLocale::ScopedLocale(const LocaleFormats& formats) : previous(current), installed(formats) {
    current = &installed;
}

ScopedLocale::~ScopedLocale() {
    current = previous;
}

} // namespace platform
