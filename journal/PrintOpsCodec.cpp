/*
 * Turns a list of print ops into bytes and back. The bytes are a marker, the count, the ops one
 * after another, and last a SHA-256 of all that comes before it. Decoding checks the hash first,
 * then reads the fields in the order the encoder wrote them, so both functions must change
 * together.
 */
#include "journal/PrintOpsCodec.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>

namespace {

constexpr quint32 Magic = 0x4b524a31; // "KRJ1"
constexpr auto Hash = QCryptographicHash::Sha256;
constexpr int HashBytes = 32;
// More ops than any receipt draws: a damaged count must not make the decoder reserve memory
// without bound.
constexpr quint32 MostOps = 1000000;

using platform::TPrintOp;

} // namespace

QByteArray EncodePrintOps(const std::vector<TPrintOp>& ops) {
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        // A fixed version, the same in the decoder, keeps the layout of the Qt types when the
        // program moves to a newer Qt.
        out.setVersion(QDataStream::Qt_6_0);
        out << Magic << quint32(ops.size());
        for (const TPrintOp& op : ops) {
            out << qint32(op.Kind) << op.Rect << op.Text << op.Font.Name << qint32(op.Font.Size)
                << op.Font.Bold << op.Font.Color << op.Color;
            const bool picture = op.Kind == TPrintOp::TKind::Picture;
            out << picture;
            if (picture)
                out << op.Image;
            if (op.Kind == TPrintOp::TKind::Barcode)
                out << op.Bars;
        }
    }
    return body + QCryptographicHash::hash(body, Hash);
}

std::optional<std::vector<TPrintOp>> DecodePrintOps(const QByteArray& bytes) {
    if (bytes.size() < HashBytes)
        return std::nullopt;
    const QByteArray body = bytes.first(bytes.size() - HashBytes);
    if (QCryptographicHash::hash(body, Hash) != bytes.last(HashBytes))
        return std::nullopt;
    QDataStream in(body);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint32 count = 0;
    in >> magic >> count;
    if (magic != Magic || count > MostOps)
        return std::nullopt;
    std::vector<TPrintOp> ops;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        TPrintOp op;
        qint32 kind = 0;
        qint32 size = 0;
        bool picture = false;
        in >> kind >> op.Rect >> op.Text >> op.Font.Name >> size >> op.Font.Bold >> op.Font.Color >>
            op.Color >> picture;
        // Checked before the cast, so op.Kind only takes a value between BeginDoc and Barcode.
        if (kind < qint32(TPrintOp::TKind::BeginDoc) || kind > qint32(TPrintOp::TKind::Barcode))
            return std::nullopt;
        op.Kind = TPrintOp::TKind(kind);
        op.Font.Size = size;
        if (picture)
            in >> op.Image;
        if (op.Kind == TPrintOp::TKind::Barcode)
            in >> op.Bars;
        ops.push_back(std::move(op));
    }
    // The loop also ends early on a stream error, and bytes may be left over after the last op;
    // either one voids the whole drawing.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return ops;
}
