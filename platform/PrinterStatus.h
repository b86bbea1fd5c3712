#pragma once

#include <QString>

namespace platform {

enum class TPrinterState { Ready, Printing, Paused, Offline, NotInstalled, PdfFile };

// "ready", "printing", ... as the main window shows it.
QString PrinterStateText(TPrinterState state);
// A receipt sent now would not come out of the printer.
inline bool WontPrint(TPrinterState state) {
    return state == TPrinterState::Paused || state == TPrinterState::Offline ||
           state == TPrinterState::NotInstalled;
}

// The state of the installed printer at this index (-1: the default printer), asked of the
// print scheduler through /usr/bin/lpstat; PdfFile when receipts go to PDF files (no printer,
// or KALVIO_PRINT_TO_PDF). Safe on any thread; it may take a moment, so windows ask from a
// worker.
TPrinterState ReceiptPrinterState(int printerIndex);

// For tests: while it lives, ReceiptPrinterState answers this state.
class ScopedPrinterState {
public:
    explicit ScopedPrinterState(TPrinterState state);
    ~ScopedPrinterState();
    ScopedPrinterState(const ScopedPrinterState&) = delete;
    ScopedPrinterState& operator=(const ScopedPrinterState&) = delete;

private:
    int previous;
};

} // namespace platform
