/*
 * Takes bets by keyboard: an event number and alpha code load an event, a result key chooses its
 * outcome, and a stake completes the slip. Entry does the lookups and tracks the current event,
 * Slip holds the selections, and the grid shows them; the three have to change together. Focus
 * carries the agent from field to field, often from inside a textChanged handler, so flags are set
 * before the text or focus changes. FormShow must run first, since it provides a slip when the
 * caller has set none. RefreshTotals and UpdateButtons then bring the controls into line with the
 * slip.
 */
#include "betting/windows/EventNumbers.h"

#include "betting/BetSlip.h"
#include "betting/windows/EntryField.h"
#include "betting/windows/EventGrid.h"
#include "betting/windows/PlaceBet.h"
#include "controls/DesignControls.h"
#include "controls/KeyPressHook.h"
#include "controls/PlainCaption.h"
#include "controls/ProgressMonitor.h"
#include "controls/TerminalButton.h"
#include "foundation/TextUtils.h"
#include "ledger/windows/MoneyCheckPrompt.h"
#include "platform/Locale.h"
#include "platform/widgets/Messages.h"
#include "settings/AppTextStrings.h"
#include "settings/Caption.h"
#include "settings/RegistryTermApp.h"
#include "settings/TextIds.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

constexpr int RaisedPanel = QFrame::Panel | QFrame::Raised;

constexpr TCaption GetEventCaption{TextIds::GetEvent, "Get Event"};
constexpr TCaption EnterBetCaption{TextIds::EnterBet, "Enter Bet"};
constexpr TCaption LoadBetCaption{TextIds::LoadBet, "Load Bet"};
constexpr TCaption RemoveCaption{TextIds::RemoveSelection, "Remove Selection"};
constexpr TCaption CloseCaption{TextIds::Close, "Close"};
constexpr TCaption ClearCaption{TextIds::ClearSelections, "Clear Selections"};

// The window's width beside its grid.
constexpr int RightWidth = 165;

void BeepAndShowText(int n) {
    platform::BeepAndShow(InterfaceText(n));
}

} // namespace

