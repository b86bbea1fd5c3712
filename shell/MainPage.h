#pragma once

#include <QString>

class TUrlList;

// The page the main window shows after a logon.
class TMainPage {
public:
    // The line of the terminal file that names the installation's own default page: a full
    // address, or a page below the web root.
    static const QString DefaultPageName;

    // The configured main page, else the address of interface text 268, else the default
    // page. Only web addresses count: a missing text ("!* Unable to find ...") or any other
    // scheme passes on to the next; empty when none is left.
    static QString Address(const QString& configured, const QString& serverText,
                           const QString& defaultPage, const QString& webRootUrl);
    // The same from the server addresses.
    static QString Address(const TUrlList& urls, const QString& serverText);
};
