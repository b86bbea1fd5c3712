#pragma once

#include <QByteArrayView>
#include <functional>

// Reads the lines of a UTF-8 reply page, as splitting Utf8HtmlToText's text at its line ends
// gives them, each handed over as a range of the page itself: nothing is copied. The page is
// read once, the bytes that matter found sixty-four at a time, and it can be read while it
// arrives, a part at a time.
//
// Only a page without a CR is read this way: with one, which line breaks merge depends on the
// text around them. Finish then says false, and the lines handed over are void.
class TPageLineReader {
public:
    // A line from a place in the page.
    using TAdd = std::function<void(qsizetype from, QByteArrayView line)>;

    explicit TPageLineReader(TAdd add);

    // Reads on in the page as received so far; page may have moved since the last call, but
    // what was read before must be unchanged.
    void Read(QByteArrayView page);
    // Reads the rest of the whole page and hands over its last line.
    bool Finish(QByteArrayView page);
    // Whether every byte of the page is known to be ASCII: read so, and the few bytes not yet
    // read looked at. False when reading stopped early (a CR) or met any other byte.
    bool AllAscii(QByteArrayView page) const;

private:
    static constexpr qsizetype Block = 64;

    void ReadBlock(QByteArrayView page, qsizetype block, quint64 marks);
    void Mark(QByteArrayView page, qsizetype at);
    // The line cutter: text taken up to a place, line feeds, tags that stay text, breaks.
    void TakeTo(qsizetype to);
    void LineFeed(QByteArrayView page, qsizetype at);
    void TakeTag(QByteArrayView page, qsizetype lt, qsizetype end);
    void Break(QByteArrayView page, qsizetype lt, qsizetype end, bool counts);
    // A break tag from lt to end, merged with one right before it.
    void BreakTag(QByteArrayView page, qsizetype lt, qsizetype end);
    void AddLine(QByteArrayView page);

    TAdd add_;
    qsizetype read_ = 0; // whole blocks read so far
    quint64 skip_ = 0;   // marks of the next block already read
    bool hasCr_ = false;
    bool highBit_ = false; // a byte of 0x80 or more was read
    // The walk: a tag runs from the first "<" after the last tag to the next ">".
    qsizetype rest_ = 0;
    qsizetype lt_ = -1;
    qsizetype breaksInRun_ = 0;
    // The line being gathered: one stretch of the page.
    bool open_ = false;
    qsizetype taken_ = 0;
    qsizetype lineFrom_ = 0;
    qsizetype lineTo_ = 0;
};
