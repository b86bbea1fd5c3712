/*
 * Collects what a layout draws between BeginDoc and EndDoc as a list of operations, then turns the
 * list into one ESC/POS job and sends it. Nothing reaches the printer before EndDoc, so a failure
 * to print shows up there as an exception. Text is measured by counting grid cells, with the
 * current font deciding the height.
 */
#include "platform/EscPosSurface.h"

#include "platform/EscPosLink.h"

namespace platform {

TEscPosSurface::TEscPosSurface(const TEscPosOptions& options) : options(Sanitised(options)) {}

void TEscPosSurface::BeginDoc() {
    ops.clear();
    printing = true;
}

void TEscPosSurface::EndDoc() {
    if (!printing)
        return;
    // The job is closed and its operations dropped before sending, so after a refusal the surface
    // is ready for a new BeginDoc; lastJob still holds the refused bytes.
    printing = false;
    lastJob = EscPosJob(ops, options);
    ops.clear();
    const QString refusal = EscPosLink().Send(options.Address, lastJob);
    if (!refusal.isEmpty())
        throw EPrinterError(refusal);
}

int TEscPosSurface::TextWidth(const QString& text) {
    return int(text.size()) * TEscPosGrid::CharUnits;
}

int TEscPosSurface::TextHeight(const QString&) {
    return TEscPosGrid::Tall(font) ? 2 * TEscPosGrid::LineUnits : TEscPosGrid::LineUnits;
}

void TEscPosSurface::Draw(TPrintOp op) {
    if (!printing)
        throw EPrinterError(QStringLiteral("Nothing can be printed outside a print job."));
    ops.push_back(std::move(op));
}

void TEscPosSurface::TextOut(int x, int y, const QString& text) {
    // The font is stored with the text, so a later SetFont leaves it alone. Ten characters at 12
    // points take 180 by 72 units.
    Draw(TPrintOp::TextIn(QRect(x, y, TextWidth(text), TextHeight(text)), text, font));
}

void TEscPosSurface::FillRect(const QRect& rect, const QColor& color) {
    Draw(TPrintOp::FillOf(rect, color));
}

void TEscPosSurface::StretchDraw(const QRect& rect, const TPrintPicture& picture) {
    Draw(TPrintOp::PictureIn(rect, picture));
}

void TEscPosSurface::Barcode(const QRect& rect, const QString& data, const QList<QRect>& bars) {
    Draw(TPrintOp::BarcodeIn(rect, data, bars));
}

} // namespace platform
