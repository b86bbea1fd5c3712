#pragma once

#include <QString>

// A caption for a button, check box, radio item or group title, shown exactly as it is: an "&"
// in a server's text is a character, not the mark of a shortcut key.
inline QString PlainCaption(QString text) {
    return text.replace(u'&', QStringLiteral("&&"));
}
