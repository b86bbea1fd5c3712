#pragma once

#include <QAbstractButton>
#include <QObject>
#include <QPointer>

class QWidget;

// What Enter does in a window when the control with the focus leaves it alone (a field, a box,
// a list): on a push button, presses it; with a main button that is usable, presses that;
// otherwise moves on as Tab does, so
// the agent fills a form from field to field and lands on its button, where Enter presses it.
// Windows that book money give no main button: there the booking always takes an Enter on its
// own button, never a stray one in a field. Installs itself on window, which owns it.
class TEnterKey : public QObject {
    Q_OBJECT
public:
    explicit TEnterKey(QWidget* window, QAbstractButton* mainButton = nullptr);

    // The button Enter presses, or none: Enter moves on.
    void SetMainButton(QAbstractButton* button) { mainButton = button; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window;
    QPointer<QAbstractButton> mainButton;
};
