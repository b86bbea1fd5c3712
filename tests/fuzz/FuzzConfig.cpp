// The two configuration files (split at the first NUL byte) through LoadConfig and CommandUrl.
#include "FuzzSupport.h"

#include "comms/UrlList.h"
#include "foundation/Errors.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Environment::Get();
    // One folder serves the whole process, so both files are rewritten for each input.
    static QTemporaryDir folder;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    // Only the first NUL splits: "a\0b\0c" gives "a" and "b\0c". Without a NUL the whole input is
    // the first file, and the second is still written, empty, so that nothing from the previous
    // input is left in it.
    const qsizetype split = input.indexOf('\0');
    const QByteArray terminal = split >= 0 ? input.left(split) : input;
    const QByteArray params = split >= 0 ? input.mid(split + 1) : QByteArray();
    for (const auto& [name, bytes] :
         {std::pair{"Kalvio40.ini", terminal}, {"MerrowParams.ini", params}}) {
        // The file object ends with each pass, which flushes and closes it before LoadConfig reads
        // from the folder.
        QFile file(folder.filePath(QString::fromLatin1(name)));
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    TUrlList urls;
    urls.AppFolder = folder.path() + u'/';
    urls.LoadConfig(QStringLiteral("Kalvio40.ini"), QStringLiteral("MerrowParams.ini"));
    FUZZ_CHECK(urls.ScriptHostUrl.startsWith(QStringLiteral("http"), Qt::CaseInsensitive));
    FUZZ_CHECK(urls.WebRootUrl.startsWith(QStringLiteral("http://")));
    FUZZ_CHECK(urls.MainPageUrl.isEmpty() || urls.MainPageUrl.startsWith(urls.WebRootUrl));
    FUZZ_CHECK(fuzz::IsTrimmed(urls.AppName));
    // The input decides how many names there are, so no more than 100 are tried.
    for (int i = 0; i < std::min(urls.Count(), 100); ++i) {
        const QString command = urls.Names(i);
        FUZZ_CHECK(urls.CommandUrl(command).startsWith(urls.ScriptBaseUrl));
        FUZZ_CHECK(urls.CommandUrl(command, true).startsWith(QStringLiteral("http://")));
    }
    return 0;
}
