/*
 * Shows a fixed warning and, on OK, sends the forced payout described by Comment, WithdrawalId and
 * NetCents. The caller must fill these in after construction, since btnOkClick sends them as they
 * stand.
 */
#include "accounts/windows/ForcePayout.h"

#include "accounts/ClientPayout.h"
#include "controls/DesignControls.h"
#include "controls/TerminalButton.h"
#include "platform/widgets/Messages.h"
#include "settings/AppTextStrings.h"
#include "settings/Caption.h"
#include "settings/TextIds.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr TCaption InfoCaption{TextIds::ForcePayoutInfo,
                               "Warning: a forced payout is not completed until the valid "
                               "receipt code is entered or the administrator completes it."};
constexpr TCaption OkCaption{TextIds::Ok, "OK"};
constexpr TCaption CancelCaption{TextIds::Cancel, "Cancel"};

} // namespace

// These window flags ask for a title bar without a close button, which leaves the agent the two
// buttons to answer with.
TF_ForcePayout::TF_ForcePayout(QWidget* owner)
    : TTerminalDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      memForceInfo(new QPlainTextEdit(InfoCaption.DesignText(), this)),
      btnOk(NewButton(OkCaption.DesignText(), QRect(60, 180, 130, 35), this)),
      btnCancel(NewButton(CancelCaption.DesignText(), QRect(250, 180, 130, 35), this)) {
    setObjectName(QStringLiteral("F_ForcePayout"));
    setWindowTitle(QStringLiteral("Force Payout"));
    setFixedSize(440, 230);
    memForceInfo->setGeometry(12, 12, 416, 150);
    memForceInfo->setReadOnly(true);
    QFont bold = memForceInfo->font();
    bold.setBold(true);
    memForceInfo->setFont(bold);

    connect(btnOk, &QPushButton::clicked, this, &TF_ForcePayout::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TF_ForcePayout::btnCancelClick);
}

TF_ForcePayout::~TF_ForcePayout() = default;

void TF_ForcePayout::FormShow() {
    memForceInfo->setPlainText(InfoCaption.Shown());
    SetCaption(btnOk, OkCaption);
    SetCaption(btnCancel, CancelCaption);
    OkButton = Picture(btnOk);
    CancelButton = Picture(btnCancel);
}

void TF_ForcePayout::btnOkClick() {
    // Only the message of the outcome is used here; an empty one means there is nothing to tell.
    const QString told = TClientPayout::Force(Comment, WithdrawalId, NetCents).Message;
    if (!told.isEmpty())
        platform::ShowMessage(told);
    // An accepted dialog means that the agent chose OK, not that the server took the payout.
    accept();
}

// Ends the dialog without calling Force, so a rejected result means that nothing was sent from
// here.
void TF_ForcePayout::btnCancelClick() {
    reject();
}
