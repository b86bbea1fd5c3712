/*
 * Lays one receipt out on the platform's print surface. The constructor selects the configured
 * printer and paper kind and remembers the former ones; the destructor ends the job and puts them
 * back. Lines, titles, separators and columns become cells for PrintRow, which has TRowFit place
 * them and moves CurrentY below them. PrintTextAt instead stays on its line and records in lineY
 * and lineEnd where its text ends, so that the next row can take account of it. Page breaks are
 * settled before drawing, since a new page resets the cursor.
 */
#include "printing/ReceiptPrinter.h"

#include "foundation/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cstdlib>

namespace {

const QString Alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
const QString LineSample = QStringLiteral("WWW");
const QString RowSample = QStringLiteral("WWWW");
const QString TitleFace = QStringLiteral("Fixedsys");
constexpr int TitleSize = 15;
const QString RollFace = QStringLiteral("Fixedsys");
// Below this a roll's text cannot be read; a roll that narrow wraps more instead.
constexpr int SmallestRollPoints = 5;
constexpr double MmPerInch = 25.4;

} // namespace

TReceiptPrinter::TReceiptPrinter(const QString& appKey)
    : Config(appKey), printer(platform::PrintSurface()) {
    PreviousPrinterIndex = printer.PrinterIndex();
    printer.SetEscPosPrinter(Config.GetEscPosPrinter());
    const int index = Config.GetReceiptPrinterIndex();
    if (!printer.SetPrinterIndex(index))
        throw EKalvioError(
            QStringLiteral("The receipt printer (number %1) is not installed. Choose the receipt "
                           "printer again in the settings.")
                .arg(index));
    // Read only once the receipt printer is selected; the destructor goes the other way round and
    // restores the paper kind before the printer index.
    previousRollPaper = printer.RollPaper();
    printer.SetRollPaper(Config.GetIsTillRollPrinter());
    CurrentY = 1;
    PageWidth = printer.PageWidth();
    if (printer.RollPaper()) {
        rollPoints = FittedRollPoints();
        SetFont({RollFace, rollPoints, false});
    }
}

// Scales RollColumns to the printable width: 576 dots at 203 dpi are about 72 mm and give 42
// columns, 384 dots are about 48 mm and give 28. Sizes 8, 7 and 6 are measured in turn; 5 is
// returned unmeasured when none of them fits. The surface is left in the last size tried, so the
// constructor sets the font afterwards.
int TReceiptPrinter::FittedRollPoints() {
    const int p = printer.PageWidth();
    const int columns = int(RollColumns * (p * MmPerInch / printer.Resolution()) / RollPrintableMm);
    const QString sample(std::max(1, columns), u'0');
    int size = RollPoints;
    for (; size > SmallestRollPoints; --size) {
        printer.SetFont({RollFace, size, false});
        if (printer.TextWidth(sample) <= p)
            break;
    }
    return size;
}

TReceiptPrinter::~TReceiptPrinter() {
    try {
        EndDocument();
    } catch (const std::exception&) {
        // Nobody is left to tell; layouts end their document themselves.
    }
    printer.SetRollPaper(previousRollPaper);
    printer.SetPrinterIndex(PreviousPrinterIndex);
}

// Does nothing while a job is running, so every drawing method can call it and the first one
// starts the job.
void TReceiptPrinter::BeginDocument() {
    if (!printer.Printing())
        printer.BeginDoc();
}

void TReceiptPrinter::EndDocument() {
    if (printer.Printing())
        printer.EndDoc();
}

bool TReceiptPrinter::IsTillRoll() {
    return Config.GetIsTillRollPrinter();
}

int TReceiptPrinter::LogoPosition() {
    return IsTillRoll() ? Config.GetTillRollLogoPosition() : Config.GetSheetLogoPosition();
}

QString TReceiptPrinter::PrinterName() {
    return printer.PrinterName();
}

int TReceiptPrinter::AverageCharWidth() {
    // The sample has 52 letters. The division drops the remainder and can give 0 for a tiny font,
    // which PrintColumns guards against.
    return printer.TextWidth(Alphabet) / 52;
}

void TReceiptPrinter::SetFont(const platform::TPrintFont& font) {
    printer.SetFont(font);
}

void TReceiptPrinter::SetFontName(const QString& name) {
    platform::TPrintFont font = printer.Font();
    font.Name = name;
    SetFont(font);
}

void TReceiptPrinter::SetFontSize(int points) {
    platform::TPrintFont font = printer.Font();
    // On a roll, sizes above the fitted one are cut: with 7 fitted, a request for 8 gives 7.
    // PrintTitle goes through SetFont and so is not held to this limit.
    font.Size = rollPoints > 0 ? std::min(points, rollPoints) : points;
    SetFont(font);
}

