/*
 * Records a print job as a list of ops and plays it back on the printer once the job has ended.
 * Between BeginDoc and EndDoc a drawing call only adds an op; EndDoc gives the list to keep and
 * then replays it as a printer job. Font changes and measuring go straight to the printer, so its
 * current font is shared state that each text op copies.
 */
#include "journal/JournalingSurface.h"

using platform::TPrintOp;

void DrawPrintOps(platform::TPrintSurface& surface, const std::vector<TPrintOp>& ops, int dy) {
    // Text ops change the surface's font, so the one in force is put back at the end and the
    // caller can draw on as before.
    const platform::TPrintFont kept = surface.Font();
    for (const TPrintOp& op : ops) {
        const QRect rect = op.Rect.translated(0, dy);
        switch (op.Kind) {
        case TPrintOp::TKind::Text:
            if (!(surface.Font() == op.Font))
                surface.SetFont(op.Font);
            surface.TextOut(rect.x(), rect.y(), op.Text);
            break;
        case TPrintOp::TKind::Fill:
            surface.FillRect(rect, op.Color);
            break;
        case TPrintOp::TKind::Picture:
            surface.StretchDraw(rect, platform::TPrintPicture(op.Image, op.Text));
            break;
        case TPrintOp::TKind::Barcode: {
            QList<QRect> bars;
            for (const QRect& bar : op.Bars)
                bars.append(bar.translated(0, dy));
            surface.Barcode(rect, op.Text, bars);
            break;
        }
        case TPrintOp::TKind::NewPage:
            surface.NewPage();
            break;
        default:
            break;
        }
    }
    surface.SetFont(kept);
}

void ReplayPrintOps(platform::TPrintSurface& surface, const std::vector<TPrintOp>& ops) {
    surface.BeginDoc();
    DrawPrintOps(surface, ops);
    surface.EndDoc();
}

void TJournalingSurface::BeginDoc() {
    if (printing)
        throw platform::EPrinterError(QStringLiteral("Printing is already in progress."));
    printing = true;
    ops.clear();
}

void TJournalingSurface::EndDoc() {
    if (!printing)
        return;
    printing = false;
    // The job is taken out and printing reset before keep and the replay run, so a printer that
    // throws leaves this surface ready for the next BeginDoc.
    const std::vector<TPrintOp> job = std::move(ops);
    ops.clear();
    keep(job);
    ReplayPrintOps(printer, job);
}

void TJournalingSurface::NewPage() {
    Hold(TPrintOp::Marker(TPrintOp::TKind::NewPage));
}

void TJournalingSurface::TextOut(int x, int y, const QString& text) {
    // The printer holds the font set last, so size and font are those of this moment, whatever
    // SetFont does later.
    Hold(TPrintOp::TextIn(QRect(x, y, printer.TextWidth(text), printer.TextHeight(text)), text,
                          printer.Font()));
}

void TJournalingSurface::FillRect(const QRect& rect, const QColor& color) {
    Hold(TPrintOp::FillOf(rect, color));
}

void TJournalingSurface::StretchDraw(const QRect& rect, const platform::TPrintPicture& picture) {
    Hold(TPrintOp::PictureIn(rect, picture));
}

void TJournalingSurface::Barcode(const QRect& rect, const QString& data, const QList<QRect>& bars) {
    Hold(TPrintOp::BarcodeIn(rect, data, bars));
}

void TJournalingSurface::Hold(TPrintOp op) {
    if (!printing)
        throw platform::EPrinterError(QStringLiteral("Printing has not started."));
    ops.push_back(std::move(op));
}
