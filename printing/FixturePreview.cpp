/*
 * Draws a fixture list into an image through the same canvas interface that printing uses. The
 * image starts at the height the list estimates; the drawing reports where it ended, and if that
 * is too low down, a taller image is made and everything is drawn again.
 */
#include "printing/FixturePreview.h"

#include "printing/FixturePrnList.h"

#include <algorithm>

TPreviewCanvas::TPreviewCanvas(QImage& image) : image(image), painter(&image) {
    // Brings the painter and the metrics in line with the default font before anything is
    // measured.
    SetFont(font);
}

void TPreviewCanvas::SetFont(const platform::TPrintFont& font) {
    this->font = font;
    QFont qt(font.Name);
    qt.setPointSize(std::max(1, font.Size));
    qt.setBold(font.Bold);
    painter.setFont(qt);
    painter.setPen(font.Color);
    // Measured for the image's own resolution, so widths match what the painter draws.
    metrics = QFontMetrics(qt, &image);
}

int TPreviewCanvas::TextWidth(const QString& text) {
    return metrics.horizontalAdvance(text);
}

int TPreviewCanvas::TextHeight(const QString&) {
    return metrics.height();
}

void TPreviewCanvas::TextOut(int x, int y, const QString& text) {
    // The corner given is the top of the text, Qt draws on the base line.
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

void TPreviewCanvas::FillRect(const QRect& rect, const QColor& color) {
    painter.fillRect(rect, color);
}

void TPreviewCanvas::StretchDraw(const QRect& rect, const platform::TPrintPicture& picture) {
    painter.drawImage(rect, picture.Image);
}

namespace {

// Gives the y below the drawing.
int DrawPreview(const TFixturePrnList& list, QImage& image) {
    image.fill(Qt::white);
    {
        // In a block of its own: an image takes one active painter at a time, and the canvas opens
        // the next.
        QPainter frame(&image);
        frame.setPen(Qt::black);
        // Leaves one white pixel outside the frame: at width 100 the sides are at 1 and 98.
        frame.drawRect(1, 1, image.width() - 3, image.height() - 3);
    }
    TPreviewCanvas canvas(image);
    return list.ListMode == TFixturePrnList::OutrightLists
               ? list.DrawOutrightList(canvas, image.width())
               : list.DrawList(canvas, image.width());
}

} // namespace

QImage FixturePreview(const TFixturePrnList& list, int width) {
    QImage image(std::max(1, width), std::max(1, list.PreviewHeight()), QImage::Format_RGB32);
    const int bottom = DrawPreview(list, image);
    // Outright events of few competitors draw taller than their share of the height.
    if (bottom + 5 > image.height()) {
        // A bottom of 120 in an image 100 high gives a new one of 125.
        image = QImage(image.width(), bottom + 5, QImage::Format_RGB32);
        DrawPreview(list, image);
    }
    return image;
}
