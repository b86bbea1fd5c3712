/*
 * Scans text in blocks of 64 bytes and gives each block a 64-bit mask whose bit i is set when byte
 * i is "<", ">", LF or CR. The scan comes in a plain, an SSE2 and an AVX2 form, which must agree
 * on the masks and on the result: true when some byte is 0x80 or above. BlockMarkers lists the
 * forms this processor can run, widest first.
 */
#include "foundation/BlockMarks.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KALVIO_MARK_AVX2 1
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Reads count whole blocks and writes one mask for each, so a shorter tail must be padded by the
// caller. A count of 0 writes nothing and returns false.
bool MarkBlocksPlain(const char* blocks, qsizetype count, quint64* marks) {
    uchar high = 0;
    for (qsizetype b = 0; b < count; ++b) {
        const char* block = blocks + MarkedBlockBytes * b;
        // A block starting "a<b" and LF gets bits 1 and 3, so 0xA if nothing else matches.
        quint64 found = 0;
        for (int i = 0; i < MarkedBlockBytes; ++i) {
            high |= uchar(block[i]);
            if (block[i] == '<' || block[i] == '>' || block[i] == '\n' || block[i] == '\r')
                found |= quint64(1) << i;
        }
        marks[b] = found;
    }
    return (high & 0x80) != 0;
}

#if defined(__SSE2__)
bool MarkBlocksSse2(const char* blocks, qsizetype count, quint64* marks) {
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i gt = _mm_set1_epi8('>');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    __m128i high = _mm_setzero_si128();
    for (qsizetype b = 0; b < count; ++b) {
        const auto* block = reinterpret_cast<const __m128i*>(blocks + MarkedBlockBytes * b);
        quint64 found = 0;
        for (int part = 0; part < 4; ++part) {
            const __m128i bytes = _mm_loadu_si128(block + part);
            high = _mm_or_si128(high, bytes);
            const __m128i tags = _mm_or_si128(_mm_cmpeq_epi8(bytes, lt), _mm_cmpeq_epi8(bytes, gt));
            const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr));
            // Each part yields 16 bits; widening comes before the shift, as part 3 moves up by 48.
            found |= quint64(quint32(_mm_movemask_epi8(_mm_or_si128(tags, ends)))) << (16 * part);
        }
        marks[b] = found;
    }
    return _mm_movemask_epi8(high) != 0;
}
#endif

#if defined(KALVIO_MARK_AVX2)
// The four bytes differ in their low four bits, so one table look-up a byte tells them all: a
// byte of 0x80 or more looks up 0, never itself, and every other entry is 0xFF, never ASCII.
__attribute__((target("avx2"))) bool MarkBlocksAvx2(const char* blocks, qsizetype count,
                                                    quint64* marks) {
    // The shuffle looks up within each 16-byte half separately, so the table is repeated.
    const __m256i table =
        _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, '\n', -1, '<', '\r', '>', -1, //
                         -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, '\n', -1, '<', '\r', '>', -1);
    __m256i high = _mm256_setzero_si256();
    for (qsizetype b = 0; b < count; ++b) {
        const auto* block = reinterpret_cast<const __m256i*>(blocks + MarkedBlockBytes * b);
        const __m256i low = _mm256_loadu_si256(block);
        const __m256i upper = _mm256_loadu_si256(block + 1);
        high = _mm256_or_si256(high, _mm256_or_si256(low, upper));
        // "<" is 0x3C: entry 12 holds "<", a match. "," is 0x2C and fetches the same entry, but
        // differs from it.
        const __m256i lowFound = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, low), low);
        const __m256i upperFound = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, upper), upper);
        // Without the quint32 cast, a mark at byte 31 would sign-extend over the upper half.
        marks[b] = quint64(quint32(_mm256_movemask_epi8(lowFound))) |
                   (quint64(quint32(_mm256_movemask_epi8(upperFound))) << 32);
    }
    return _mm256_movemask_epi8(high) != 0;
}
#endif

std::vector<TMarkBlocks> Markers() {
    std::vector<TMarkBlocks> markers;
#if defined(KALVIO_MARK_AVX2)
    if (__builtin_cpu_supports("avx2"))
        markers.push_back(MarkBlocksAvx2);
#endif
#if defined(__SSE2__)
    markers.push_back(MarkBlocksSse2);
#endif
    // Needs no processor feature, so the list is never empty.
    markers.push_back(MarkBlocksPlain);
    return markers;
}

} // namespace

const std::vector<TMarkBlocks>& BlockMarkers() {
    static const std::vector<TMarkBlocks> markers = Markers();
    return markers;
}
