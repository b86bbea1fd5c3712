#pragma once

#include "platform/PrintSurface.h"

#include <QString>
#include <optional>

namespace platform {

enum class TPrinterState {
    Ready,
    Printing,
    Paused,
    Offline,
    NotInstalled,
    PdfFile,
    // Told by a thermal printer itself.
    PaperOut,
    PaperNearEnd,
    CoverOpen
};

// "ready", "printing", ... as the main window shows it.
QString PrinterStateText(TPrinterState state);
// A receipt sent now would not come out of the printer.
inline bool WontPrint(TPrinterState state) {
    return state == TPrinterState::Paused || state == TPrinterState::Offline ||
           state == TPrinterState::NotInstalled || state == TPrinterState::PaperOut ||
           state == TPrinterState::CoverOpen;
}

// The printer's state, and its drawer's where the printer reports one.
struct TPrinterReport {
    TPrinterState State = TPrinterState::Ready;
    std::optional<bool> DrawerOpen;
};

// The state of the installed printer at this index (-1: the default printer), asked of the
// print scheduler through /usr/bin/lpstat; PdfFile when receipts go to PDF files (no printer,
// or KALVIO_PRINT_TO_PDF). Safe on any thread; it may take a moment, so windows ask from a
// worker.
TPrinterState ReceiptPrinterState(int printerIndex);

// The state of a thermal printer spoken to directly: asked of the printer itself on its
// socket (paper, cover, drawer); of the print scheduler when it is a queue, and then of the
// printer behind the queue when that is on a socket. Safe on any thread; it may take a moment.
// Tests answer for the printer through the link in force.
TPrinterReport EscPosPrinterState(const TEscPosPrinter& printer);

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
