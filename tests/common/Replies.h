#pragma once

#include "foundation/BaseStringList.h"

#include <QByteArray>
#include <QString>

// A reply list from NAME=VALUE lines, as a test writes a server's reply.
inline TBaseStringList Reply(const QString& text) {
    TBaseStringList reply;
    reply.SetText(text);
    return reply;
}

// text as UTF-16 little-endian bytes behind their byte-order mark, as a server may send a page.
inline QByteArray Utf16Page(const QString& text) {
    QByteArray bytes = "\xFF\xFE";
    for (const QChar c : text)
        bytes += char(c.unicode() & 0xFF) + QByteArray(1, char(c.unicode() >> 8));
    return bytes;
}
