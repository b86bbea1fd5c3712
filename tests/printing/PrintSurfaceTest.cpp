/*
 * Sends small jobs through TQtPrintSurface in its PDF mode and measures the files that come out,
 * so page sizes, file names and failures can be checked without paper. A job runs from BeginDoc
 * through TextOut and NewPage to EndDoc, and LastPdfFile then names the result that PdfPageSizes
 * reads back. Most tests share a fixture that points the surface at a temporary folder; the others
 * build their own options. A last test checks which picture files TPrintPicture accepts.
 */
#include "platform/AppObject.h"
#include "platform/PrintPicture.h"
#include "platform/QtPrintSurface.h"

#include "tests/common/PdfPages.h"
#include "tests/common/QtPrinters.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::EPrinterError;
using platform::TPrintFont;
using platform::TPrintPicture;
using platform::TQtPrintSurface;

constexpr double PointsPerMm = 72 / 25.4;

// The program's own surface writing PDF files into a temporary folder, whatever printers
// this machine has, so the output can be checked.
class QtPrintSurfaceTest : public ::testing::Test {
protected:
    static platform::TQtPrintOptions PdfInto(const QString& folder) {
        platform::TQtPrintOptions options;
        options.ToPdf = true;
        options.PdfFolder = folder;
        return options;
    }

    QTemporaryDir dir;
    // The subfolder is only named here, not created, which lets a test see when the surface first
    // writes. The three members depend on each other in this order: the folder needs the directory
    // and the surface needs the folder.
    const QString folder = dir.filePath(QStringLiteral("receipts"));
    TQtPrintSurface surface{PdfInto(folder)};
};

TEST_F(QtPrintSurfaceTest, FixedsysBecomesAFixedWidthFaceThatIsInstalled) {
    EXPECT_EQ(TQtPrintSurface::SubstituteFace("Fixedsys"), "DejaVu Sans Mono");
    EXPECT_TRUE(QFontDatabase::families().contains("DejaVu Sans Mono"));
    surface.SetFont({QStringLiteral("Fixedsys"), 8, false});
    // The narrowest and the widest letter measure the same only in a fixed-width face, so a silent
    // fallback to a proportional font fails here.
    EXPECT_EQ(surface.TextWidth("iiiiiiiiii"), surface.TextWidth("WWWWWWWWWW"));
    EXPECT_EQ(surface.Font(), (TPrintFont{"Fixedsys", 8, false})); // as asked for
}

TEST_F(QtPrintSurfaceTest, ARollPageIsAsLongAsWhatIsDrawnOnIt) {
    surface.SetRollPaper(true);
    surface.SetFont({QStringLiteral("Fixedsys"), 8, false});
    const int line = surface.TextHeight("WWW");
    surface.BeginDoc();
    int y = 1;
    // The step y += line also runs after the last line, so y ends just below the text, at 1 + 40 *
    // line. The expected page length is computed from that value.
    for (int n = 0; n < 40; ++n, y += line)
        surface.TextOut(0, y, QStringLiteral("line %1").arg(n));
    EXPECT_FALSE(QDir(folder).exists()); // nothing leaves before the job ends
    surface.EndDoc();

    const QList<QSizeF> pages = PdfPageSizes(surface.LastPdfFile());
    ASSERT_EQ(pages.size(), 1);
    // The width is fixed by the roll and only the length follows the content. Positions are dots
    // at 300 per inch, so y * 72 / 300 turns them into points: a y of 1201 would give 288.24, and
    // the two margins add 11.34.
    EXPECT_NEAR(pages[0].width(), 80 * PointsPerMm, 1);
    // The content and the roll's 2 mm margin at either end.
    EXPECT_NEAR(pages[0].height(), y * 72.0 / 300 + 4 * PointsPerMm, 1);
    EXPECT_TRUE(surface.LastPdfFile().startsWith(folder));
}

TEST(QtPrintOptionsTest, TheRollWidthCanBeSetForARollPrinterThatDoesNotReportIt) {
    // Only "58" is a usable width. Empty text, a word, a value too large and zero all fall back to
    // 80 mm instead of failing.
    const struct {
        const char* set;
        double mm;
    } cases[] = {{"58", 58}, {"", 80}, {"wide", 80}, {"200", 80}, {"0", 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        qputenv("KALVIO_ROLL_WIDTH_MM", c.set);
        EXPECT_EQ(platform::TQtPrintOptions::FromEnvironment().RollWidthMm, c.mm);
    }
    // The environment belongs to the whole process, so the variable must go before other tests
    // read their options from it.
    qunsetenv("KALVIO_ROLL_WIDTH_MM");
    QTemporaryDir dir;
    platform::TQtPrintOptions options;
    options.ToPdf = true;
    options.PdfFolder = dir.path();
    options.RollWidthMm = 58;
    TQtPrintSurface surface{options};
    surface.SetRollPaper(true);
    surface.BeginDoc();
    // Thirty lines, the last starting at dot 1161, make the page longer than its 58 mm width.
    for (int y = 1; y < 1200; y += 40)
        surface.TextOut(0, y, QStringLiteral("line"));
    surface.EndDoc();
    const QList<QSizeF> pages = PdfPageSizes(surface.LastPdfFile());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_NEAR(pages[0].width(), 58 * PointsPerMm, 1);
}

TEST_F(QtPrintSurfaceTest, AShortRollReceiptIsStillCutToItsLength) {
    surface.SetRollPaper(true);
    surface.BeginDoc();
    surface.TextOut(0, 1, QStringLiteral("short"));
    surface.EndDoc();
    const QList<QSizeF> pages = PdfPageSizes(surface.LastPdfFile());
    ASSERT_EQ(pages.size(), 1);
    // Here the page is wider than it is long. Checking both sides shows that it is not turned to
    // make the longer side the height.
    EXPECT_NEAR(pages[0].width(), 80 * PointsPerMm, 1);
    EXPECT_LT(pages[0].height(), 80 * PointsPerMm);
}

TEST_F(QtPrintSurfaceTest, ASheetPrinterGetsItsNormalPage) {
    // The width can be asked before any job is open. 190 mm at 300 dots per inch is about 2244
    // dots.
    const int width = surface.PageWidth();
    EXPECT_NEAR(width, 190 / 25.4 * 300, 1); // A4 less 10 mm each side
    surface.BeginDoc();
    surface.TextOut(0, 1, QStringLiteral("sheet"));
    surface.NewPage();
    surface.TextOut(0, 1, QStringLiteral("second"));
    surface.EndDoc();
    const QList<QSizeF> pages = PdfPageSizes(surface.LastPdfFile());
    ASSERT_EQ(pages.size(), 2);
    // A4 is 210 by 297 mm, which is 595 by 842 points; the margins reduce the drawing area but not
    // the page.
    EXPECT_NEAR(pages[0].width(), 595, 1);
    EXPECT_NEAR(pages[0].height(), 842, 1);
}

TEST_F(QtPrintSurfaceTest, EachJobWritesItsOwnFile) {
    QStringList files;
    // The jobs follow each other at once on the same surface, so the file names have to differ
    // even without time passing between them.
    for (int n = 0; n < 3; ++n) {
        surface.BeginDoc();
        surface.TextOut(0, 1, QStringLiteral("job"));
        surface.EndDoc();
        files << surface.LastPdfFile();
    }
    files.removeDuplicates();
    EXPECT_EQ(files.size(), 3);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3); // no half-written leftovers
}

