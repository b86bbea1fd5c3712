/*
 * Holds the selections of a bet slip, derives their check numbers and writes the slip out as
 * request texts, as a description for the agent and as JSON for a later receipt. Selections
 * normally enter through AddSelection, which keeps event ids unique and raises RequiredFolds;
 * removal works it out afresh. A placement asks RequestNumberFor for its number before sending and
 * calls RequestAnswered once the answer is in, and those two calls together decide whether the
 * next request counts as a repeat. Check numbers come from separate draws, not from the slip's
 * RandomNumber, so they are stored and cannot be worked out again later.
 */
#include "betting/BetSlip.h"

#include <QJsonArray>

#include "foundation/DateTime.h"
#include "platform/Random.h"

// The draw stays below 1000000000, which fits uint32_t, but it can be 0. Callers that need a
// usable request number go through DrawRequestNumber.
TCheckNumber::TCheckNumber() : Value(uint32_t(platform::Random(1000000000))) {}

int TCheckNumber::MakeCheckNumber(int objectId) const {
    return MakeCheckNumber(Value, objectId);
}

int TCheckNumber::MakeCheckNumber(uint32_t random, int objectId) {
    if (objectId <= 0)
        return 0;
    // The draw fills the upper 32 bits and the id the lower 32, so no two pairs share a starting
    // value: draw 1 with id 5 gives 4294967301. The multiplications below wrap modulo 2^64, which
    // is well defined because x is unsigned.
    uint64_t x = (uint64_t(random) << 32) | uint32_t(objectId);
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    // x is unsigned, so the remainder lies between 0 and 9999 and fits an int. A real outcome can
    // therefore also get 0, and a check number of 0 does not prove that no outcome was chosen.
    return int(x % 10000);
}

TBetEvent400::TBetEvent400(int betType, int eventNumber, int eventId, int eventGroupId,
                           int minFolds, const QString& eventCode, const QString& betTypeName,
                           const QString& league, const QString& teams, const QString& kickOffText,
                           double kickOff, int resultCode, int objectId,
                           const QString& selectionText, const QString& selectionText2,
                           const TOdds& odds)
    : BetType(betType), EventNumber(eventNumber), EventID(eventId), EventGroupID(eventGroupId),
      MinFolds(minFolds), EventCode(eventCode), BetTypeName(betTypeName), League(league),
      Teams(teams), KickOffText(kickOffText), KickOff(kickOff), ResultCode(resultCode),
      ObjectID(objectId), SelectionText(selectionText), SelectionText2(selectionText2) {
    Odds = odds;
    // The draw is a temporary that is gone after this statement, so the check number is the only
    // trace of it. Without an outcome id nothing is drawn and CheckNumber stays 0.
    if (ObjectID > 0)
        CheckNumber = TCheckNumber().MakeCheckNumber(ObjectID);
}

// Each call with a positive id draws again, even for the outcome already chosen, so the check
// number changes with every such call.
void TBetEvent400::SetOutcome(int objectId, const QString& selectionText,
                              const QString& selectionText2, int resultCode, const TOdds& odds) {
    ObjectID = objectId;
    SelectionText = selectionText;
    SelectionText2 = selectionText2;
    ResultCode = resultCode;
    Odds = odds;
    if (ObjectID > 0)
        CheckNumber = TCheckNumber().MakeCheckNumber(ObjectID);
}

// A KickOff of 1.5 stands for noon on 31 December 1899. With a KickOff of 0 the stored text is
// returned untouched, which keeps a text that was supplied without a time.
QString TBetEvent400::RefreshKickOffText() {
    if (KickOff > 0) {
        KickOffText = ShortDateMinutesText(DateTimeFromDays(KickOff));
    }
    return KickOffText;
}

void TBetEvent400::ResetSelection() {
    // The assignment below overwrites every field, so the kick-off has to be saved first. While it
    // is above 0, the next RefreshKickOffText replaces the "0" with the real date and time.
    const double kickOff = KickOff;
    *this = TBetEvent400();
    KickOff = kickOff;
    KickOffText = QStringLiteral("0");
}

