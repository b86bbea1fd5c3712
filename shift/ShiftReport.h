#pragma once

#include "printing/ReceiptPrinter.h"
#include "shift/Shift.h"

#include <QList>
#include <QStringList>

// The X report (a shift's running figures) and the Z report (its cash-up), on the screen and
// on the till roll or a sheet. A Z report is made from the cash-up as it was recorded, so it
// prints the same every time.
class TShiftReport {
public:
    // The X report of an open shift with its figures now.
    TShiftReport(const TShift& shift, const TShiftFigures& figures);
    // The Z report of a closed shift.
    explicit TShiftReport(const TShift& closed);

    bool IsZReport() const { return cashUp.has_value(); }
    QString Title() const;
    // What the barcode carries: the shift's number.
    QString ShiftNumber() const { return QString::number(shift.Number); }

    // The lines as the screen shows them: label, count, amount.
    QList<QStringList> Rows() const;
    // The server's figures beside the terminal's: kind, terminal, server, difference.
    QList<QStringList> ComparisonRows() const;

    void Print(TReceiptPrinter& printer) const;

private:
    void PrintComparison(TReceiptPrinter& printer) const;

    TShift shift;
    TShiftFigures figures;
    std::optional<TCashUp> cashUp;
};
