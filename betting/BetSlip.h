#pragma once

#include "foundation/Odds.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

// The random number that travels with a placement ("RND") and the check numbers derived from
// it for each selection.
class TCheckNumber {
public:
    // Draws a number of at most nine decimal digits from the platform's random source.
    TCheckNumber();
    explicit TCheckNumber(uint32_t value) : Value(value) {}
    // A draw that is never 0, since a request number of 0 names no request.
    static uint32_t DrawRequestNumber();

    // A four-digit check number (0 to 9999) for an outcome id; 0 for ids of 0 or below.
    //
    // The scramble: the 64-bit value (random << 32) | (uint32) objectId goes through the
    // SplitMix64 finaliser (xor-shift 30, multiply by 0xBF58476D1CE4E5B9, xor-shift 27,
    // multiply by 0x94D049BB133111EB, xor-shift 31) and the result is taken modulo 10000.
    // Every input bit reaches every output bit, so neighbouring ids and draws give unrelated,
    // evenly spread check numbers, and the same pair always gives the same check number.
    int MakeCheckNumber(int objectId) const;
    static int MakeCheckNumber(uint32_t random, int objectId);

    uint32_t Value = 0;
};

// One selection: one chosen outcome of one event.
class TBetEvent400 {
public:
    TBetEvent400() = default;
    TBetEvent400(int betType, int eventNumber, int eventId, int eventGroupId, int minFolds,
                 const QString& eventCode, const QString& betTypeName, const QString& league,
                 const QString& teams, const QString& kickOffText, double kickOff, int resultCode,
                 int objectId, const QString& selectionText, const QString& selectionText2,
                 const TOdds& odds);
    virtual ~TBetEvent400() = default;

    // Completes the chosen outcome; a real outcome gets a fresh check number.
    void SetOutcome(int objectId, const QString& selectionText, const QString& selectionText2,
                    int resultCode, const TOdds& odds);
    // Short date and "HH:mm" of KickOff when there is one; returns KickOffText.
    QString RefreshKickOffText();
    // Everything but KickOff back to nothing; KickOffText becomes "0".
    void ResetSelection();

    int BetType = 0;
    int EventNumber = 0;
    int EventID = 0;
    int EventGroupID = 0;
    int MinFolds = 0;
    QString EventCode;
    QString BetTypeName;
    QString League;
    QString Teams;
    QString KickOffText;
    double KickOff = 0; // days since 30 December 1899; 0 = none
    int ResultCode = 0;
    int ObjectID = 0;
    int CheckNumber = 0;
    QString SelectionText;
    QString SelectionText2;
    TOdds Odds{1};
};

// A selection entered by event code, before its outcome is chosen.
class TBetEventByCode400 : public TBetEvent400 {
public:
    TBetEventByCode400(const QString& teams, const QString& league, const QString& betTypeName,
                       int eventNumber, const QString& eventCode, int eventGroupId, int eventId,
                       int betType, int minFolds, const QString& kickOffText, double kickOff);
};

// The coupon: up to 20 selections, one per event, the stake and the random number.
class TBetSlip400 {
public:
    static constexpr int MaxSelections = 20;
    static constexpr int NotFound = 999999;

    TBetSlip400();

    void Clear();
    // False (and the caller keeps the selection) when the slip is full or already holds the
    // event; otherwise the slip owns it.
    bool AddSelection(std::unique_ptr<TBetEvent400>& selection);
    // Index of the removed selection, or NotFound.
    int RemoveByEventID(int eventId);
    int RemoveByEventNumber(int eventNumber);

    int Count() const { return int(Selections.size()); }
    TBetEvent400* Item(int index) const { return Selections.at(size_t(index)).get(); }
    int IndexOfEventID(int eventId) const;
    int IndexOfEventNumber(int eventNumber) const;
    TBetEvent400* FindByEventID(int eventId) const;
    TBetEvent400* FindByEventNumber(int eventNumber) const;
    bool HasEventNumber(int eventNumber) const;
    bool HasEventID(int eventId) const;
    bool HasEventGroup(int eventGroupId) const;
    bool IsSelected(int eventId, int objectId) const;
    void RecalcRequiredFolds();

    // The bet description for the agent; returns the total odds as " %.02f".
    QString ListInto(QStringList& lines);

    // Values of the placement request.
    QString StakeText() const;
    QString ObjectsArray() const;
    QString EventsArray() const;
    QString OddsArray() const;
    QString TotalOddsText() const;
    QString ObjectDataArray() const;

    // The placement request's number ("RND"). It stays the same while a request with the
    // same content is unanswered, so that sending it again cannot book a second bet; a new
    // content, or an answer, makes the next request a new one.
    uint32_t RequestNumberFor(const QString& content);
    void RequestAnswered();

    // What the receipt prints of the slip, kept with its request in the money ledger, so that
    // a check away from the window can print the receipt of a bet it finds booked.
    QJsonObject ReceiptData() const;
    static TBetSlip400 FromReceiptData(const QJsonObject& data);

    uint32_t RandomNumber = 0;
    QString SentContent; // of the request sent under RandomNumber, while it is unanswered
    int RequiredFolds = 0;
    double Stake = 0;
    QString LastListedTeams;
    QString AuthorisationText;
    std::vector<std::unique_ptr<TBetEvent400>> Selections;

private:
    int RemoveAt(int index);
    template <class F> QString Joined(F value, QChar separator) const;
};
