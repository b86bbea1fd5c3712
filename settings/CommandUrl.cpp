/*
 * Builds a command's URL from the application-wide address list, ending the program when none is
 * installed.
 */
#include "settings/CommandUrl.h"

#include "comms/UrlList.h"
#include "platform/AppObject.h"

QString CommandUrl(const QString& command) {
    const TUrlList* urls = platform::AppObject<TUrlList>::Get();
    if (!urls)
        qFatal("UrlList used before the main window created it");
    return urls->CommandUrl(command);
}
