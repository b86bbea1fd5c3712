#pragma once

#include "foundation/BaseStringList.h"

#include <QString>

// A reply list from NAME=VALUE lines, as a test writes a server's reply.
inline TBaseStringList Reply(const QString& text) {
    TBaseStringList reply;
    reply.SetText(text);
    return reply;
}
