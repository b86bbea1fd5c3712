#pragma once

#include "comms/UrlList.h"

#include <QByteArray>
#include <QString>

// The command answers with exactly these bytes, from the test endpoints of the demo server at
// origin (a status block of their own included). Every other command of the list then goes to
// the test endpoints too, where it finds no script.
inline void ScriptReply(TUrlList& urls, const QString& origin, const QString& command,
                        const QByteArray& reply) {
    urls.ScriptBaseUrl = origin + QStringLiteral("/test/");
    urls.Insert(0, command + QStringLiteral("=bytes?hex=") + QString::fromLatin1(reply.toHex()));
}
