#pragma once

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>

// The pages of a PDF file as Qt writes them (page objects uncompressed), each as its media
// box in points. Empty when the file cannot be read.
inline QList<QSizeF> PdfPageSizes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromLatin1(file.readAll());
    static const QRegularExpression page(
        QStringLiteral(R"(/Type /Page\s[^>]*?/MediaBox \[([\d.]+) ([\d.]+) ([\d.]+) ([\d.]+)\])"));
    QList<QSizeF> sizes;
    for (auto it = page.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        sizes << QSizeF(m.captured(3).toDouble() - m.captured(1).toDouble(),
                        m.captured(4).toDouble() - m.captured(2).toDouble());
    }
    return sizes;
}
