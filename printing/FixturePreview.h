#pragma once

#include "platform/PrintSurface.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

class TFixturePrnList;

// A canvas on a picture, for previews on the screen: font sizes in points at the picture's
// resolution, the same text measured as drawn.
class TPreviewCanvas : public platform::TPrintCanvas {
public:
    explicit TPreviewCanvas(QImage& image);

    platform::TPrintFont Font() const override { return font; }
    void SetFont(const platform::TPrintFont& font) override;
    int TextWidth(const QString& text) override;
    int TextHeight(const QString& text) override;
    void TextOut(int x, int y, const QString& text) override;
    void FillRect(const QRect& rect, const QColor& color) override;
    void StretchDraw(const QRect& rect, const platform::TPrintPicture& picture) override;

private:
    QImage& image;
    QPainter painter;
    platform::TPrintFont font{QStringLiteral("Tahoma"), 8, false};
    QFontMetrics metrics{QFont()};
};

// The preview of a collected list, width units wide: white in a black frame, drawn with the
// layout of its kind, PreviewHeight() high or, when the drawing needs more, as high as that.
QImage FixturePreview(const TFixturePrnList& list, int width);
