#include "events/OfferTypes.h"

void TOfferCodeTypesContainer::AddOfferType(const QString& code, const QString& description) {
    auto item = std::make_unique<TOfferCodeType>();
    item->Flag = true;
    item->Code = code;
    item->Description = description;
    items.push_back(std::move(item));
}

const TOfferCodeType* TOfferCodeTypesContainer::Item(int i) const {
    return i >= 0 && i < Count() ? items[size_t(i)].get() : nullptr;
}

QString TOfferCodeTypesContainer::CodeAt(int i) const {
    const TOfferCodeType* item = Item(i);
    return item ? item->Code : QString();
}