// Result code and outcome id start at 0, so no check number is drawn here; SetOutcome supplies the
// outcome, its odds and the check number later.
TBetEventByCode400::TBetEventByCode400(const QString& teams, const QString& league,
                                       const QString& betTypeName, int eventNumber,
                                       const QString& eventCode, int eventGroupId, int eventId,
                                       int betType, int minFolds, const QString& kickOffText,
                                       double kickOff)
    : TBetEvent400(betType, eventNumber, eventId, eventGroupId, minFolds, eventCode, betTypeName,
                   league, teams, kickOffText, kickOff, 0, 0, QString(), QString(), TOdds(1)) {}

uint32_t TCheckNumber::DrawRequestNumber() {
    uint32_t value = 0;
    while (value == 0)
        value = TCheckNumber().Value;
    return value;
}

TBetSlip400::TBetSlip400() : RandomNumber(TCheckNumber().Value) {}

// Suppose the slip starts with number 123. Content "A" goes out under 123, and sending "A" again
// reuses 123; content "B" draws a new number. A retry must therefore pass exactly the same text,
// since any difference makes it a new request. An empty SentContent means nothing is waiting for
// an answer, so the number already drawn is used for the first request.
uint32_t TBetSlip400::RequestNumberFor(const QString& content) {
    if (RandomNumber == 0 || (!SentContent.isEmpty() && SentContent != content))
        RandomNumber = TCheckNumber::DrawRequestNumber();
    SentContent = content;
    return RandomNumber;
}

// Setting the number to 0 forces a new draw even if the next content is identical, so the same bet
// can be placed again on purpose after an answer.
void TBetSlip400::RequestAnswered() {
    RandomNumber = 0;
    SentContent.clear();
}

void TBetSlip400::Clear() {
    RandomNumber = 0;
    SentContent.clear();
    RequiredFolds = 0;
    Stake = 0;
    LastListedTeams.clear();
    AuthorisationText.clear();
    Selections.clear();
}

// On success the caller's pointer is left null, because ownership has moved to the slip. On
// refusal it is unchanged.
bool TBetSlip400::AddSelection(std::unique_ptr<TBetEvent400>& selection) {
    // One selection per event, also among selections without an event id.
    if (!selection || Count() >= MaxSelections || IndexOfEventID(selection->EventID) != NotFound)
        return false;
    RequiredFolds = std::max(RequiredFolds, selection->MinFolds);
    Selections.push_back(std::move(selection));
    return true;
}

// NotFound is a large sentinel, not a position, so it must be turned away before the erase.
// Erasing destroys the selection, which invalidates pointers obtained from Item or the Find
// methods, and moves later selections down by one. The folds are worked out again because the
// maximum may drop: with 1, 3 and 2, removing the 3 leaves 2.
int TBetSlip400::RemoveAt(int index) {
    if (index == NotFound)
        return NotFound;
    Selections.erase(Selections.begin() + index);
    RecalcRequiredFolds();
    return index;
}

int TBetSlip400::RemoveByEventID(int eventId) {
    return RemoveAt(IndexOfEventID(eventId));
}

int TBetSlip400::RemoveByEventNumber(int eventNumber) {
    return RemoveAt(IndexOfEventNumber(eventNumber));
}

int TBetSlip400::IndexOfEventID(int eventId) const {
    for (int i = 0; i < Count(); ++i)
        if (Selections[size_t(i)]->EventID == eventId)
            return i;
    return NotFound;
}

int TBetSlip400::IndexOfEventNumber(int eventNumber) const {
    for (int i = 0; i < Count(); ++i)
        if (Selections[size_t(i)]->EventNumber == eventNumber)
            return i;
    return NotFound;
}

TBetEvent400* TBetSlip400::FindByEventID(int eventId) const {
    const int i = IndexOfEventID(eventId);
    return i == NotFound ? nullptr : Item(i);
}

// The number leads to an event id and the selection is then fetched by that id; both steps meet
// the same selection as long as event ids are unique in the slip.
TBetEvent400* TBetSlip400::FindByEventNumber(int eventNumber) const {
    const int i = IndexOfEventNumber(eventNumber);
    return i == NotFound ? nullptr : FindByEventID(Item(i)->EventID);
}

