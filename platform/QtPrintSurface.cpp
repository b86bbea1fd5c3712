#include "platform/QtPrintSurface.h"

#include "platform/AppObject.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtMath>
#include <algorithm>
#include <optional>

namespace platform {
namespace {

// Sheet margins serve PDF pages only, as a printer brings its own layout. The roll margins give
// way to the printer's when it reports a roll-sized page.
constexpr double SheetMarginMm = 10;
constexpr double RollSideMarginMm = 4;
constexpr double RollEndMarginMm = 2;
// PDF readers refuse pages longer than 200 inches.
constexpr double LongestRollMm = 5000;
// A printer whose own page is narrower than this is taken to report its roll.
constexpr double WidestRollMm = 120;
// Narrower than any till roll sold.
constexpr double MinRollMm = 30;
constexpr double MmPerInch = 25.4;

// The lowest edge of anything on the page, in printer units.
int Bottom(const std::vector<TPrintOp>& page) {
    // Adds y and height because QRect::bottom() is one unit less. An empty page yields 0, which
    // leaves a roll page of margins alone.
    int bottom = 0;
    for (const TPrintOp& op : page)
        bottom = std::max(bottom, op.Rect.y() + op.Rect.height());
    return bottom;
}

// The name carries milliseconds, and a taken name gets -2, -3 and so on before the extension, so
// an earlier receipt is not overwritten.
QString NewPdfPath(const QString& folder) {
    const QString stem = QStringLiteral("receipt-") + QDateTime::currentDateTime().toString(
                                                          QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString path = QDir(folder).filePath(stem + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1-%2.pdf").arg(stem).arg(n));
    return path;
}

} // namespace

TQtPrintOptions TQtPrintOptions::FromEnvironment() {
    TQtPrintOptions options;
    options.ToPdf = qEnvironmentVariableIntValue("KALVIO_PRINT_TO_PDF") != 0;
    options.PdfFolder = DefaultPdfFolder();
    // A roll narrower than the usual, for a roll printer that does not report its own.
    bool ok = false;
    // Text that is no number leaves ok false. 58 is accepted, while 20 or 120 is out of range and
    // keeps the default width.
    const double rollMm = qEnvironmentVariable("KALVIO_ROLL_WIDTH_MM").toDouble(&ok);
    if (ok && rollMm >= MinRollMm && rollMm < WidestRollMm)
        options.RollWidthMm = rollMm;
    return options;
}

QString TQtPrintOptions::DefaultPdfFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/kalvio/receipts");
}

TQtPrintSurface::TQtPrintSurface(const TQtPrintOptions& options) : options(options) {
    // Runs after options is set, because the choice between printer and PDF depends on it.
    SetPrinterIndex(-1);
    RefreshMetrics();
}

// Defined here because destroying the unique_ptr needs the complete QPrinter type, which the
// header only declares.
TQtPrintSurface::~TQtPrintSurface() = default;

QString TQtPrintSurface::SubstituteFace(const QString& name) {
    if (name.compare(QStringLiteral("Fixedsys"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("DejaVu Sans Mono");
    return name;
}

const QString TQtPrintSurface::PdfPrinter = QStringLiteral("PDF file");

QStringList TQtPrintSurface::Printers() {
    return QPrinterInfo::availablePrinterNames() << PdfPrinter;
}

// Refused during a job, since the recorded positions are in units of the current printer. An index
// outside the list is refused too, and the earlier selection stays.
bool TQtPrintSurface::SetPrinterIndex(int index) {
    if (printing)
        return false;
    // The default printer needs no list: each asks the print system anew.
    const QStringList installed = index == -1 ? QStringList() : Printers();
    if (index < -1 || index >= installed.size())
        return false;
    this->index = index;
    // With every printout going to PDF files the default printer is never used: the print
    // system is not asked for it on every receipt.
    if (index == -1)
        selectedName = options.ToPdf ? QString() : QPrinterInfo::defaultPrinterName();
    else
        selectedName = installed.at(index);
    printer.reset();
    // The PDF entry is the last in the list: with two printers installed, indexes 0 and 1 are
    // printers, 2 is PDF and 3 was refused above.
    const bool pdfChosen = index != -1 && index == installed.size() - 1;
    if (!options.ToPdf && !selectedName.isEmpty() && !pdfChosen)
        printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(selectedName),
                                             QPrinter::HighResolution);
    // The new output may have another resolution, which changes the pixel size of the same font.
    RefreshMetrics();
    return true;
}

QString TQtPrintSurface::PrinterName() {
    if (ToPdf())
        return QStringLiteral("PDF (%1)").arg(options.PdfFolder);
    return selectedName;
}

int TQtPrintSurface::Resolution() const {
    return printer ? printer->resolution() : options.PdfResolution;
}

QPageLayout TQtPrintSurface::SheetLayout() const {
    if (printer)
        return printer->pageLayout();
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(SheetMarginMm, SheetMarginMm, SheetMarginMm, SheetMarginMm),
                       QPageLayout::Millimeter);
}

// Builds a roll page for content of the given length, adding the end margins on top. The printer's
// own width and margins win over the options when its page is narrow enough to be a roll.
QPageLayout TQtPrintSurface::RollLayout(double lengthMm) const {
    double widthMm = options.RollWidthMm;
    QMarginsF margins(RollSideMarginMm, RollEndMarginMm, RollSideMarginMm, RollEndMarginMm);
    if (printer) {
        const QPageLayout own = printer->pageLayout();
        const double ownWidth = own.pageSize().size(QPageSize::Millimeter).width();
        if (ownWidth > 0 && ownWidth < WidestRollMm) {
            widthMm = ownWidth;
            margins = own.margins(QPageLayout::Millimeter);
        }
    }
    // With the default 80 mm roll and 2 mm end margins, 100 mm of content gives an upright page of
    // 80 by 104 mm. Content of 50 mm gives 54 mm, described as 54 by 80 and turned to landscape,
    // so it is still 80 mm wide.
    const double length = std::min(lengthMm + margins.top() + margins.bottom(), LongestRollMm);
    // A page is described upright; a receipt shorter than the roll is wide lies on its side.
    const bool upright = length >= widthMm;
    const QSizeF size = upright ? QSizeF(widthMm, length) : QSizeF(length, widthMm);
    const QPageSize pageSize(size, QPageSize::Millimeter, QStringLiteral("Roll"),
                             QPageSize::ExactMatch);
    return QPageLayout(pageSize, upright ? QPageLayout::Portrait : QPageLayout::Landscape, margins,
                       QPageLayout::Millimeter);
}

// Converts printer units to millimetres: a lowest edge at 1200 units and 300 per inch is 101.6 mm,
// before margins.
QPageLayout TQtPrintSurface::LayoutFor(const TPage& page) const {
    if (!roll)
        return SheetLayout();
    return RollLayout(Bottom(page) * MmPerInch / Resolution());
}

// The printable width, without margins. A roll's width does not depend on its content, so the
// longest roll serves here, which also keeps the page upright: 80 mm less two 4 mm margins is 72
// mm, about 850 units at 300 per inch.
int TQtPrintSurface::PageWidth() {
    return (roll ? RollLayout(LongestRollMm) : SheetLayout()).paintRectPixels(Resolution()).width();
}

// A roll has no fixed height while the job is being laid out, so callers see the printable part of
// the longest page allowed.
int TQtPrintSurface::PageHeight() {
    return (roll ? RollLayout(LongestRollMm) : SheetLayout())
        .paintRectPixels(Resolution())
        .height();
}

void TQtPrintSurface::BeginDoc() {
    if (printing)
        throw EPrinterError(QStringLiteral("Printing is already in progress."));
    printing = true;
    ops.clear();
}

// Does nothing when no job is open. Otherwise it may throw EPrinterError, as this is where the
// output is first touched.
void TQtPrintSurface::EndDoc() {
    if (!printing)
        return;
    // Cleared before any output, so that a failed job does not block the next BeginDoc.
    printing = false;
    // Starts with one page, so a job without drawing still has a front page for Paint. Each
    // NewPage marker opens another: two markers make three pages, and a marker at the end leaves a
    // blank last one.
    std::vector<TPage> pages(1);
    for (TPrintOp& op : ops) {
        if (op.Kind == TPrintOp::TKind::NewPage)
            pages.emplace_back();
        else
            pages.back().push_back(std::move(op));
    }
    ops.clear();
    if (ToPdf()) {
        WritePdf(pages);
        return;
    }
    lastPdfFile.clear();
    printer->setDocName(QStringLiteral("Kalvio"));
    Paint(*printer, pages,
          QStringLiteral("The printer %1 refused the print job.").arg(selectedName));
}

void TQtPrintSurface::NewPage() {
    Draw(TPrintOp::Marker(TPrintOp::TKind::NewPage));
}

// Any exception before the commit leaves the target name unused, because QSaveFile discards its
// temporary file when destroyed.
void TQtPrintSurface::WritePdf(const std::vector<TPage>& pages) {
    if (!QDir().mkpath(options.PdfFolder))
        throw EPrinterError(QStringLiteral("The folder %1 cannot be made.").arg(options.PdfFolder));
    const QString path = NewPdfPath(options.PdfFolder);
    // Written in full or not at all, so nobody hands out half a receipt.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EPrinterError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    {
        // The inner block ends the writer before the commit, so that the PDF is complete when the
        // file is put in place.
        QPdfWriter writer(&file);
        // Must match what Resolution() returned during layout, as positions and font sizes were
        // recorded in that unit.
        writer.setResolution(options.PdfResolution);
        writer.setCreator(QStringLiteral("Kalvio"));
        Paint(writer, pages, QStringLiteral("%1 cannot be written.").arg(path));
    }
    if (!file.commit())
        throw EPrinterError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    // Set only after the commit, so it never names a file that was not completed.
    lastPdfFile = path;
}

void TQtPrintSurface::Paint(QPagedPaintDevice& device, const std::vector<TPage>& pages,
                            const QString& refusal) {
    // The layout has to be set before the painter begins, since that opens the first page. Later
    // pages likewise get theirs before newPage(), which is what applies it.
    device.setPageLayout(LayoutFor(pages.front()));
    QPainter painter;
    if (!painter.begin(&device))
        throw EPrinterError(refusal);
    for (size_t n = 0; n < pages.size(); ++n) {
        if (n > 0) {
            device.setPageLayout(LayoutFor(pages[n]));
            device.newPage();
        }
        PaintPage(painter, pages[n]);
    }
    painter.end();
}

void TQtPrintSurface::PaintPage(QPainter& painter, const TPage& page) const {
    painter.setPen(Qt::black);
    // Starts empty on each page, so the first text sets font and pen whatever the previous page
    // left behind. After that they change only when the font differs.
    std::optional<TPrintFont> inForce;
    qreal ascent = 0;
    for (const TPrintOp& op : page) {
        switch (op.Kind) {
        case TPrintOp::TKind::Text:
            if (inForce != op.Font) {
                inForce = op.Font;
                painter.setFont(QtFont(op.Font));
                painter.setPen(op.Font.Color);
                ascent = painter.fontMetrics().ascent();
            }
            // The op's corner is the top of the text, Qt draws on the base line.
            painter.drawText(QPointF(op.Rect.x(), op.Rect.y() + ascent), op.Text);
            break;
        case TPrintOp::TKind::Fill:
            painter.fillRect(op.Rect, op.Color);
            break;
        case TPrintOp::TKind::Picture:
            painter.drawImage(op.Rect, op.Image);
            break;
        // Markers draw nothing; EndDoc has already used the page breaks to split the job.
        default:
            break;
        }
    }
}

QFont TQtPrintSurface::QtFont(const TPrintFont& font) const {
    QFont qt(SubstituteFace(font.Name));
    // Checked on the resulting family, so the face gets the fixed-width hints whether it was
    // substituted or named directly. If it is missing, Qt is guided to another fixed-width font
    // and columns keep lining up.
    if (qt.family() == QStringLiteral("DejaVu Sans Mono")) {
        qt.setStyleHint(QFont::TypeWriter);
        qt.setFixedPitch(true);
    }
    // Pixels of the printer, so that what is measured is what is drawn.
    qt.setPixelSize(std::max(1, qRound(font.Size * Resolution() / 72.0)));
    qt.setBold(font.Bold);
    qt.setHintingPreference(QFont::PreferNoHinting);
    return qt;
}

void TQtPrintSurface::RefreshMetrics() {
    qtFont = QtFont(font);
    metrics = QFontMetricsF(qtFont);
    // A null string marks the kept width as void, since it belonged to the old font or resolution.
    measured = QString();
}

void TQtPrintSurface::SetFont(const TPrintFont& font) {
    this->font = font;
    RefreshMetrics();
}

int TQtPrintSurface::TextWidth(const QString& text) {
    // A text is measured to be fitted, then again to be drawn: the last width is kept.
    if (measured.isNull() || measured != text) {
        // A null text is stored as an empty one, because null means that nothing has been
        // measured. Widths are rounded up so that the text fits the box reserved for it.
        measured = text.isNull() ? QStringLiteral("") : text;
        measuredWidth = qCeil(metrics.horizontalAdvance(text));
    }
    return measuredWidth;
}

// The height is that of the font, whatever the text, so lines in one font are equally high.
int TQtPrintSurface::TextHeight(const QString&) {
    return qCeil(metrics.height());
}

// Stores the font in force with the text, so that painting at the end of the job uses the font it
// was measured in.
void TQtPrintSurface::TextOut(int x, int y, const QString& text) {
    Draw(TPrintOp::TextIn(QRect(x, y, TextWidth(text), TextHeight(text)), text, font));
}

void TQtPrintSurface::FillRect(const QRect& rect, const QColor& color) {
    Draw(TPrintOp::FillOf(rect, color));
}

void TQtPrintSurface::StretchDraw(const QRect& rect, const TPrintPicture& picture) {
    Draw(TPrintOp::PictureIn(rect, picture));
}

// The single way into the recording, so drawing or starting a page outside a job throws instead of
// ending up in the next one.
void TQtPrintSurface::Draw(TPrintOp op) {
    if (!printing)
        throw EPrinterError(QStringLiteral("Printing has not started."));
    ops.push_back(std::move(op));
}

} // namespace platform
