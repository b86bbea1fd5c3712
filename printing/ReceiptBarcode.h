#pragma once

#include "printing/ReceiptPrinter.h"

#include <QString>

// A Code 128 barcode of text centred across the page at the receipt's cursor, the text printed
// under it. Every bar is a whole number of printer dots wide (about a quarter of a millimetre
// per module, fewer dots when the code would not fit the paper), so it prints sharp at any
// resolution; a printer with barcodes of its own prints it with its own command. Raises
// EPrinterError when the text cannot be encoded.
void PrintReceiptBarcode(TReceiptPrinter& printer, const QString& text);
