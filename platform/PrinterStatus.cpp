#include "platform/PrinterStatus.h"

#include <QByteArray>
#include <atomic>
#include <cstring>
#include <cups/cups.h>

namespace platform {
namespace {

// -1: none fixed; otherwise the TPrinterState a test fixed.
std::atomic<int> fixedState{-1};

TPrinterState StateOf(const cups_dest_t& dest) {
    const char* state = cupsGetOption("printer-state", dest.num_options, dest.options);
    const char* reasonsText =
        cupsGetOption("printer-state-reasons", dest.num_options, dest.options);
    const QByteArray reasons(reasonsText ? reasonsText : "");
    if (reasons.contains("offline"))
        return TPrinterState::Offline;
    if ((state && std::strcmp(state, "5") == 0) || reasons.contains("paused"))
        return TPrinterState::Paused;
    if (state && std::strcmp(state, "4") == 0)
        return TPrinterState::Printing;
    return TPrinterState::Ready;
}

} // namespace

QString PrinterStateText(TPrinterState state) {
    switch (state) {
    case TPrinterState::Ready:
        return QStringLiteral("ready");
    case TPrinterState::Printing:
        return QStringLiteral("printing");
    case TPrinterState::Paused:
        return QStringLiteral("paused");
    case TPrinterState::Offline:
        return QStringLiteral("offline or unreachable");
    case TPrinterState::NotInstalled:
        return QStringLiteral("not installed");
    case TPrinterState::PdfFile:
        return QStringLiteral("PDF file");
    }
    return QString();
}

TPrinterState ReceiptPrinterState(int printerIndex) {
    if (const int fixed = fixedState.load(); fixed >= 0)
        return TPrinterState(fixed);
    if (qEnvironmentVariableIntValue("KALVIO_PRINT_TO_PDF") != 0)
        return TPrinterState::PdfFile;
    // The printers in the order the print dialog lists them, as the settings count them.
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    if (count == 0) {
        cupsFreeDests(count, dests);
        // With no printer chosen and none to be had, receipts go to PDF files; a chosen one is
        // gone, or behind a scheduler that cannot be reached.
        if (printerIndex < 0)
            return TPrinterState::PdfFile;
        const bool unreachable = cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
                                 cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND;
        return unreachable ? TPrinterState::Offline : TPrinterState::NotInstalled;
    }
    TPrinterState state = TPrinterState::NotInstalled;
    for (int i = 0; i < count; ++i)
        if (printerIndex == -1 ? dests[i].is_default != 0 : i == printerIndex) {
            state = StateOf(dests[i]);
            break;
        }
    cupsFreeDests(count, dests);
    return state;
}

ScopedPrinterState::ScopedPrinterState(TPrinterState state)
    : previous(fixedState.exchange(int(state))) {}

ScopedPrinterState::~ScopedPrinterState() {
    fixedState = previous;
}

} // namespace platform
