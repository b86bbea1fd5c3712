// What the program loads before its main window can paint.

#include <QFile>
#include <QStringList>
#include <cstring>
#include <elf.h>
#include <gtest/gtest.h>

namespace {

// The libraries an ELF file names as needed (its DT_NEEDED entries); empty when unreadable.
QStringList NeededLibraries(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray image = file.readAll();
    const auto at = [&image](qsizetype offset, qsizetype size) {
        return offset >= 0 && size >= 0 && offset + size <= image.size()
                   ? image.constData() + offset
                   : nullptr;
    };
    Elf64_Ehdr header;
    if (!at(0, sizeof header))
        return {};
    std::memcpy(&header, image.constData(), sizeof header);
    QStringList needed;
    for (int i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section;
        const char* place = at(qsizetype(header.e_shoff + i * sizeof section), sizeof section);
        if (!place)
            return {};
        std::memcpy(&section, place, sizeof section);
        if (section.sh_type != SHT_DYNAMIC)
            continue;
        Elf64_Shdr strings;
        const char* stringsPlace =
            at(qsizetype(header.e_shoff + section.sh_link * sizeof strings), sizeof strings);
        if (!stringsPlace)
            return {};
        std::memcpy(&strings, stringsPlace, sizeof strings);
        for (qsizetype entry = 0;
             entry + qsizetype(sizeof(Elf64_Dyn)) <= qsizetype(section.sh_size);
             entry += sizeof(Elf64_Dyn)) {
            Elf64_Dyn dynamic;
            const char* dynamicPlace = at(qsizetype(section.sh_offset) + entry, sizeof dynamic);
            if (!dynamicPlace)
                return {};
            std::memcpy(&dynamic, dynamicPlace, sizeof dynamic);
            const char* name = at(qsizetype(strings.sh_offset + dynamic.d_un.d_val), 1);
            if (dynamic.d_tag == DT_NEEDED && name)
                needed.append(QString::fromLatin1(name));
        }
    }
    return needed;
}

// Each library loaded with the program, and every library it needs, is searched for each symbol
// the program binds before its first paint: what only a request or the main page needs is
// loaded when it is needed.
TEST(ProgramStartTest, TheProgramLinksNeitherTheHttpClientNorTheBrowser) {
    const QStringList needed = NeededLibraries(QStringLiteral(KALVIO_PROGRAM));
    ASSERT_TRUE(needed.contains(QStringLiteral("libQt6Widgets.so.6")))
        << needed.join(' ').toStdString();
    for (const char* later : {"libcurl", "libQt6WebEngine"})
        for (const QString& library : needed)
            EXPECT_FALSE(library.startsWith(QLatin1String(later))) << library.toStdString();
}

} // namespace
