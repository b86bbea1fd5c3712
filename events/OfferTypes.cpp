/*
 * Turns a server reply of numbered keys into an ordered table of offer types, and converts chosen
 * codes to and from their comma-separated stored text. RequestOfferTypes posts the query and hands
 * the reply to ReadOfferTypes, which fills the container through AddFromReply.
 */
#include "events/OfferTypes.h"

#include "comms/UrlList.h"
#include "foundation/BaseStringList.h"

void TOfferCodeTypesContainer::AddOfferType(const QString& code, const QString& description) {
    auto item = std::make_unique<TOfferCodeType>();
    item->Flag = true;
    item->Code = code;
    item->Description = description;
    items.push_back(std::move(item));
}

// Numbers start at 1, and a number without a code is passed over rather than ending the loop. Two
// items in four lines make i run to 4, with 3 and 4 found empty.
void TOfferCodeTypesContainer::AddFromReply(const TBaseStringList& reply, const QString& codeKey,
                                            const QString& descriptionKey,
                                            const QStringList& skippedCodes) {
    // The reply names no item count: every line could be an item.
    for (int i = 1; i <= reply.Count(); ++i) {
        const QString code = reply.GetString(codeKey, i);
        if (!code.isEmpty() && !skippedCodes.contains(code))
            AddOfferType(code, reply.GetString(descriptionKey, i));
    }
}

// The container keeps ownership; the pointer survives later additions, since a growing vector
// moves only the unique_ptr.
const TOfferCodeType* TOfferCodeTypesContainer::Item(int i) const {
    return i >= 0 && i < Count() ? items[size_t(i)].get() : nullptr;
}

QString TOfferCodeTypesContainer::CodeAt(int i) const {
    const TOfferCodeType* item = Item(i);
    return item ? item->Code : QString();
}

QString OfferTypesQuery(int category) {
    return category != 0 ? QStringLiteral("cat=%1").arg(category) : QString();
}

QStringList SplitOfferCodes(const QString& text) {
    // Without SkipEmptyParts an empty text would give one empty code; "A,,B" gives A and B.
    return text.split(u',', Qt::SkipEmptyParts);
}

QString JoinOfferCodes(const QStringList& codes) {
    QStringList kept;
    for (const QString& code : codes)
        if (code != QStringLiteral("0") && code != QStringLiteral("X"))
            kept.append(code);
    return kept.join(u',');
}

TOfferCodeTypesContainer ReadOfferTypes(const TBaseStringList& reply,
                                        const QStringList& skippedCodes) {
    TOfferCodeTypesContainer types;
    types.AddFromReply(reply, QStringLiteral("CATOFFER"), QStringLiteral("CODESC"), skippedCodes);
    return types;
}

// The query carries only the league; the skipped codes are taken out here, from the reply.
TRequestOutcome<TOfferCodeTypesContainer> RequestOfferTypes(int category,
                                                            const QStringList& skippedCodes) {
    return PostRequest(UrlList().CommandUrl(QStringLiteral("ALPHACODELISTURL")), {},
                       OfferTypesQuery(category))
        .Then([&skippedCodes](const TBaseStringList& reply) {
            return TRequestOutcome<TOfferCodeTypesContainer>::Answer(
                ReadOfferTypes(reply, skippedCodes));
        });
}
