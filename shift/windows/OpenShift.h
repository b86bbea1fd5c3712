#pragma once

#include "shift/Shift.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// The start of a shift at the agent's logon: the float counted into the drawer is typed (0
// when it is empty) and the shift opens with it.
class TF_OpenShift : public QDialog {
    Q_OBJECT
public:
    TF_OpenShift(QWidget* owner, int terminalId, const QString& agent);

    QLabel* labFloat;
    QLineEdit* edFloat;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    // The shift opened; empty until one is.
    std::optional<TShift> Opened;

    void btnOkClick();

private:
    int terminalId;
    QString agent;
};
