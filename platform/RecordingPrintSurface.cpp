/*
 * Stands in for a printer by keeping each drawing call as an operation that can be searched
 * afterwards. Jobs follow one another in the same list, framed by begin and end markers. Sizes
 * come from the Measure surface when one is set, otherwise from simple arithmetic on the font
 * size, so layouts can be checked without real fonts.
 */
#include "platform/RecordingPrintSurface.h"

#include "platform/AppObject.h"

namespace platform {

std::vector<TPrintOp> TRecordingPrintSurface::Texts() const {
    return OfKind(TPrintOp::TKind::Text);
}

QStringList TRecordingPrintSurface::TextLines() const {
    QStringList lines;
    for (const TPrintOp& op : Texts())
        lines << op.Text;
    return lines;
}

// Returns the first exact match, or a default operation when there is none, so the caller has to
// tell the two apart.
TPrintOp TRecordingPrintSurface::FindText(const QString& text) const {
    for (const TPrintOp& op : Ops)
        if (op.Kind == TPrintOp::TKind::Text && op.Text == text)
            return op;
    return TPrintOp{};
}

std::vector<TPrintOp> TRecordingPrintSurface::OfKind(TPrintOp::TKind kind) const {
    std::vector<TPrintOp> found;
    for (const TPrintOp& op : Ops)
        if (op.Kind == kind)
            found.push_back(op);
    return found;
}

// Only accepted choices are added to Selections; a refused one changes nothing.
bool TRecordingPrintSurface::SetPrinterIndex(int index) {
    if (printing || index < -1 || index >= Installed.size())
        return false;
    this->index = index;
    Selections << index;
    return true;
}

QString TRecordingPrintSurface::PrinterName() {
    // value() returns an empty name for an index outside the list instead of failing.
    return Installed.value(index == -1 ? DefaultPrinter : index);
}

void TRecordingPrintSurface::SetRollPaper(bool roll) {
    this->roll = roll;
    if (Measure)
        Measure->SetRollPaper(roll);
}

// With Measure set, its page height counts and the fixed lengths are ignored.
int TRecordingPrintSurface::PageHeight() {
    if (Measure)
        return Measure->PageHeight();
    return roll ? RollLength : Height;
}

void TRecordingPrintSurface::SetFont(const TPrintFont& font) {
    this->font = font;
    if (Measure)
        Measure->SetFont(font);
}

int TRecordingPrintSurface::TextWidth(const QString& text) {
    if (Measure) {
        // Measure may have been set after the font was chosen, or been given another font since,
        // so the two are matched before measuring.
        if (Measure->Font() != font)
            Measure->SetFont(font);
        return Measure->TextWidth(text);
    }
    // Each character counts as wide as the font size: three characters at size 10 are 30 units.
    return int(text.size()) * font.Size;
}

int TRecordingPrintSurface::TextHeight(const QString& text) {
    if (Measure) {
        if (Measure->Font() != font)
            Measure->SetFont(font);
        return Measure->TextHeight(text);
    }
    // Size 10 gives 20 units, whatever the text.
    return 2 * font.Size;
}

void TRecordingPrintSurface::BeginDoc() {
    if (printing)
        throw EPrinterError(QStringLiteral("Printing is already in progress."));
    printing = true;
    ++JobsStarted;
    // Ops is not cleared, so earlier jobs stay available for inspection.
    Ops.push_back(TPrintOp::Marker(TPrintOp::TKind::BeginDoc));
}

void TRecordingPrintSurface::EndDoc() {
    if (!printing)
        return;
    // The job is closed and its end marker recorded before a refusal is thrown, so a refused job
    // is still complete in Ops and another can begin.
    printing = false;
    Ops.push_back(TPrintOp::Marker(TPrintOp::TKind::EndDoc));
    if (!Refusal.isEmpty())
        throw EPrinterError(Refusal);
}

void TRecordingPrintSurface::NewPage() {
    Draw(TPrintOp::Marker(TPrintOp::TKind::NewPage));
}

void TRecordingPrintSurface::TextOut(int x, int y, const QString& text) {
    Draw(TPrintOp::TextIn(QRect(x, y, TextWidth(text), TextHeight(text)), text, font));
}

void TRecordingPrintSurface::FillRect(const QRect& rect, const QColor& color) {
    Draw(TPrintOp::FillOf(rect, color));
}

void TRecordingPrintSurface::StretchDraw(const QRect& rect, const TPrintPicture& picture) {
    Draw(TPrintOp::PictureIn(rect, picture));
}

// Throws outside a job, as the Qt surface does, so a missing BeginDoc shows up in tests too.
void TRecordingPrintSurface::Draw(TPrintOp op) {
    if (!printing)
        throw EPrinterError(QStringLiteral("Printing has not started."));
    Ops.push_back(std::move(op));
}

} // namespace platform
