#include "printing/FixturePrnList.h"

#include "foundation/DateTime.h"
#include "platform/Clock.h"
#include "printing/RowFit.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

using platform::TPrintCanvas;
using platform::TPrintFont;

const QColor BandColour(0, 190, 0);
constexpr int TitlePoints = 8;
constexpr int RowPoints = 6;
// The bands leave this much of the page free at either side.
constexpr int BandMargin = 15;
constexpr int LineUnits = 13;
// The text whose height sets the heights of titles and rows.
const QString Measure = QStringLiteral("WWWWWWWWWWWWWWWWWW");
// A page narrower than this many characters (a till roll holds about 45) sets a match's prices
// below its name rather than beside it.
constexpr int NarrowPageCharacters = 60;

// Fixture list columns 2 to 6: start and width as fractions of the usable width, text centred.
struct TCellPlace {
    double Start;
    double Width;
};
constexpr TCellPlace CentredCells[] = {
    {0.38, 0.08}, {0.46, 0.08}, {0.54, 0.08}, {0.62, 0.05}, {0.67, 0.22}};

// The drawing of rows, the same on a preview and on printer pages.
class TListLayout {
public:
    TListLayout(const TFixturePrnList& list, TPrintCanvas& canvas, int p, bool outright)
        : list(list), canvas(canvas), base(canvas.Font()), P(p), W(p - 200), outright(outright) {
        SetFont(TitlePoints, false, base.Color);
        titleHeight = canvas.TextHeight(Measure);
        SetFont(RowPoints, false, base.Color);
        rowHeight = canvas.TextHeight(Measure);
    }

    // Draws the row (a pair of competitors on one line, in outright lists) and gives the
    // row drawn next.
    int DrawRow(int row) {
        const TFitted fitted = Fit(row);
        if (Kind(row) != FixturePrnItemType::Data) {
            DrawBand((fitted.Row.Lines - 1) * fitted.LineHeight + fitted.BandHeight);
            lastBandTitle = Kind(row) == FixturePrnItemType::Title;
        }
        for (const TPlacedText& text : fitted.Row.Texts)
            canvas.TextOut(text.X, Y + text.Line * fitted.LineHeight, text.Text);
        Y += fitted.Row.Lines * fitted.LineHeight;
        return fitted.Next;
    }

    // The height the row takes: more than one line when a text wraps.
    int Height(int row) {
        const TFitted fitted = Fit(row);
        return fitted.Row.Lines * fitted.LineHeight;
    }

    void SetFont(int points, bool bold, const QColor& colour) {
        TPrintFont font = base;
        font.Size = points;
        font.Bold = bold;
        font.Color = colour;
        canvas.SetFont(font);
    }

    int Kind(int row) const { return list.RowKinds[size_t(row)].Kind; }
    bool IsData(int row) const {
        return row < list.RowCount() && Kind(row) == FixturePrnItemType::Data;
    }
    bool IsBand(int row) const { return row < list.RowCount() && !IsData(row); }

    const TFixturePrnList& list;
    TPrintCanvas& canvas;
    const TPrintFont base;
    const int P;
    const int W;
    const bool outright;
    int Y = 5;
    int titleHeight = 0;
    int rowHeight = 0;
    // Rows drawn after the first (in print: on this page); an odd count draws a data row red.
    int count = 0;
    bool lastBandTitle = true;

private:
    QString Cell(int column, int row) const { return list.Columns[size_t(column)].value(row); }

    void DrawBand(int height) {
        canvas.FillRect(QRect(BandMargin, Y, P - 2 * BandMargin, height), BandColour);
    }

    struct TFitted {
        TFittedRow Row;
        int LineHeight = 0;
        // The band's height behind one line.
        int BandHeight = 0;
        // The row after those this one drew.
        int Next = 0;
    };

