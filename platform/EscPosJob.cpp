#include "platform/EscPosJob.h"

#include "platform/EscPosCodePage.h"

#include <QPainter>
#include <algorithm>

namespace platform {
namespace {

using TKind = TPrintOp::TKind;

// ESC ! bits.
constexpr int BoldBit = 0x08;
constexpr int TallBit = 0x10;
// The most rows one raster command sends: small enough for any printer's buffer.
constexpr int RasterRows = 128;
// A Code 128 module of this many dots is about a quarter of a millimetre.
constexpr int ModuleDots = 2;

bool Drawn(const TPrintOp& op) {
    return op.Kind == TKind::Text || op.Kind == TKind::Fill || op.Kind == TKind::Picture ||
           op.Kind == TKind::Barcode;
}

bool Raster(const TPrintOp& op) {
    return op.Kind == TKind::Fill || op.Kind == TKind::Picture;
}

// Black and the greys near it; colours are shading.
bool Dark(const QColor& colour) {
    return colour.alpha() > 0 && colour.hsvSaturation() < 64 && colour.value() < 96;
}

class TJobWriter {
public:
    TJobWriter(const TEscPosOptions& options)
        : options(options), page(TEscPosCodePage::Named(options.CodePage)),
          width(options.Columns * TEscPosGrid::CharDots) {
        out += EscPos::Initialise(page.Number());
    }

    void Write(std::vector<TPrintOp> ops) {
        // A roll has no pages: what a layout put on a next page follows below the last.
        int offset = 0;
        int bottom = 0;
        for (TPrintOp& op : ops) {
            if (op.Kind == TKind::NewPage)
                offset = bottom + TEscPosGrid::LineUnits;
            op.Rect.translate(0, offset);
            for (QRect& bar : op.Bars)
                bar.translate(0, offset);
            if (Drawn(op))
                bottom = std::max(bottom, op.Rect.bottom() + 1);
        }
        std::erase_if(ops, [](const TPrintOp& op) {
            return !Drawn(op) || (op.Kind == TKind::Fill && !Dark(op.Color));
        });
        std::stable_sort(ops.begin(), ops.end(), [](const TPrintOp& a, const TPrintOp& b) {
            return a.Rect.top() < b.Rect.top();
        });
        for (size_t i = 0; i < ops.size();) {
            const TPrintOp& op = ops[i];
            size_t end = i + 1;
            if (op.Kind == TKind::Text) {
                while (end < ops.size() && ops[end].Kind == TKind::Text &&
                       ops[end].Rect.top() == op.Rect.top())
                    ++end;
                Line(ops, i, end);
            } else if (Raster(op)) {
                int bottom = op.Rect.bottom();
                while (end < ops.size() && Raster(ops[end]) && ops[end].Rect.top() <= bottom)
                    bottom = std::max(bottom, ops[end++].Rect.bottom());
                Picture(ops, i, end);
            } else {
                Barcode(op);
            }
            i = end;
        }
        out += EscPos::Cut(options.Cut);
    }

    QByteArray Bytes() const { return out; }

private:
    // Moves the paper down to y with blank lines, when y lies a line or more below what is
    // printed; less is the layout's rounding, not room it asked for.
    void FeedTo(int y) {
        for (; y - printed >= TEscPosGrid::LineUnits / 2; printed += TEscPosGrid::LineUnits)
            out += '\n';
        printed = std::max(printed, y);
    }

