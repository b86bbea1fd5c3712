#pragma once

#include "foundation/Odds.h"

#include <QHash>
#include <QString>
#include <QStringList>

// Ordered NAME=VALUE lines, as every server reply and configuration file arrives. Names are
// looked up without regard to case and the first line with a name wins. Repeated entries
// follow the key convention KEY, KEY_i, KEY_i_j.
//
// Look-ups go through an index of first occurrences, so reading every value of a large reply
// costs one hash look-up each instead of a scan of the list.
class TBaseStringList {
public:
    TBaseStringList();
    virtual ~TBaseStringList() = default;
    // A copy builds its own index: the index holds views into the lines it indexed.
    TBaseStringList(const TBaseStringList& other);
    TBaseStringList& operator=(const TBaseStringList& other);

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

    // The plain text list.
    int Count() const { return int(lines_.size()); }
    const QString& Strings(int i) const { return lines_.at(i); }
    const QStringList& Lines() const { return lines_; }
    void Add(const QString& line);
    void Insert(int i, const QString& line);
    void Clear();
    // Replaces all lines, splitting at CR LF, CR or LF; a final line break adds no line.
    void SetText(const QString& text);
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

private:
    void IndexLine(int i) const;
    void EnsureIndex() const;

public:
    // A line's name as a view into the line, hashed and compared without regard to case, so
    // indexing a reply allocates nothing per line.
    struct NameKey {
        QStringView name;
        friend bool operator==(NameKey a, NameKey b) {
            return a.name.compare(b.name, Qt::CaseInsensitive) == 0;
        }
        friend size_t qHash(NameKey key, size_t seed) noexcept;
    };

private:
    QStringList lines_;
    // Name -> index of its first line. Rebuilt lazily after edits that move lines.
    mutable QHash<NameKey, int> firstByName_;
    mutable bool indexValid_ = true;
};
