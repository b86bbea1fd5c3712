/*
 * Has zint encode the text as bars measured in modules, then turns modules into whole printer dots
 * and hands the bars to the receipt's surface. Encoding comes before BeginDocument, so a text that
 * cannot be encoded raises before this function starts a job. The bars bypass the receipt's own
 * line methods, so the page break and the cursor are handled here.
 */
#include "printing/ReceiptBarcode.h"

#include <QtMath>
#include <algorithm>
#include <memory>
#include <zint.h>

namespace {

constexpr double ModuleMm = 0.25;
constexpr double BarHeightMm = 10;
// Code 128 wants ten modules of white on either side.
constexpr int QuietModules = 10;
constexpr double MmPerInch = 25.4;

struct TSymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

} // namespace

void PrintReceiptBarcode(TReceiptPrinter& printer, const QString& text) {
    std::unique_ptr<zint_symbol, TSymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        throw platform::EPrinterError(QStringLiteral("No memory for the barcode."));
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0;
    // Half scale puts the vector's units on modules: every bar is a whole number of them.
    symbol->scale = 0.5f;
    // The bars are drawn with the height worked out below; the height zint gives them is not read.
    symbol->height = 1;
    const QByteArray data = text.toLatin1();
    if (ZBarcode_Encode_and_Buffer_Vector(symbol.get(),
                                          reinterpret_cast<const unsigned char*>(data.constData()),
                                          int(data.size()), 0) >= ZINT_ERROR)
        throw platform::EPrinterError(QStringLiteral("The barcode of %1 cannot be made: %2")
                                          .arg(text, QString::fromLatin1(symbol->errtxt)));
    platform::TPrintSurface& surface = printer.Surface();
    printer.BeginDocument();
    const int dpi = surface.Resolution();
    const int page = surface.PageWidth();
    const int modules = qCeil(symbol->vector->width) + 2 * QuietModules;
    // At 203 dpi a module is 0.25 * 203 / 25.4, rounded to 2 dots. A code of 134 modules is 154
    // with its margins and takes 308 dots; on a page of 300 dots it drops to 1.
    int dots = std::max(1, qRound(ModuleMm * dpi / MmPerInch));
    while (dots > 1 && modules * dots > page)
        --dots;
    const int height = qRound(BarHeightMm * dpi / MmPerInch);
    const int left = std::max(0, (page - modules * dots) / 2) + QuietModules * dots;
    // Reserves bars and caption together, before the rectangles are built, because a page break
    // resets CurrentY.
    printer.KeepOnPage(height + surface.TextHeight(text));
    QList<QRect> bars;
    for (const zint_vector_rect* bar = symbol->vector->rectangles; bar; bar = bar->next)
        bars.append(QRect(left + qRound(bar->x) * dots, printer.CurrentY, qRound(bar->width) * dots,
                          height));
    const int codeModules = modules - 2 * QuietModules;
    surface.Barcode(QRect(left, printer.CurrentY, codeModules * dots, height), text, bars);
    printer.CurrentY += height;
    printer.PrintLine(text, 1);
}
