/*
 * Creates the application-wide objects and takes them down again. CreateUrlList has to run before
 * CreateSettings, because the connection's timeout comes from the installed URL list.
 */
#include "shell/AppObjects.h"

#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "settings/AppTextStrings.h"
#include "settings/RegistryTermApp.h"

QString ApplicationName;

TAppObjects::TAppObjects() = default;

TAppObjects::~TAppObjects() {
    // After an earlier Free the pointers are empty, and this second call does nothing.
    Free();
}

void TAppObjects::CreateUrlList(const QString& programFolder) {
    auto created = std::make_unique<TUrlList>();
    created->LoadConfig(programFolder + QStringLiteral("Kalvio40.ini"),
                        programFolder + QStringLiteral("MerrowParams.ini"));
    urls.Install(std::move(created));
}

void TAppObjects::CreateSettings(const QString& appName) {
    settings.Install(std::make_unique<TRegistryTermApp>(appName, TRegistryTermApp::KeyAllAccess));
    texts.Install(std::make_unique<TAppTextStrings>(appName));
    auto http = std::make_unique<THttpBaseConnection>();
    // Set before Install, so HttpConnection() does not hand out a connection without its timeout.
    http->SetTimeoutSeconds(UrlList().TimeoutSeconds());
    connection.Install(std::move(http));
}

void TAppObjects::Free() {
    connection.Free();
    texts.Free();
    settings.Free();
    urls.Free();
}
