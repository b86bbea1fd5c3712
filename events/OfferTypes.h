#pragma once

#include <QString>
#include <memory>
#include <vector>

// One offer type of the server's list: a short code and a description.
class TOfferCodeType {
public:
    bool Flag = false;
    QString Code;
    QString Description;
};

// The code table that event-number entry fills from "ALPHACODELISTURL".
class TOfferCodeTypesContainer {
public:
    void AddOfferType(const QString& code, const QString& description);
    int Count() const { return int(items.size()); }
    // Empty when i is out of range.
    QString CodeAt(int i) const;
    const TOfferCodeType* Item(int i) const;

private:
    std::vector<std::unique_ptr<TOfferCodeType>> items;
};
