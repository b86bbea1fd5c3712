#pragma once

#include "journal/ReceiptJournal.h"

#include <QString>

// Prints a journaled receipt again on the receipt printer of appKey: its very drawing, marked
// "COPY" with the time of the reprint above and below, so a copy is never taken for the
// original. The copy is journaled as a copy of it. Raises EKalvioError when the entry cannot
// be read or the printer is not installed, EPrinterError when the printer fails.
void ReprintReceipt(qint64 id, const QString& appKey);

// The mark above and below a copy.
QString CopyMark(const QDateTime& reprinted);
