#include "foundation/TextUtils.h"

#include "foundation/Errors.h"
#include "platform/Locale.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <string>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const QString CrLf = QStringLiteral("\r\n");

bool IsBlank(QChar c) {
    return c.unicode() <= 0x20;
}

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The code of one unit of a page, read as UTF-16 or as UTF-8 bytes. Every character the page
// markup uses is ASCII, and in UTF-8 no byte of a longer sequence is below 0x80, so the same
// tests give the same answers on either form.
char16_t Code(QChar c) {
    return c.unicode();
}
char16_t Code(char c) {
    return char16_t(uchar(c));
}

template <class View> View TrimView(View text) {
    while (!text.isEmpty() && Code(text.front()) <= 0x20)
        text = text.sliced(1);
    while (!text.isEmpty() && Code(text.back()) <= 0x20)
        text.chop(1);
    return text;
}

// ASCII letters folded; the words compared against are ASCII.
template <class View> bool IsWordIgnoringCase(View text, const char* word) {
    const qsizetype length = qsizetype(std::strlen(word));
    if (text.size() != length)
        return false;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = Code(text[i]);
        if ((c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c) != char16_t(word[i]))
            return false;
    }
    return true;
}

// A tag is a line break when, trimmed and ignoring case, it starts with "p" (or, when it holds
// no "p", with "br") and is exactly "p" or "br" once cut at its first "/". Works on a view:
// a reply page has a tag on every line, so no tag is copied.
template <class View> bool IsLineBreakTag(View inner) {
    // "br", which ends nearly every line of a reply, is told at once.
    if (inner.size() == 2 && (Code(inner[0]) | 0x20) == u'b' && (Code(inner[1]) | 0x20) == u'r')
        return true;
    const View tag = TrimView(inner);
    // Only "P", "B" and "R" lower-case to "p", "b" and "r", so an ASCII test is exact.
    const auto lower = [&tag](qsizetype i) {
        const char16_t c = Code(tag[i]);
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    };
    // The first "p" decides when there is one; only a tag without "p" is looked at for "br".
    bool startsWithWord = false;
    for (qsizetype i = 0; i < tag.size(); ++i) {
        if (lower(i) == u'p') {
            startsWithWord = i == 0;
            break;
        }
        if (i + 1 == tag.size())
            startsWithWord = tag.size() >= 2 && lower(0) == u'b' && lower(1) == u'r';
    }
    if (!startsWithWord)
        return false;
    const qsizetype slash = tag.indexOf('/');
    const View cut = slash >= 0 ? TrimView(tag.first(slash)) : tag;
    return IsWordIgnoringCase(cut, "p") || IsWordIgnoringCase(cut, "br");
}

// Strict conversion with the given decimal separator: optional blanks, sign, digits with at
// most one separator, optional exponent, optional blanks. No thousands separators.
bool ConvertFloat(const QString& text, QChar separator, double& out) {
    const QString t = TrimBlanks(text);
    std::string ascii;
    ascii.reserve(t.size());
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ascii += char(t[i++].unicode());
    bool digits = false;
    while (i < t.size() && IsDigit(t[i])) {
        ascii += char(t[i++].unicode());
        digits = true;
    }
    if (i < t.size() && t[i] == separator) {
        ascii += '.';
        ++i;
        while (i < t.size() && IsDigit(t[i])) {
            ascii += char(t[i++].unicode());
            digits = true;
        }
    }
    if (!digits)
        return false;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ascii += 'e';
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            ascii += char(t[i++].unicode());
        bool expDigits = false;
        while (i < t.size() && IsDigit(t[i])) {
            ascii += char(t[i++].unicode());
            expDigits = true;
        }
        if (!expDigits)
            return false;
    }
    if (i != t.size())
        return false;
    const char* begin = ascii.data();
    if (*begin == '+')
        ++begin;
    const auto [end, ec] = std::from_chars(begin, ascii.data() + ascii.size(), out);
    return ec == std::errc() && end == ascii.data() + ascii.size();
}

