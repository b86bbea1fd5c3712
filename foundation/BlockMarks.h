#pragma once

#include <QtGlobal>
#include <vector>

// Marks the bytes a reply page's reader stops at, "<", ">", LF and CR, in a run of
// sixty-four-byte blocks: bit k of marks[b] is byte k of block b. Says whether any byte has
// its high bit set, so that a page of ASCII alone needs no UTF-8 check of its own.
inline constexpr qsizetype MarkedBlockBytes = 64;
using TMarkBlocks = bool (*)(const char* blocks, qsizetype count, quint64* marks);

// The markers this build can run on this processor, the fastest first.
const std::vector<TMarkBlocks>& BlockMarkers();

// The fastest, chosen once.
inline bool MarkBlocks(const char* blocks, qsizetype count, quint64* marks) {
    static const TMarkBlocks chosen = BlockMarkers().front();
    return chosen(blocks, count, marks);
}
