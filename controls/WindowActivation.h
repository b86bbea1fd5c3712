#pragma once

#include <QObject>

class QWidget;

// Gives the keyboard to each window the moment it shows, and back to the window beneath when
// it goes. A window manager does this on its own; a counter that runs the terminal on a bare X
// session (a kiosk) has none, and there a new window would take no key until it is clicked.
// Installed on the application, it serves every window of the program.
class TWindowActivation : public QObject {
    Q_OBJECT
public:
    explicit TWindowActivation(QObject* parent = nullptr) : QObject(parent) {}

    // A window that shows and may take the keyboard: a main window or a dialog, not a menu,
    // a tool tip or a window that shows without activating.
    static bool TakesKeyboard(const QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window that takes the keyboard when window goes: the modal one, else its owner,
    // else any other that shows.
    static QWidget* Beneath(const QWidget& window);
    static void ActivateLater(QWidget* window);
};
