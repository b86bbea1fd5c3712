#include "printing/ReceiptCode.h"

#include <array>
#include <utility>

namespace {

// Letters a receipt number never starts with, so a code is never taken for a typed number.
constexpr std::array<std::pair<TReceiptCode::TKind, char16_t>, 3> Prefixes{{
    {TReceiptCode::TKind::BetReceipt, u'R'},
    {TReceiptCode::TKind::GeneratedBetReceipt, u'G'},
    {TReceiptCode::TKind::PreBetCode, u'P'},
}};

} // namespace

QString TReceiptCode::Compose(TKind kind, const QString& number) {
    for (const auto& [k, letter] : Prefixes)
        if (k == kind)
            return QChar(letter) + number;
    return number;
}

bool TReceiptCode::IsPrefix(QChar c) {
    for (const auto& prefix : Prefixes)
        if (c.toUpper() == QChar(prefix.second))
            return true;
    return false;
}

TReceiptCode TReceiptCode::Parse(const QString& text) {
    const QString code = text.trimmed();
    // Numbers and codes are plain characters; anything else did not come from our barcode.
    if (code.size() < 2)
        return {};
    for (QChar c : code)
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return {};
    for (const auto& [kind, letter] : Prefixes)
        if (code.front().toUpper() == QChar(letter))
            return {kind, code.mid(1)};
    return {};
}
