/*
 * Runs a dialog's set-up at its first show and gives derived windows shared helpers for captions
 * and picture buttons.
 */
#include "settings/windows/TerminalDialog.h"

#include "controls/PlainCaption.h"
#include "settings/windows/PictureButton.h"

#include <QAbstractButton>
#include <QLabel>

void TTerminalDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown)
        return;
    // Set before the call, so a show event arriving during FormShow does not start the set-up
    // again.
    shown = true;
    FormShow();
}

void TTerminalDialog::SetCaption(QAbstractButton* button, const TCaption& caption) {
    button->setText(PlainCaption(caption.Shown()));
}

void TTerminalDialog::SetCaption(QLabel* label, const TCaption& caption) {
    label->setText(caption.Shown());
}

TTerminalButton* TTerminalDialog::Picture(QAbstractButton* button, int tag) {
    return NewPictureButton(button, tag);
}
