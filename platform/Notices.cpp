/*
 * Passes notices to the teller in force; the fixed "%s" keeps percent signs in them literal.
 */
#include "platform/Notices.h"

#include <QtGlobal>

namespace platform {

void TLoggedNotices::Tell(const QString& text) {
    qWarning("%s", qUtf8Printable(text));
}

TNotices& Notices() {
    return InForce<TNotices, TLoggedNotices>();
}

void TellAgent(const QString& text) {
    Notices().Tell(text);
}

} // namespace platform
