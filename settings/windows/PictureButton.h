#pragma once

#include "controls/ColorRef.h"
#include "controls/TerminalButton.h"
#include "settings/AppTextStrings.h"

// A picture button over a form's design button, its caption in the terminal's button text
// colour; tag 0 keeps the design button's tag.
inline TTerminalButton* NewPictureButton(QAbstractButton* button, int tag = 0) {
    return new TTerminalButton(button, tag, ColorFromColorRef(AppTextStrings().GetBtnTextColor()),
                               true, false);
}