    void Line(const std::vector<TPrintOp>& ops, size_t from, size_t to) {
        const int y = ops[from].Rect.top();
        FeedTo(y);
        QByteArray chars(options.Columns, ' ');
        QList<int> modes(options.Columns, 0);
        int height = TEscPosGrid::LineUnits;
        // Where the text before on this line ends: a text close behind it keeps one blank
        // between them, as the layout kept a gap narrower than a character.
        int end = 0;
        std::vector<const TPrintOp*> texts;
        for (size_t i = from; i < to; ++i)
            texts.push_back(&ops[i]);
        std::stable_sort(texts.begin(), texts.end(), [](const TPrintOp* a, const TPrintOp* b) {
            return a->Rect.left() < b->Rect.left();
        });
        for (const TPrintOp* placed : texts) {
            const TPrintOp& op = *placed;
            const bool tall = TEscPosGrid::Tall(op.Font);
            const int mode = (op.Font.Bold || tall ? BoldBit : 0) | (tall ? TallBit : 0);
            if (tall)
                height = 2 * TEscPosGrid::LineUnits;
            const QByteArray text = page.Encode(op.Text);
            int column =
                std::max(0, (op.Rect.left() + TEscPosGrid::CharUnits / 2) / TEscPosGrid::CharUnits);
            if (end > 0 && column <= end)
                column = end + 1;
            end = column + int(text.size());
            // What would run past the grid goes on: the printer wraps it rather than lose it.
            if (column + text.size() > chars.size()) {
                chars.resize(column + text.size(), ' ');
                modes.resize(chars.size(), 0);
            }
            for (qsizetype k = 0; k < text.size(); ++k) {
                chars[column + k] = text[k];
                modes[column + k] = mode;
            }
        }
        qsizetype length = chars.size();
        while (length > 0 && chars[length - 1] == ' ')
            --length;
        int mode = 0;
        for (qsizetype k = 0; k < length; ++k) {
            if (modes[k] != mode) {
                mode = modes[k];
                out += EscPos::Command({EscPos::ESC, '!', char(mode)});
            }
            out += chars[k];
        }
        if (mode != 0)
            out += EscPos::Command({EscPos::ESC, '!', 0});
        out += '\n';
        printed = y + height;
    }

    void Picture(const std::vector<TPrintOp>& ops, size_t from, size_t to) {
        int top = ops[from].Rect.top();
        int bottom = top;
        for (size_t i = from; i < to; ++i)
            bottom = std::max(bottom, ops[i].Rect.bottom() + 1);
        // A picture may not reach back over a line already printed.
        const int start = std::max(top, printed);
        FeedTo(start);
        const double scale = double(TEscPosGrid::DotsPerInch) / TEscPosGrid::UnitsPerInch;
        QImage band(width, std::max(1, TEscPosGrid::Dots(bottom - start)), QImage::Format_RGB32);
        band.fill(Qt::white);
        {
            QPainter painter(&band);
            painter.scale(scale, scale);
            painter.translate(0, -start);
            for (size_t i = from; i < to; ++i) {
                const TPrintOp& op = ops[i];
                if (op.Kind == TKind::Fill)
                    painter.fillRect(op.Rect, op.Color);
                else
                    painter.drawImage(op.Rect, op.Image);
            }
        }
        for (int row = 0; row < band.height(); row += RasterRows)
            RasterImage(band, row, std::min(RasterRows, band.height() - row));
        printed = bottom;
    }

    // GS v 0: rows of the band, one bit a dot, dark dots black.
    void RasterImage(const QImage& band, int first, int rows) {
        const int bytesPerRow = (band.width() + 7) / 8;
        out += EscPos::Command({EscPos::GS, 'v', '0', 0, char(bytesPerRow & 0xff),
                                char(bytesPerRow >> 8), char(rows & 0xff), char(rows >> 8)});
        for (int y = first; y < first + rows; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(band.constScanLine(y));
            for (int b = 0; b < bytesPerRow; ++b) {
                uchar bits = 0;
                for (int k = 0; k < 8; ++k) {
                    const int x = b * 8 + k;
                    if (x < band.width() && qGray(line[x]) < 128)
                        bits |= uchar(0x80 >> k);
                }
                out += char(bits);
            }
        }
    }

    void Barcode(const TPrintOp& op) {
        FeedTo(op.Rect.top());
        out += EscPos::Code128(op.Text.toLatin1(), ModuleDots, TEscPosGrid::Dots(op.Rect.height()));
        printed = op.Rect.top() + op.Rect.height();
    }

    const TEscPosOptions& options;
    const TEscPosCodePage& page;
    const int width;
    int printed = 0;
    QByteArray out;
};

} // namespace

QByteArray EscPosJob(const std::vector<TPrintOp>& ops, const TEscPosOptions& options) {
    TJobWriter writer(options);
    writer.Write(ops);
    return writer.Bytes();
}

} // namespace platform
