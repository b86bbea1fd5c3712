/*
 * Loads a JPEG or BMP file into a TPrintPicture, with the decoder fixed by the file's extension.
 */
#include "platform/PrintPicture.h"

#include <QFileInfo>
#include <QImageReader>

namespace platform {

bool TPrintPicture::LoadFromFile(const QString& path) {
    // Cleared first, so a refused file does not leave the previous picture behind; Source names
    // the new path even then.
    Image = QImage();
    Source = path;
    const QString extension = QFileInfo(path).suffix().toLower();
    QByteArray format;
    if (extension == u"jpg" || extension == u"jpeg")
        format = "jpeg";
    else if (extension == u"bmp")
        format = "bmp";
    else
        return false;
    if (!QFileInfo(path).isFile())
        return false;
    QImageReader reader(path, format);
    // The extension decides, not the file's content.
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
    return reader.read(&Image);
}

} // namespace platform
