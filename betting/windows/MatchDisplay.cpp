/*
 * Shows a coupon as plain labels on a white frame. The constructor makes the labels once, and
 * later calls only change their text, visibility and place. AddMatch fills the next prepared row
 * and Clear empties the filled ones, with MatchCount as the shared mark of where the filled rows
 * end. The summary lines are written one by one through SetValue, while PlaceSummary lines them up
 * beside their captions. The frame's minimum height follows MatchCount, so a scroll box around it
 * knows how far to scroll.
 */
#include "betting/windows/MatchDisplay.h"

#include "comms/WebSession.h"
#include "settings/AppTextStrings.h"
#include "settings/TextIds.h"

#include <QLabel>
#include <QScrollArea>

namespace {

constexpr int Margin = 5;
constexpr int LineStep = 17;
// Five lines of 17 pixels starting at 21 or at 36 end at 104 or 119, so in both positions the
// summary stays above the first heading at 133.
constexpr int FirstSummaryTop = 21;
constexpr int ClearedSummaryTop = 36;
constexpr int ValueGap = 30;
constexpr int HeadingTop = 133;
constexpr int HeadingWidth = 350;
constexpr int RowStep = 37;
constexpr int EmptyHeight = 240;

// Plain text format makes markup characters in a team or league name appear as typed. The
// background is filled because a label is otherwise transparent and would show whatever lies
// beneath it.
QLabel* NewCell(QWidget* parent, bool bold) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(true);
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, Qt::white);
    label->setPalette(colours);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

} // namespace

// Each column starts one pixel after the previous one ends: with left 5 the first five columns
// start at 5, 36, 39, 190 and 201. The labels belong to display through Qt's parent link, so this
// object only points at them and must not delete them.
TMatchEntry::TMatchEntry(QWidget* display, int left, int top) : Left(left), Top(top) {
    int x = left;
    for (int column = 0; column < Columns; ++column) {
        QLabel* cell = NewCell(display, false);
        cell->setGeometry(x, top, Widths[column], Height);
        cell->setAlignment(Qt::AlignVCenter | (column == 0 ? Qt::AlignRight : Qt::AlignLeft));
        cell->hide();
        Cells[column] = cell;
        x += Widths[column] + 1;
    }
    Cells[3]->setText(QStringLiteral(" - "));
}

// Writes each cell again on every call, the dash included, because Clear blanks that one too.
void TMatchEntry::Fill(const QString& number, const QString& spacer, const QString& home,
                       const QString& away, const QString& selection, const QString& extra) {
    const QString texts[Columns] = {number, spacer,    home, QStringLiteral(" - "),
                                    away,   selection, extra};
    const Qt::Alignment alignments[Columns] = {Qt::AlignRight,   Qt::AlignHCenter, Qt::AlignLeft,
                                               Qt::AlignHCenter, Qt::AlignLeft,    Qt::AlignHCenter,
                                               Qt::AlignHCenter};
    for (int column = 0; column < Columns; ++column) {
        Cells[column]->setAlignment(Qt::AlignVCenter | alignments[column]);
        // The last column is left out when it has nothing to say.
        const bool shown = column != Columns - 1 || (!extra.isEmpty() && extra != u"0");
        Cells[column]->setText(shown ? texts[column] : QString());
        Cells[column]->setVisible(shown);
    }
    Shown = true;
}

void TMatchEntry::Clear() {
    for (QLabel* cell : Cells) {
        cell->setText(QStringLiteral(" "));
        cell->hide();
    }
    Shown = false;
}

