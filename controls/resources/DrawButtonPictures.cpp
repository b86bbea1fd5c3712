// Draws the two faces of the terminal's picture buttons: BtnBlank1.jpg (normal) and
// BtnBlank2.jpg (pressed or disabled). Run once when the look changes and commit the JPEGs:
//   cmake --build <build> --target kalvio_draw_button_pictures
//   <build>/controls/kalvio_draw_button_pictures controls/resources
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

// Twice the button's 130x35, so a button stretched wider stays sharp.
constexpr int Width = 260;
constexpr int Height = 70;

struct TFace {
    QColor Top;
    QColor Bottom;
    QColor Edge;
    qreal Gloss;  // strength of the highlight on the upper half
    qreal Shadow; // strength of the shadow along the top edge (a pressed face)
};

// The face fills the whole picture: it is stretched over the button, whose own bevel frames it.
QImage Draw(const TFace& face) {
    QImage image(Width, Height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole(0, 0, Width, Height);

    QLinearGradient fill(whole.topLeft(), whole.bottomLeft());
    fill.setColorAt(0, face.Top);
    fill.setColorAt(1, face.Bottom);
    painter.fillRect(whole, fill);

    // A soft highlight over the upper half gives the face its curve.
    const QRectF upper(8, 5, Width - 16, Height * 0.42);
    QPainterPath gloss;
    gloss.addRoundedRect(upper, 12, 12);
    QLinearGradient shine(upper.topLeft(), upper.bottomLeft());
    shine.setColorAt(0, QColor(255, 255, 255, int(255 * face.Gloss)));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillPath(gloss, shine);

    if (face.Shadow > 0) {
        QLinearGradient shadow(whole.topLeft(), QPointF(0, Height * 0.3));
        shadow.setColorAt(0, QColor(0, 0, 0, int(255 * face.Shadow)));
        shadow.setColorAt(1, QColor(0, 0, 0, 0));
        painter.fillRect(whole, shadow);
    }

    painter.setPen(QPen(face.Edge, 4));
    painter.drawRect(whole.adjusted(2, 2, -2, -2));
    return image;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const TFace normal{QColor(44, 98, 178), QColor(12, 36, 88), QColor(8, 24, 60), 0.42, 0};
    const TFace pressed{QColor(58, 64, 74), QColor(84, 92, 104), QColor(28, 32, 40), 0.10, 0.45};
    const bool ok = Draw(normal).save(folder + QStringLiteral("/BtnBlank1.jpg"), "JPG", 92) &&
                    Draw(pressed).save(folder + QStringLiteral("/BtnBlank2.jpg"), "JPG", 92);
    if (!ok)
        std::fprintf(stderr, "could not write the pictures into %s\n", qPrintable(folder));
    return ok ? 0 : 1;
}
