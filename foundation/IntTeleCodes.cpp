#include "foundation/IntTeleCodes.h"

QString TIntTeleCodesContainer::LineOf(const QString& telCode) const {
    for (const auto& item : Items)
        if (!telCode.trimmed().isEmpty() && item->TelCode.trimmed() == telCode.trimmed())
            return item->Line();
    return {};
}

TIntTeleCodes* TIntTeleCodesContainer::Item(int i) const {
    if (i < 0 || i >= Count())
        return nullptr;
    return Items[size_t(i)].get();
}

void TIntTeleCodesContainer::Add(std::unique_ptr<TIntTeleCodes> item) {
    Items.push_back(std::move(item));
}

void TIntTeleCodesContainer::FillFromReply(const TBaseStringList& list) {
    // The reply carries no count; stopping at the first missing CID keeps entries with empty
    // values (which would list as a bare ", ") out of the drop-down lists.
    for (int n = 1; n <= list.Count(); ++n) {
        if (list.IndexOfName(TBaseStringList::KeyName(QStringLiteral("CID"), n)) < 0)
            break;
        auto item = std::make_unique<TIntTeleCodes>();
        item->IsEu = list.GetInt(QStringLiteral("EU"), n) != 0;
        item->Cid = list.GetString(QStringLiteral("CID"), n);
        item->TelCode = list.GetString(QStringLiteral("TELCODE"), n);
        item->CountryCode = list.GetString(QStringLiteral("CCODE"), n);
        item->Country = list.GetString(QStringLiteral("COUNTRY"), n);
        Add(std::move(item));
    }
    TermTelCode = list.GetString(QStringLiteral("TERMTELCODE"));
}
