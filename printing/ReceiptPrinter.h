#pragma once

#include "platform/PrintSurface.h"
#include "settings/RegistryPrinterCfg.h"

#include <QList>
#include <QString>
#include <QStringList>

// One printout on the receipt printer: selects the configured printer for its lifetime, and
// lays a receipt out from top to bottom with a vertical cursor, in printer units. The job
// starts with the first thing drawn and ends with EndDocument or the destructor.
class TReceiptPrinter {
public:
    // Raises EKalvioError when the configured printer is not installed.
    explicit TReceiptPrinter(const QString& appKey);
    // Ends the job; a printer's failure here cannot be reported, which is why layouts call
    // EndDocument themselves.
    ~TReceiptPrinter();
    TReceiptPrinter(const TReceiptPrinter&) = delete;
    TReceiptPrinter& operator=(const TReceiptPrinter&) = delete;

    void BeginDocument();
    void EndDocument();

    bool IsTillRoll();
    // 0 the logo goes above the receipt text, 1 below it.
    int LogoPosition();
    QString PrinterName();
    // The character unit of PrintColumns.
    int AverageCharWidth();

    void SetFontName(const QString& name);
    void SetFontSize(int points);

    // Alignment codes: 0 left, 1 centre, 2 right; any other prints as left.
    void PrintLine(const QString& text, int alignment);
    void PrintLines(const QStringList& lines, int alignment);
    // In the title font, with a gap one title line high below it.
    void PrintTitle(const QString& text, int alignment);
    // One line of the character repeated across the page.
    void PrintSeparator(const QString& character);
    // Cells placed in character units: a width above 0 right-aligns its cell, 0 or below
    // left-aligns it. startMode 1 starts at the middle of the page.
    void PrintColumns(const QStringList& cells, const QList<int>& widths, int startMode);
    // Cells at fractions of the page width; a negative fraction sets its cell flush right, and
    // so does a cell that would run off the page (on the next line when it would cover the
    // cell before it).
    void PrintColumnsAt(const QStringList& cells, const QList<double>& fractions);
    // On the current line, without moving the cursor.
    void PrintTextAt(const QString& text, int x);
    // Scaled down to the page width when wider; returns the new CurrentY.
    int PrintGraphic(const platform::TPrintPicture& picture, int alignment);
    // Kind 0 the till-roll logo, 1 the sheet logo, from folder (relative to the program's
    // folder unless absolute). Returns CurrentY.
    int PrintLogo(int kind, const QString& folder);

    // The surface the receipt is drawn on, for drawings of their own (a barcode's bars).
    platform::TPrintSurface& Surface() { return printer; }

    void SavePosition() { SavedY = CurrentY; }
    void RestorePosition() { CurrentY = SavedY; }

    int CurrentY = 1;
    int SavedY = 0;
    int PreviousPrinterIndex = -1;
    QString LogoFileName;
    int PageWidth = 0;

private:
    // x of a text of width w on a page of width p.
    static int AlignedX(int w, int p, int alignment);
    bool PrintLogoFile(const QString& path, int alignment);
    void ForgetLogo();
    void SetFont(const platform::TPrintFont& font);

    TRegistryPrinterCfg Config;
    platform::TPrintSurface& printer;
    bool previousRollPaper = false;
};