TEST_F(QtPrintSurfaceTest, PrinterFailuresAreRaised) {
    EXPECT_THROW(surface.TextOut(0, 0, QStringLiteral("no job")), EPrinterError);

    // A plain file stands where the folder's parent should be, so the folder cannot be created
    // whatever rights the user running the tests has.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TQtPrintSurface blocked{PdfInto(dir.filePath(QStringLiteral("file/receipts")))};
    // Starting the job and drawing still succeed. The failure surfaces at EndDoc, so a caller has
    // to be ready for it there.
    blocked.BeginDoc();
    blocked.TextOut(0, 1, QStringLiteral("lost"));
    EXPECT_THROW(blocked.EndDoc(), EPrinterError);
    EXPECT_FALSE(blocked.Printing()); // the next job can start
}

TEST_F(QtPrintSurfaceTest, OnlyAnInstalledPrinterCanBeSelected) {
    const int installed = int(surface.Printers().size());
    // Valid indexes run from 0 to installed - 1, and -1 is accepted as well. A refused index
    // returns false and leaves the selection at -1.
    EXPECT_FALSE(surface.SetPrinterIndex(installed));
    EXPECT_FALSE(surface.SetPrinterIndex(installed + 1));
    EXPECT_FALSE(surface.SetPrinterIndex(-2));
    EXPECT_EQ(surface.PrinterIndex(), -1);
    EXPECT_TRUE(surface.SetPrinterIndex(-1));
    EXPECT_TRUE(surface.PrinterName().contains(folder)); // the agent sees where prints go
}

// Without any printer installed, or beside the installed ones, the PDF file is a printer.
TEST(QtPrintSurfacePdfTest, ThePdfFileIsAlwaysTheLastPrinter) {
    QTemporaryDir dir;
    platform::TQtPrintOptions options;
    options.PdfFolder = dir.path();
    TQtPrintSurface surface(options);
    const QStringList printers = surface.Printers();
    ASSERT_FALSE(printers.isEmpty());
    EXPECT_EQ(printers.last(), TQtPrintSurface::PdfPrinter);
    // ToPdf is not set here, so it is the selection of the last printer that sends the job to a
    // file.
    ASSERT_TRUE(surface.SetPrinterIndex(int(printers.size()) - 1));
    EXPECT_TRUE(surface.PrinterName().contains(dir.path()));
    surface.BeginDoc();
    surface.TextOut(0, 0, QStringLiteral("to the file"));
    surface.EndDoc();
    EXPECT_TRUE(surface.LastPdfFile().startsWith(dir.path()));
    EXPECT_TRUE(QFileInfo::exists(surface.LastPdfFile()));
}

TEST(PrintPictureTest, TheFormatIsChosenByTheExtension) {
    QTemporaryDir dir;
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(dir.filePath("a.jpg"), "JPEG"));
    ASSERT_TRUE(image.save(dir.filePath("B.JPEG"), "JPEG"));
    ASSERT_TRUE(image.save(dir.filePath("c.bmp"), "BMP"));
    // JPEG data under a bmp name must be refused: the extension picks the reader, and the content
    // is not probed for another format.
    ASSERT_TRUE(image.save(dir.filePath("jpeg-named.bmp"), "JPEG"));
    ASSERT_TRUE(image.save(dir.filePath("d.png"), "PNG"));
    struct Case {
        const char* name;
        bool loads;
    };
    for (const Case& c :
         {Case{"a.jpg", true}, Case{"B.JPEG", true}, Case{"c.bmp", true},
          Case{"jpeg-named.bmp", false}, Case{"d.png", false}, Case{"missing.jpg", false}}) {
        SCOPED_TRACE(c.name);
        TPrintPicture picture;
        EXPECT_EQ(picture.LoadFromFile(dir.filePath(c.name)), c.loads);
        // A failed load leaves a picture of size 0 by 0, which the Width and Height checks rely
        // on.
        EXPECT_EQ(picture.Width(), c.loads ? 20 : 0);
        EXPECT_EQ(picture.Height(), c.loads ? 10 : 0);
    }
}

} // namespace