    // The row's texts fitted to the page in the row's font, which stays set for drawing.
    TFitted Fit(int row) {
        TFitted fitted;
        fitted.Next = row + 1;
        std::vector<TRowCell> cells;
        auto left = [&](int x, const QString& text) {
            TRowCell cell{text};
            cell.X = x;
            cells.push_back(cell);
        };
        switch (Kind(row)) {
        case FixturePrnItemType::Title:
            SetFont(TitlePoints, true, Qt::white);
            fitted.LineHeight = titleHeight;
            left(outright ? BandMargin : 100, Cell(1, row));
            break;
        case FixturePrnItemType::Heading:
            SetFont(RowPoints, true, Qt::white);
            if (outright) {
                fitted.LineHeight = titleHeight;
                left(BandMargin, Cell(1, row));
                left(int(200 + 0.55 * W), list.KickoffLabel + u' ' + Cell(6, row));
            } else {
                fitted.LineHeight = rowHeight;
                if (Narrow())
                    return NarrowFixture(row, fitted);
                FixtureCells(row, cells);
            }
            break;
        default:
            SetFont(RowPoints, false, count % 2 ? QColor(Qt::red) : base.Color);
            fitted.LineHeight = rowHeight;
            if (!outright) {
                if (Narrow())
                    return NarrowFixture(row, fitted);
                FixtureCells(row, cells);
                break;
            }
            const double half = P / 2.0;
            const int x1 = int(half - 2 * (0.08 * W) - 0.17 * W + BandMargin);
            left(x1, Cell(1, row));
            left(int(x1 + 0.17 * W + BandMargin), Cell(2, row));
            if (IsData(row + 1)) {
                const int x2 = int(half + BandMargin);
                left(x2, Cell(1, row + 1));
                left(int(x2 + 0.17 * W + BandMargin), Cell(2, row + 1));
                fitted.Next = row + 2;
            }
        }
        fitted.BandHeight = Kind(row) == FixturePrnItemType::Title ? titleHeight : rowHeight;
        // Texts stay on the band, which leaves BandMargin free at the right.
        fitted.Row = TRowFit(canvas, false).Fit(cells, 0, P - BandMargin);
        return fitted;
    }

    // Paper too narrow to set the prices beside a readable name (a till roll).
    bool Narrow() {
        return P < NarrowPageCharacters * canvas.TextWidth(QStringLiteral("0123456789")) / 10;
    }

    // On narrow paper a match takes lines of its own: its code and name (wrapping); then its
    // kick-off and prices in columns the same on every row; then its further offers.
    TFitted NarrowFixture(int row, TFitted& fitted) {
        fitted.BandHeight = rowHeight;
        const int left = BandMargin;
        const int right = P - BandMargin;
        TRowFit fit(canvas, false);
        auto append = [&fitted](const TFittedRow& lines) {
            for (TPlacedText text : lines.Texts) {
                text.Line += fitted.Row.Lines;
                fitted.Row.Texts.push_back(text);
            }
            fitted.Row.Lines += lines.Lines;
        };
        TRowCell code{Cell(0, row)};
        code.X = left;
        TRowCell name{Cell(1, row)};
        name.X = left + canvas.TextWidth(QStringLiteral("888888 "));
        fitted.Row = fit.Fit({code, name}, left, right);

        // Under the name where the line has room for the kick-off and three prices, else from
        // the code's place; a price column as wide as the widest odds, or as the line allows.
        const int kickoffWidth = canvas.TextWidth(QStringLiteral("88/88 88:88 "));
        const int least = canvas.TextWidth(QStringLiteral("88.88 "));
        TRowCell kickoff{Cell(2, row)};
        kickoff.X = name.X + kickoffWidth + 3 * least <= right ? name.X : left;
        std::vector<TRowCell> prices{kickoff};
        int x = kickoff.X + kickoffWidth;
        const int price =
            std::clamp((right - x) / 3, least, canvas.TextWidth(QStringLiteral("888/888 ")));
        for (int column = 3; column <= 5; ++column) {
            TRowCell cell{Cell(column, row), TRowCell::TAlign::Centre};
            cell.X = x;
            cell.End = x + price;
            prices.push_back(cell);
            x += price;
        }
        append(fit.Fit(prices, left, right));
        if (!Cell(6, row).trimmed().isEmpty()) {
            TRowCell offers{Cell(6, row)};
            offers.X = kickoff.X;
            append(fit.Fit({offers}, left, right));
        }
        return fitted;
    }

    void FixtureCells(int row, std::vector<TRowCell>& cells) {
        TRowCell code{Cell(0, row)};
        code.X = 100;
        cells.push_back(code);
        TRowCell name{Cell(1, row)};
        name.X = 100 + canvas.TextWidth(QStringLiteral("wwwwwww"));
        cells.push_back(name);
        int column = 2;
        for (const TCellPlace& place : CentredCells) {
            // A text wider than its cell starts left of it rather than vanish.
            TRowCell cell{Cell(column++, row), TRowCell::TAlign::Centre};
            cell.X = int(100 + place.Start * W);
            cell.End = cell.X + int(place.Width * W);
            cells.push_back(cell);
        }
    }
};

