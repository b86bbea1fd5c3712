#include "foundation/BaseStringList.h"

#include "foundation/PageLines.h"
#include "foundation/TextUtils.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

namespace {

// What a page builder reads before it sizes its tables for the whole page.
constexpr qsizetype PageSampleBytes = 64 * 1024;

QString ProgramPath() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

char32_t Folded(char32_t u) {
    if (u < 128)
        return u >= U'A' && u <= U'Z' ? u + 32 : u;
    return QChar::toCaseFolded(u);
}

// The next whole character of a name, folded, moving k past it.
char32_t NextFolded(QStringView text, qsizetype& k) {
    char32_t u = text[k++].unicode();
    if (QChar::isHighSurrogate(u) && k < text.size() && text[k].isLowSurrogate())
        u = QChar::surrogateToUcs4(char16_t(u), text[k++].unicode());
    return Folded(u);
}

// A character of more than one byte in the list's buffer, which holds well-formed UTF-8 (made
// from a QString, or given as UTF-8 that was checked); k is past its lead byte u.
Q_NEVER_INLINE char32_t FoldedSequence(QByteArrayView text, char32_t u, qsizetype& k) {
    int more = u >= 0xF0 ? 3 : u >= 0xE0 ? 2 : 1;
    u &= 0x3F >> more;
    for (; more > 0 && k < text.size(); --more)
        u = (u << 6) | (char32_t(uchar(text[k++])) & 0x3F);
    return Folded(u);
}

// The same in the buffer; names are ASCII almost always, so that path stays inline.
inline char32_t NextFolded(QByteArrayView text, qsizetype& k) {
    const char32_t u = uchar(text[k++]);
    if (u < 0x80)
        return u >= U'A' && u <= U'Z' ? u + 32 : u;
    return FoldedSequence(text, u, k);
}

// Words are read from memory in place, the first byte lowest.
static_assert(std::endian::native == std::endian::little);

// A name's hash is taken over its folded characters written as UTF-8, eight bytes at a time:
// a name hashes alike in either case and either encoding, and a name of ASCII letters, as
// nearly all are, is folded eight letters at once where it lies.
constexpr quint64 EveryByte = 0x0101010101010101ull;
constexpr quint64 HashFactor = 0x9E3779B97F4A7C15ull;

inline quint64 Load64(const char* bytes) {
    quint64 word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Up to eight bytes as one word, the missing ones zero. A short name's tail is read in at
// most three loads rather than through a call to memcpy.
inline quint64 Word(const char* bytes, qsizetype n) {
    if (n >= 8)
        return Load64(bytes);
    if (n >= 4) {
        quint32 low;
        quint32 high;
        std::memcpy(&low, bytes, sizeof low);
        std::memcpy(&high, bytes + n - 4, sizeof high);
        return quint64(low) | (quint64(high) << (8 * (n - 4)));
    }
    if (n <= 0)
        return 0;
    return quint64(uchar(bytes[0])) | (quint64(uchar(bytes[n / 2])) << (8 * (n / 2))) |
           (quint64(uchar(bytes[n - 1])) << (8 * (n - 1)));
}

// ASCII capitals to small letters, every other byte as it is.
inline quint64 FoldAsciiLetters(quint64 word) {
    const quint64 low = word & (0x7F * EveryByte);
    const quint64 fromA = low + (0x80 - 'A') * EveryByte;
    const quint64 pastZ = low + (0x80 - 'Z' - 1) * EveryByte;
    const quint64 capitals = fromA & ~pastZ & ~word & (0x80 * EveryByte);
    return word | (capitals >> 2);
}

// The hash, a word at a time; the words are the name's bytes in order, the last one padded
// with zeros.
class TWordHash {
public:
    void Add(quint64 word) {
        high_ |= word;
        h_ = (h_ ^ FoldAsciiLetters(word)) * HashFactor;
    }
    bool Ascii() const { return (high_ & (0x80 * EveryByte)) == 0; }
    quint32 Of(qsizetype size) const {
        quint64 h = (h_ ^ quint64(size)) * HashFactor;
        h ^= h >> 29;
        return quint32(h ^ (h >> 32));
    }

private:
    quint64 h_ = HashFactor;
    quint64 high_ = 0;
};

inline TWordHash HashWords(const char* bytes, qsizetype size) {
    TWordHash hash;
    qsizetype k = 0;
    for (; k + 8 <= size; k += 8)
        hash.Add(Load64(bytes + k));
    if (k < size)
        hash.Add(Word(bytes + k, size - k));
    return hash;
}

// The hash of a name written in folded UTF-8, apart from its ASCII capitals.
quint32 HashOfFolded(const char* bytes, qsizetype size) {
    return HashWords(bytes, size).Of(size);
}

inline void AppendUtf8(QVarLengthArray<char, 128>& out, char32_t c) {
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

// Any name the long way: each character folded and written as UTF-8 first.
template <class Text> Q_NEVER_INLINE quint32 HashFoldingEach(Text name) {
    QVarLengthArray<char, 128> folded;
    for (qsizetype k = 0; k < name.size();)
        AppendUtf8(folded, NextFolded(name, k));
    return HashOfFolded(folded.constData(), folded.size());
}

quint32 FoldedHash(QByteArrayView name) {
    const TWordHash hash = HashWords(name.data(), name.size());
    return hash.Ascii() ? hash.Of(name.size()) : HashFoldingEach(name);
}

// A line's name (up to its first "=") and that name's hash, found in one pass over the words
// of the line's head: a reply's lines are cut and hashed in one go.
struct TNamed {
    qint32 NameLength; // -1 when the line has no "="
    quint32 Hash;      // 0 when it has no name
};

TNamed NamedLine(QByteArrayView line) {
    const char* const bytes = line.data();
    const qsizetype size = line.size();
    TWordHash hash;
    for (qsizetype k = 0; k < size; k += 8) {
        const quint64 word = Word(bytes + k, size - k);
        // The lowest byte that is "=": exact, as a false mark can only follow a true one, and
        // the zero padding past the line's end is never one.
        const quint64 x = word ^ ('=' * EveryByte);
        const quint64 equals = (x - EveryByte) & ~x & (0x80 * EveryByte);
        if (equals == 0) {
            hash.Add(word);
            continue;
        }
        const int at = std::countr_zero(equals) / 8;
        if (at > 0)
            hash.Add(word & (~quint64(0) >> (64 - 8 * at)));
        const qsizetype length = k + at;
        if (length == 0)
            return {0, 0};
        return {qint32(length),
                hash.Ascii() ? hash.Of(length) : HashFoldingEach(line.first(length))};
    }
    return {-1, 0};
}

quint32 FoldedHash(QStringView name) {
    // An asked name is short: an ASCII one is narrowed on the stack.
    QVarLengthArray<char, 128> ascii;
    for (const QChar c : name) {
        if (c.unicode() >= 0x80)
            return HashFoldingEach(name);
        ascii.append(char(c.unicode()));
    }
    return HashOfFolded(ascii.constData(), ascii.size());
}

template <class Asked> bool SameName(QByteArrayView stored, Asked asked) {
    qsizetype a = 0;
    qsizetype b = 0;
    while (a < stored.size() && b < asked.size())
        if (NextFolded(stored, a) != NextFolded(asked, b))
            return false;
    return a == stored.size() && b == asked.size();
}

QByteArrayView Trimmed(QByteArrayView text) {
    // Blanks are the characters up to the space: in UTF-8 the bytes up to 0x20.
    while (!text.isEmpty() && uchar(text.front()) <= 0x20)
        text = text.sliced(1);
    while (!text.isEmpty() && uchar(text.back()) <= 0x20)
        text.chop(1);
    return text;
}

QString Decoded(QByteArrayView bytes) {
    return bytes.isNull() ? QString() : QString::fromUtf8(bytes);
}

// A table size for n names: a power of two, at most half full, so that a new name seldom
// probes more than one taken slot.
size_t SlotsFor(size_t n) {
    size_t size = 16;
    while (size < n * 2)
        size *= 2;
    return size;
}

// The first slot to probe for a hash in a table of that size: the high bits of the hash spread
// by Fibonacci hashing, so names that differ in their last digits do not crowd one stretch.
size_t FirstSlot(quint32 hash, size_t size) {
    const int bits = std::countr_zero(size);
    return size_t(quint32(hash * 0x9E3779B9u) >> (32 - bits));
}

// Appends "_n", the part a number adds to a key's name, to a name of chars or UTF-16 units.
template <class Name> void AppendKeyNumber(Name& name, int n) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    name.append('_');
    for (const char* d = digits; d != end; ++d)
        name.append(*d);
}

// Builds key, key_i or key_i_j on the stack: a look-up allocates nothing for its name.
class TKeyName {
public:
    TKeyName(const QString& key, int i, int j) {
        name.append(reinterpret_cast<const char16_t*>(key.constData()), key.size());
        if (i == 0)
            return;
        AppendKeyNumber(name, i);
        if (j != 0)
            AppendKeyNumber(name, j);
    }
    QStringView View() const { return QStringView(name.constData(), name.size()); }

private:
    QVarLengthArray<char16_t, 64> name;
};

} // namespace

TBaseStringList::TBaseStringList() {
    const QFileInfo program(ProgramPath());
    AppFolder = program.absolutePath() + u'/';
    ExeName = program.fileName();
}

QString TBaseStringList::KeyName(const QString& key, int i, int j) {
    return TKeyName(key, i, j).View().toString();
}

QByteArrayView TBaseStringList::ValueBytes(const QString& key, int i, int j) const {
    const int line = Find(TKeyName(key, i, j).View());
    if (line < 0)
        return QByteArrayView();
    return Trimmed(LineBytes(line).sliced(NameBytes(line).size() + 1));
}

QString TBaseStringList::GetString(const QString& key, int i, int j) const {
    return Decoded(ValueBytes(key, i, j));
}

int TBaseStringList::GetInt(const QString& key, int i, int j) const {
    // Read from the bytes: a league reads thousands of numbers, none needs a QString of its own.
    int value = 0;
    return TryStrToInt(ValueBytes(key, i, j), value) ? value : 0;
}

int TBaseStringList::ItemCount(const QString& key) const {
    return std::clamp(GetInt(key), 0, Count());
}

double TBaseStringList::GetFloat(const QString& key, int i, int j) const {
    return ParseNumber(GetString(key, i, j));
}

TOdds TBaseStringList::GetOdds(int i, int j, int oddsType) const {
    const double decimal = GetFloat(QStringLiteral("ODDS"), i, j);
    QString text;
    switch (oddsType) {
    case 1:
        break; // the formatted value
    case 2:
        text = GetString(QStringLiteral("ODDSUK"), i, j);
        break;
    case 3:
        text = GetString(QStringLiteral("ODDSUS"), i, j);
        break;
    default:
        text = GetString(QStringLiteral("ODDS"), i, j);
        break;
    }
    TOdds odds(oddsType);
    odds.SetOdds(decimal, text, oddsType);
    return odds;
}

QString TBaseStringList::GetLine(int i) const {
    if (i < 0 || i >= Count())
        return QString();
    return Decoded(Trimmed(LineBytes(i)));
}

QString TBaseStringList::Strings(int i) const {
    return QString::fromUtf8(LineBytes(i));
}

QStringList TBaseStringList::Lines() const {
    QStringList lines;
    lines.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        lines.append(Strings(i));
    return lines;
}

QByteArrayView TBaseStringList::LineBytes(int i) const {
    const TLine& line = lines_.at(size_t(i));
    return QByteArrayView(text_.constData() + line.Start, line.Length);
}

QByteArrayView TBaseStringList::NameBytes(int i) const {
    const TLine& line = lines_.at(size_t(i));
    return line.NameLength < 0 ? QByteArrayView()
                               : QByteArrayView(text_.constData() + line.Start, line.NameLength);
}

TBaseStringList::TLine TBaseStringList::LineAt(qsizetype start, QByteArrayView line) {
    return {qint32(start), qint32(line.size()), NamedLine(line).NameLength};
}

void TBaseStringList::Add(const QString& line) {
    // The name is cut and hashed once, for the line and for the index.
    const QByteArray bytes = line.toUtf8();
    std::vector<quint32> hash;
    AddLine(lines_, hash, text_.size(), bytes);
    text_.append(bytes);
    if (indexValid_)
        IndexLines(Count() - 1, hash);
}

void TBaseStringList::Insert(int i, const QString& line) {
    const QByteArray bytes = line.toUtf8();
    lines_.insert(lines_.begin() + i, LineAt(text_.size(), bytes));
    text_.append(bytes);
    indexValid_ = false;
}

void TBaseStringList::Clear() {
    // Released, not kept: the next reply may be far smaller than this one.
    text_ = QByteArray();
    std::vector<TLine>().swap(lines_);
    std::vector<TSlot>().swap(slots_);
    indexed_ = 0;
    indexValid_ = true;
}

void TBaseStringList::SetText(const QString& text) {
    // Converted a stretch at a time into a buffer of the text's own size (exact for ASCII):
    // QString::toUtf8 asks for three bytes a character at once, for a big league a block too
    // large for the heap to keep, whose pages are faulted in afresh on every reply. A stretch
    // never ends between the two halves of a surrogate pair, so the bytes are toUtf8's own.
    constexpr qsizetype Stretch = 64 * 1024;
    QByteArray utf8;
    utf8.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        qsizetype length = std::min(Stretch, text.size() - at);
        if (at + length < text.size() && text[at + length - 1].isHighSurrogate() &&
            text[at + length].isLowSurrogate())
            ++length;
        utf8 += QStringView(text).sliced(at, length).toUtf8();
        at += length;
    }
    SetUtf8(std::move(utf8));
}

