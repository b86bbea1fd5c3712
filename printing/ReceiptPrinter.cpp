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

} // namespace

TReceiptPrinter::TReceiptPrinter(const QString& appKey)
    : Config(appKey), printer(platform::PrintSurface()) {
    PreviousPrinterIndex = printer.PrinterIndex();
    const int index = Config.GetReceiptPrinterIndex();
    if (!printer.SetPrinterIndex(index))
        throw EKalvioError(
            QStringLiteral("The receipt printer (number %1) is not installed. Choose the receipt "
                           "printer again in the settings.")
                .arg(index));
    previousRollPaper = printer.RollPaper();
    printer.SetRollPaper(Config.GetIsTillRollPrinter());
    CurrentY = 1;
    PageWidth = printer.PageWidth();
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
    font.Size = points;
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
    BeginDocument();
    const int x = AlignedX(printer.TextWidth(text), printer.PageWidth(), alignment);
    printer.TextOut(x, CurrentY, text);
    CurrentY += printer.TextHeight(LineSample);
}

void TReceiptPrinter::PrintLines(const QStringList& lines, int alignment) {
    for (const QString& line : lines)
        PrintLine(line, alignment);
}

void TReceiptPrinter::PrintTitle(const QString& text, int alignment) {
    const platform::TPrintFont kept = printer.Font();
    SetFont({TitleFace, TitleSize, kept.Bold});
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
    int p = startMode == 1 ? (PageWidth / c) / 2 : 0;
    for (int i = 0; i < cells.size(); ++i) {
        // A cell without a width is a left-aligned one of no width.
        const int w = widths.value(i, 0);
        const int a = std::abs(w);
        int s;
        if (w > 0) {
            p += a + 1;
            s = p + a - printer.TextWidth(cells[i]) / c;
        } else {
            p += a;
            s = p + 1;
        }
        printer.TextOut(c * s, CurrentY, cells[i]);
    }
    CurrentY += lineHeight;
}

void TReceiptPrinter::PrintColumnsAt(const QStringList& cells, const QList<double>& fractions) {
    BeginDocument();
    const int p = printer.PageWidth();
    const int lineHeight = printer.TextHeight(LineSample);
    const int gap = printer.TextWidth(QStringLiteral(" "));
    int previousEnd = 0;
    for (int i = 0; i < cells.size(); ++i) {
        const int w = printer.TextWidth(cells[i]);
        const double f = fractions.value(i, 0.0);
        int x = f < 0 ? p - w : int(f * p);
        // A cell that would run off the paper (a long locale date-time on a narrow roll) ends
        // at its edge instead, on the next line when it would otherwise cover the cell before.
        if (x + w > p) {
            x = std::max(0, p - w);
            if (i > 0 && x < previousEnd + gap)
                CurrentY += lineHeight;
        }
        printer.TextOut(x, CurrentY, cells[i]);
        previousEnd = x + w;
    }
    CurrentY += lineHeight;
}

void TReceiptPrinter::PrintTextAt(const QString& text, int x) {
    BeginDocument();
    printer.TextOut(x, CurrentY, text);
}

int TReceiptPrinter::PrintGraphic(const platform::TPrintPicture& picture, int alignment) {
    BeginDocument();
    const int p = printer.PageWidth();
    int width = picture.Width();
    int height = picture.Height();
    if (width > p) {
        height = int(qint64(height) * p / width);
        width = p;
    }
    const int x = AlignedX(picture.Width(), p, alignment);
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
    if (!print)
        return CurrentY;
    // The server names the file as on the shop's original systems, with "\" between folders.
    QString name = LogoFileName;
    name.replace(u'\\', u'/');
    const QString path =
        QDir(QDir(QCoreApplication::applicationDirPath()).filePath(folder)).filePath(name);
    if (!PrintLogoFile(path, alignment))
        ForgetLogo();
    return CurrentY;
}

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
