/*
 * Works out the places and captions of the main window's buttons from the MainButtons table,
 * without touching a widget. Places come back in table order, so an index from MainButtonIndex
 * fits them too.
 */
#include "shell/ButtonTable.h"

#include <QKeySequence>

namespace {

constexpr int FirstTop = 6;

} // namespace

std::array<TButtonPlace, MainButtons.size()>
LayOutButtons(const std::function<bool(int)>& featureOff) {
    std::array<TButtonPlace, MainButtons.size()> places;
    int y = FirstTop;
    for (std::size_t i = 0; i < MainButtons.size(); ++i) {
        const TMainButton& button = MainButtons[i];
        places[i].Visible = button.Feature == 0 || !featureOff(button.Feature);
        if (!button.InColumn)
            continue;
        places[i].Top = y;
        // The first button is at 6 and the second at 6 + 40 = 46; with the first withdrawn, y
        // stays 6 and the second moves up there.
        if (places[i].Visible)
            y += button.Step;
    }
    return places;
}

int MainButtonIndex(int tag) {
    for (std::size_t i = 0; i < MainButtons.size(); ++i)
        if (MainButtons[i].Tag == tag)
            return int(i);
    return -1;
}

QString KeyCaption(const TMainButton& button, const QString& caption) {
    if (button.Key == 0)
        return caption;
    return QKeySequence(button.Key).toString(QKeySequence::NativeText) + u' ' + caption;
}
