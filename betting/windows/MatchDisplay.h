#pragma once

#include <QFrame>
#include <QString>
#include <array>
#include <memory>

class QLabel;
class QWidget;

// One match row of the display: seven plain labels side by side, one pixel apart.
class TMatchEntry {
public:
    static constexpr int Columns = 7;
    static constexpr std::array<int, Columns> Widths{30, 2, 150, 10, 150, 150, 0};
    static constexpr int Height = 15;

    // The labels are children of display; hidden until filled.
    TMatchEntry(QWidget* display, int left, int top);

    void Fill(const QString& number, const QString& spacer, const QString& home,
              const QString& away, const QString& selection, const QString& extra);
    void Clear();

    int Left;
    int Top;
    std::array<QLabel*, Columns> Cells{};
    bool Shown = false;
};

// The generated coupon as the agent sees it: five summary lines (matches, possible win,
// stake, stake tax, gross stake) over up to 20 matches, each under a heading of league and
// kick-off.
class TMatchDisplay : public QFrame {
    Q_OBJECT
public:
    static constexpr int MaxMatches = 20;
    static constexpr int SummaryLines = 5;

    // Fills parent's client area; withHeadings puts a heading line over each match.
    TMatchDisplay(bool withHeadings, int top, int left, QWidget* parent);
    ~TMatchDisplay() override;

    // Fills the next row; with all 20 rows filled there is none left and nothing happens.
    void AddMatch(const QString& number, const QString& spacer, const QString& home,
                  const QString& away, const QString& selection, const QString& extra,
                  const QString& heading);
    void SetItemCount(const QString& text) { SetValue(0, text); }
    void SetPayoutText(const QString& text) { SetValue(1, text); }
    void SetStakeText(const QString& text) { SetValue(2, text); }
    void SetStakeTaxText(const QString& text) { SetValue(3, text); }
    void SetGrossStakeText(const QString& text) { SetValue(4, text); }
    void Clear();

    int SummaryCount = 0;
    const bool WithHeadings;
    std::array<QLabel*, SummaryLines> Captions{};
    std::array<QLabel*, SummaryLines> Values{};
    std::array<QLabel*, 4> ColumnTitles{};
    std::array<QLabel*, MaxMatches> Headings{};
    std::array<std::unique_ptr<TMatchEntry>, MaxMatches> Entries;
    int MatchCount = 0;

private:
    void LayoutSummary();
    void PlaceSummary(int firstTop);
    void SetValue(int line, const QString& text);
};
