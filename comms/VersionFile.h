#pragma once

#include <QString>

// The update server's version file, read as every reply page is: decoded with the charset the
// server declares, split into lines at its line breaks and "<br>" or "<p>" tags. The terminal
// and the updater both read it here, so the two can never see different versions.
class TVersionFile {
public:
    // The version the decoded page names: its first line without blanks around it; empty when
    // the page has no line.
    static QString Version(const QString& decodedPage);
};
