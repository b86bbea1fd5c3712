#pragma once

#include "foundation/BaseStringList.h"
#include "settings/RegistryBase.h"

#include <QHash>
#include <QString>
#include <functional>

// The interface texts the server supplies for the shop's region: stored in the registry, one
// string value per text, and looked up each time a caption or a message needs one, so a new
// download shows on the next look-up. The texts written in this run are kept in memory as
// well and looked up there first: they show even when the store cannot keep them (damaged,
// read-only, locked).
class TAppTextStrings : public TRegistryBase {
public:
    explicit TAppTextStrings(const QString& appKey);

    // What every look-up of a missing text gives.
    static const QString Missing;

    const QString TextStringsKey;
    const QString TextItemsKey;

    // Text number n ("TEXTSTRING(n)").
    QString Text(int n);
    // The stored text with its escapes resolved, or Missing when it is missing or empty.
    QString TextByName(const QString& name);
    // The text named by the decimal n, as a whole number (0 when it is not one).
    int NumberByName(int n);
    void StoreText(const QString& name, const QString& text);

    int GetVersion();
    void SetVersion(int version);
    int GetRegionId();
    void SetRegionId(int regionId);
    int GetBtnTextColor();
    void SetBtnTextColor(int color);

    // Downloads the texts for the region unless the stored ones are already those of
    // currentVersion (0 forces the download: the start-up load). Empty when the texts are
    // there, else what the agent is to be told (DownloadFault).
    QString RefreshTexts(int currentVersion, int regionId);
    // The stored texts are those of the version and region, so no download is needed.
    bool IsUpToDate(int currentVersion, int regionId);
    // Stores a successful download's texts, its version (unless VERSION=0) and the region, all
    // in one write.
    void StoreTexts(const TBaseStringList& reply, int regionId);
    // What the agent is told of a failed download; at start-up the terminal must then close.
    QString DownloadFault(int currentVersion);

    // Resolves \n (CR LF), \r (CR) and \h (tab); a backslash before any other character is
    // dropped with it, and a final backslash is dropped.
    static QString ResolveEscapes(const QString& text);

    // Set by a failed start-up download: the main window closes the terminal.
    bool CloseRequested = false;
    // Called when a download stored a new text version, for the main window to renew the
    // captions of its buttons.
    std::function<void()> OnVersionChanged;

private:
    // Remembers a text written in this run; names ignore case, as in the store.
    void Keep(const QString& name, const QString& text) { kept.insert(name.toCaseFolded(), text); }

    QHash<QString, QString> kept;
};

// The interface texts (installed by the main window, or by a test).
TAppTextStrings& AppTextStrings();
// Interface text n of the texts in force.
QString InterfaceText(int n);
