#pragma once

#include "journal/ReceiptJournal.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// What the journal window lists for a receipt: time, kind, number, amount, and "COPY" for a
// reprint. Plain text, so the table shows it as it is.
QStringList JournalRow(const TJournalEntry& entry);

// The receipt journal on screen: one day's receipts newest first, filtered by kind and number;
// a receipt printed again marked as a copy; the day's totals per kind, shown and printed; the
// check of the day's record chains.
class TF_Journal : public QDialog {
    Q_OBJECT
public:
    // appKey: the settings key of the receipt printer.
    TF_Journal(QWidget* owner, const QString& appKey);

    QDateEdit* edDay;
    QComboBox* cbKind;
    QLineEdit* edNumber;
    QTableWidget* gridReceipts;
    QPushButton* btnReprint;
    QLabel* labTotals;
    QTableWidget* gridTotals;
    QPushButton* btnPrintTotals;
    QPushButton* btnCheck;
    QPushButton* btnClose;

    // The receipts listed, in the grid's order.
    QList<TJournalEntry> Listed;

    void Refresh();
    void btnReprintClick();
    void btnPrintTotalsClick();
    // Checks that no receipt, movement or shift record was changed, removed or moved.
    void btnCheckClick();

private:
    QString appKey;
};
