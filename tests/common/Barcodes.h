#pragma once

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <zbar.h>

// Every barcode zbar finds in a picture, as "<symbology>:<text>".
inline QStringList Decoded(const QImage& picture) {
    // zbar.h puts its C interface in a namespace when included from C++.
    using namespace zbar;
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QByteArray pixels;
    for (int y = 0; y < grey.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, unsigned(grey.width()), unsigned(grey.height()));
    zbar_image_set_data(image, pixels.constData(), unsigned(pixels.size()), nullptr);
    zbar_scan_image(scanner, image);
    QStringList found;
    for (const zbar_symbol_t* s = zbar_image_first_symbol(image); s; s = zbar_symbol_next(s))
        found << QString::fromLatin1(zbar_get_symbol_name(zbar_symbol_get_type(s))) + u':' +
                     QString::fromUtf8(zbar_symbol_get_data(s));
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return found;
}

// The first page of a PDF file as a picture at dpi, by pdftoppm; a null picture when it
// cannot be made (why in error).
inline QImage PdfPicture(const QString& pdf, int dpi, const QString& pngBase, QString& error) {
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                    QStringLiteral("-singlefile"), pdf, pngBase});
    if (!pdftoppm.waitForFinished(30000) || pdftoppm.exitCode() != 0) {
        error = QString::fromLocal8Bit(pdftoppm.readAllStandardError());
        return {};
    }
    return QImage(pngBase + QStringLiteral(".png"));
}
