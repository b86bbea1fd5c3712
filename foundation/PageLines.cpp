#include "foundation/PageLines.h"

#include "foundation/TextUtils.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Finds the bytes that matter a block of sixty-four at a time, and notes on the way whether
// any byte has its high bit set: a page of ASCII alone needs no UTF-8 check of its own.
class TBlockScan {
public:
    // One bit per byte of the block that is a "<", ">", LF or CR, lowest bit first.
    quint64 MarksIn(const char* block) {
#if defined(__SSE2__)
        const __m128i lt = _mm_set1_epi8('<');
        const __m128i gt = _mm_set1_epi8('>');
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        quint64 marks = 0;
        for (int part = 0; part < 4; ++part) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block) + part);
            high_ = _mm_or_si128(high_, bytes);
            const __m128i tags = _mm_or_si128(_mm_cmpeq_epi8(bytes, lt), _mm_cmpeq_epi8(bytes, gt));
            const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr));
            marks |= quint64(quint32(_mm_movemask_epi8(_mm_or_si128(tags, ends)))) << (16 * part);
        }
        return marks;
#else
        quint64 marks = 0;
        for (int i = 0; i < 64; ++i) {
            high_ |= uchar(block[i]);
            if (block[i] == '<' || block[i] == '>' || block[i] == '\n' || block[i] == '\r')
                marks |= quint64(1) << i;
        }
        return marks;
#endif
    }
    bool SawHighBit() const {
#if defined(__SSE2__)
        return _mm_movemask_epi8(high_) != 0;
#else
        return (high_ & 0x80) != 0;
#endif
    }

private:
#if defined(__SSE2__)
    __m128i high_ = _mm_setzero_si128();
#else
    uchar high_ = 0;
#endif
};

// The three bytes after a "<" are "br>", in either case.
inline bool IsBr(const char* after) {
    return (after[0] | 0x20) == 'b' && (after[1] | 0x20) == 'r' && after[2] == '>';
}

} // namespace

TPageLineReader::TPageLineReader(TAdd add) : add_(std::move(add)) {}

void TPageLineReader::Read(QByteArrayView page) {
    const qsizetype whole = page.size() - page.size() % Block;
    qsizetype block = read_;
    TBlockScan scan;
    for (; block < whole && !hasCr_; block += Block)
        if (const quint64 marks = scan.MarksIn(page.data() + block))
            ReadBlock(page, block, marks);
    read_ = block;
    highBit_ = highBit_ || scan.SawHighBit();
}

bool TPageLineReader::Finish(QByteArrayView page) {
    Read(page);
    if (!hasCr_ && read_ < page.size()) {
        // The last, short block is read from a copy, so that no read passes the page's end;
        // its zero padding holds no mark.
        char last[Block] = {};
        std::memcpy(last, page.data() + read_, size_t(page.size() - read_));
        TBlockScan scan;
        ReadBlock(page, read_, scan.MarksIn(last));
        read_ = page.size();
        highBit_ = highBit_ || scan.SawHighBit();
    }
    if (hasCr_)
        return false;
    if (lt_ >= 0)
        TakeTag(page, lt_, page.size());
    else
        TakeTo(page.size());
    // A final line break adds no line.
    if (open_ && lineTo_ > lineFrom_)
        AddLine(page);
    return true;
}

inline void TPageLineReader::TakeTo(qsizetype to) {
    // The text since the last tag or line feed, which holds no LF.
    if (!open_)
        lineFrom_ = taken_;
    open_ = true;
    lineTo_ = taken_ = to;
}

inline void TPageLineReader::AddLine(QByteArrayView page) {
    add_(lineFrom_, page.sliced(lineFrom_, lineTo_ - lineFrom_));
}

inline void TPageLineReader::Break(QByteArrayView page, qsizetype lt, qsizetype end, bool counts) {
    // A break ends the line when it counts (one that does not follow another directly, with
    // no text between) and is never text itself.
    if (counts) {
        TakeTo(lt);
        AddLine(page);
        open_ = false;
    }
    taken_ = end;
}

inline void TPageLineReader::BreakTag(QByteArrayView page, qsizetype lt, qsizetype end) {
    breaksInRun_ = lt > rest_ ? 1 : breaksInRun_ + 1;
    Break(page, lt, end, breaksInRun_ % 2 == 1);
    rest_ = end;
    lt_ = -1;
}

bool TPageLineReader::AllAscii(QByteArrayView page) const {
    if (hasCr_ || highBit_)
        return false;
    for (qsizetype k = read_; k < page.size(); ++k)
        if (uchar(page[k]) >= 0x80)
            return false;
    return true;
}

void TPageLineReader::ReadBlock(QByteArrayView page, qsizetype block, quint64 marks) {
    // The ">" of a "<br>" read whole at the end of the block before.
    marks &= ~skip_;
    skip_ = 0;
    const char* const data = page.data();
    for (; marks != 0; marks &= marks - 1) {
        const qsizetype at = block + std::countr_zero(marks);
        // "<br>", which ends nearly every line, is taken at its "<" when all of it is here.
        if (lt_ < 0 && data[at] == '<' && at + 3 < page.size() && IsBr(data + at + 1)) {
            BreakTag(page, at, at + 4);
            const qsizetype gt = at + 3 - block;
            if (gt < Block)
                marks &= ~(quint64(1) << gt);
            else
                skip_ = quint64(1) << (gt - Block);
            continue;
        }
        Mark(page, at);
        if (hasCr_)
            return;
    }
}

void TPageLineReader::Mark(QByteArrayView page, qsizetype at) {
    // The same walk as Utf8HtmlToText's: a ">" before any "<" is text, and breaks with nothing
    // between them are merged, every second of a run dropped.
    switch (page[at]) {
    case '\r':
        hasCr_ = true;
        return;
    case '\n':
        // Within a tag, a LF is text only if the tag is.
        if (lt_ < 0)
            LineFeed(page, at);
        return;
    case '<':
        if (lt_ < 0)
            lt_ = at;
        return;
    default: // '>'
        if (lt_ >= 0 && IsLineBreakTag(page.sliced(lt_ + 1, at - lt_ - 1))) {
            BreakTag(page, lt_, at + 1);
            return;
        }
        breaksInRun_ = 0;
        if (lt_ >= 0)
            TakeTag(page, lt_, at + 1);
        else
            TakeTo(at + 1);
        rest_ = at + 1;
        lt_ = -1;
    }
}

void TPageLineReader::LineFeed(QByteArrayView page, qsizetype at) {
    // It ends the line, and an empty one begins after it.
    TakeTo(at);
    AddLine(page);
    lineFrom_ = lineTo_ = taken_ = at + 1;
}

void TPageLineReader::TakeTag(QByteArrayView page, qsizetype lt, qsizetype end) {
    // A tag that stays text; the LFs within it were left until now.
    TakeTo(lt);
    const char* const data = page.data();
    for (const char* lf = data + lt;
         (lf = static_cast<const char*>(std::memchr(lf, '\n', size_t(data + end - lf)))); ++lf)
        LineFeed(page, lf - data);
    TakeTo(end);
}
