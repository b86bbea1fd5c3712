#pragma once

#include "settings/windows/TerminalDialog.h"

#include <QString>

class QPlainTextEdit;
class QPushButton;
class TTerminalButton;

// The confirmation of a forced payout: it warns the agent what forcing means and, on OK,
// sends the payout with the agent's reason. It closes after OK whatever the server said.
class TF_ForcePayout : public TTerminalDialog {
    Q_OBJECT
public:
    explicit TF_ForcePayout(QWidget* owner);
    ~TF_ForcePayout() override;

    QPlainTextEdit* memForceInfo;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    // The picture buttons over the two buttons while the dialog is shown.
    TTerminalButton* OkButton = nullptr;
    TTerminalButton* CancelButton = nullptr;

    // Given by the payout window before the dialog is shown.
    QString Comment;
    QString WithdrawalId;
    qint64 NetCents = 0;

    void FormShow() override;
    void btnOkClick();
    void btnCancelClick();
};
