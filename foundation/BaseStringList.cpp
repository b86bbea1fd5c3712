#include "foundation/BaseStringList.h"

#include "foundation/TextUtils.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

QString ProgramPath() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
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

void TBaseStringList::IndexLine(int i) const {
    const QString name = NameOf(lines_.at(i));
    if (name.isEmpty())
        return;
    const QString folded = name.toCaseFolded();
    if (!firstByName_.contains(folded))
        firstByName_.insert(folded, i);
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
    const auto it = firstByName_.constFind(name.toCaseFolded());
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
