#pragma once

#include "shell/ButtonTable.h"

#include <array>
#include <functional>

class QPushButton;
class QWidget;
class TTerminalButton;

// The main window's column of function buttons: the design buttons from the window's making,
// in their design places, and the picture buttons that cover them from the start-up on. The
// bottom three (Login, Settings, Close) keep their distance to the panel's bottom.
class TMainButtonColumn {
public:
    static constexpr int DesignHeight = 616;

    // The design buttons, hidden until their picture buttons take their places, and the
    // no-sale button, disabled until a logon.
    explicit TMainButtonColumn(QWidget* panel);

    // In the column's gap above Login: opens the cash drawer without a sale.
    QPushButton* NoSale;
    // On the form, hidden and disabled.
    QPushButton* ReadCoupon;

    // The design button of a tag (null for an unknown tag).
    QPushButton* Design(int tag) const;
    // The picture button of a tag: null before CreatePictures and after FreePictures.
    TTerminalButton* Picture(int tag) const;

    // Covers every design button with its picture button; clicked is told which one the agent
    // pressed. False when a picture could not be loaded.
    bool CreatePictures(const std::function<void(TTerminalButton*)>& clicked);
    // Each caption from the interface texts, with its function key.
    void SetCaptions();
    // Shows the buttons whose feature is on, in the column from the top, usable or not.
    void Enable(bool enabled);
    // The bottom three at their distance to the bottom of the panel (panelWidth wide,
    // panelHeight high), the no-sale button above them across the column.
    void KeepBottom(int panelWidth, int panelHeight);
    // Each button's function key on window: press is told the button's tag.
    static void BindKeys(QWidget* window, const std::function<void(int)>& press);
    // Later, not now: the click that closes the window may still be running in one of them.
    void FreePictures();

private:
    std::array<QPushButton*, MainButtons.size()> designButtons{};
    std::array<TTerminalButton*, MainButtons.size()> imageButtons{};
};