// The panels come before the controls placed on them, as each control takes its panel as parent.
// With a grid of 805 the left panel is 815 wide, and 165 beside it makes a window of 980.
TF_EventNumbers::TF_EventNumbers(QWidget* owner)
    : TTerminalDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      panLeft(NewPanel(QRect(0, 0, TEventGrid::Width() + 10, 560), this, RaisedPanel)),
      panLeftHdr(NewPanel(QRect(0, 0, TEventGrid::Width() + 10, 32), panLeft, RaisedPanel)),
      labPromptSelectCount(NewLabel(QStringLiteral("Select Count: "),
                                    QRect(8, 6, TEventGrid::Width() - 8, 20), panLeftHdr)),
      sgEvents(TEventGrid::New(panLeft)),
      panRight(NewPanel(QRect(TEventGrid::Width() + 10, 0, RightWidth, 560), this, RaisedPanel)),
      labMatchNum(NewLabel(QStringLiteral("Match Num"), QRect(8, 8, 70, 20), panRight)),
      edIdx(NewEdit(QRect(8, 30, 60, 26), panRight)),
      Label1(NewLabel(QStringLiteral("+"), QRect(72, 34, 10, 20), panRight)),
      labAlhpaCode(NewLabel(QStringLiteral("Alpha Code"), QRect(86, 8, 72, 20), panRight)),
      edAlhpaCode(NewEdit(QRect(86, 30, 50, 26), panRight)),
      btnGetEvNumber(NewButton(QStringLiteral("Get Event"), QRect(8, 62, 150, 30), panRight)),
      labHome(NewLabel(QStringLiteral("Home( 1 )"), QRect(8, 100, 150, 18), panRight)),
      labDraw(NewLabel(QStringLiteral("Draw ( * )"), QRect(8, 118, 150, 18), panRight)),
      labAway(NewLabel(QStringLiteral("Away ( 2 )"), QRect(8, 136, 150, 18), panRight)),
      edRes(NewEdit(QRect(8, 158, 150, 26), panRight)),
      labPreBetCode(NewLabel(QStringLiteral("Pre Bet Code"), QRect(8, 196, 150, 18), panRight)),
      edPreBetCode(NewEdit(QRect(8, 216, 150, 26), panRight)),
      btnPreBetCode(NewButton(QStringLiteral("Load Bet"), QRect(8, 248, 150, 35), panRight)),
      Label2(NewLabel(QStringLiteral("Odds:"), QRect(8, 292, 40, 20), panRight)),
      labOddsWin(NewLabel(QStringLiteral("0"), QRect(52, 292, 106, 20), panRight)),
      labStake(NewLabel(QStringLiteral("Stake"), QRect(8, 314, 150, 18), panRight)),
      edStake(NewEdit(QRect(8, 334, 150, 26), panRight)),
      btnEnterBet(NewButton(QStringLiteral("Enter Bet"), QRect(8, 366, 150, 35), panRight)),
      btnDeleteEv(NewButton(QStringLiteral("Remove Selection"), QRect(8, 420, 150, 35), panRight)),
      btnClearSlip(NewButton(QStringLiteral("Clear Selections"), QRect(8, 460, 150, 35), panRight)),
      btnClose(NewButton(QStringLiteral("Close"), QRect(8, 510, 150, 35), panRight)),
      panWait(NewLabel(QStringLiteral("Loading Events, Please Wait..."), QRect(300, 250, 260, 40),
                       this)) {
    setObjectName(QStringLiteral("F_EventNumbers"));
    setWindowTitle(QStringLiteral("Event Numbers"));
    setFixedSize(panLeft->width() + RightWidth, 560);
    panWait->hide();
    btnGetEvNumber->hide();
    edIdx->setMaxLength(EventNumberDigits);
    edAlhpaCode->setMaxLength(3);

    // Everything starts disabled, Close included; FormShow enables Close, and the others open as
    // the input allows.
    for (QPushButton* button :
         {btnGetEvNumber, btnPreBetCode, btnEnterBet, btnDeleteEv, btnClearSlip, btnClose})
        button->setEnabled(false);
    edIdx->installEventFilter(this); // Tab after an outcome goes on to the stake
    new TEntryField(edIdx, [this] { btnGetEvNumber->setEnabled(false); }, {});
    new TEntryField(edAlhpaCode, {}, {});
    // The only hook that is kept, because edResChange has to ask it whether a change is just the
    // emptying on entry.
    resultField = new TEntryField(edRes, {}, [this] { edResExit(); });
    new TEntryField(edStake, {}, {});

    TKeyPressHook::AcceptOnly(edIdx, QStringLiteral("0123456789"));
    new TKeyPressHook(edAlhpaCode, [this](QChar key) { return edAlhpaCodeKeyPress(key); });
    new TKeyPressHook(edRes, [this](QChar key) {
        ResultKey(key);
        return true; // the key itself is never typed
    });
    // Both the point and the locale's own decimal separator are accepted. The callback places the
    // bet only with a selection on the slip and some stake text.
    TKeyPressHook::AcceptOnly(
        edStake, QStringLiteral("0123456789.") + platform::Locale().decimalSeparator, [this] {
            if (Slip && Slip->Count() > 0 && !edStake->text().isEmpty())
                btnEnterBetClick();
        });
    // Enter loads the code if the button would allow it. A lower-case letter is swapped for its
    // capital: a typed 'a' is inserted as 'A' and the original key is swallowed. Capitals and
    // digits equal their own upper case and are typed as usual.
    new TKeyPressHook(edPreBetCode, [this](QChar key) {
        if (key == u'\r' || key == u'\n') {
            if (btnPreBetCode->isEnabled())
                LoadPreBetCode();
            return true;
        }
        if (key.toUpper() == key)
            return false;
        edPreBetCode->insert(QString(key.toUpper()));
        return true;
    });

    connect(edIdx, &QLineEdit::textChanged, this, &TF_EventNumbers::edIdxChange);
    connect(edAlhpaCode, &QLineEdit::textChanged, this, &TF_EventNumbers::edAlhpaCodeChange);
    connect(edRes, &QLineEdit::textChanged, this, &TF_EventNumbers::edResChange);
    connect(edStake, &QLineEdit::textChanged, this, &TF_EventNumbers::edStakeChange);
    connect(edPreBetCode, &QLineEdit::textChanged, this,
            [this](const QString& text) { btnPreBetCode->setEnabled(!text.isEmpty()); });
    connect(btnGetEvNumber, &QPushButton::clicked, this, [this] {
        if (!GetEvent())
            edIdx->setFocus();
    });
    connect(btnPreBetCode, &QPushButton::clicked, this, &TF_EventNumbers::LoadPreBetCode);
    connect(btnEnterBet, &QPushButton::clicked, this, &TF_EventNumbers::btnEnterBetClick);
    connect(btnDeleteEv, &QPushButton::clicked, this, &TF_EventNumbers::btnDeleteEvClick);
    connect(btnClearSlip, &QPushButton::clicked, this, &TF_EventNumbers::btnClearSlipClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(sgEvents, &QTableWidget::cellClicked, this,
            [this](int row, int) { sgEventsClick(row); });
}

// Covers a window destroyed without a close event. After closeEvent has already freed the slip,
// the second call finds OwnsSlip false and does nothing.
TF_EventNumbers::~TF_EventNumbers() {
    FreeOwnedSlip();
}

void TF_EventNumbers::closeEvent(QCloseEvent* event) {
    FreeOwnedSlip();
    QDialog::closeEvent(event);
}

// Frees only a slip made in FormShow; one supplied by the caller is left as it is. Entry is
// cleared while the slip it worked on still exists, and Slip is set to null, which RefreshTotals
// and UpdateButtons allow for.
void TF_EventNumbers::FreeOwnedSlip() {
    if (!OwnsSlip)
        return;
    Entry.Clear();
    Slip = nullptr;
    OwnsSlip = false;
    ownSlip.reset();
}

void TF_EventNumbers::FormShow() {
    // A request of this kind whose outcome is unknown is settled before a new one.
    TMoneyCheckPrompt::OfferCheck(TMoneyKind::Bet);
    TEventGrid::SetHeader(*sgEvents);
    TotalOdds.SetValue(0);
    LoadAlphaCodes();

    const std::pair<QPushButton*, TCaption> buttons[] = {
        {btnEnterBet, EnterBetCaption}, {btnPreBetCode, LoadBetCaption},
        {btnDeleteEv, RemoveCaption},   {btnClearSlip, ClearCaption},
        {btnClose, CloseCaption},
    };
    SetCaption(btnGetEvNumber, GetEventCaption);
    for (const auto& [button, caption] : buttons) {
        SetCaption(button, caption);
        Picture(button);
    }
    btnClose->setEnabled(true); // the only way out must work

    // The caller may set Slip before showing the window; otherwise the window makes one and
    // remembers that it owns it.
    if (!Slip) {
        ownSlip = std::make_unique<TBetSlip400>();
        Slip = ownSlip.get();
        OwnsSlip = true;
    }
    edIdx->setFocus();
    labPreBetCode->setText(InterfaceText(TextIds::PreBetPrompt));
    edIdx->clear();
    // The odds type has to be set before RefreshTotals, which turns the total into text.
    TotalOdds.Kind = RegTermApp().GetOddsType();
    RefreshTotals();
    labHome->setText(InterfaceText(TextIds::Home) + QStringLiteral(" = 1 "));
    labDraw->setText(InterfaceText(TextIds::Draw) + QStringLiteral(" = 0"));
    labAway->setText(InterfaceText(TextIds::Away) + QStringLiteral(" = 2 "));
    // The factor is the share of the stake left after tax: a fraction of 0.1 gives 0.9.
    StakeTaxFactor.SetValue(1 - RegTermApp().GetStakeTaxFraction());
}

void TF_EventNumbers::LoadAlphaCodes() {
    // Without the list every alpha code is refused as it is typed; nothing more is told.
    const TRequestOutcome<int> loaded = TEventRequests::AlphaCodes(OfferCodes);
    // LongestCode only grows, so a list with shorter codes does not reduce it.
    if (loaded.Answered())
        LongestCode = std::max(LongestCode, loaded.Record);
}

// Once an outcome is chosen, Tab in the number field jumps to the stake. Returning true swallows
// the key, as the normal tab order would otherwise move the focus a second time.
bool TF_EventNumbers::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edIdx && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab && OutcomeChosen) {
        edStake->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Acts only on a complete number; the field's maximum length is the same constant, so the last
// digit moves the agent on without Enter. Emptying the field also lands here and returns at once.
void TF_EventNumbers::edIdxChange() {
    if (edIdx->text().size() < EventNumberDigits)
        return;
    btnGetEvNumber->setEnabled(true);
    edAlhpaCode->setFocus();
}

// Checks the code after every change, so a wrong letter is refused as it is typed. Clearing the
// field calls this handler again, and the empty text ends that call.
void TF_EventNumbers::edAlhpaCodeChange() {
    const QString text = edAlhpaCode->text();
    if (text.isEmpty() || IsValidAlphaCode(OfferCodes, text))
        return;
    platform::BeepAndShow(QStringLiteral("Invalid Code: ") + text);
    edAlhpaCode->clear();
}

// Enter, 0, 1 and 2 end the code and load the event; other keys are typed, letters as capitals. A
// digit does two steps at once: number 1234, code AB, then 1 loads the event and chooses its
// outcome. If the outcome is refused, the focus stays in the result field, where GetEvent put it.
bool TF_EventNumbers::edAlhpaCodeKeyPress(QChar key) {
    const bool enter = key == u'\r' || key == u'\n';
    const bool resultKey = key == u'0' || key == u'1' || key == u'2';
    if (!enter && !resultKey) {
        if (key.toUpper() == key)
            return false;
        edAlhpaCode->insert(QString(key.toUpper()));
        return true;
    }
    if (!GetEvent()) {
        edAlhpaCode->clear();
        edIdx->clear();
        edIdx->setFocus();
    } else if (enter) {
        edRes->setFocus();
    } else {
        ResultKey(key);
    }
    return true;
}

// Returns true only if the step added an event. UpdateButtons comes before the focus change,
// because it enables the result field and a disabled widget cannot take the focus.
bool TF_EventNumbers::GetEvent() {
    TShownProgress progress(QStringLiteral("Loading Match, please wait"));
    const bool found = ShowStep(Entry.GetEvent(*Slip, edIdx->text(), edAlhpaCode->text()));
    if (found) {
        UpdateButtons();
        edRes->setFocus();
    } else {
        edIdx->clear();
    }
    return found;
}

// Shows the notices in their order, then adds a grid row for each new event. The result tells
// whether any event was added, so a step that only gave messages counts as a failure for GetEvent.
bool TF_EventNumbers::ShowStep(const TEventEntry::TStep& step) {
    for (const TEventEntry::TNotice& notice : step.Told) {
        if (notice.Beep)
            platform::BeepAndShow(notice.Text);
        else
            platform::ShowMessage(notice.Text);
    }
    for (int eventNumber : step.Added)
        AddGridRow(eventNumber);
    if (step.Added.empty())
        return false;
    HasSelections = true;
    btnDeleteEv->setEnabled(true);
    return true;
}

// A row needs both halves, the event from Entry and the selection from the slip; if either is
// absent, none is added.
void TF_EventNumbers::AddGridRow(int eventNumber) {
    const TEventReply* event = Entry.Event(eventNumber);
    if (const TBetEvent400* selection = Slip->FindByEventNumber(eventNumber); event && selection)
        TEventGrid::AddRow(*sgEvents, *event, *selection);
}

// A closed draw gets its own message before the general check. An unknown key, or a key without a
// current selection, just beeps. The outcome variable is read only after ResultKeyOf has reported
// success.
bool TF_EventNumbers::ResultKey(QChar key) {
    TResultKey chosen;
    const bool named = ResultKeyOf(key, chosen);
    if (named && chosen == TResultKey::Draw && !Entry.DrawOpen()) {
        BeepAndShowText(TextIds::DrawClosed);
        return false;
    }
    if (!named || !CurrentSelection) {
        platform::Beep();
        return false;
    }
    ChooseOutcome(chosen);
    return true;
}

void TF_EventNumbers::ChooseOutcome(TResultKey key) {
    if (!Entry.ChooseOutcome(key))
        return;
    // Must be set before setText below: that call runs edResChange, which moves the focus away,
    // and edResExit then looks at this flag.
    OutcomeChosen = true;
    UpdateButtons();
    // Indexed by the enumerator's value, so TResultKey has to keep Home, Draw and Away as 0, 1 and
    // 2.
    const int texts[] = {TextIds::Home, TextIds::Draw, TextIds::Away};
    edRes->setText(InterfaceText(texts[int(key)]));
    // The slip's index is used as the grid's row, which holds only while both keep the same order.
    // Rows are therefore added and removed together with their selections.
    TEventGrid::ShowOutcome(*sgEvents, Slip->IndexOfEventNumber(CurrentSelection->EventNumber),
                            *CurrentSelection);
    RefreshTotals();
}

// Without the test, emptying the field as the focus enters would send the agent straight back to
// the event number.
void TF_EventNumbers::edResChange() {
    if (resultField->Entering())
        return;
    // An outcome was shown: the agent goes on with the next event number.
    edIdx->setEnabled(true);
    edIdx->setFocus();
}

// Brings the agent back if the field is left empty with selections on the slip and no outcome
// chosen. During a removal the check is off, as the focus moves there by code.
void TF_EventNumbers::edResExit() {
    if (removing || !edRes->text().isEmpty() || OutcomeChosen || !HasSelections)
        return;
    BeepAndShowText(TextIds::NoResult);
    edRes->setFocus();
}

void TF_EventNumbers::edStakeChange() {
    EnteredStakeValue.SetValue(ParseNumber(edStake->text()));
    RefreshTotals();
}

// The result of the step is not needed, since buttons and totals are refreshed either way.
// Clearing the field also disables Load Bet through its textChanged handler.
void TF_EventNumbers::LoadPreBetCode() {
    ShowStep(Entry.LoadPreBetCode(*Slip, edPreBetCode->text()));
    edPreBetCode->clear();
    UpdateButtons();
    RefreshTotals();
}

// Recomputes everything that depends on the slip or the stake. Enter Bet opens only with a stake
// above zero and at least one selection; without a slip, default totals are shown.
void TF_EventNumbers::RefreshTotals() {
    const int count = Slip ? Slip->Count() : 0;
    btnEnterBet->setEnabled(EnteredStakeValue.Value() > 0 && count > 0);
    const TEntryTotals totals =
        Slip ? TEntryTotals::Of(*Slip, EnteredStakeValue.Value(), StakeTaxFactor.Value())
             : TEntryTotals();
    TotalOdds.SetValue(totals.TotalOdds);
    labOddsWin->setText(TotalOdds.ToText());
    labPromptSelectCount->setText(totals.Summary());
}

void TF_EventNumbers::UpdateButtons() {
    HasSelections = Slip && Slip->Count() > 0;
    for (QWidget* control :
         {static_cast<QWidget*>(edRes), static_cast<QWidget*>(sgEvents),
          static_cast<QWidget*>(btnDeleteEv), static_cast<QWidget*>(btnClearSlip)})
        control->setEnabled(HasSelections);
    // Only ever disables Enter Bet; opening it is left to RefreshTotals, which also knows the
    // stake.
    if (!HasSelections)
        btnEnterBet->setEnabled(false);
}

void TF_EventNumbers::btnEnterBetClick() {
    TF_PlaceBet placer(this);
    placer.Slip = Slip;
    // The stake is handed over as typed text, not as the parsed number.
    placer.EnteredStake = edStake->text();
    PlaceSlip(placer, *Slip, [this] {
        // The next customer starts from an empty form.
        ClearAll();
        edStake->clear();
        edAlhpaCode->clear();
    });
    edIdx->setFocus();
}

void TF_EventNumbers::btnDeleteEvClick() {
    const int row = sgEvents->currentRow();
    if (row < 0 || row >= sgEvents->rowCount())
        return;
    // Raised before anything moves: the focus changes and the disabling below can make the result
    // field lose focus, and edResExit would then complain about a missing outcome.
    removing = true;
    // Read before removeRow, because the number exists only in the row's first cell. With it, the
    // event leaves Entry, the grid and the slip together, which keeps rows and slip indexes
    // matched.
    const int eventNumber = TEventGrid::EventNumberAt(*sgEvents, row);
    if (Entry.Forget(*Slip, eventNumber))
        OutcomeChosen = false;
    sgEvents->removeRow(row);
    Slip->RemoveByEventNumber(eventNumber);
    HasSelections = Slip->Count() > 0;
    RefreshTotals();
    edIdx->setEnabled(true);
    edIdx->setFocus();
    edRes->setEnabled(false);
    // Enables the result field again if selections remain.
    UpdateButtons();
    removing = false;
}

void TF_EventNumbers::btnClearSlipClick() {
    TotalOdds.SetValue(0);
    ClearAll();
    edIdx->setFocus();
}

// With a single selection a click does nothing; with more, the clicked row's event is passed to
// Entry.Pick.
void TF_EventNumbers::sgEventsClick(int row) {
    if (Slip->Count() <= 1 || row < 0 || row >= sgEvents->rowCount())
        return;
    Entry.Pick(*Slip, TEventGrid::EventNumberAt(*sgEvents, row));
    edIdx->setFocus();
}

// Empties the grid, Entry and the slip before the two refreshes, since both take their state from
// the slip's count. It dereferences Slip, so it may run only while a slip is set.
void TF_EventNumbers::ClearAll() {
    OutcomeChosen = false;
    HasSelections = false;
    TEventGrid::Clear(*sgEvents);
    Entry.Clear();
    Slip->Clear();
    RefreshTotals();
    UpdateButtons();
}
