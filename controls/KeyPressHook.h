#pragma once

#include <QObject>
#include <QString>
#include <functional>

// Hands every typed character of a control to its window's key handler, as a form's OnKeyPress
// does; the handler returns true to drop the key. Keys that type nothing (arrows) and the
// dialog's own keys (Tab, Backtab, Escape) pass without reaching it.
class TKeyPressHook : public QObject {
    Q_OBJECT
public:
    using THandler = std::function<bool(QChar key)>;

    // Installs itself on control, which owns it.
    TKeyPressHook(QObject* control, THandler handler);

    // The common rule of the number fields: the accepted characters and backspace pass,
    // Enter runs onEnter and goes no further (without onEnter it goes on to the window), any
    // other typed character is dropped with a beep. Keys that type nothing (arrows, Tab) pass.
    static TKeyPressHook* AcceptOnly(QObject* control, const QString& accepted,
                                     std::function<void()> onEnter = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    THandler handler;
};
