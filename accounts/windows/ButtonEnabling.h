#pragma once

#include "controls/TerminalButton.h"

#include <QAbstractButton>

// A design button and the picture button over it go on and off together; before the window's
// first show there is no picture button yet.
inline void EnableButton(QAbstractButton* button, TTerminalButton* picture, bool enabled) {
    button->setEnabled(enabled);
    if (picture)
        picture->SetEnabled(enabled);
}
