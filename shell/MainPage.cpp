/*
 * Picks the page address by trying candidates in order of preference and returning the first that
 * passes as a web address; the overload only gathers its inputs from the URL list.
 */
#include "shell/MainPage.h"

#include "comms/UrlList.h"
#include "platform/widgets/WebView.h"

const QString TMainPage::DefaultPageName = QStringLiteral("DefaultMainPage");

QString TMainPage::Address(const QString& configured, const QString& serverText,
                           const QString& defaultPage, const QString& webRootUrl) {
    // An empty default stays empty, so the bare web root is never offered. A page name is appended
    // as it is, with no slash added between.
    const QString fallback = defaultPage.contains(QStringLiteral("://")) || defaultPage.isEmpty()
                                 ? defaultPage
                                 : webRootUrl + defaultPage;
    for (const QString& candidate : {configured, serverText.trimmed(), fallback})
        if (platform::TWebView::IsWebAddress(candidate))
            return candidate;
    return QString();
}

QString TMainPage::Address(const TUrlList& urls, const QString& serverText) {
    return Address(urls.MainPageUrl, serverText, urls.GetString(DefaultPageName), urls.WebRootUrl);
}