// Numbers below 1 are answered with false even when a selection holds 0, the default for a
// selection without a number. IndexOfEventNumber makes no such exception.
bool TBetSlip400::HasEventNumber(int eventNumber) const {
    return eventNumber >= 1 && IndexOfEventNumber(eventNumber) != NotFound;
}

bool TBetSlip400::HasEventID(int eventId) const {
    return eventId >= 1 && IndexOfEventID(eventId) != NotFound;
}

bool TBetSlip400::HasEventGroup(int eventGroupId) const {
    if (eventGroupId < 1)
        return false;
    for (const auto& s : Selections)
        if (s->EventGroupID == eventGroupId)
            return true;
    return false;
}

bool TBetSlip400::IsSelected(int eventId, int objectId) const {
    const TBetEvent400* s = FindByEventID(eventId);
    return s && s->ObjectID == objectId;
}

void TBetSlip400::RecalcRequiredFolds() {
    RequiredFolds = 0;
    for (const auto& s : Selections)
        RequiredFolds = std::max(RequiredFolds, s->MinFolds);
}

QString TBetSlip400::ListInto(QStringList& lines) {
    lines.clear();
    RequiredFolds = 1;
    double total = 1.0;
    for (const auto& s : Selections) {
        RequiredFolds = std::max(RequiredFolds, s->MinFolds);
        const QString odds = s->Odds.GetText();
        // A break goes on to the multiplication after the switch, while the continue in the
        // default case skips it. A new bet type therefore needs its own case to appear in the text
        // and in the total. Listed odds of 1.50 and 2.00 return " 3.00".
        switch (s->BetType) {
        case 1:
        case 9:
            lines << s->Teams << s->League
                  << s->BetTypeName + QStringLiteral(", ") + s->SelectionText2 +
                         QStringLiteral(": ") + odds
                  << QStringLiteral(" ");
            break;
        case 2:
            lines << s->Teams
                  << QStringLiteral("  ") + s->SelectionText + QStringLiteral("    , ") + odds;
            break;
        case 3:
        case 5:
            if (s->Teams != LastListedTeams) {
                LastListedTeams = s->Teams;
                lines << s->Teams;
            }
            lines << s->League
                  << s->SelectionText + QStringLiteral(": [") + s->SelectionText2 +
                         QStringLiteral("] ") + odds;
            break;
        default:
            continue; // not listed, not counted
        }
        total *= s->Odds.GetValue();
    }
    return QString::asprintf(" %.02f", total);
}

// Parts follow the order of Selections, so the same position in the object, event and odds lists
// belongs to the same selection. An empty slip gives an empty string.
template <class F> QString TBetSlip400::Joined(F value, QChar separator) const {
    QStringList parts;
    for (const auto& s : Selections)
        parts << value(*s);
    return parts.join(separator);
}

QString TBetSlip400::StakeText() const {
    return QString::asprintf("%.02f", Stake);
}

QString TBetSlip400::ObjectsArray() const {
    return Joined([](const TBetEvent400& s) { return QString::number(s.ObjectID); }, u',');
}

QString TBetSlip400::EventsArray() const {
    return Joined([](const TBetEvent400& s) { return QString::number(s.EventID); }, u',');
}

QString TBetSlip400::OddsArray() const {
    return Joined([](const TBetEvent400& s) { return s.Odds.GetText(); }, u',');
}

// Unlike ListInto, this multiplies the odds of every selection whatever its bet type. An empty
// slip gives no text, where the bare product would read as odds of 1.
QString TBetSlip400::TotalOddsText() const {
    if (Selections.empty())
        return QString();
    double total = 1.0;
    for (const auto& s : Selections)
        total *= s->Odds.GetValue();
    return TOdds::FromValue(total).GetText();
}

