#pragma once

#include <QImage>
#include <QString>

namespace platform {

// A picture to print: a JPEG or BMP file, the format chosen by the file's extension (so a
// file that is not what its name says fails instead of printing something else).
class TPrintPicture {
public:
    TPrintPicture() = default;
    explicit TPrintPicture(const QImage& image, const QString& source = QString())
        : Image(image), Source(source) {}

    // ".jpg" and ".jpeg" load as JPEG, ".bmp" as BMP (letter case ignored); any other
    // extension, a missing file or a broken one gives false and leaves the picture empty.
    bool LoadFromFile(const QString& path);

    int Width() const { return Image.width(); }
    int Height() const { return Image.height(); }

    QImage Image;
    // The file it came from, for the record of a print.
    QString Source;
};

} // namespace platform