void TBaseStringList::SetUtf8(QByteArray text) {
    Clear();
    text_ = std::move(text);
    const char* const bytes = text_.constData();
    const char* const end = bytes + text_.size();
    // Room for every line at once: growing would copy the table and touch fresh memory anew.
    size_t breaks = 1;
    for (const char* lf = bytes;
         (lf = static_cast<const char*>(std::memchr(lf, '\n', size_t(end - lf)))); ++lf)
        ++breaks;
    lines_.reserve(breaks);
    std::vector<quint32> hashes;
    hashes.reserve(breaks);
    const auto add = [&](const char* from, const char* to) {
        AddLine(lines_, hashes, from - bytes, QByteArrayView(from, to));
    };
    // Lines end in LF, CR LF or a lone CR; each end is found with memchr, a line at a time.
    const char* start = bytes;
    while (start < end) {
        const auto* lf = static_cast<const char*>(std::memchr(start, '\n', size_t(end - start)));
        const char* lineEnd = lf ? lf : end;
        // Lone CRs before the LF end lines of their own; a CR right before it belongs to it.
        while (const auto* cr =
                   static_cast<const char*>(std::memchr(start, '\r', size_t(lineEnd - start)))) {
            if (cr + 1 == lf)
                break;
            add(start, cr);
            start = cr + 1;
        }
        if (!lf) {
            if (start < end)
                add(start, end);
            break;
        }
        add(start, lf > start && lf[-1] == '\r' ? lf - 1 : lf);
        start = lf + 1;
    }
    IndexLines(0, hashes);
}

