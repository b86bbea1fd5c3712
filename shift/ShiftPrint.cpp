/*
 * Puts shift reports on paper through the journal and returns the id of the entry made. A Z report
 * is laid out once; when its entry id is stored with the shift, later calls reprint that entry.
 * Errors travel as exceptions until PrintProblem turns them into text.
 */
#include "shift/ShiftPrint.h"

#include "foundation/Errors.h"
#include "journal/JournaledPrint.h"
#include "printing/ReceiptReprint.h"

namespace {

qint64 PrintReport(const TShiftReport& report, TReceiptKind kind, const QString& appKey) {
    TJournaledPrint print({kind, report.ShiftNumber()});
    print.Run([&] {
        TReceiptPrinter printer(appKey);
        report.Print(printer);
    });
    return print.Entry().Id;
}

} // namespace

void PrintXReport(TShiftBook& book, const TShift& shift, const QString& appKey) {
    PrintReport(TShiftReport(shift, book.Figures(shift)), TReceiptKind::XReport, appKey);
}

void PrintZReport(TShiftBook& book, const TShift& closed, const QString& appKey) {
    // Looked up again by number, since the caller's copy may date from before the cash-up or an
    // earlier print.
    const std::optional<TShift> now = book.Find(closed.Number);
    if (!now || now->IsOpen())
        return;
    if (now->ZReportEntry != 0) {
        ReprintReceipt(now->ZReportEntry, appKey);
        return;
    }
    const qint64 entry = PrintReport(TShiftReport(*now), TReceiptKind::ZReport, appKey);
    if (entry != 0)
        book.ZReportPrinted(*now, entry);
}

QString PrintProblem(const std::function<void()>& print) {
    try {
        print();
    } catch (const EKalvioError& error) {
        return error.Message;
    } catch (const platform::EPrinterError& error) {
        return error.Message;
    }
    return QString();
}