int TReceiptPrinter::AlignedX(int w, int p, int alignment) {
    // A text as wide as the page or wider starts at the left edge whatever its alignment.
    if (w >= p)
        return 0;
    if (alignment == 1)
        return (p - w) / 2;
    if (alignment == 2)
        return p - w;
    return 0;
}

void TReceiptPrinter::PrintLine(const QString& text, int alignment) {
    const int p = printer.PageWidth();
    TRowCell cell{text};
    if (alignment == 1) {
        cell.Align = TRowCell::TAlign::Centre;
        cell.End = p;
    }
    if (alignment == 2) {
        cell.Align = TRowCell::TAlign::Right;
        cell.End = p;
    }
    // The line height comes from a fixed sample, so it does not vary with the letters of the text.
    PrintRow({cell}, 0, p, printer.TextHeight(LineSample));
}

void TReceiptPrinter::PrintLines(const QStringList& lines, int alignment) {
    for (const QString& line : lines)
        PrintLine(line, alignment);
}

void TReceiptPrinter::PrintTitle(const QString& text, int alignment) {
    const platform::TPrintFont kept = printer.Font();
    // A title wider than the paper shrinks, down to the size of the text around it; below
    // that it wraps.
    int size = TitleSize;
    SetFont({TitleFace, size, kept.Bold});
    // With surrounding text of size 8, the title goes from 15 down one point at a time and stops
    // at 8 at the latest. When the surrounding font is 15 or larger, the title stays at 15.
    while (size > kept.Size && printer.TextWidth(text) > printer.PageWidth())
        SetFont({TitleFace, --size, kept.Bold});
    const int h = printer.TextHeight(text);
    PrintLine(text, alignment);
    CurrentY += h;
    SetFont(kept);
}

void TReceiptPrinter::PrintSeparator(const QString& character) {
    const int w = printer.TextWidth(character);
    // A character with no width cannot fill a line; the line stays empty.
    const int n = w > 0 ? printer.PageWidth() / w : 0;
    PrintLine(character.repeated(n), 0);
}

void TReceiptPrinter::PrintColumns(const QStringList& cells, const QList<int>& widths,
                                   int startMode) {
    BeginDocument();
    // A font too small to measure still needs a unit to divide by.
    const int c = std::max(1, AverageCharWidth());
    const int lineHeight = printer.TextHeight(RowSample);
    // Half the page in whole character units: a page of 576 dots with 13-dot characters holds 44,
    // so the middle is at unit 22, dot 286. Both side-by-side blocks use this same value as their
    // border.
    const int half = (PageWidth / c) / 2;
    int p = startMode == 1 ? half : 0;
    std::vector<TRowCell> row;
    for (int i = 0; i < cells.size(); ++i) {
        // A cell without a width is a left-aligned one of no width.
        const int w = widths.value(i, 0);
        const int a = std::abs(w);
        TRowCell cell{cells[i]};
        // p is a running position in character units. From the left edge, widths 0 and 8 put the
        // first cell at unit 1; the second then moves p to 9, its column runs from unit 9 to 17
        // and its text ends at 17.
        if (w > 0) {
            p += a + 1;
            cell.Align = TRowCell::TAlign::Right;
            cell.Column = c * p;
            cell.End = c * (p + a);
        } else {
            p += a;
            cell.X = c * (p + 1);
        }
        row.push_back(cell);
    }
    PrintRow(row, startMode == 1 ? c * half : 0,
             startMode == LeftHalf ? c * half : printer.PageWidth(), lineHeight);
}

void TReceiptPrinter::PrintColumnsAt(const QStringList& cells, const QList<double>& fractions) {
    const int p = printer.PageWidth();
    std::vector<TRowCell> row;
    for (int i = 0; i < cells.size(); ++i) {
        // A cell without a fraction starts at the left edge; 0.5 on a page of 576 dots starts at
        // 288.
        const double f = fractions.value(i, 0.0);
        TRowCell cell{cells[i]};
        if (f < 0) {
            cell.Align = TRowCell::TAlign::Right;
            cell.End = p;
        } else {
            cell.X = int(f * p);
        }
        row.push_back(cell);
    }
    PrintRow(row, 0, p, printer.TextHeight(LineSample));
}

void TReceiptPrinter::PrintRow(const std::vector<TRowCell>& cells, int rowStart, int rowEnd,
                               int lineHeight) {
    BeginDocument();
    std::optional<int> occupied;
    // Text left by PrintTextAt counts only while the cursor is still on its line.
    if (lineY == CurrentY)
        occupied = lineEnd;
    const TFittedRow row = TRowFit(printer).Fit(cells, rowStart, rowEnd, occupied);
    // A fresh row moves to the next page as a whole, wrapped lines included. A row that joins text
    // already drawn must stay on that text's line, so no page break is tried.
    if (!occupied)
        KeepOnPage(row.Lines * lineHeight);
    for (const TPlacedText& text : row.Texts)
        printer.TextOut(text.X, CurrentY + text.Line * lineHeight, text.Text);
    CurrentY += row.Lines * lineHeight;
    lineY.reset();
}

