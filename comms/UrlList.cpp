/*
 * Loads the server settings and the command list, and translates between command names and full
 * script addresses. Both files pass through the same inherited line list: the parameters are read
 * into fields first, then the terminal file replaces them and stays. Building an address and
 * finding the command of an address both rest on that remaining list and on ScriptBaseUrl, so the
 * configuration has to be loaded before either is used.
 */
#include "comms/UrlList.h"

#include "foundation/Errors.h"
#include "foundation/TextUtils.h"
#include "platform/AppObject.h"

#include <QFileInfo>

namespace {

QString InFolder(const QString& folder, const QString& fileName) {
    // Only bare names are prefixed; a path with a folder (tests, tools) is taken as given.
    return fileName.contains(u'/') ? fileName : folder + fileName;
}

} // namespace

void TUrlList::LoadConfig(const QString& termFileName, const QString& paramsFileName) {
    const QString termPath = InFolder(AppFolder, termFileName);
    const QString paramsPath = InFolder(AppFolder, paramsFileName);
    if (!QFileInfo(termPath).isFile() || !QFileInfo(paramsPath).isFile())
        throw EKalvioError(QStringLiteral("Configuration file Exception"));
    TermFilePath = termPath;
    ParamsFilePath = paramsPath;

    Clear();
    LoadFromFile(ParamsFilePath);
    ReadParams();
    // The parameter lines go once their values are in fields, so that later lookups by command
    // name see the terminal file alone.
    Clear();

    LoadFromFile(TermFilePath);
    AppName = GetString(QStringLiteral("APPNAME"));
    AppId = GetString(QStringLiteral("APPID"));
    ServerSection = ServerSelection > 0
                        ? QStringLiteral("URL_SERVER_") + QString::number(ServerSelection)
                        : QString();
}

void TUrlList::ReadParams() {
    // With no ServerSection the search is skipped and SectionLine keeps its value, 1 in a fresh
    // object, so reading starts at index 2. When no heading matches, SectionLine stays at Count()
    // and the loop below reads nothing.
    if (!ServerSection.isEmpty()) {
        SectionLine = Count();
        for (int i = 0; i < Count(); ++i) {
            if (Strings(i).startsWith(u'[') && Strings(i).contains(ServerSection)) {
                SectionLine = i;
                break;
            }
        }
    }
    for (int i = SectionLine + 1; i < Count(); ++i) {
        const QString name = Names(i);
        if (!name.isEmpty())
            StoreParam(name.toUpper(), TrimBlanks(Values(name)));
    }

    // A host written with its scheme is used as it stands. Only a leading scheme counts: a
    // host whose name merely contains "http" ("httpgate:8080") still needs one.
    if (ScriptHostName.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
        ScriptHostName.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        ScriptHostUrl = ScriptHostName;
    else
        ScriptHostUrl =
            (UseSsl ? QStringLiteral("https://") : QStringLiteral("http://")) + ScriptHostName;
    ScriptBaseUrl = ScriptHostUrl + AspPath;
    WebRootUrl = QStringLiteral("http://") +
                 (webRootBase_.isEmpty() ? ScriptHostName : webRootBase_) + webRootPath_;
    // Left empty when no page is configured, so that the bare web root is not taken for a main
    // page.
    MainPageUrl = mainPage_.isEmpty() ? QString() : WebRootUrl + mainPage_;
}

void TUrlList::StoreParam(const QString& key, const QString& value) {
    if (key == u"SERVSELECTION")
        ServerSelection = StrToIntDef(value, 0);
    else if (key == u"USE_SSL")
        UseSsl = StrToIntDef(value, 0) != 0;
    else if (key == u"SCRIPT_HOST_NAME")
        ScriptHostName = value;
    else if (key == u"WEB_ROOT_BASE")
        webRootBase_ = value;
    else if (key == u"WEB_ROOT_PATH")
        webRootPath_ = value;
    else if (key == u"ASPPATH")
        AspPath = value;
    else if (key == u"TIMEOUT")
        Timeout = QString::number(StrToIntDef(value, 0));
    else if (key == u"MAINPAGEURL")
        mainPage_ = value;
}

QString TUrlList::CommandUrl(const QString& command, bool plainHttp) const {
    const QString value = GetString(command);
    if (plainHttp)
        return QStringLiteral("http://") + ScriptHostName + AspPath + value;
    return ScriptBaseUrl + value;
}

QString TUrlList::CommandOf(const QString& url) const {
    const QString address = url.section(u'?', 0, 0);
    if (!address.startsWith(ScriptBaseUrl))
        return QString();
    const QStringView script = QStringView(address).mid(ScriptBaseUrl.size());
    // The test for an empty script keeps the bare base URL from matching a line that has no value.
    for (int i = 0; i < Count(); ++i)
        if (!script.isEmpty() && ValueFromIndex(i).section(u'?', 0, 0) == script)
            return Names(i);
    return QString();
}

int TUrlList::TimeoutSeconds() const {
    return StrToIntDef(Timeout, 0);
}

TUrlList& UrlList() {
    TUrlList* urls = platform::AppObject<TUrlList>::Get();
    // qFatal ends the program, so callers get a valid reference or do not continue.
    if (!urls)
        qFatal("UrlList used before the main window created it");
    return *urls;
}
