#pragma once

#include "shift/CashCount.h"
#include "shift/Shift.h"

#include <QDialog>
#include <QList>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The cash-up of a shift: the agent counts the drawer by notes and coins or types one sum,
// sees the expected cash, the count and the difference, gives a reason for a difference, and
// closes the shift; the Z report prints. The server's account report for the shift's days is
// asked for when the window opens and shown beside the terminal's figures.
class TF_CashUp : public QDialog {
    Q_OBJECT
public:
    TF_CashUp(QWidget* owner, const TShift& shift, const QString& appKey);

    QTableWidget* gridCount;
    QLabel* labSum;
    QLineEdit* edSum;
    QLabel* labExpected;
    QLabel* labCounted;
    QLabel* labDifference;
    QLabel* labReason;
    QLineEdit* edReason;
    QLabel* labServer;
    QTableWidget* gridServer;
    QPushButton* btnServer;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    // Asks the server for its report of the shift's days.
    void btnServerClick();
    void btnOkClick();
    void CountChanged();

    std::optional<TServerReport> Server;

private:
    void ShowComparison();

    TShift shift;
    TShiftFigures figures;
    TCashCount count;
    QString appKey;
};
