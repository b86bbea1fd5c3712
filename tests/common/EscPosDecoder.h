#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What an ESC/POS printer would make of the bytes it was sent: the lines of text it prints
// (in the character table the bytes select), the barcodes' data, cuts, drawer pulses and
// raster images. Anything the decoder does not know is listed, so a test sees it.
struct TDecodedEscPos {
    struct TLine {
        QString Text;
        bool Bold = false; // some of it
        bool Tall = false; // some of it in double height
    };
    struct TPulse {
        int Pin = 0;
        int OnMs = 0;
    };

    QList<TLine> Lines;
    QStringList Barcodes;
    int Cuts = 0;
    QList<TPulse> Pulses;
    int RasterImages = 0;
    // Widest raster row, in dots.
    int RasterWidth = 0;
    int StatusRequests = 0;
    QStringList Unknown;

    QStringList Texts() const;
    // The texts without the empty lines.
    QStringList PrintedTexts() const;
};

TDecodedEscPos DecodeEscPos(const QByteArray& bytes);