void TBaseStringList::SetUtf8Page(QByteArray page) {
    // Read as if it arrived: its first part sizes the tables for the whole.
    TPageBuilder builder;
    builder.Expect(page.size());
    builder.Read(QByteArrayView(page).first(std::min(page.size(), PageSampleBytes)));
    builder.Finish(std::move(page), *this);
}

void TBaseStringList::AddLine(std::vector<TLine>& lines, std::vector<quint32>& hashes,
                              qsizetype from, QByteArrayView line) {
    // Cut and hashed now, while the line is in the cache.
    const TNamed named = NamedLine(line);
    lines.push_back({qint32(from), qint32(line.size()), named.NameLength});
    hashes.push_back(named.Hash);
}

TBaseStringList::TPageBuilder::TPageBuilder()
    : reader_(std::make_unique<TPageLineReader>(
          [this](qsizetype from, QByteArrayView line) { AddLine(lines_, hashes_, from, line); })) {}

TBaseStringList::TPageBuilder::~TPageBuilder() = default;

void TBaseStringList::TPageBuilder::Expect(qsizetype pageBytes) {
    expected_ = pageBytes;
}

void TBaseStringList::TPageBuilder::Read(QByteArrayView pageSoFar) {
    reader_->Read(pageSoFar);
    // Once a first part shows how long its lines are, the tables are made as long as the whole
    // page needs: grown as it arrives, they were copied over and over (a table of 3.7 MB for
    // a reply of 18 MB), each time into memory touched afresh.
    if (reserved_ || expected_ <= 0 || pageSoFar.size() < std::min(PageSampleBytes, expected_) ||
        lines_.empty())
        return;
    reserved_ = true;
    const double linesPerByte = double(lines_.size()) / double(pageSoFar.size());
    // A little room over the estimate, as a page's lines are seldom all of one length; never
    // more than a line for every 16 bytes, whatever the first part looked like (a page with
    // shorter lines still grows its tables as it goes).
    const auto estimate =
        std::min(size_t(linesPerByte * double(expected_) * 1.03) + 64, size_t(expected_ / 16) + 64);
    lines_.reserve(estimate);
    hashes_.reserve(estimate);
}

