#include "platform/Locale.h"

#include <QLocale>

namespace platform {
namespace {

LocaleFormats SystemFormats() {
    const QLocale system = QLocale::system();
    LocaleFormats formats;
    const QString point = system.decimalPoint();
    if (!point.isEmpty())
        formats.decimalSeparator = point.front();
    formats.shortDateFormat = system.dateFormat(QLocale::ShortFormat);
    formats.longTimeFormat = system.timeFormat(QLocale::LongFormat);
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