QString TBetSlip400::ObjectDataArray() const {
    return Joined(
        [](const TBetEvent400& s) {
            // Outcome 12 at "1.85" with result code 3 and check 42 becomes "12,1.85,3,0042". The
            // pointer from qUtf8Printable belongs to a temporary that lives only until the end of
            // this statement, so it must not be kept.
            return QString::asprintf("%d,%s,%d,%04d", s.ObjectID, qUtf8Printable(s.Odds.GetText()),
                                     s.ResultCode, s.CheckNumber);
        },
        u';');
}

// FromReceiptData reads these keys back by name, so a key renamed here has to be renamed there
// too; a missing one comes back as 0 or an empty text without an error.
QJsonObject TBetSlip400::ReceiptData() const {
    QJsonArray selections;
    for (const auto& s : Selections)
        selections.append(QJsonObject{{QStringLiteral("betType"), s->BetType},
                                      {QStringLiteral("eventNumber"), s->EventNumber},
                                      {QStringLiteral("eventId"), s->EventID},
                                      {QStringLiteral("eventGroupId"), s->EventGroupID},
                                      {QStringLiteral("minFolds"), s->MinFolds},
                                      {QStringLiteral("eventCode"), s->EventCode},
                                      {QStringLiteral("betTypeName"), s->BetTypeName},
                                      {QStringLiteral("league"), s->League},
                                      {QStringLiteral("teams"), s->Teams},
                                      {QStringLiteral("kickOffText"), s->KickOffText},
                                      {QStringLiteral("kickOff"), s->KickOff},
                                      {QStringLiteral("resultCode"), s->ResultCode},
                                      {QStringLiteral("objectId"), s->ObjectID},
                                      {QStringLiteral("checkNumber"), s->CheckNumber},
                                      {QStringLiteral("selection"), s->SelectionText},
                                      {QStringLiteral("selection2"), s->SelectionText2},
                                      {QStringLiteral("oddsKind"), s->Odds.Kind},
                                      {QStringLiteral("odds"), s->Odds.GetValue()},
                                      {QStringLiteral("oddsText"), s->Odds.GetText()}});
    return {{QStringLiteral("selections"), selections},
            {QStringLiteral("stake"), Stake},
            {QStringLiteral("rnd"), qint64(RandomNumber)},
            {QStringLiteral("requiredFolds"), RequiredFolds},
            {QStringLiteral("authorisation"), AuthorisationText}};
}

// Selections are appended directly, so the limit and the duplicate test of AddSelection do not
// apply, and RequiredFolds comes from the stored data. SentContent is not stored and stays empty.
TBetSlip400 TBetSlip400::FromReceiptData(const QJsonObject& data) {
    TBetSlip400 slip;
    for (const QJsonValue& value : data.value(QStringLiteral("selections")).toArray()) {
        const QJsonObject o = value.toObject();
        const auto text = [&o](const char* key) { return o.value(QLatin1String(key)).toString(); };
        const auto number = [&o](const char* key) { return o.value(QLatin1String(key)).toInt(); };
        TOdds odds(number("oddsKind"));
        odds.SetOdds(o.value(QStringLiteral("odds")).toDouble(), text("oddsText"));
        auto selection = std::make_unique<TBetEvent400>(
            number("betType"), number("eventNumber"), number("eventId"), number("eventGroupId"),
            number("minFolds"), text("eventCode"), text("betTypeName"), text("league"),
            text("teams"), text("kickOffText"), o.value(QStringLiteral("kickOff")).toDouble(),
            number("resultCode"), number("objectId"), text("selection"), text("selection2"), odds);
        // The constructor has just drawn a new check number for a real outcome; this puts the
        // stored one back, so it must come after the construction.
        selection->CheckNumber = number("checkNumber");
        // Kept as placed: the check numbers and the texts are the receipt's, not drawn again.
        slip.Selections.push_back(std::move(selection));
    }
    slip.Stake = data.value(QStringLiteral("stake")).toDouble();
    slip.RandomNumber = uint32_t(data.value(QStringLiteral("rnd")).toInteger());
    slip.RequiredFolds = data.value(QStringLiteral("requiredFolds")).toInt();
    slip.AuthorisationText = data.value(QStringLiteral("authorisation")).toString();
    return slip;
}
