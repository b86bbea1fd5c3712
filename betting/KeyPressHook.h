#pragma once

#include <QObject>
#include <functional>

// Hands every typed character of a control to its window's key handler, as a form's OnKeyPress
// does; the handler returns true to drop the key. Keys that type nothing (arrows, Tab) pass.
class TKeyPressHook : public QObject {
    Q_OBJECT
public:
    using THandler = std::function<bool(QChar key)>;

    // Installs itself on control, which owns it.
    TKeyPressHook(QObject* control, THandler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    THandler handler;
};
