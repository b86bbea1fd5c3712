#pragma once

#include "settings/Caption.h"

#include <QDialog>

class QAbstractButton;
class QLabel;
class QShowEvent;
class TTerminalButton;

// A window of the terminal. Its set-up (captions from the interface texts, picture buttons over
// the design buttons) runs once, when it is first shown: the texts, the colours and the settings
// are certain only then, and a window restored from the task bar is not set up again.
class TTerminalDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    // The one-time set-up of the first show.
    virtual void FormShow() = 0;
    void showEvent(QShowEvent* event) override;
    bool WasShown() const { return shown; }

    // The caption from the interface texts, shown as it is (an "&" is a character).
    static void SetCaption(QAbstractButton* button, const TCaption& caption);
    static void SetCaption(QLabel* label, const TCaption& caption);
    // A picture button over the design button, its caption in the configured button text
    // colour; tag 0 keeps the design button's tag. It belongs to the design button's parent.
    static TTerminalButton* Picture(QAbstractButton* button, int tag = 0);

private:
    bool shown = false;
};
