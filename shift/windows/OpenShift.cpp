/*
 * Asks for the opening float and opens a shift with it. btnOkClick turns the typed text into
 * cents, lets the book open the shift and keeps the result in Opened. The dialog is accepted once
 * that has worked; after a bad amount or a refusal it stays up for another try.
 */
#include "shift/windows/OpenShift.h"

#include "platform/widgets/Messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TF_OpenShift::TF_OpenShift(QWidget* owner, int terminalId, const QString& agent)
    : QDialog(owner),
      labFloat(new QLabel(QStringLiteral("Opening float (cash in the drawer)"), this)),
      edFloat(new QLineEdit(this)), btnOk(new QPushButton(QStringLiteral("Open shift"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)), terminalId(terminalId),
      agent(agent) {
    setObjectName(QStringLiteral("F_OpenShift"));
    setWindowTitle(QStringLiteral("Open shift: ") + agent);
    setFixedSize(420, 150);
    labFloat->setGeometry(16, 16, 388, 22);
    edFloat->setGeometry(16, 44, 180, 28);
    edFloat->setPlaceholderText(QStringLiteral("0.00"));
    btnOk->setGeometry(16, 96, 150, 35);
    btnCancel->setGeometry(254, 96, 150, 35);
    // Return typed in the amount field presses this button.
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &TF_OpenShift::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_OpenShift::btnOkClick() {
    const QString typed = edFloat->text().trimmed();
    // A blank field, or one with just spaces, counts as a float of 0, as the placeholder suggests.
    // Other text must be readable by TypedCents, and an empty result marks it as no amount.
    const std::optional<qint64> cents =
        typed.isEmpty() ? std::optional<qint64>(0) : TypedCents(typed);
    if (!cents) {
        platform::BeepAndShow(QStringLiteral("The opening float \"%1\" is not an amount: type the "
                                             "cash counted into the drawer, such as 150.00, or 0.")
                                  .arg(typed));
        edFloat->setFocus();
        return;
    }
    TShiftBook book = ShiftBook();
    // A refusal leaves Opened empty, so it can be tested in place of the dialog's result.
    Opened = book.Open(terminalId, agent, *cents);
    if (!Opened) {
        platform::ShowMessage(QStringLiteral("The shift cannot be opened: %1")
                                  .arg(book.Problem().isEmpty()
                                           ? QStringLiteral("a shift of this terminal is open")
                                           : book.Problem()));
        return;
    }
    accept();
}