// The list on printer pages: a page header on each, the logo on the first, and a new page
// before a section that would not fit on the rest of this one.
class TPagedLayout : public TListLayout {
public:
    TPagedLayout(const TFixturePrnList& list, platform::TPrintSurface& surface, bool outright)
        : TListLayout(list, surface, surface.PageWidth(), outright), surface(surface),
          H(surface.PageHeight()),
          dateText(DateTimeText(platform::Now()) + QStringLiteral("    ")) {}

    void Run(const platform::TPrintPicture* logo) {
        Y = 5;
        PageHeader();
        if (logo) {
            int height = H / 10;
            int width = int(qint64(logo->Width()) * height / logo->Height());
            // No wider than the paper (a roll's page is long and narrow).
            if (width > P) {
                height = int(qint64(height) * P / width);
                width = P;
            }
            canvas.StretchDraw(QRect(0, 0, width, height), *logo);
            Y = height + 5;
        }
        bottomLimit = H - Y - (rowHeight + 10);
        capacity = Capacity(0);
        if (list.RowCount() == 0)
            throw std::out_of_range("The print list holds no rows.");
        int row = DrawRow(0);
        lastBandTitle = true;
        while (row < list.RowCount()) {
            if (++count > capacity)
                NewPage(row);
            if (Kind(row) == FixturePrnItemType::Title ||
                (outright && Kind(row) == FixturePrnItemType::Heading && !lastBandTitle))
                KeepTogether(row);
            // Rows that wrap take more than the lines counted: none runs off the page.
            if (Y + Height(row) > H)
                NewPage(row);
            row = DrawRow(row);
        }
    }

private:
    void PageHeader() {
        ++pageNumber;
        SetFont(RowPoints, false, Qt::black);
        const QString text = dateText + list.PageLabel + u' ' + QString::number(pageNumber);
        canvas.TextOut(std::max(0, P - 50 - canvas.TextWidth(text)), 5, text);
        // The fixed step is less than a line at a printer's resolution: what follows never
        // starts above the header's own foot.
        Y = std::max(Y + LineUnits, 5 + canvas.TextHeight(text) + 1);
    }

    void NewPage(int row) {
        surface.NewPage();
        Y = rowHeight + 5;
        PageHeader();
        count = 1;
        bottomLimit = H - Y;
        capacity = Capacity(row);
    }

    // The rows that fit below Y, walking the rows after current.
    int Capacity(int current) const {
        int space = H - Y - titleHeight;
        int rows = 0;
        int next = current + 1;
        for (; next < list.RowCount() && space > rowHeight; ++next) {
            ++rows;
            space -= rowHeight;
        }
        if (next >= list.RowCount())
            rows += space / rowHeight;
        return rows;
    }

    // Lines still to print from row on: a pair of competitors takes one line.
    int LinesToPrint(int row) const {
        int lines = 0;
        while (row < list.RowCount()) {
            ++lines;
            row += outright && IsData(row) && IsData(row + 1) ? 2 : 1;
        }
        return lines;
    }

    // A section that does not fit on the rest of the page, on a page with more than three
    // rows already, starts on a new page.
    void KeepTogether(int row) {
        if (Y > bottomLimit) {
            NewPage(row);
            return;
        }
        // The rows that still fit on this page, this one included.
        const int fit = capacity - count + 1;
        if (LinesToPrint(row) <= fit)
            return;
        bool sectionEnds = false;
        if (outright) {
            for (int line = 1; line <= fit - 1 && !sectionEnds; ++line)
                sectionEnds = IsBand(row + 1 + 2 * line) || IsBand(row + 2 + 2 * line);
        } else {
            for (int after = 2; after <= fit - 1 && !sectionEnds; ++after)
                sectionEnds = IsBand(row + after);
        }
        if (!sectionEnds && count > 3)
            NewPage(row);
    }

    platform::TPrintSurface& surface;
    const int H;
    const QString dateText;
    int pageNumber = 0;
    int bottomLimit = 0;
    int capacity = 0;
};

} // namespace