bool TBaseStringList::TPageBuilder::AllAscii(QByteArrayView page) const {
    return reader_->AllAscii(page);
}

void TBaseStringList::TPageBuilder::Finish(QByteArray page, TBaseStringList& list) {
    if (!reader_->Finish(page)) {
        list.SetUtf8(Utf8HtmlToText(std::move(page)));
        return;
    }
    list.Clear();
    list.text_ = std::move(page);
    list.lines_ = std::move(lines_);
    list.IndexLines(0, hashes_);
}

QString TBaseStringList::Text() const {
    QByteArray text;
    text.reserve(text_.size() + 2 * Count());
    for (int i = 0; i < Count(); ++i) {
        text += LineBytes(i);
        text += "\r\n";
    }
    return QString::fromUtf8(text);
}

bool TBaseStringList::LoadFromFile(const QString& path) {
    Clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // Stateless: a cut-off sequence at the end counts as an error instead of being held back.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    SetText(text);
    return true;
}

std::vector<quint32> TBaseStringList::NameHashes(int from) const {
    std::vector<quint32> hashes;
    hashes.reserve(size_t(Count() - from));
    for (int i = from; i < Count(); ++i)
        hashes.push_back(FoldedHash(NameBytes(i)));
    return hashes;
}

void TBaseStringList::IndexLines(int from, const std::vector<quint32>& hashes) const {
    const size_t most = size_t(indexed_) + hashes.size();
    if (most * 2 > slots_.size())
        Rehash(SlotsFor(most));
    // A large reply's table does not fit the cache: each slot is asked of the memory some lines
    // ahead of its use, so the misses overlap instead of following each other.
    constexpr size_t Ahead = 16;
    const size_t size = slots_.size();
    for (size_t k = 0; k < hashes.size(); ++k) {
        if (k + Ahead < hashes.size())
            __builtin_prefetch(&slots_[FirstSlot(hashes[k + Ahead], size)]);
        const int i = from + int(k);
        const QByteArrayView name = NameBytes(i);
        if (!name.isEmpty())
            Place(i, hashes[k], name);
    }
}