// Horspool search for CR LF CR LF: most positions are skipped four characters at a time.
template <class Char> qsizetype NextDoubledBreak(const Char* data, qsizetype size, qsizetype from) {
    qsizetype at = from;
    while (at + 3 < size) {
        const char16_t last = Code(data[at + 3]);
        if (last == u'\n') {
            if (Code(data[at]) == u'\r' && Code(data[at + 1]) == u'\n' &&
                Code(data[at + 2]) == u'\r')
                return at;
            at += 2;
        } else {
            at += last == u'\r' ? 1 : 4;
        }
    }
    return -1;
}

// Collapses in place (the text only shrinks) and returns the new length.
template <class Char> qsizetype CollapseInPlace(Char* data, qsizetype size) {
    qsizetype at = NextDoubledBreak(data, size, 0);
    if (at < 0)
        return size;
    qsizetype write = at;
    qsizetype read = at;
    while (at >= 0) {
        std::copy(data + read, data + at, data + write);
        write += at - read;
        data[write++] = Char('\r');
        data[write++] = Char('\n');
        read = at + 4;
        at = NextDoubledBreak(data, size, read);
    }
    std::copy(data + read, data + size, data + write);
    return write + (size - read);
}

// The first "<" or ">" in [p, end), or end. Both differ from each other only in the bit of 2,
// so one compare a unit finds either.
template <class Unit> const Unit* NextAngle(const Unit* p, const Unit* end) {
#if defined(__SSE2__)
    if constexpr (sizeof(Unit) == 1) {
        const __m128i two = _mm_set1_epi8(2);
        const __m128i angle = _mm_set1_epi8('>');
        for (; end - p >= 16; p += 16) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (const int hits = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(units, two), angle)))
                return p + std::countr_zero(unsigned(hits));
        }
    } else {
        const __m128i angle = _mm_set1_epi16('>');
        const __m128i two = _mm_set1_epi16(2);
        for (; end - p >= 8; p += 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (const int hits =
                    _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_or_si128(units, two), angle)))
                return p + std::countr_zero(unsigned(hits)) / 2;
        }
    }
#endif
    for (; p < end; ++p)
        if ((Code(*p) | 2) == u'>')
            return p;
    return end;
}

// Walks a reply page: the text it keeps goes to sink.Text(from, to) in order (ranges that
// follow each other directly until a line break), each line break to sink.Break(). With
// mergeRuns, a run of break tags with nothing between them loses every second break: without a
// CR in the page those are the only doubled line breaks there can be. A tag runs from a "<" to
// the next ">"; a ">" before any "<" is text.
template <class View, class Sink> void WalkPage(View all, bool mergeRuns, Sink& sink) {
    const auto* const data = all.data();
    const auto* const end = data + all.size();
    qsizetype breaksInRun = 0;
    qsizetype rest = 0;
    while (true) {
        const qsizetype at = NextAngle(data + rest, end) - data;
        if (at == all.size())
            break;
        if (Code(data[at]) == u'>') {
            breaksInRun = 0;
            sink.Text(rest, at + 1);
            rest = at + 1;
            continue;
        }
        // Tags are short: the rest of one is looked through unit by unit.
        const auto* gtAt = data + at + 1;
        while (gtAt < end && Code(*gtAt) != u'>')
            ++gtAt;
        if (gtAt == end)
            break;
        const qsizetype gt = gtAt - data;
        if (IsLineBreakTag(all.sliced(at + 1, gt - at - 1))) {
            breaksInRun = at > rest ? 1 : breaksInRun + 1;
            if (at > rest)
                sink.Text(rest, at);
            if (!mergeRuns || breaksInRun % 2 == 1)
                sink.Break();
        } else {
            breaksInRun = 0;
            sink.Text(rest, gt + 1);
        }
        rest = gt + 1;
    }
    if (rest < all.size())
        sink.Text(rest, all.size());
}

