#pragma once

#include "shift/ShiftReport.h"

#include <QString>
#include <functional>

// Prints the X report of an open shift, journaled like every receipt. Raises as the receipt
// printer does (EKalvioError, EPrinterError).
void PrintXReport(TShiftBook& book, const TShift& shift, const QString& appKey);

// Prints the Z report of a closed shift: the first time from its cash-up, journaled, and its
// journal entry recorded with the shift; every later time the journaled original again,
// marked COPY, so what was printed once is never printed otherwise. Raises as PrintXReport.
void PrintZReport(TShiftBook& book, const TShift& closed, const QString& appKey);

// Runs a print; what went wrong with the printer, or empty when it printed.
QString PrintProblem(const std::function<void()>& print);
