/*
 * Keeps the terminal's interface texts in the registry, with a copy in memory, and replaces them
 * from the server when version or region differ. RefreshTexts decides on the download, StoreTexts
 * fills both places, and TextByName reads memory first and the registry second. Texts are stored
 * as received; their escapes are resolved at each read.
 */
#include "settings/AppTextStrings.h"

#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "comms/WebSession.h"
#include "foundation/TextUtils.h"
#include "platform/AppObject.h"
#include "settings/TextIds.h"

namespace {

const QString Version = QStringLiteral("Version");
const QString RegionId = QStringLiteral("RegionID");
const QString BtnTextColor = QStringLiteral("BtnTextColor");

constexpr int DefaultBtnTextColor = 0xFFFF;

} // namespace

// Returned instead of an empty string, so a gap shows on the screen.
const QString TAppTextStrings::Missing = QStringLiteral("!* Unable to find String value!");

// TextItemsKey is built from TextStringsKey, so it must stay declared after it in the class.
TAppTextStrings::TAppTextStrings(const QString& appKey)
    : TRegistryBase(appKey, KeyAllAccess),
      TextStringsKey(AppBranch(appKey) + QStringLiteral("\\TextStrings")),
      TextItemsKey(TextStringsKey + QStringLiteral("\\Items")) {
    if (!OpenSettingsKey(TextItemsKey, false, Access))
        OpenSettingsKey(TextItemsKey, true, Access);
}

QString TAppTextStrings::Text(int n) {
    // Text(12) looks for the name "TEXTSTRING(12)".
    return TextByName(QStringLiteral("TEXTSTRING(%1)").arg(n));
}

QString TAppTextStrings::TextByName(const QString& name) {
    QString text;
    // The registry ignores case in value names, so the search in memory folds it as well. A text
    // kept as empty counts as found: the registry is not asked, and Missing is returned.
    if (const auto found = kept.constFind(name.toCaseFolded()); found != kept.cend()) {
        text = *found;
    } else if (OpenSettingsKey(TextItemsKey, false, Access)) {
        text = ReadString(name);
        CloseKey();
    }
    return text.isEmpty() ? Missing : ResolveEscapes(text);
}

int TAppTextStrings::NumberByName(int n) {
    // The name is the bare number, 12 being "12". An absent value arrives as the Missing text,
    // which is no number and so gives 0.
    return StrToIntDef(TextByName(QString::number(n)), 0);
}

void TAppTextStrings::StoreText(const QString& name, const QString& text) {
    Keep(name, text);
    WriteStringValue(TextItemsKey, name, text);
    CloseKey();
}

int TAppTextStrings::GetVersion() {
    return ReadIntDefault(TextStringsKey, Version, 0);
}

void TAppTextStrings::SetVersion(int version) {
    WriteIntValue(TextStringsKey, Version, version);
}

int TAppTextStrings::GetRegionId() {
    return ReadIntDefault(TextStringsKey, RegionId, 0);
}

void TAppTextStrings::SetRegionId(int regionId) {
    WriteIntValue(TextStringsKey, RegionId, regionId);
}

int TAppTextStrings::GetBtnTextColor() {
    return ReadIntDefault(DataKey, BtnTextColor, DefaultBtnTextColor);
}

void TAppTextStrings::SetBtnTextColor(int color) {
    WriteIntValue(DataKey, BtnTextColor, color);
}

// Turns \n into a carriage return and line feed, \r into a carriage return and \h into a tab. Any
// other character after a backslash is dropped with it, so a doubled backslash leaves nothing, as
// does a single one at the end.
QString TAppTextStrings::ResolveEscapes(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            result += text[i];
            continue;
        }
        if (++i == text.size())
            break;
        switch (text[i].unicode()) {
        case u'n':
            result += QStringLiteral("\r\n");
            break;
        case u'r':
            result += u'\r';
            break;
        case u'h':
            result += u'\t';
            break;
        default:
            break;
        }
    }
    return result;
}

bool TAppTextStrings::IsUpToDate(int currentVersion, int regionId) {
    const int storedVersion = GetVersion();
    const int storedRegion = GetRegionId();
    // A current version of 0 never counts as up to date, even when 0 is stored. The same version
    // under another region also loads again.
    return currentVersion != 0 && currentVersion == storedVersion && regionId == storedRegion;
}

// Returns an empty string when the texts are current or were loaded, else the message for the
// agent.
QString TAppTextStrings::RefreshTexts(int currentVersion, int regionId) {
    if (IsUpToDate(currentVersion, regionId))
        return QString();
    THttpBaseConnection& connection = HttpConnection();
    if (!connection.GetTextStrings(UrlList().CommandUrl(QStringLiteral("STRDATA")), regionId, 1))
        return DownloadFault(currentVersion);
    StoreTexts(connection.ReplyList(), regionId);
    return QString();
}

void TAppTextStrings::StoreTexts(const TBaseStringList& reply, int regionId) {
    // One write for the whole download: a first start is not slowed by one synchronised write
    // per text, and a version is never stored without its texts.
    QList<platform::TRegWrite> writes;
    for (int i = 0; i < reply.Count(); ++i) {
        const QString name = reply.Names(i);
        if (!name.startsWith(QStringLiteral("TEXT")))
            continue;
        const QString text = reply.Values(name);
        // In memory at once, so the new texts can be read before the registry write below.
        Keep(name, text);
        writes.append({TextItemsKey, name, platform::TRegData(text)});
    }
    const QString version = reply.Values(QStringLiteral("VERSION"));
    // VERSION=0 marks texts that must not be taken as a version: the next logon loads again.
    const bool versioned = version != QStringLiteral("0");
    if (versioned) {
        // A reply without VERSION stores 0, which matches no real version, so the texts are loaded
        // again next time.
        AgentData.StringVersion = StrToIntDef(version, 0);
        writes.append(
            {TextStringsKey, Version, platform::TRegData(qint32(AgentData.StringVersion))});
    }
    writes.append({TextStringsKey, RegionId, platform::TRegData(qint32(regionId))});
    WriteValuesTogether(writes);
    // Called after the write, so a listener finds the new version and texts in the registry.
    if (versioned && OnVersionChanged)
        OnVersionChanged();
}

QString TAppTextStrings::DownloadFault(int currentVersion) {
    if (currentVersion != 0)
        return Text(TextIds::ConnectionFailed);
    // Only sets the flag; this method closes nothing. The message is fixed here because stored
    // texts may not exist yet.
    CloseRequested = true;
    return QStringLiteral("The Connection to the server failed,\n while loading text strings, "
                          "the Terminal must close...");
}

TAppTextStrings& AppTextStrings() {
    TAppTextStrings* texts = platform::AppObject<TAppTextStrings>::Get();
    // qFatal ends the program, so the reference returned below is never to a null object.
    if (!texts)
        qFatal("AppTextStrings used before the main window created it");
    return *texts;
}

QString InterfaceText(int n) {
    return AppTextStrings().Text(n);
}
