#pragma once

#include <QColor>

// Colours are stored as the registry keeps them: one integer 0x00BBGGRR (65535 is yellow).
QColor ColorFromColorRef(int colorRef);
int ColorRefFromColor(const QColor& color);
