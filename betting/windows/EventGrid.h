#pragma once

class QTableWidget;
class QWidget;
class TBetEvent400;
class TEventReply;

// The grid of bet entry by event number: a row per selection, with its event's sides, the odds
// of the three outcomes, the kick-off and, last, the chosen outcome.
class TEventGrid {
public:
    static constexpr int Columns = 9;

    // The grid's width: its columns side by side.
    static int Width();
    // A grid without rows, disabled until a selection exists.
    static QTableWidget* New(QWidget* parent);
    static void SetHeader(QTableWidget& grid);
    static void AddRow(QTableWidget& grid, const TEventReply& event, const TBetEvent400& selection);
    // The chosen outcome in the row's last cell.
    static void ShowOutcome(QTableWidget& grid, int row, const TBetEvent400& selection);
    // The event number of a row (its code's first four digits); 0 for no row.
    static int EventNumberAt(const QTableWidget& grid, int row);
    static void Clear(QTableWidget& grid);
};
