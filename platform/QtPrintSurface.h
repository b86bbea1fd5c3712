#pragma once

#include "platform/PrintSurface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace platform {

struct TQtPrintOptions {
    // Every print goes to a PDF file, also when printers are installed.
    bool ToPdf = false;
    QString PdfFolder;
    // Printer units per inch of a PDF page.
    int PdfResolution = 300;
    // A roll printer that does not report its own roll width.
    double RollWidthMm = 80;

    // KALVIO_PRINT_TO_PDF=1 sends every print to PDF; the files go to
    // $XDG_DATA_HOME/kalvio/receipts. KALVIO_ROLL_WIDTH_MM=58 sets the roll's width.
    static TQtPrintOptions FromEnvironment();
    static QString DefaultPdfFolder();
};

// The program's printer: the CUPS queues through Qt printing, or PDF files when no printer is
// installed or the options ask for them. Each job is recorded while it is laid out and drawn
// when it ends, so a roll is cut exactly as long as its content.
class TQtPrintSurface : public TPrintSurface {
public:
    explicit TQtPrintSurface(const TQtPrintOptions& options = TQtPrintOptions::FromEnvironment());
    ~TQtPrintSurface() override;
    TQtPrintSurface(const TQtPrintSurface&) = delete;
    TQtPrintSurface& operator=(const TQtPrintSurface&) = delete;

    // The file the last job wrote; empty when it went to a printer.
    QString LastPdfFile() const { return lastPdfFile; }
    QString LastFile() const override { return lastPdfFile; }
    // A face that lays out the columns of a receipt on this system: "Fixedsys" is not a font
    // here, so it becomes a fixed-width face that is.
    static QString SubstituteFace(const QString& name);

    // The installed printers and, last, PdfPrinter: so a machine without a printer still
    // prints every receipt and list, into the PDF folder.
    QStringList Printers() override;
    static const QString PdfPrinter;
    int PrinterIndex() const override { return index; }
    bool SetPrinterIndex(int index) override;
    QString PrinterName() override;
    bool RollPaper() const override { return roll; }
    void SetRollPaper(bool roll) override { this->roll = roll; }
    int PageWidth() override;
    int Resolution() const override;
    int PageHeight() override;

    bool Printing() const override { return printing; }
    void BeginDoc() override;
    void EndDoc() override;
    void NewPage() override;

    TPrintFont Font() const override { return font; }
    void SetFont(const TPrintFont& font) override;
    int TextWidth(const QString& text) override;
    int TextHeight(const QString& text) override;

    void TextOut(int x, int y, const QString& text) override;
    void FillRect(const QRect& rect, const QColor& color) override;
    void StretchDraw(const QRect& rect, const TPrintPicture& picture) override;

private:
    using TPage = std::vector<TPrintOp>;

    bool ToPdf() const { return !printer; }
    QFont QtFont(const TPrintFont& font) const;
    // Measures in the font in force at the selected printer's resolution.
    void RefreshMetrics();
    QPageLayout SheetLayout() const;
    QPageLayout RollLayout(double lengthMm) const;
    // The layout of a page that holds the page's drawing.
    QPageLayout LayoutFor(const TPage& page) const;
    void Draw(TPrintOp op);
    void WritePdf(const std::vector<TPage>& pages);
    void Paint(QPagedPaintDevice& device, const std::vector<TPage>& pages, const QString& refusal);
    void PaintPage(QPainter& painter, const TPage& page) const;

    TQtPrintOptions options;
    int index = -1;
    QString selectedName;
    // The selected installed printer; none when the output is PDF.
    std::unique_ptr<QPrinter> printer;
    bool roll = false;
    // Fixed-width from the start, so that the amounts a sheet receipt pads with blanks line up.
    TPrintFont font{QStringLiteral("DejaVu Sans Mono"), 10, false};
    QFont qtFont;
    QFontMetricsF metrics{QFont()};
    QString measured; // the last text measured in this font, and its width
    int measuredWidth = 0;
    bool printing = false;
    TPage ops;
    QString lastPdfFile;
};

} // namespace platform