void TBaseStringList::Place(int i, quint32 hash, QByteArrayView name) const {
    const size_t mask = slots_.size() - 1;
    for (size_t at = FirstSlot(hash, slots_.size());; at = (at + 1) & mask) {
        TSlot& slot = slots_[at];
        if (slot.Line == 0) {
            slot = {quint32(i) + 1, hash};
            ++indexed_;
            return;
        }
        // The line's text is read only when the hashes agree: other names cost no cache miss.
        if (slot.Hash == hash && SameName(NameBytes(int(slot.Line - 1)), name))
            return;
    }
}

void TBaseStringList::Rehash(size_t size) const {
    // From the kept hashes alone: no line is read again. Each name is in the table once.
    std::vector<TSlot> old(size, TSlot{0, 0});
    old.swap(slots_);
    const size_t mask = size - 1;
    for (const TSlot& slot : old) {
        if (slot.Line == 0)
            continue;
        size_t at = FirstSlot(slot.Hash, size);
        while (slots_[at].Line != 0)
            at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

void TBaseStringList::EnsureIndex() const {
    if (indexValid_)
        return;
    slots_.clear();
    indexed_ = 0;
    IndexLines(0, NameHashes(0));
    indexValid_ = true;
}

int TBaseStringList::Find(QStringView name) const {
    if (name.isEmpty())
        return -1;
    EnsureIndex();
    if (slots_.empty())
        return -1;
    const quint32 hash = FoldedHash(name);
    const size_t mask = slots_.size() - 1;
    for (size_t at = FirstSlot(hash, slots_.size());; at = (at + 1) & mask) {
        const TSlot& slot = slots_[at];
        if (slot.Line == 0)
            return -1;
        if (slot.Hash == hash && SameName(NameBytes(int(slot.Line - 1)), name))
            return int(slot.Line - 1);
    }
}

void TBaseStringList::Prefetch(std::span<const char* const> keys, int i) const {
    EnsureIndex();
    if (slots_.empty())
        return;
    // Hashed as the ASCII bytes they are: the look-up's hash, without a UTF-16 name.
    QVarLengthArray<char, 16> suffix;
    if (i != 0)
        AppendKeyNumber(suffix, i);
    QVarLengthArray<char, 64> name;
    for (const char* key : keys) {
        name.clear();
        name.append(key, qsizetype(std::strlen(key)));
        name.append(suffix.constData(), suffix.size());
        const quint32 hash = FoldedHash(QByteArrayView(name.constData(), name.size()));
        __builtin_prefetch(&slots_[FirstSlot(hash, slots_.size())]);
    }
}

int TBaseStringList::IndexOfName(const QString& name) const {
    return Find(name);
}

QString TBaseStringList::Values(const QString& name) const {
    const int i = IndexOfName(name);
    return i >= 0 ? ValueFromIndex(i) : QString();
}

QString TBaseStringList::Names(int i) const {
    return Decoded(NameBytes(i));
}

QString TBaseStringList::ValueFromIndex(int i) const {
    const QByteArrayView name = NameBytes(i);
    return name.isNull() ? QString() : QString::fromUtf8(LineBytes(i).sliced(name.size() + 1));
}

qsizetype TBaseStringList::HeldBytes() const {
    return text_.capacity() + qsizetype(lines_.capacity() * sizeof(TLine)) +
           qsizetype(slots_.capacity() * sizeof(TSlot));
}
