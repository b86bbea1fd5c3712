#pragma once

#include "betting/EventEntry.h"
#include "betting/windows/EventGrid.h"
#include "events/OfferTypes.h"
#include "foundation/DFValue.h"
#include "settings/windows/TerminalDialog.h"

#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TBetEvent400;
class TBetEventByCode400;
class TBetSlip400;
class TEntryField;

// Bet entry by event number: the agent types a four-digit event number, an optional alpha
// code and a result key per selection, or loads a prepared coupon by its pre-bet code, then
// the stake; Enter places the bet.
class TF_EventNumbers : public TTerminalDialog {
    Q_OBJECT
public:
    explicit TF_EventNumbers(QWidget* owner);
    ~TF_EventNumbers() override;

    static constexpr int GridColumns = TEventGrid::Columns;

    QFrame* panLeft;
    QFrame* panLeftHdr;
    QLabel* labPromptSelectCount;
    QTableWidget* sgEvents;
    QFrame* panRight;
    QLabel* labMatchNum;
    QLineEdit* edIdx;
    QLabel* Label1;
    QLabel* labAlhpaCode;
    QLineEdit* edAlhpaCode;
    QPushButton* btnGetEvNumber;
    QLabel* labHome;
    QLabel* labDraw;
    QLabel* labAway;
    QLineEdit* edRes;
    QLabel* labPreBetCode;
    QLineEdit* edPreBetCode;
    QPushButton* btnPreBetCode;
    QLabel* Label2;
    QLabel* labOddsWin;
    QLabel* labStake;
    QLineEdit* edStake;
    QPushButton* btnEnterBet;
    QPushButton* btnDeleteEv;
    QPushButton* btnClearSlip;
    QPushButton* btnClose;
    QLabel* panWait;

    // The slip the entries go on: the caller's, or the window's own (OwnsSlip) when the
    // caller gave none.
    TBetSlip400* Slip = nullptr;
    bool OwnsSlip = false;
    // The events on the slip and the selection a result key completes (one of the slip's).
    TEventEntry Entry;
    TBetEventByCode400*& CurrentSelection = Entry.Current;
    TDFValueClass EnteredStakeValue;
    TDFValueClass StakeTaxFactor;
    TOddsValueClass TotalOdds;
    bool HasSelections = false;
    bool OutcomeChosen = false;
    TOfferCodeTypesContainer OfferCodes;
    int LongestCode = 0;

    void FormShow() override;
    void LoadAlphaCodes();
    // True when the typed event was found and put on the slip.
    bool GetEvent();
    // A typed result key for the current selection; false (after a beep) for a key that
    // names no open outcome.
    bool ResultKey(QChar key);
    void ChooseOutcome(TResultKey key);
    void LoadPreBetCode();
    void RefreshTotals();
    void UpdateButtons();
    void ClearAll();

    void edIdxChange();
    bool edAlhpaCodeKeyPress(QChar key);
    void edAlhpaCodeChange();
    void edResChange();
    void edResExit();
    void edStakeChange();
    void btnEnterBetClick();
    void btnDeleteEvClick();
    void btnClearSlipClick();
    void sgEventsClick(int row);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tells what an entry step told and shows the selections it put on the slip; true when
    // it put any.
    bool ShowStep(const TEventEntry::TStep& step);
    void AddGridRow(int eventNumber);
    void FreeOwnedSlip();

    std::unique_ptr<TBetSlip400> ownSlip;
    TEntryField* resultField = nullptr;
    bool removing = false;
};
