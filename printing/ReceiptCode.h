#pragma once

#include <QString>

// The text of a receipt's barcode: a letter for what the number is, then the number. A
// handheld scanner types it back, so the letter tells a scanned receipt from a pre-bet code.
struct TReceiptCode {
    enum class TKind { None, BetReceipt, GeneratedBetReceipt, PreBetCode };

    TKind Kind = TKind::None;
    QString Number;

    // A receipt number or pre-bet code as its barcode carries it.
    static QString Compose(TKind kind, const QString& number);
    // Kind None for a text that is no code of ours (no known letter, or nothing after it).
    static TReceiptCode Parse(const QString& text);

    // A letter that starts a code.
    static bool IsPrefix(QChar c);

    // A receipt a win is paid out on, as against a pre-bet code.
    bool IsReceipt() const {
        return Kind == TKind::BetReceipt || Kind == TKind::GeneratedBetReceipt;
    }
};