void TReceiptPrinter::KeepOnPage(int height) {
    BeginDocument();
    // At the top of a page there is nothing to gain from a break: content taller than the page
    // would only leave an empty sheet behind.
    if (printer.RollPaper() || CurrentY + height <= printer.PageHeight() || CurrentY <= 1)
        return;
    printer.NewPage();
    // RestorePosition compares this count with the saved one to notice that a break came in
    // between.
    ++page;
    CurrentY = 1;
    lineY.reset();
}

void TReceiptPrinter::PrintTextAt(const QString& text, int x) {
    BeginDocument();
    TRowFit fit(printer);
    const int p = printer.PageWidth();
    const int lineHeight = printer.TextHeight(LineSample);
    const int needed = std::min(printer.TextWidth(text), fit.MinRoom());
    if (lineY == CurrentY && x < lineEnd + fit.Gap())
        CurrentY += lineHeight;
    // Moves x left until at least the needed width remains: with 576 dots and 100 needed, x 550
    // becomes 476. The inner max keeps the upper bound from falling below 0, which std::clamp
    // requires.
    x = std::clamp(x, 0, std::max(0, p - needed));
    const int room = p - x;
    // Continuation lines are indented only if the narrower room still holds the needed width.
    const int indent = room - fit.Indent() >= needed ? fit.Indent() : 0;
    const QStringList lines = fit.Wrap(text, room, room - indent);
    if (lineY != CurrentY)
        KeepOnPage(int(lines.size()) * lineHeight);
    for (int k = 0; k < lines.size(); ++k) {
        if (k > 0)
            CurrentY += lineHeight;
        const int lineX = k == 0 ? x : x + indent;
        printer.TextOut(lineX, CurrentY, lines[k]);
        const int end = lineX + printer.TextWidth(lines[k]);
        // Several texts may share a line, so the rightmost end is kept; a new line starts afresh.
        lineEnd = lineY == CurrentY ? std::max(lineEnd, end) : end;
        lineY = CurrentY;
    }
}

int TReceiptPrinter::PrintGraphic(const platform::TPrintPicture& picture, int alignment) {
    BeginDocument();
    const int p = printer.PageWidth();
    int width = picture.Width();
    int height = picture.Height();
    if (width > p) {
        // An 800 by 200 picture on 576 dots becomes 576 by 144. The 64-bit product keeps large
        // pictures from overflowing.
        height = int(qint64(height) * p / width);
        width = p;
    }
    const int x = AlignedX(picture.Width(), p, alignment);
    KeepOnPage(height);
    printer.StretchDraw(QRect(x, CurrentY, width, height), picture);
    CurrentY += height;
    return CurrentY;
}

int TReceiptPrinter::PrintLogo(int kind, const QString& folder) {
    bool print = false;
    int alignment = 0;
    if (kind == 0) {
        LogoFileName = Config.GetTillRollLogoFile();
        print = !LogoFileName.isEmpty();
        if (print)
            alignment = Config.GetTillRollLogoAlignment();
    } else if (kind == 1) {
        LogoFileName = Config.GetSheetReceiptLogoFile();
        print = !LogoFileName.isEmpty() && Config.GetSheetReceiptLogoSelected();
        if (print)
            alignment = Config.GetSheetLogoAlignment();
    }
    // Any other kind, a missing file name or a deselected sheet logo ends here, before a job is
    // started.
    if (!print)
        return CurrentY;
    // The server names the file as on the shop's original systems, with "\" between folders.
    QString name = LogoFileName;
    name.replace(u'\\', u'/');
    // QDir::filePath returns an absolute path unchanged, so an absolute folder replaces the
    // program's folder.
    const QString path =
        QDir(QDir(QCoreApplication::applicationDirPath()).filePath(folder)).filePath(name);
    if (!PrintLogoFile(path, alignment))
        ForgetLogo();
    return CurrentY;
}

// An unreadable file and a failure while drawing both give false, upon which PrintLogo drops the
// logo.
bool TReceiptPrinter::PrintLogoFile(const QString& path, int alignment) {
    platform::TPrintPicture picture;
    if (!picture.LoadFromFile(path))
        return false;
    try {
        PrintGraphic(picture, alignment);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void TReceiptPrinter::ForgetLogo() {
    // The receipt goes on without its logo. The server's logo parameters stay, so the next
    // receipt tries again.
    Config.SetSlipLogoSelected(false);
    Config.SetSheetLogoFileName(QString());
    LogoFileName.clear();
}
