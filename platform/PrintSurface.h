#pragma once

#include "platform/EscPosPrinter.h"
#include "platform/PrintPicture.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace platform {

// The printing font: what a layout asks for, before any substitution by the surface.
struct TPrintFont {
    QString Name;
    int Size = 10; // points
    bool Bold = false;
    // The colour of the text drawn in this font.
    QColor Color = Qt::black;

    friend bool operator==(const TPrintFont&, const TPrintFont&) = default;
};

// One thing drawn in a print job, in printer units. Kept by both surfaces: the recording one
// for tests to look at, the Qt one because a till roll can only be cut to length once
// everything on it is known.
struct TPrintOp {
    enum class TKind { BeginDoc, EndDoc, NewPage, Text, Fill, Picture, Barcode };

    TKind Kind = TKind::Text;
    // Text: its top-left corner and its measured size; fill and picture: the target.
    QRect Rect;
    // Text: the text; picture: the file it came from; barcode: its data.
    QString Text;
    TPrintFont Font;   // text only
    QColor Color;      // fill only
    QImage Image;      // picture only
    QList<QRect> Bars; // barcode only

    static TPrintOp Marker(TKind kind) {
        TPrintOp op;
        op.Kind = kind;
        return op;
    }
    static TPrintOp TextIn(const QRect& rect, const QString& text, const TPrintFont& font) {
        TPrintOp op;
        op.Rect = rect;
        op.Text = text;
        op.Font = font;
        return op;
    }
    static TPrintOp FillOf(const QRect& rect, const QColor& color) {
        TPrintOp op = Marker(TKind::Fill);
        op.Rect = rect;
        op.Color = color;
        return op;
    }
    static TPrintOp BarcodeIn(const QRect& rect, const QString& data, const QList<QRect>& bars) {
        TPrintOp op = Marker(TKind::Barcode);
        op.Rect = rect;
        op.Text = data;
        op.Bars = bars;
        return op;
    }
    static TPrintOp PictureIn(const QRect& rect, const TPrintPicture& picture) {
        TPrintOp op = Marker(TKind::Picture);
        op.Rect = rect;
        op.Text = picture.Source;
        op.Image = picture.Image;
        return op;
    }
};

// A failure of the printer itself (no job running, the job refused, the output not written).
// It reaches the window that started the printout.
class EPrinterError : public std::runtime_error {
public:
    explicit EPrinterError(const QString& message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

// What a layout draws on: a font, text measured and drawn, filled rectangles and pictures.
// Printers and previews alike offer it.
class TPrintCanvas {
public:
    virtual ~TPrintCanvas() = default;

    // The font stays as set until it is set again, also from one print job to the next.
    virtual TPrintFont Font() const = 0;
    virtual void SetFont(const TPrintFont& font) = 0;
    virtual int TextWidth(const QString& text) = 0;
    virtual int TextHeight(const QString& text) = 0;

    // Text with its top-left corner at (x, y), in the current font.
    virtual void TextOut(int x, int y, const QString& text) = 0;
    virtual void FillRect(const QRect& rect, const QColor& color) = 0;
    virtual void StretchDraw(const QRect& rect, const TPrintPicture& picture) = 0;
    // A Code 128 barcode of data whose bars fill rect. A printer with barcodes of its own
    // prints it with its own command; anything else draws the bars.
    virtual void Barcode(const QRect& rect, const QString& data, const QList<QRect>& bars) {
        (void)rect;
        (void)data;
        for (const QRect& bar : bars)
            FillRect(bar, Qt::black);
    }
};

// The installed printer that is a thermal till-roll printer spoken to directly.
struct TEscPosPrinter {
    int Index = -1; // as PrinterIndex counts, -1 the default printer
    TEscPosOptions Options;

    friend bool operator==(const TEscPosPrinter&, const TEscPosPrinter&) = default;
};

// The application's printer: the installed printers, the selected one, one print job at a
// time, and a canvas with a font, in printer units (device pixels). Drawing outside a job
// raises EPrinterError.
class TPrintSurface : public TPrintCanvas {
public:
    // The installed printers, in the order the settings list them.
    virtual QStringList Printers() = 0;
    // -1 is the system's default printer.
    virtual int PrinterIndex() const = 0;
    // False, and the selection unchanged, when the index names no installed printer or a job
    // is running.
    virtual bool SetPrinterIndex(int index) = 0;
    virtual QString PrinterName() = 0;
    // The file the last job was written to; empty when it went to a printer.
    virtual QString LastFile() const { return {}; }
    // The selected printer takes a continuous roll: the page is as wide as the roll and as
    // long as what is drawn on it.
    virtual bool RollPaper() const = 0;
    virtual void SetRollPaper(bool roll) = 0;
    virtual int PageWidth() = 0;
    // Printer units per inch, for what must have a size on paper (a barcode's bars).
    virtual int Resolution() const = 0;
    // On a roll, the longest page the surface can cut.
    virtual int PageHeight() = 0;

    virtual bool Printing() const = 0;
    virtual void BeginDoc() = 0;
    // Sends the job to the printer; does nothing when no job is running.
    virtual void EndDoc() = 0;
    virtual void NewPage() = 0;

    // From now on the printer named is spoken to in ESC/POS whenever it is selected; none: every
    // printer through the page. A surface that cannot speak to printers directly ignores it.
    virtual void SetEscPosPrinter(const std::optional<TEscPosPrinter>& printer) { (void)printer; }
};

// The surface in force: the one a test installed with ScopedAppObject<TPrintSurface>, else the
// program's Qt printing, created on first use.
TPrintSurface& PrintSurface();

} // namespace platform
