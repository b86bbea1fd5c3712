#pragma once

#include "shift/Shift.h"

#include <QDialog>
#include <QList>

class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

// The shifts on screen: a day's shifts of the terminal, the chosen one's figures (refreshed
// after every movement while it is open), its X report, its cash-up and its Z report, and
// the drawer opened without a sale.
class TF_Shift : public QDialog {
    Q_OBJECT
public:
    TF_Shift(QWidget* owner, int terminalId, const QString& agent, const QString& appKey);

    QDateEdit* edDay;
    QTableWidget* gridShifts;
    QLabel* labFigures;
    QTableWidget* gridFigures;
    QPushButton* btnPrintX;
    QPushButton* btnNoSale;
    QPushButton* btnCashUp;
    QPushButton* btnPrintZ;
    QPushButton* btnClose;

    // The day's shifts, in the grid's order.
    QList<TShift> Listed;

    void Refresh();
    void ShowChosen();
    void btnPrintXClick();
    void btnNoSaleClick();
    void btnCashUpClick();
    void btnPrintZClick();

private:
    const TShift* Chosen() const;
    void Print(const std::function<void()>& print);

    int terminalId;
    QString agent;
    QString appKey;
};
