#include "foundation/BaseStringList.h"

#include "foundation/TextUtils.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace {

QString ProgramPath() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QStringView NameView(const QString& line) {
    const qsizetype eq = line.indexOf(u'=');
    return eq >= 0 ? QStringView(line).left(eq) : QStringView();
}

QString NameOf(const QString& line) {
    const qsizetype eq = line.indexOf(u'=');
    return eq >= 0 ? line.left(eq) : QString();
}

} // namespace

TBaseStringList::TBaseStringList() {
    const QFileInfo program(ProgramPath());
    AppFolder = program.absolutePath() + u'/';
    ExeName = program.fileName();
}

TBaseStringList::TBaseStringList(const TBaseStringList& other)
    : AppFolder(other.AppFolder), ExeName(other.ExeName), lines_(other.lines_), indexValid_(false) {
}

TBaseStringList& TBaseStringList::operator=(const TBaseStringList& other) {
    if (this != &other) {
        AppFolder = other.AppFolder;
        ExeName = other.ExeName;
        lines_ = other.lines_;
        firstByName_.clear();
        indexValid_ = false;
    }
    return *this;
}

QString TBaseStringList::KeyName(const QString& key, int i, int j) {
    if (i == 0)
        return key;
    if (j == 0)
        return key + u'_' + QString::number(i);
    return key + u'_' + QString::number(i) + u'_' + QString::number(j);
}

QString TBaseStringList::GetString(const QString& key, int i, int j) const {
    return TrimBlanks(Values(KeyName(key, i, j)));
}

int TBaseStringList::GetInt(const QString& key, int i, int j) const {
    return StrToIntDef(GetString(key, i, j), 0);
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
    return TrimBlanks(lines_.at(i));
}

void TBaseStringList::Add(const QString& line) {
    lines_.append(line);
    if (indexValid_)
        IndexLine(Count() - 1);
}

void TBaseStringList::Insert(int i, const QString& line) {
    lines_.insert(i, line);
    indexValid_ = false;
}

void TBaseStringList::Clear() {
    lines_.clear();
    firstByName_.clear();
    indexValid_ = true;
}

void TBaseStringList::SetText(const QString& text) {
    Clear();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype k = 0; k < n; ++k) {
        const QChar c = text[k];
        if (c != u'\r' && c != u'\n')
            continue;
        lines_.append(text.mid(start, k - start));
        if (c == u'\r' && k + 1 < n && text[k + 1] == u'\n')
            ++k;
        start = k + 1;
    }
    if (start < n)
        lines_.append(text.mid(start));
    indexValid_ = false;
}

QString TBaseStringList::Text() const {
    QString text;
    for (const QString& line : lines_) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return text;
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

size_t qHash(TBaseStringList::NameKey key, size_t seed) noexcept {
    // FNV-1a over case-folded characters; ASCII, by far the common case, folds inline.
    size_t h = 1469598103934665603ull ^ seed;
    for (const QChar c : key.name) {
        const char16_t u = c.unicode();
        const char16_t folded =
            u < 128 ? (u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u) : c.toCaseFolded().unicode();
        h = (h ^ folded) * 1099511628211ull;
    }
    return h;
}

void TBaseStringList::IndexLine(int i) const {
    const QStringView name = NameView(lines_.at(i));
    if (!name.isEmpty() && !firstByName_.contains(NameKey{name}))
        firstByName_.insert(NameKey{name}, i);
}

void TBaseStringList::EnsureIndex() const {
    if (indexValid_)
        return;
    firstByName_.clear();
    firstByName_.reserve(lines_.size());
    for (int i = 0; i < Count(); ++i)
        IndexLine(i);
    indexValid_ = true;
}

int TBaseStringList::IndexOfName(const QString& name) const {
    if (name.isEmpty())
        return -1;
    EnsureIndex();
    const auto it = firstByName_.constFind(NameKey{name});
    return it == firstByName_.cend() ? -1 : it.value();
}

QString TBaseStringList::Values(const QString& name) const {
    const int i = IndexOfName(name);
    return i >= 0 ? ValueFromIndex(i) : QString();
}

QString TBaseStringList::Names(int i) const {
    return NameOf(lines_.at(i));
}

QString TBaseStringList::ValueFromIndex(int i) const {
    const QString& line = lines_.at(i);
    const qsizetype eq = line.indexOf(u'=');
    return eq >= 0 ? line.mid(eq + 1) : QString();
}
