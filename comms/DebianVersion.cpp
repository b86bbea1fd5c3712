/*
 * Checks and orders Debian package versions. Compare has Split cut both texts into epoch, upstream
 * and revision, and goes on to the next part only while the parts before it are equal. ComparePart
 * walks two parts in step, alternating between runs of other characters, weighed by Order, and
 * runs of digits, weighed by CompareNumbers.
 */
#include "comms/DebianVersion.h"

#include <QRegularExpression>

namespace {

struct TParts {
    qulonglong Epoch = 0;
    QStringView Upstream;
    QStringView Revision;
};

// The parts are views into the version passed in, which must outlive them. "1:4.12-2" gives epoch
// 1, upstream "4.12" and revision "2"; without a colon the epoch stays 0.
TParts Split(const QString& version) {
    TParts parts;
    QStringView rest(version);
    const qsizetype colon = rest.indexOf(u':');
    if (colon >= 0) {
        parts.Epoch = rest.left(colon).toULongLong();
        rest = rest.mid(colon + 1);
    }
    const qsizetype dash = rest.lastIndexOf(u'-');
    if (dash >= 0) {
        parts.Revision = rest.mid(dash + 1);
        rest = rest.left(dash);
    }
    parts.Upstream = rest;
    return parts;
}

// The weight of a character in the text runs: "~" sorts before the end of a run, letters
// before the other signs.
int Order(QStringView text, qsizetype at) {
    if (at >= text.size() || text[at].isDigit())
        return 0;
    const QChar c = text[at];
    if (c == u'~')
        return -1;
    if (c.isLetter())
        return c.unicode();
    // Lifts the signs above the ASCII letters: "+" weighs 43 + 256 = 299, "z" 122.
    return c.unicode() + 256;
}

// Works on the text, so a long run cannot overflow. An empty run equals "0", which makes "4.12"
// and "4.12-0" equal.
int CompareNumbers(QStringView a, QStringView b) {
    // Leading zeros say nothing; a longer run of digits is the bigger number.
    while (a.startsWith(u'0'))
        a = a.mid(1);
    while (b.startsWith(u'0'))
        b = b.mid(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

qsizetype DigitsFrom(QStringView text, qsizetype at) {
    qsizetype end = at;
    while (end < text.size() && text[end].isDigit())
        ++end;
    return end;
}

int ComparePart(QStringView a, QStringView b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        // Both indexes advance only past characters of equal weight. A digit or the end weighs 0
        // and other characters do not, so neither index runs past its end.
        while ((i < a.size() && !a[i].isDigit()) || (j < b.size() && !b[j].isDigit())) {
            const int left = Order(a, i), right = Order(b, j);
            if (left != right)
                return left < right ? -1 : 1;
            ++i;
            ++j;
        }
        const qsizetype aEnd = DigitsFrom(a, i), bEnd = DigitsFrom(b, j);
        const int numbers = CompareNumbers(a.mid(i, aEnd - i), b.mid(j, bEnd - j));
        if (numbers != 0)
            return numbers < 0 ? -1 : 1;
        i = aEnd;
        j = bEnd;
    }
    return 0;
}

} // namespace

bool TDebianVersion::IsValid(const QString& version) {
    // As dpkg takes them, kept to a length that fits a file name.
    static const QRegularExpression form(QRegularExpression::anchoredPattern(
        QStringLiteral(R"(([0-9]{1,9}:)?[0-9][A-Za-z0-9.+~]*(-[A-Za-z0-9.+~]+)?)")));
    // The form's limit of nine epoch digits keeps Split's number conversion within range.
    return version.size() <= 64 && form.match(version).hasMatch();
}

int TDebianVersion::Compare(const QString& a, const QString& b) {
    const TParts left = Split(a), right = Split(b);
    if (left.Epoch != right.Epoch)
        return left.Epoch < right.Epoch ? -1 : 1;
    const int upstream = ComparePart(left.Upstream, right.Upstream);
    return upstream != 0 ? upstream : ComparePart(left.Revision, right.Revision);
}

QString TDebianVersion::WithoutEpoch(const QString& version) {
    const qsizetype colon = version.indexOf(u':');
    return colon >= 0 ? version.mid(colon + 1) : version;
}