// Writes the walked text: into the page itself when nothing else shares it (a tag that becomes
// a line break is at least three units long and turns into two, so what is written never
// passes what is still to read), otherwise into a new buffer, read from the shared page
// without copying it first.
template <class Unit> struct TPageWriter {
    const Unit* From;
    Unit* To;
    qsizetype Written = 0;

    void Text(qsizetype from, qsizetype to) {
        if (From + from != To + Written)
            std::copy(From + from, From + to, To + Written);
        Written += to - from;
    }
    void Break() {
        To[Written++] = Unit('\r');
        To[Written++] = Unit('\n');
    }
};

// HtmlToText for a page as UTF-16 (QString, QStringView) or as UTF-8 bytes (QByteArray,
// QByteArrayView): one pass.
template <class Text, class View> Text PageToLines(Text page) {
    const qsizetype size = page.size();
    const View all(page.constData(), size);
    const bool mergeRuns = !all.contains('\r');
    const bool own = page.isDetached();
    Text result = own ? std::move(page) : Text(size, Qt::Uninitialized);
    using Unit = std::remove_pointer_t<decltype(result.data())>;
    TPageWriter<Unit> writer{own ? result.constData() : all.data(), result.data()};
    WalkPage(View(writer.From, size), mergeRuns, writer);
    result.truncate(mergeRuns ? writer.Written : CollapseInPlace(writer.To, writer.Written));
    return result;
}

} // namespace

QString TrimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    if (first == 0 && last == text.size())
        return text;
    return text.mid(first, last - first);
}

QString CollapseBlankLines(const QString& text) {
    if (NextDoubledBreak(text.constData(), text.size(), 0) < 0)
        return text;
    QString result = text;
    result.truncate(CollapseInPlace(result.data(), result.size()));
    return result;
}

QString HtmlToText(QString page) {
    return PageToLines<QString, QStringView>(std::move(page));
}

QByteArray Utf8HtmlToText(QByteArray utf8Page) {
    return PageToLines<QByteArray, QByteArrayView>(std::move(utf8Page));
}

bool IsLineBreakTag(QByteArrayView inside) {
    return IsLineBreakTag<QByteArrayView>(inside);
}

double ParseNumber(const QString& text) {
    double value = 0;
    return TryParseNumber(text, value) ? value : 0;
}

bool TryParseNumber(const QString& text, double& value) {
    const QChar separator = platform::Locale().decimalSeparator;
    if (ConvertFloat(text, separator, value))
        return true;
    QString second = text;
    if (separator != u'.') {
        const qsizetype point = second.indexOf(u'.');
        if (point >= 0)
            second[point] = separator;
    }
    return ConvertFloat(second, separator, value);
}

namespace {

// Blanks already trimmed: an optional sign, then digits alone, within int's range.
template <class View> bool TryTrimmedToInt(View t, int& value) {
    if (t.isEmpty())
        return false;
    std::string ascii;
    ascii.reserve(size_t(t.size()));
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = Code(t[i]);
        if ((c >= u'0' && c <= u'9') || (i == 0 && c == u'-'))
            ascii += char(c);
        else if (!(i == 0 && c == u'+'))
            return false;
    }
    int parsed = 0;
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), parsed);
    if (ec != std::errc() || end != ascii.data() + ascii.size())
        return false;
    value = parsed;
    return true;
}

} // namespace

bool TryStrToInt(const QString& text, int& value) {
    return TryTrimmedToInt(QStringView(TrimBlanks(text)), value);
}

bool TryStrToInt(QByteArrayView utf8, int& value) {
    return TryTrimmedToInt(TrimView(utf8), value);
}

int StrictInt(const QString& text) {
    int value = 0;
    if (!TryStrToInt(text, value))
        throw EKalvioError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

int StrToIntDef(const QString& text, int fallback) {
    int value = fallback;
    return TryStrToInt(text, value) ? value : fallback;
}

QString TailAfterComma(const QString& text) {
    const QString tail = TrimBlanks(text).right(5);
    const qsizetype comma = tail.indexOf(u',');
    return comma >= 0 ? tail.mid(comma + 1) : tail;
}
