/*
 * Plays the printer's side of an ESC/POS byte stream and records what would come out. Run walks
 * the bytes once, handing ESC and GS commands to their own methods and gathering other printable
 * bytes into the current line. The methods share the position, the print mode and the code page,
 * and each must move the position past the command it handled, or its parameters would be read as
 * text.
 */
#include "tests/common/EscPosDecoder.h"

#include "platform/EscPosCodePage.h"

namespace {

using platform::TEscPosCodePage;

constexpr char ESC = 0x1b;
constexpr char GS = 0x1d;
constexpr char DLE = 0x10;
constexpr char LF = 0x0a;
constexpr int BoldBit = 0x08;
constexpr int TallBit = 0x10;

// Falls back to the page an empty name gives, the one decoding also starts with, when no page has
// this number. The caller keeps the address of the result.
const TEscPosCodePage& NumberedPage(int number) {
    for (const QString& name : TEscPosCodePage::Names())
        if (TEscPosCodePage::Named(name).Number() == number)
            return TEscPosCodePage::Named(name);
    return TEscPosCodePage::Named(QString());
}

class TDecoder {
public:
    // Only a reference is kept, so the bytes must outlive the decoder.
    explicit TDecoder(const QByteArray& bytes) : in(bytes) {}

    TDecodedEscPos Run() {
        while (at < in.size()) {
            const char c = in[at];
            if (c == ESC)
                Escape();
            else if (c == GS)
                Group();
            else if (c == DLE && Byte(1) == 0x04) {
                ++out.StatusRequests;
                at += 3;
            } else if (c == LF) {
                EndLine();
                ++at;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                // The unsigned comparison keeps bytes from 0x80 up out of here; they are
                // characters of the code page.
                out.Unknown << QStringLiteral("control %1").arg(int(c));
                ++at;
            } else {
                text += c;
                // Sampled at each printed byte, so a mode switched on and off with no text between
                // leaves the line unmarked.
                lineBold = lineBold || (mode & BoldBit);
                lineTall = lineTall || (mode & TallBit);
                ++at;
            }
        }
        // Text after the last line feed still counts as a line.
        if (!text.isEmpty())
            EndLine();
        return out;
    }

private:
    // Looks ahead from the start of the current command; -1 means the stream ends before that
    // byte.
    int Byte(int offset) const {
        return at + offset < in.size() ? static_cast<unsigned char>(in[at + offset]) : -1;
    }

    void EndLine() {
        out.Lines.append({page->Decode(text), lineBold, lineTall});
        text.clear();
        lineBold = lineTall = false;
    }

    void Escape() {
        const int command = Byte(1);
        switch (command) {
        case '@':
            mode = 0;
            at += 2;
            return;
        case 't':
            page = &NumberedPage(Byte(2));
            at += 3;
            return;
        case '!':
            mode = Byte(2);
            at += 3;
            return;
        case 'E':
            // Changes bold alone: mode 0x18 followed by ESC E 0 becomes 0x10, still tall.
            mode = Byte(2) ? (mode | BoldBit) : (mode & ~BoldBit);
            at += 3;
            return;
        case 'a':
        case 'J':
        case 'd':
            at += 3;
            return;
        case 'p':
            // The on time is sent in units of 2 ms, so 25 gives 50 ms. The fifth byte, the off
            // time, is skipped.
            out.Pulses.append({Byte(2) == 1 || Byte(2) == '1' ? 5 : 2, Byte(3) * 2});
            at += 5;
            return;
        default:
            // The length of an unknown command cannot be known, so any parameters it has are then
            // read as ordinary bytes.
            out.Unknown << QStringLiteral("ESC %1").arg(command);
            at += 2;
        }
    }

    void Group() {
        const int command = Byte(1);
        switch (command) {
        case 'V': {
            const int m = Byte(2);
            ++out.Cuts;
            // Forms 65 and 66 carry an extra feed byte.
            at += (m == 65 || m == 66) ? 4 : 3;
            return;
        }
        case 'h':
        case 'w':
        case 'H':
            at += 3;
            return;
        case 'k':
            Barcode();
            return;
        case 'v':
            if (Byte(2) == '0') {
                // Width in bytes and height in rows, low byte first. With x = 48 and y = 100 the
                // image is 384 dots wide and 8 + 4800 bytes are skipped.
                const int x = Byte(4) + 256 * Byte(5);
                const int y = Byte(6) + 256 * Byte(7);
                ++out.RasterImages;
                out.RasterWidth = std::max(out.RasterWidth, 8 * x);
                at += 8 + x * y;
                return;
            }
            [[fallthrough]];
        default:
            out.Unknown << QStringLiteral("GS %1").arg(command);
            at += 2;
        }
    }

    void Barcode() {
        const int m = Byte(2);
        QByteArray data;
        // Types up to 6 end their data with a NUL, or with the stream if there is none; higher
        // types give a length byte instead.
        if (m <= 6) {
            const qsizetype end = in.indexOf('\0', at + 3);
            data = in.mid(at + 3, end < 0 ? -1 : end - at - 3);
            at = end < 0 ? in.size() : end + 1;
        } else {
            // For type 73 with n = 5 and data "{B123", nine bytes are passed and "123" is
            // recorded.
            const int n = Byte(3);
            data = in.mid(at + 4, n);
            at += 4 + n;
        }
        // Code 128 names its code set first.
        if (m == 73 && data.startsWith('{'))
            data = data.mid(2);
        out.Barcodes << QString::fromLatin1(data);
    }

    const QByteArray& in;
    // Index of the next unread byte; while a command is handled, that of its first byte.
    qsizetype at = 0;
    TDecodedEscPos out;
    const TEscPosCodePage* page = &TEscPosCodePage::Named(QString());
    int mode = 0;
    QByteArray text;
    bool lineBold = false;
    bool lineTall = false;
};

} // namespace

QStringList TDecodedEscPos::Texts() const {
    QStringList texts;
    for (const TLine& line : Lines)
        texts << line.Text;
    return texts;
}

QStringList TDecodedEscPos::PrintedTexts() const {
    QStringList texts;
    // Trimming only decides whether a line is blank; the text returned keeps its spaces.
    for (const TLine& line : Lines)
        if (!line.Text.trimmed().isEmpty())
            texts << line.Text;
    return texts;
}

// Each call starts afresh, so a mode or page selected in earlier bytes does not carry over.
TDecodedEscPos DecodeEscPos(const QByteArray& bytes) {
    return TDecoder(bytes).Run();
}
