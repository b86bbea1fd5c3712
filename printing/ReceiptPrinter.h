#pragma once

#include "platform/PrintSurface.h"
#include "printing/RowFit.h"
#include "settings/RegistryPrinterCfg.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// One printout on the receipt printer: selects the configured printer for its lifetime, and
// lays a receipt out from top to bottom with a vertical cursor, in printer units. The job
// starts with the first thing drawn and ends with EndDocument or the destructor.
//
// Every line and row is fitted to the paper (TRowFit), so nothing runs off it or over anything
// else. On a roll the printout starts in a fixed-width face sized so that the
// roll holds RollColumns characters for every RollPrintableMm of its printable width.
class TReceiptPrinter {
public:
    static constexpr int RollColumns = 42;
    static constexpr double RollPrintableMm = 72;
    // The size a roll layout asks for; smaller only when the roll is too narrow for it.
    static constexpr int RollPoints = 8;
    // PrintColumns' start mode of the left block of two side by side: it ends at the middle.
    static constexpr int LeftHalf = 2;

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
    // left-aligns it. startMode 1 starts at the middle of the page, LeftHalf ends there. A
    // cell wraps within its column; a right-aligned one may take the room its neighbour left.
    void PrintColumns(const QStringList& cells, const QList<int>& widths, int startMode);
    // Cells at fractions of the page width; a negative fraction sets its cell flush right, and
    // so does a cell that would run off the page. The cell before wraps in the room left to
    // it, or the cell goes to the next line when that room is too small.
    void PrintColumnsAt(const QStringList& cells, const QList<double>& fractions);
    // On the current line, without moving the cursor (past the lines a long text wraps onto).
    // What a later PrintLine or row puts on the same line keeps clear of it.
    void PrintTextAt(const QString& text, int x);
    // On a sheet, starts a new page when height no longer fits below the cursor: a receipt
    // longer than its sheet goes on over the next one rather than off the paper.
    void KeepOnPage(int height);
    // Scaled down to the page width when wider; returns the new CurrentY.
    int PrintGraphic(const platform::TPrintPicture& picture, int alignment);
    // Kind 0 the till-roll logo, 1 the sheet logo, from folder (relative to the program's
    // folder unless absolute). Returns CurrentY.
    int PrintLogo(int kind, const QString& folder);

    // The surface the receipt is drawn on, for drawings of their own (a barcode's bars).
    platform::TPrintSurface& Surface() { return printer; }

    void SavePosition() {
        SavedY = CurrentY;
        savedPage = page;
    }
    // After a page break the other block starts at the top of the new page.
    void RestorePosition() {
        CurrentY = savedPage == page ? SavedY : 1;
        lineY.reset();
    }

    int CurrentY = 1;
    int SavedY = 0;
    int PreviousPrinterIndex = -1;
    QString LogoFileName;
    int PageWidth = 0;

private:
    // Draws the cells on the line at CurrentY and the lines below that wrapping needs, and
    // moves the cursor below them all.
    void PrintRow(const std::vector<TRowCell>& cells, int rowStart, int rowEnd, int lineHeight);
    // The largest size up to RollPoints at which the roll holds its columns.
    int FittedRollPoints();
    // x of a text of width w on a page of width p.
    static int AlignedX(int w, int p, int alignment);
    bool PrintLogoFile(const QString& path, int alignment);
    void ForgetLogo();
    void SetFont(const platform::TPrintFont& font);

    TRegistryPrinterCfg Config;
    platform::TPrintSurface& printer;
    bool previousRollPaper = false;
    // On a roll, the largest size a layout gets; 0 on a sheet.
    int rollPoints = 0;
    // The line a PrintTextAt left text on, and where that text ends.
    std::optional<int> lineY;
    int lineEnd = 0;
    // Pages begun so far, and the page of the saved position.
    int page = 0;
    int savedPage = 0;
};
