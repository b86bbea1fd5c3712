#pragma once

#include "foundation/Odds.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <span>
#include <vector>

class TPageLineReader;

// Ordered NAME=VALUE lines, as every server reply and configuration file arrives. Names are
// looked up without regard to case (whole characters folded) and the first line with a name
// wins. Repeated entries follow the key convention KEY, KEY_i, KEY_i_j.
//
// A reply of many megabytes is held as one UTF-8 buffer with the place of each line, and an
// index of first occurrences by name: reading every value costs one hash look-up each, and the
// list takes less than twice the reply's size instead of a string per line.
class TBaseStringList {
public:
    TBaseStringList();
    virtual ~TBaseStringList() = default;
    TBaseStringList(const TBaseStringList& other) = default;
    TBaseStringList& operator=(const TBaseStringList& other) = default;

    // Folder of the running program, with a trailing separator, and its file name.
    QString AppFolder;
    QString ExeName;

    // Name formed by the key convention: key, key_i or key_i_j.
    static QString KeyName(const QString& key, int i = 0, int j = 0);

    // Trimmed value of the line named by the key convention; empty when there is none.
    QString GetString(const QString& key, int i = 0, int j = 0) const;
    // GetString as a decimal integer; 0 when empty or not an integer.
    int GetInt(const QString& key, int i = 0, int j = 0) const;
    // How many numbered items the reply announces under key (0 when none), never more than it
    // has lines: every item takes a line at least, so a wild count cannot keep a reader going.
    int ItemCount(const QString& key = QStringLiteral("ITEM_COUNT")) const;
    // GetString through ParseNumber; 0 when unreadable.
    double GetFloat(const QString& key, int i = 0, int j = 0) const;
    // Odds of entry ODDS_i_j: the value from "ODDS", the text for the odds form from "ODDSUK"
    // (2), "ODDSUS" (3) or "ODDS" (other forms), or the formatted value for decimal odds.
    TOdds GetOdds(int i, int j, int oddsType) const;
    // Line i (from 0), trimmed; empty when out of range.
    QString GetLine(int i) const;
    // Asks the memory for the index places of key_i for each of these keys (ASCII), so that the
    // look-ups of one item that follow meet them in the cache instead of waiting for each in
    // turn. Changes nothing.
    void Prefetch(std::span<const char* const> keys, int i) const;

    // The plain text list.
    int Count() const { return int(lines_.size()); }
    QString Strings(int i) const;
    QStringList Lines() const;
    void Add(const QString& line);
    void Insert(int i, const QString& line);
    void Clear();
    // Replaces all lines, splitting at CR LF, CR or LF; a final line break adds no line.
    void SetText(const QString& text);
    // The same from text that is valid UTF-8 already, which becomes the list's buffer as it is.
    void SetUtf8(QByteArray text);
    // The lines of a server reply page in UTF-8, as HtmlToText makes them, kept in the page's
    // own buffer.
    void SetUtf8Page(QByteArray page);
    class TPageBuilder;
    // The lines, each followed by CR LF.
    QString Text() const;
    // Reads a text file (UTF-8, with or without byte-order mark; Latin-1 when not UTF-8).
    // Returns false, leaving the list empty, when the file cannot be read.
    bool LoadFromFile(const QString& path);

    // Index of the first line with that name (case ignored), or -1.
    int IndexOfName(const QString& name) const;
    // Untrimmed value of the first line with that name; empty when there is none.
    QString Values(const QString& name) const;
    // Name and value of line i: the parts before and after its first "=".
    QString Names(int i) const;
    QString ValueFromIndex(int i) const;

    // Bytes the list holds for its lines and index, to keep replies small.
    qsizetype HeldBytes() const;

private:
    // Where a line lies in the buffer.
    struct TLine {
        qint32 Start;
        qint32 Length;
        qint32 NameLength; // up to the first "=", -1 when there is none
    };
    static TLine LineAt(qsizetype start, QByteArrayView line);
    static void AddLine(std::vector<TLine>& lines, std::vector<quint32>& hashes, qsizetype from,
                        QByteArrayView line);

    QByteArrayView LineBytes(int i) const;
    // The trimmed value of key, key_i or key_i_j; a null view when there is no such line.
    QByteArrayView ValueBytes(const QString& key, int i, int j) const;
    // The part of line i before its first "=", or a null view when it has none.
    QByteArrayView NameBytes(int i) const;
    int Find(QStringView name) const;
    // Adds lines from "from" on to the index, given the hashes of their names.
    void IndexLines(int from, const std::vector<quint32>& hashes) const;
    std::vector<quint32> NameHashes(int from) const;
    void Place(int i, quint32 hash, QByteArrayView name) const;
    void Rehash(size_t size) const;
    void EnsureIndex() const;

    QByteArray text_;
    std::vector<TLine> lines_;
    // Open addressing by name hash: line index + 1 of each name's first line (0 for a free
    // slot) with the name's hash; a power of two long, at most half full. Rebuilt lazily after
    // edits that move lines.
    struct TSlot {
        quint32 Line;
        quint32 Hash;
    };
    mutable std::vector<TSlot> slots_;
    mutable int indexed_ = 0;
    mutable bool indexValid_ = true;

public:
    // Builds the list from a server reply page in UTF-8 (SetUtf8Page's lines) while the page
    // arrives: each part is read while it is fresh in the cache and more is on its way.
    class TPageBuilder {
    public:
        TPageBuilder();
        ~TPageBuilder();
        TPageBuilder(const TPageBuilder&) = delete;
        TPageBuilder& operator=(const TPageBuilder&) = delete;

        // The page's whole length, when it is known before it arrives.
        void Expect(qsizetype pageBytes);
        // The page as received so far.
        void Read(QByteArrayView pageSoFar);
        // The whole page, as received: whether it is ASCII alone, so valid UTF-8 for certain.
        bool AllAscii(QByteArrayView page) const;
        // The whole page, which becomes list's buffer.
        void Finish(QByteArray page, TBaseStringList& list);

    private:
        std::unique_ptr<TPageLineReader> reader_;
        std::vector<TLine> lines_;
        std::vector<quint32> hashes_;
        qsizetype expected_ = 0;
        bool reserved_ = false;
    };
};
