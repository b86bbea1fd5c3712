#include "comms/VersionFile.h"

#include "foundation/BaseStringList.h"
#include "foundation/TextUtils.h"

QString TVersionFile::Version(const QString& decodedPage) {
    TBaseStringList lines;
    lines.SetText(HtmlToText(decodedPage));
    return lines.Count() > 0 ? TrimBlanks(lines.GetLine(0)) : QString();
}
