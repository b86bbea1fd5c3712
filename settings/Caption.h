#pragma once

#include "settings/AppTextStrings.h"

#include <QString>

// An interface text and the caption the form shows until the server's texts are there.
struct TCaption {
    int Text;
    const char* Design;

    QString DesignText() const { return QString::fromUtf8(Design); }
    // The interface text (followed by suffix); the design caption while the text is missing.
    QString Shown(const QString& suffix = QString()) const {
        const QString text = AppTextStrings().Text(Text);
        return text == TAppTextStrings::Missing ? DesignText() : text + suffix;
    }
};
