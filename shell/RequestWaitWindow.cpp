/*
 * Shows, updates and hides a small wait window around one stored callback. ShowWait keeps the
 * callback, the button and Escape both call it through btnCancelClick, and HideWait drops it.
 * Whether it is empty decides if Cancel is visible and if Escape has any effect.
 */
#include "shell/RequestWaitWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_RequestWait::TF_RequestWait(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      labWhat(new QLabel(this)), labSeconds(new QLabel(this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("F_RequestWait"));
    setWindowTitle(QStringLiteral("Waiting for the server"));
    labWhat->setTextFormat(Qt::PlainText);
    labWhat->setWordWrap(true);
    labWhat->setMinimumWidth(320);
    labSeconds->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labWhat);
    layout->addWidget(labSeconds);
    layout->addWidget(btnCancel, 0, Qt::AlignRight);
    connect(btnCancel, &QPushButton::clicked, this, &TF_RequestWait::btnCancelClick);
}

void TF_RequestWait::ShowWait(const QString& what, const std::function<void()>& cancelRequest) {
    cancel = cancelRequest;
    labWhat->setText(what + QStringLiteral("..."));
    labSeconds->clear();
    btnCancel->setVisible(bool(cancel));
    // btnCancelClick may have disabled the button in an earlier wait.
    btnCancel->setEnabled(true);
    show();
    raise();
    if (cancel)
        btnCancel->setFocus();
}

void TF_RequestWait::UpdateWait(int seconds) {
    labSeconds->setText(QStringLiteral("Waiting for %1 s").arg(seconds));
}

void TF_RequestWait::HideWait() {
    cancel = nullptr;
    hide();
}

// Walks up the parent chain, so the window itself, its button and its labels all count; null gives
// false.
bool TF_RequestWait::Owns(const QObject* receiver) const {
    for (const QObject* o = receiver; o; o = o->parent())
        if (o == this)
            return true;
    return false;
}

void TF_RequestWait::btnCancelClick() {
    // Escape comes here even when Cancel is hidden, and calling an empty std::function would
    // throw.
    if (!cancel)
        return;
    btnCancel->setEnabled(false);
    labSeconds->setText(QStringLiteral("Cancelling..."));
    cancel();
}

void TF_RequestWait::keyPressEvent(QKeyEvent* event) {
    // Escape cancels a read and never closes the window under a running request.
    if (event->key() == Qt::Key_Escape) {
        btnCancelClick();
        // The key must not reach QDialog, whose own Escape handling rejects and hides the dialog.
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_RequestWait::closeEvent(QCloseEvent* event) {
    event->ignore(); // it goes when the answer is in
}
