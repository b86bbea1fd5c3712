#pragma once

#include "platform/PrintSurface.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// One cell of a printed row: left-aligned from X, centred between X and End, or right-aligned
// to End. Column is where a right-aligned cell's column starts: the cell before it ends there
// even when this cell's text is shorter.
struct TRowCell {
    enum class TAlign { Left, Centre, Right };
    QString Text;
    TAlign Align = TAlign::Left;
    int X = 0;
    int End = 0;
    int Column = 0;
};

// A text of a fitted row: where it starts, and on which line of the row (0 the first).
struct TPlacedText {
    int X = 0;
    int Line = 0;
    QString Text;
    int Width = 0;
};

struct TFittedRow {
    std::vector<TPlacedText> Texts;
    int Lines = 1;
};

// Fits a row of cells to the paper with the canvas's own metrics: a text too long for its room
// wraps at a blank (or after a "-") onto an indented next line, a cell that leaves its
// neighbour too little room pushes the neighbour onto the line below, a cell that would run
// off the paper ends at its edge. No two texts of a row overlap.
class TRowFit {
public:
    // A text given less room than this beside its neighbour goes below it rather than wrap
    // into a narrow column.
    static constexpr int MinRoomCharacters = 12;
    // Lines a text wraps onto start this many characters further in.
    static constexpr int IndentCharacters = 2;

    // With blankBetween, texts keep a blank apart; without, they may touch (a grid whose
    // cells space their texts themselves).
    explicit TRowFit(platform::TPrintCanvas& canvas, bool blankBetween = true)
        : canvas(canvas), blankBetween(blankBetween) {}

    // The cells on a line from rowStart to rowEnd; occupiedEnd is the right end of what is
    // already on the first line.
    TFittedRow Fit(const std::vector<TRowCell>& cells, int rowStart, int rowEnd,
                   std::optional<int> occupiedEnd = {});
    // The lines of text, the first no wider than firstRoom, the others than restRoom (a
    // single character wider than its room still takes a line of its own).
    QStringList Wrap(const QString& text, int firstRoom, int restRoom);

    int Gap() { return blankBetween ? canvas.TextWidth(QStringLiteral(" ")) : 0; }
    int MinRoom() { return MinRoomCharacters * Blank(); }
    int Indent() { return IndentCharacters * Blank(); }

private:
    int Blank() { return canvas.TextWidth(QStringLiteral(" ")); }
    // Where a cell's text starts when it fits on one line.
    int NaturalX(const TRowCell& cell, int rowStart, int rowEnd);

    platform::TPrintCanvas& canvas;
    const bool blankBetween;
};