const QString TFixturePrnList::PrintError = QStringLiteral("Error when printing...");

void TFixturePrnList::ClearRows() {
    for (QStringList& column : Columns)
        column.clear();
    RowKinds.clear();
    ListMode = 0;
    TitleRows = 0;
    OtherRows = 0;
}

void TFixturePrnList::AddKind(int kind, const QStringList& cells) {
    for (int column = 0; column < ColumnCount; ++column)
        Columns[size_t(column)].append(cells.value(column));
    RowKinds.push_back(FixturePrnItemType{kind});
    if (kind == FixturePrnItemType::Title)
        ++TitleRows;
    else
        ++OtherRows;
}

void TFixturePrnList::AddSection(const QString& head0, const QString& title, const QString& head1,
                                 const QString& head2, const QString& head3, const QString& head4,
                                 const QString& head5, const QString& head6) {
    ListMode = FixtureLists;
    AddKind(FixturePrnItemType::Title, {QString(), title});
    AddKind(FixturePrnItemType::Heading, {head0, head1, head2, head3, head4, head5, head6});
}

void TFixturePrnList::AddOutrightHeading(const QString& text, const QString& extra) {
    ListMode = OutrightLists;
    if (extra.isEmpty())
        AddKind(FixturePrnItemType::Title, {QString(), text});
    else
        AddKind(FixturePrnItemType::Heading,
                {QString(), text, QString(), QString(), QString(), QString(), extra});
}

void TFixturePrnList::AddRow(const QString& c0, const QString& c1, const QString& c2,
                             const QString& c3, const QString& c4, const QString& c5,
                             const QString& c6) {
    // Blank rather than empty, so that every price cell is drawn.
    const auto blankIfEmpty = [](const QString& cell) {
        return cell.isEmpty() ? QStringLiteral(" ") : cell;
    };
    AddKind(FixturePrnItemType::Data,
            {c0, c1, c2, blankIfEmpty(c3), blankIfEmpty(c4), blankIfEmpty(c5), blankIfEmpty(c6)});
}

int TFixturePrnList::PreviewHeight() const {
    if (ListMode == OutrightLists)
        return (TitleRows + 2 + (OtherRows + 2) / 2) * LineUnits;
    return (TitleRows + OtherRows + 1) * LineUnits;
}

namespace {

int DrawAll(const TFixturePrnList& list, TPrintCanvas& canvas, int p, bool outright) {
    TListLayout layout(list, canvas, p, outright);
    for (int row = 0; row < list.RowCount();) {
        if (row > 0)
            ++layout.count;
        row = layout.DrawRow(row);
    }
    canvas.SetFont(layout.base);
    return layout.Y;
}

} // namespace

int TFixturePrnList::DrawList(TPrintCanvas& canvas, int p) const {
    return DrawAll(*this, canvas, p, false);
}

int TFixturePrnList::DrawOutrightList(TPrintCanvas& canvas, int p) const {
    return DrawAll(*this, canvas, p, true);
}

QString TFixturePrnList::PrintList(const QString& logoPath) {
    return Print(false, logoPath);
}

void TFixturePrnList::PrintOutrightList(const QString& logoPath) {
    Print(true, logoPath);
}

QString TFixturePrnList::Print(bool outright, const QString& logoPath) {
    platform::TPrintPicture logo;
    // A logo that cannot be read leaves the list without one, unannounced.
    const bool hasLogo =
        !logoPath.isEmpty() && logo.LoadFromFile(logoPath) && logo.Width() > 0 && logo.Height() > 0;
    platform::TPrintSurface& surface = platform::PrintSurface();
    std::optional<TPrintFont> kept;
    try {
        surface.BeginDoc();
        kept = surface.Font();
        TPagedLayout(*this, surface, outright).Run(hasLogo ? &logo : nullptr);
    } catch (const std::exception&) {
        if (kept) { // the job is ours to end
            surface.SetFont(*kept);
            try {
                surface.EndDoc();
            } catch (const std::exception&) {
                // The first failure is the one to report.
            }
        }
        if (outright)
            throw;
        return PrintError;
    }
    surface.SetFont(*kept);
    if (outright) {
        surface.EndDoc();
        return QString();
    }
    try {
        surface.EndDoc();
    } catch (const std::exception&) {
        return PrintError;
    }
    return QString();
}
