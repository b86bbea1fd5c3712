#include "printing/RowFit.h"

#include <algorithm>

int TRowFit::NaturalX(const TRowCell& cell, int rowStart, int rowEnd) {
    const int w = canvas.TextWidth(cell.Text);
    switch (cell.Align) {
    case TRowCell::TAlign::Right:
        return std::min(cell.End, rowEnd) - w;
    case TRowCell::TAlign::Centre:
        // A text wider than its cell starts left of it, but not off the paper.
        return std::max(rowStart, std::min(cell.X + (cell.End - cell.X - w) / 2, rowEnd - w));
    default:
        // A cell that would run off the paper (a long locale date-time on a narrow roll) ends
        // at its edge instead; one wider than the whole line wraps from its place.
        return cell.X + w > rowEnd && w <= rowEnd - rowStart ? rowEnd - w : cell.X;
    }
}

QStringList TRowFit::Wrap(const QString& text, int firstRoom, int restRoom) {
    QStringList lines;
    QString rest = text;
    int room = firstRoom;
    while (rest.size() > 1 && canvas.TextWidth(rest) > room) {
        // The longest beginning that fits, at least one character.
        qsizetype low = 1;
        qsizetype high = rest.size() - 1;
        while (low < high) {
            const qsizetype mid = (low + high + 1) / 2;
            if (canvas.TextWidth(rest.left(mid)) <= room)
                low = mid;
            else
                high = mid - 1;
        }
        // Break at the last blank that keeps something on the line, else after a "-" (a check
        // line), else wherever the room ends.
        qsizetype cut = low;
        qsizetype next = low;
        const qsizetype blank = rest.lastIndexOf(u' ', low);
        const qsizetype dash = rest.lastIndexOf(u'-', low - 1);
        if (blank > 0 && !rest.left(blank).trimmed().isEmpty()) {
            cut = blank;
            next = blank + 1;
        } else if (dash > 0) {
            cut = next = dash + 1;
        }
        lines << rest.left(cut);
        rest = rest.mid(next);
        while (rest.size() > 1 && rest.startsWith(u' '))
            rest.remove(0, 1);
        room = restRoom;
    }
    lines << rest;
    return lines;
}

TFittedRow TRowFit::Fit(const std::vector<TRowCell>& cells, int rowStart, int rowEnd,
                        std::optional<int> occupiedEnd) {
    const int gap = Gap();
    const int indent = Indent();
    TFittedRow row;
    // Everything on the row so far, with what was on its first line before.
    std::vector<TPlacedText> taken;
    if (occupiedEnd)
        taken.push_back({0, 0, QString(), *occupiedEnd});
    // The line the current cell starts on, and where on it the next cell may start: a blank
    // after the cell before.
    int band = 0;
    int from = occupiedEnd ? std::max(*occupiedEnd + gap, rowStart) : rowStart;
    auto newBand = [&] {
        band = row.Lines;
        from = rowStart;
    };
    auto collides = [&](const std::vector<TPlacedText>& texts) {
        for (const TPlacedText& t : texts)
            for (const TPlacedText& u : taken)
                if (t.Width > 0 && u.Width > 0 && t.Line == u.Line && t.X < u.X + u.Width + gap &&
                    u.X < t.X + t.Width + gap)
                    return true;
        return false;
    };
    for (size_t i = 0; i < cells.size(); ++i) {
        const TRowCell& cell = cells[i];
        const int needed = std::min(canvas.TextWidth(cell.Text), MinRoom());
        std::vector<TPlacedText> texts;
        bool pushNext = false;
        auto add = [&](const QStringList& lines, auto xOf) {
            for (int k = 0; k < lines.size(); ++k) {
                const int lineWidth = canvas.TextWidth(lines[k]);
                texts.push_back({xOf(k, lineWidth), band + k, lines[k], lineWidth});
            }
        };
        // The cell's texts on the current band; false when it has too little room there.
        auto layOut = [&] {
            texts.clear();
            pushNext = false;
            if (cell.Align == TRowCell::TAlign::Right) {
                const int end = std::max(std::min(cell.End, rowEnd), needed);
                const int room = end - from;
                // An amount stays whole on one line: below its neighbour rather than wrapped
                // beside it.
                const int w = canvas.TextWidth(cell.Text);
                if (room < needed || (w > room && w <= end - rowStart && from > rowStart))
                    return false;
                add(Wrap(cell.Text, room, room),
                    [&](int, int lineWidth) { return end - lineWidth; });
                return true;
            }
            // Where the next cell starts: this one ends a blank before it.
            int limit = rowEnd;
            if (i + 1 < cells.size()) {
                const TRowCell& next = cells[i + 1];
                int claim = NaturalX(next, rowStart, rowEnd);
                // A neighbour wider than its cell leaves this one room up to the cell's start
                // and moves over.
                if (next.Align == TRowCell::TAlign::Right)
                    claim = std::max(claim, std::min(next.Column, next.End));
                if (next.Align == TRowCell::TAlign::Centre)
                    claim = std::max(claim, std::min(next.X, rowEnd));
                limit = std::min(claim - gap, rowEnd);
            }
            const bool centred = cell.Align == TRowCell::TAlign::Centre;
            int x = NaturalX(cell, rowStart, rowEnd);
            // A centred text moves right past its neighbour when it still has room there.
            if (centred && x < from && limit - from >= needed)
                x = from;
            // Too little room before the next cell: this one takes the line, the next goes
            // below.
            pushNext = i + 1 < cells.size() && limit - x < needed;
            if (pushNext)
                limit = rowEnd;
            const int room = std::max(limit - x, gap);
            const int restIndent = centred || room - indent < needed ? 0 : indent;
            const QStringList lines = Wrap(cell.Text, room, room - restIndent);
            const bool wrapped = lines.size() > 1;
            add(lines, [&](int k, int lineWidth) {
                if (centred && wrapped)
                    return std::clamp(cell.X + (cell.End - cell.X - lineWidth) / 2, x,
                                      std::max(x, limit - lineWidth));
                return k == 0 ? x : x + restIndent;
            });
            return true;
        };
        if (!layOut() || collides(texts)) {
            newBand();
            layOut();
        }
        int end = 0;
        for (const TPlacedText& text : texts) {
            row.Lines = std::max(row.Lines, text.Line + 1);
            end = std::max(end, text.X + text.Width);
            row.Texts.push_back(text);
            taken.push_back(text);
        }
        from = std::max(end + gap, rowStart);
        if (pushNext)
            newBand();
    }
    return row;
}
