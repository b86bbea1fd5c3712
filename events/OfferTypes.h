#pragma once

#include "comms/RequestOutcome.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TBaseStringList;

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
    // Adds item i of an offer type list reply (codeKey_i, descriptionKey_i) for i = 1 up to
    // the reply's number of lines; empty codes and the skipped ones (markets chosen
    // elsewhere) are left out.
    void AddFromReply(const TBaseStringList& reply, const QString& codeKey,
                      const QString& descriptionKey, const QStringList& skippedCodes);
    int Count() const { return int(items.size()); }
    // Empty when i is out of range.
    QString CodeAt(int i) const;
    const TOfferCodeType* Item(int i) const;

private:
    std::vector<std::unique_ptr<TOfferCodeType>> items;
};

// The query of the offer type list: "cat=<league>" for one league, none for all (0).
QString OfferTypesQuery(int category);
// The "CATOFFER"/"CODESC" list of an offer type reply, the skipped codes left out.
TOfferCodeTypesContainer ReadOfferTypes(const TBaseStringList& reply,
                                        const QStringList& skippedCodes);
// Posts "ALPHACODELISTURL" for a league (0: all) and reads its list (ReadOfferTypes).
TRequestOutcome<TOfferCodeTypesContainer> RequestOfferTypes(int category,
                                                            const QStringList& skippedCodes);
// The codes of the stored choice (the setting SelectedCodes): split at every ","; an empty
// text gives none.
QStringList SplitOfferCodes(const QString& text);
// The chosen codes as they are stored: joined with ","; "0" (a type without a code) and "X"
// (the match result, always printed) are left out.
QString JoinOfferCodes(const QStringList& codes);
