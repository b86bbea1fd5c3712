#include "foundation/PageLines.h"

#include "foundation/TextUtils.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// One bit per byte of a block of sixteen that is a "<", ">", LF or CR, lowest bit first.
quint32 MarksIn(const char* block) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    const __m128i tags = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('<')),
                                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8('>')));
    const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')),
                                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')));
    return quint32(_mm_movemask_epi8(_mm_or_si128(tags, ends)));
#else
    quint32 marks = 0;
    for (int i = 0; i < 16; ++i)
        if (block[i] == '<' || block[i] == '>' || block[i] == '\n' || block[i] == '\r')
            marks |= 1u << i;
    return marks;
#endif
}

// "br", which ends nearly every line of a reply, is told at once; any other tag is looked at
// whole.
bool IsBreak(QByteArrayView inside) {
    if (inside.size() == 2 && (inside[0] | 0x20) == 'b' && (inside[1] | 0x20) == 'r')
        return true;
    return IsLineBreakTag(inside);
}

} // namespace

TPageLineReader::TPageLineReader(TAdd add) : add_(std::move(add)) {}

void TPageLineReader::Read(QByteArrayView page) {
    const qsizetype whole = page.size() - page.size() % Block;
    for (; read_ < whole && !hasCr_; read_ += Block)
        ReadBlock(page, read_, MarksIn(page.data() + read_));
}

bool TPageLineReader::Finish(QByteArrayView page) {
    Read(page);
    if (!hasCr_ && read_ < page.size()) {
        // The last, short block is read from a copy, so that no read passes the page's end;
        // its zero padding holds no mark.
        char last[Block] = {};
        std::memcpy(last, page.data() + read_, size_t(page.size() - read_));
        ReadBlock(page, read_, MarksIn(last));
        read_ = page.size();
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

void TPageLineReader::ReadBlock(QByteArrayView page, qsizetype block, quint32 marks) {
    for (; marks != 0 && !hasCr_; marks &= marks - 1)
        Mark(page, block + std::countr_zero(marks));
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
        if (lt_ >= 0 && IsBreak(page.sliced(lt_ + 1, at - lt_ - 1))) {
            breaksInRun_ = lt_ > rest_ ? 1 : breaksInRun_ + 1;
            Break(page, lt_, at + 1, breaksInRun_ % 2 == 1);
        } else {
            breaksInRun_ = 0;
            if (lt_ >= 0)
                TakeTag(page, lt_, at + 1);
            else
                TakeTo(at + 1);
        }
        rest_ = at + 1;
        lt_ = -1;
    }
}

void TPageLineReader::TakeTo(qsizetype to) {
    // The text since the last tag or line feed, which holds no LF.
    if (!open_)
        lineFrom_ = taken_;
    open_ = true;
    lineTo_ = taken_ = to;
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

void TPageLineReader::Break(QByteArrayView page, qsizetype lt, qsizetype end, bool counts) {
    // A break ends the line when it counts (one that does not follow another directly, with
    // no text between) and is never text itself.
    if (counts) {
        TakeTo(lt);
        AddLine(page);
        open_ = false;
    }
    taken_ = end;
}

void TPageLineReader::AddLine(QByteArrayView page) {
    add_(lineFrom_, page.sliced(lineFrom_, lineTo_ - lineFrom_));
}
