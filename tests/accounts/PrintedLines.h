#pragma once

#include "platform/RecordingPrintSurface.h"

#include <QMap>
#include <QStringList>

// The printed lines from top to bottom, the texts of a line from left to right joined by "|";
// a separator of "-" shows as "---", one of "." as "...".
inline QStringList PrintedLines(const platform::TRecordingPrintSurface& surface) {
    auto separator = [](const QString& text, QChar c) {
        return text.size() > 20 && text.count(c) == text.size();
    };
    QMap<int, QMap<int, QString>> byY;
    for (const platform::TPrintOp& op : surface.Texts())
        byY[op.Rect.y()][op.Rect.x()] = separator(op.Text, u'-')   ? QStringLiteral("---")
                                        : separator(op.Text, u'.') ? QStringLiteral("...")
                                                                   : op.Text;
    QStringList lines;
    for (const auto& line : byY)
        lines << QStringList(line.values()).join(u'|');
    return lines;
}
