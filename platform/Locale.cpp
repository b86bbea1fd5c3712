#include "platform/Locale.h"

#include <QList>

namespace platform {
namespace {

// One field of a Qt date-time pattern ("HH", "ss", "AP") or the text between fields (quoted
// text stays whole, so a letter inside quotes is never taken for a field).
struct PatternPiece {
    QString text;
    bool field = false;
};

bool IsPatternLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

QList<PatternPiece> Pieces(const QString& pattern) {
    QList<PatternPiece> pieces;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        qsizetype end = i + 1;
        bool field = false;
        if (c == u'\'') {
            end = pattern.indexOf(u'\'', i + 1);
            end = end < 0 ? pattern.size() : end + 1;
        } else if (IsPatternLetter(c)) {
            field = true;
            const bool dayPeriod = (c == u'a' || c == u'A') && end < pattern.size() &&
                                   (pattern[end] == u'p' || pattern[end] == u'P');
            if (dayPeriod)
                ++end;
            else
                while (end < pattern.size() && pattern[end] == c)
                    ++end;
        } else {
            while (end < pattern.size() && pattern[end] != u'\'' && !IsPatternLetter(pattern[end]))
                ++end;
        }
        pieces.append({pattern.mid(i, end - i), field});
        i = end;
    }
    return pieces;
}

bool IsDayPeriod(const PatternPiece& piece) {
    return piece.field && (piece.text.front() == u'a' || piece.text.front() == u'A');
}

// Qt's locale patterns ask for the day period in capitals ("AP"), which turns the Greek
// "μ.μ." into "Μ.Μ."; "aP" writes it as the locale does. The time zone ("t") is dropped:
// the terminal's times are plain clock times. Without seconds, a seconds field goes with the
// separator before it.
QString ClockPattern(const QString& pattern, bool seconds) {
    QList<PatternPiece> pieces = Pieces(pattern);
    QString result;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const PatternPiece& piece = pieces[i];
        const QChar first = piece.field ? piece.text.front() : QChar();
        const bool dropped = first == u't' || (!seconds && (first == u's' || first == u'z'));
        if (dropped) {
            if (i > 0 && !pieces[i - 1].field && !pieces[i - 1].text.startsWith(u'\''))
                result.chop(pieces[i - 1].text.size());
            continue;
        }
        result += IsDayPeriod(piece) ? QStringLiteral("aP") : piece.text;
    }
    return result.trimmed();
}

const LocaleFormats* current = nullptr;

} // namespace

LocaleFormats FormatsOf(const QLocale& locale) {
    LocaleFormats formats;
    const QString point = locale.decimalPoint();
    if (!point.isEmpty())
        formats.decimalSeparator = point.front();
    formats.shortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    formats.longTimeFormat = ClockPattern(locale.timeFormat(QLocale::LongFormat), true);
    formats.shortTimeFormat = ClockPattern(locale.timeFormat(QLocale::ShortFormat), false);
    formats.language = locale;
    return formats;
}

const LocaleFormats& Locale() {
    if (current)
        return *current;
    static const LocaleFormats system = FormatsOf(QLocale::system());
    return system;
}

ScopedLocale::ScopedLocale(const LocaleFormats& formats) : previous(current), installed(formats) {
    current = &installed;
}

ScopedLocale::~ScopedLocale() {
    current = previous;
}

} // namespace platform