// The top and left arguments are ignored; the size comes from the parent's width.
TMatchDisplay::TMatchDisplay(bool withHeadings, int /*top*/, int /*left*/, QWidget* parent)
    : QFrame(parent), WithHeadings(withHeadings) {
    setObjectName(QStringLiteral("MatchDisplay"));
    setFrameStyle(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    if (parent)
        resize(parent->width() - Margin, EmptyHeight);

    // Without headings the Headings pointers stay null, which AddMatch and Clear test before using
    // them.
    if (withHeadings) {
        for (int i = 0; i < MaxMatches; ++i) {
            QLabel* heading = NewCell(this, true);
            heading->setGeometry(Margin, HeadingTop + RowStep * i, HeadingWidth,
                                 TMatchEntry::Height);
            heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            heading->hide();
            Headings[size_t(i)] = heading;
        }
    }
    for (size_t line = 0; line < Captions.size(); ++line) {
        Captions[line] = NewCell(this, true);
        Values[line] = NewCell(this, true);
    }
    if (!withHeadings) {
        // Titles follow one another without a gap, each starting where the widths before it end:
        // 5, 35, 347 and 799.
        const std::pair<int, int> titles[] = {{TextIds::EventNumber, 30},
                                              {TextIds::Match, 312},
                                              {TextIds::Selection, 452},
                                              {TextIds::Odds, 122}};
        int x = Margin;
        for (size_t i = 0; i < ColumnTitles.size(); ++i) {
            QLabel* title = NewCell(this, true);
            title->setText(InterfaceText(titles[i].first));
            title->setGeometry(x, Margin, titles[i].second, TMatchEntry::Height);
            title->setAlignment(i == 0 ? Qt::AlignLeft : Qt::AlignHCenter);
            ColumnTitles[i] = title;
            x += titles[i].second;
        }
    }
    // Needs the captions and values made above, since it writes and measures them.
    LayoutSummary();
    for (int i = 0; i < MaxMatches; ++i) {
        // With headings, row i lies 16 pixels under its heading: row 0 at 149 below the heading at
        // 133, row 1 at 186 below the one at 170.
        const int top = withHeadings ? HeadingTop + 16 + RowStep * i : 16 * i + 21;
        Entries[size_t(i)] = std::make_unique<TMatchEntry>(this, Margin, top);
    }
    setMinimumHeight(EmptyHeight);
    // Taken into the scroll box last: it shows the display at once, and labels made after
    // that would stay hidden.
    if (auto* scroll = qobject_cast<QScrollArea*>(parent)) {
        scroll->setWidget(this);
        // The box may now stretch the display but not shrink it below its minimum height, which is
        // why AddMatch and Clear keep that height up to date.
        scroll->setWidgetResizable(true);
    }
}

TMatchDisplay::~TMatchDisplay() = default;

// Runs once, from the constructor, so the captions keep the currency that was set at that moment.
void TMatchDisplay::LayoutSummary() {
    const QString currency = AgentData.Currency;
    const QString captions[SummaryLines] = {
        InterfaceText(TextIds::SelectionsHeading),
        InterfaceText(TextIds::PotentialWin) + u' ' + currency + u' ',
        InterfaceText(TextIds::TotalStake) + u' ' + currency + u' ', InterfaceText(TextIds::Tax),
        InterfaceText(TextIds::Total)};
    for (int line = 0; line < SummaryLines; ++line)
        Captions[size_t(line)]->setText(captions[line]);
    SummaryCount = SummaryLines;
    PlaceSummary(FirstSummaryTop);
    // The stake tax and gross stake values are kept but not shown.
    Values[3]->hide();
    Values[4]->hide();
}

// Takes two passes because the values share one left edge that depends on the widest caption: if
// that is 120 wide, the values start at 150.
void TMatchDisplay::PlaceSummary(int firstTop) {
    int widest = 0;
    for (int line = 0; line < SummaryLines; ++line) {
        QLabel* caption = Captions[size_t(line)];
        caption->adjustSize();
        caption->setGeometry(Margin, firstTop + LineStep * line, caption->width(),
                             TMatchEntry::Height);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        widest = std::max(widest, caption->width());
    }
    for (int line = 0; line < SummaryLines; ++line) {
        QLabel* value = Values[size_t(line)];
        value->adjustSize();
        // SetValue does not lay the line out again, so a value gets at least 350 pixels here to
        // leave room for longer text later.
        value->setGeometry(widest + ValueGap, Captions[size_t(line)]->y(),
                           std::max(value->width(), HeadingWidth), TMatchEntry::Height);
        value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void TMatchDisplay::SetValue(int line, const QString& text) {
    Values[size_t(line)]->setText(text);
}

void TMatchDisplay::AddMatch(const QString& number, const QString& spacer, const QString& home,
                             const QString& away, const QString& selection, const QString& extra,
                             const QString& heading) {
    if (MatchCount >= MaxMatches)
        return;
    Entries[size_t(MatchCount)]->Fill(number, spacer, home, away, selection, extra);
    if (QLabel* label = Headings[size_t(MatchCount)]) {
        label->setText(heading);
        label->show();
    }
    ++MatchCount;
    // The height grows once the rows need more than 240: two matches need 212 and leave it at 240,
    // three need 249.
    setMinimumHeight(std::max(EmptyHeight, HeadingTop + RowStep * MatchCount + Margin));
}

// Touches just the filled rows, so MatchCount may be reset only after the loop. The summary moves
// to 36 and stays there, as AddMatch does not move it.
void TMatchDisplay::Clear() {
    for (int i = 0; i < MatchCount; ++i) {
        Entries[size_t(i)]->Clear();
        if (QLabel* heading = Headings[size_t(i)]) {
            heading->clear();
            heading->hide();
        }
    }
    MatchCount = 0;
    for (QLabel* value : Values)
        value->clear();
    PlaceSummary(ClearedSummaryTop);
    setMinimumHeight(EmptyHeight);
}
