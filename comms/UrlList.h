#pragma once

#include "foundation/BaseStringList.h"

#include <QString>

// Where the betting server is and which script serves each command. Reads the terminal file
// (its lines stay loaded: one line per command) and the parameters file (read once).
class TUrlList : public TBaseStringList {
public:
    TUrlList() = default;

    // Raises EKalvioError("Configuration file Exception") before changing anything when either
    // file is missing. Bare names are looked up in AppFolder; paths with a folder are used as
    // they are.
    void LoadConfig(const QString& termFileName, const QString& paramsFileName);

    // Script base URL + the command's script path; with plainHttp always "http://" + host.
    // An unlisted command gives the base URL alone.
    QString CommandUrl(const QString& command, bool plainHttp = false) const;

    // The command whose script the URL calls (its query aside); empty when none does.
    QString CommandOf(const QString& url) const;

    int ServerSelection = 0;
    QString TermFilePath;
    QString ParamsFilePath;
    QString AspPath;
    QString ScriptHostName;
    QString ScriptHostUrl;
    QString WebRootUrl;
    QString ScriptBaseUrl;
    QString MainPageUrl;
    QString AppId;
    QString AppName;
    QString ServerSection;
    QString Timeout;
    int SectionLine = 1;
    bool UseSsl = false;

    // TIMEOUT in whole seconds (0 = none).
    int TimeoutSeconds() const;

private:
    void ReadParams();
    void StoreParam(const QString& key, const QString& value);

    QString webRootBase_;
    QString webRootPath_;
    QString mainPage_;
};

// The server addresses (installed by the main window, or by a test).
TUrlList& UrlList();
