#pragma once

#include "platform/AppObject.h"

#include <QString>
#include <memory>

class TUrlList;
class TRegistryTermApp;
class TAppTextStrings;
class THttpBaseConnection;

// The application's name (APPNAME of the terminal file): its title and the branch of the
// settings store. Code below the shell reads the same from UrlList().AppName.
extern QString ApplicationName;

// The application-wide objects, owned by the main window from its start-up to its closing
// and installed for their accessors meanwhile.
class TAppObjects {
public:
    TAppObjects();
    ~TAppObjects();
    TAppObjects(const TAppObjects&) = delete;
    TAppObjects& operator=(const TAppObjects&) = delete;

    // UrlList from the two files in the folder; raises, installing nothing, when one is
    // missing.
    void CreateUrlList(const QString& programFolder);
    // RegTermApp, AppTextStrings and HttpConnection of the application.
    void CreateSettings(const QString& appName);
    // HttpConnection, AppTextStrings, RegTermApp and UrlList, in this order.
    void Free();

    bool HasUrlList() const { return bool(urls); }
    bool HasSettings() const { return bool(connection); }

private:
    // One object and its installation, which ends before the object goes.
    template <class T> class TInstalled {
    public:
        void Install(std::unique_ptr<T> created) {
            object = std::move(created);
            scope = std::make_unique<platform::ScopedAppObject<T>>(*object);
        }
        void Free() {
            scope.reset();
            object.reset();
        }
        explicit operator bool() const { return object != nullptr; }

    private:
        std::unique_ptr<T> object;
        std::unique_ptr<platform::ScopedAppObject<T>> scope;
    };

    TInstalled<TUrlList> urls;
    TInstalled<TRegistryTermApp> settings;
    TInstalled<TAppTextStrings> texts;
    TInstalled<THttpBaseConnection> connection;
};
