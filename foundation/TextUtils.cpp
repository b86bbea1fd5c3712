#include "foundation/TextUtils.h"

#include "foundation/Errors.h"
#include "platform/Locale.h"

#include <charconv>
#include <cstring>
#include <string>
#include <type_traits>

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

// Walks a reply page: the text it keeps goes to sink.Text(from, to) in order (ranges that
// follow each other directly until a line break), each line break to sink.Break(). With
// mergeRuns, a run of break tags with nothing between them loses every second break: without a
// CR in the page those are the only doubled line breaks there can be.
template <class View, class Sink> void WalkPage(View all, bool mergeRuns, Sink& sink) {
    qsizetype breaksInRun = 0;
    qsizetype rest = 0;
    // The next "<" stays valid until the scan passes it; keeping it avoids searching the same
    // stretch again after every ">" that comes before it.
    qsizetype lt = -1;
    while (true) {
        if (lt < rest)
            lt = all.indexOf('<', rest);
        if (lt < 0)
            break;
        const qsizetype gt = all.indexOf('>', rest);
        if (gt < 0)
            break;
        if (gt > lt && IsLineBreakTag(all.sliced(lt + 1, gt - lt - 1))) {
            breaksInRun = lt > rest ? 1 : breaksInRun + 1;
            if (lt > rest)
                sink.Text(rest, lt);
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

// Writes the walked text back into the page: a tag that becomes a line break is at least three
// characters long and turns into two, so what is written never passes what is still to read.
template <class Char> struct TPageWriter {
    Char* Data;
    qsizetype Written = 0;

    void Text(qsizetype from, qsizetype to) {
        if (from != Written)
            std::copy(Data + from, Data + to, Data + Written);
        Written += to - from;
    }
    void Break() {
        Data[Written++] = Char('\r');
        Data[Written++] = Char('\n');
    }
};

// HtmlToText for a page as UTF-16 (QString, QStringView) or as UTF-8 bytes (QByteArray,
// QByteArrayView): one pass, in the page's own buffer when nothing else shares it.
template <class Text, class View> Text PageToLines(Text page) {
    Text result = std::move(page);
    const qsizetype size = result.size();
    TPageWriter<std::remove_pointer_t<decltype(result.data())>> writer{result.data()};
    const View all(writer.Data, size);
    const bool mergeRuns = !all.contains('\r');
    WalkPage(all, mergeRuns, writer);
    result.truncate(mergeRuns ? writer.Written : CollapseInPlace(writer.Data, writer.Written));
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

bool TryStrToInt(const QString& text, int& value) {
    const QString t = TrimBlanks(text);
    if (t.isEmpty())
        return false;
    std::string ascii;
    ascii.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (IsDigit(c) || (i == 0 && c == u'-'))
            ascii += char(c.unicode());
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
