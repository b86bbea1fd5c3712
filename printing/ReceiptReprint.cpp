/*
 * Looks a receipt up in the journal by its id and replays the recorded drawing between two
 * identical marks. The marks go through the printer's cursor, the drawing straight onto its
 * surface, so the cursor has to be moved past the drawing by hand before the closing mark.
 */
#include "printing/ReceiptReprint.h"

#include "foundation/DateTime.h"
#include "foundation/Errors.h"
#include "journal/JournaledPrint.h"
#include "journal/JournalingSurface.h"
#include "platform/Clock.h"
#include "printing/ReceiptPrinter.h"

#include <algorithm>

namespace {

// The first free row below the drawing, 0 for an empty one. bottom() is the last row inside a
// rectangle, hence the + 1: y 10 with height 20 has bottom() 29 and gives 30.
int Bottom(const std::vector<platform::TPrintOp>& ops) {
    int bottom = 0;
    for (const platform::TPrintOp& op : ops)
        bottom = std::max(bottom, op.Rect.bottom() + 1);
    return bottom;
}

void PrintMark(TReceiptPrinter& printer, const QString& mark) {
    const platform::TPrintFont kept = printer.Surface().Font();
    platform::TPrintFont bold = kept;
    bold.Bold = true;
    printer.Surface().SetFont(bold);
    printer.PrintLine(mark, 1);
    printer.Surface().SetFont(kept);
}

} // namespace

QString CopyMark(const QDateTime& reprinted) {
    return QStringLiteral("*** COPY ") + DateTimeText(reprinted) + QStringLiteral(" ***");
}

void ReprintReceipt(qint64 id, const QString& appKey) {
    const TJournalEntry original = ReceiptJournal().Entry(id);
    if (original.Id == 0)
        throw EKalvioError(QStringLiteral("Receipt %1 cannot be read from the journal %2. %3")
                               .arg(id)
                               .arg(ReceiptJournal().Path(), ReceiptJournal().Problem()));
    const QString mark = CopyMark(platform::Now());
    TJournaledPrint(original.Record, original.Id).Run([&] {
        TReceiptPrinter printer(appKey);
        printer.BeginDocument();
        PrintMark(printer, mark);
        const int top = printer.CurrentY;
        DrawPrintOps(printer.Surface(), original.Ops, top);
        // A drawing 300 high that starts at 40 puts the closing mark at 340.
        printer.CurrentY = top + Bottom(original.Ops);
        PrintMark(printer, mark);
        printer.EndDocument();
    });
}
