#include "betting/windows/EventNumbers.h"

#include "betting/BetSlip.h"
#include "betting/windows/PlaceBet.h"
#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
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
#include "settings/windows/PictureButton.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>

namespace {

constexpr int RaisedPanel = QFrame::Panel | QFrame::Raised;

constexpr TCaption GetEventCaption{TextIds::GetEvent, "Get Event"};
constexpr TCaption EnterBetCaption{TextIds::EnterBet, "Enter Bet"};
constexpr TCaption LoadBetCaption{TextIds::LoadBet, "Load Bet"};
constexpr TCaption RemoveCaption{TextIds::RemoveSelection, "Remove Selection"};
constexpr TCaption CloseCaption{TextIds::Close, "Close"};
constexpr TCaption ClearCaption{TextIds::ClearSelections, "Clear Selections"};

constexpr int ColumnWidths[TF_EventNumbers::GridColumns] = {50, 200, 20, 200, 45, 45, 45, 100, 100};
constexpr int OutcomeColumn = TF_EventNumbers::GridColumns - 1;
constexpr int EventNumberDigits = 4;

void BeepAndShowText(int n) {
    platform::BeepAndShow(InterfaceText(n));
}

void SetBackground(QLineEdit* field, const QColor& colour) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

int SumOfWidths() {
    int sum = 0;
    for (int width : ColumnWidths)
        sum += width;
    return sum;
}

// The event number at the start of a grid row's code ("0123AB" is event 123).
int EventNumberOf(const QString& code) {
    return StrToIntDef(code.left(EventNumberDigits), 0);
}

} // namespace

TF_EventNumbers::TF_EventNumbers(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      panLeft(NewPanel(QRect(0, 0, SumOfWidths() + 10, 560), this, RaisedPanel)),
      panLeftHdr(NewPanel(QRect(0, 0, SumOfWidths() + 10, 32), panLeft, RaisedPanel)),
      labPromptSelectCount(NewLabel(QStringLiteral("Select Count: "),
                                    QRect(8, 6, SumOfWidths() - 8, 20), panLeftHdr)),
      sgEvents(new QTableWidget(0, GridColumns, panLeft)),
      panRight(NewPanel(QRect(SumOfWidths() + 10, 0, 165, 560), this, RaisedPanel)),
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
    setFixedSize(panLeft->width() + 165, 560);
    panWait->hide();
    btnGetEvNumber->hide();
    edIdx->setMaxLength(EventNumberDigits);
    edAlhpaCode->setMaxLength(3);

    sgEvents->setGeometry(5, 36, SumOfWidths() + 2, 520);
    sgEvents->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgEvents->setSelectionMode(QAbstractItemView::SingleSelection);
    sgEvents->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgEvents->verticalHeader()->hide();
    for (int column = 0; column < GridColumns; ++column)
        sgEvents->setColumnWidth(column, ColumnWidths[column]);
    sgEvents->setEnabled(false);

    for (QPushButton* button :
         {btnGetEvNumber, btnPreBetCode, btnEnterBet, btnDeleteEv, btnClearSlip, btnClose})
        button->setEnabled(false);
    for (QLineEdit* field : {edIdx, edAlhpaCode, edRes, edStake})
        field->installEventFilter(this);

    TKeyPressHook::AcceptOnly(edIdx, QStringLiteral("0123456789"));
    new TKeyPressHook(edAlhpaCode, [this](QChar key) { return edAlhpaCodeKeyPress(key); });
    new TKeyPressHook(edRes, [this](QChar key) {
        ResultKey(key);
        return true; // the key itself is never typed
    });
    TKeyPressHook::AcceptOnly(
        edStake, QStringLiteral("0123456789.") + platform::Locale().decimalSeparator, [this] {
            if (Slip && Slip->Count() > 0 && !edStake->text().isEmpty())
                btnEnterBetClick();
        });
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

TF_EventNumbers::~TF_EventNumbers() {
    FreeOwnedSlip();
}

void TF_EventNumbers::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown)
        return;
    shown = true;
    FormShow();
}

void TF_EventNumbers::closeEvent(QCloseEvent* event) {
    FreeOwnedSlip();
    QDialog::closeEvent(event);
}

void TF_EventNumbers::FreeOwnedSlip() {
    if (!OwnsSlip)
        return;
    CurrentSelection = nullptr;
    Slip = nullptr;
    OwnsSlip = false;
    ownSlip.reset();
}

void TF_EventNumbers::FormShow() {
    // A request of this kind whose outcome is unknown is settled before a new one.
    TMoneyCheckPrompt::OfferCheck(TMoneyKind::Bet);
    sgEvents->setHorizontalHeaderLabels(
        {InterfaceText(TextIds::EventNumber), InterfaceText(TextIds::Home), QStringLiteral(" v "),
         InterfaceText(TextIds::Away), InterfaceText(TextIds::Home), InterfaceText(TextIds::Draw),
         InterfaceText(TextIds::Away), InterfaceText(TextIds::Kickoff),
         InterfaceText(TextIds::Result)});
    TotalOdds.SetValue(0);
    LoadAlphaCodes();

    const std::pair<QPushButton*, TCaption> buttons[] = {
        {btnEnterBet, EnterBetCaption}, {btnPreBetCode, LoadBetCaption},
        {btnDeleteEv, RemoveCaption},   {btnClearSlip, ClearCaption},
        {btnClose, CloseCaption},
    };
    btnGetEvNumber->setText(PlainCaption(GetEventCaption.Shown()));
    for (const auto& [button, caption] : buttons) {
        button->setText(PlainCaption(caption.Shown()));
        pictureButtons.push_back(NewPictureButton(button));
    }
    btnClose->setEnabled(true); // the only way out must work

    if (!Slip) {
        ownSlip = std::make_unique<TBetSlip400>();
        Slip = ownSlip.get();
        OwnsSlip = true;
    }
    edIdx->setFocus();
    labPreBetCode->setText(InterfaceText(TextIds::PreBetPrompt));
    edIdx->clear();
    TotalOdds.Kind = RegTermApp().GetOddsType();
    RefreshTotals();
    labHome->setText(InterfaceText(TextIds::Home) + QStringLiteral(" = 1 "));
    labDraw->setText(InterfaceText(TextIds::Draw) + QStringLiteral(" = 0"));
    labAway->setText(InterfaceText(TextIds::Away) + QStringLiteral(" = 2 "));
    StakeTaxFactor.SetValue(1 - RegTermApp().GetStakeTaxFraction());
}

void TF_EventNumbers::LoadAlphaCodes() {
    THttpBaseConnection& connection = HttpConnection();
    if (!connection.PostCommand(UrlList().CommandUrl(QStringLiteral("ALPHACODELISTURL")),
                                QString()))
        return;
    LongestCode = std::max(LongestCode, ::LoadAlphaCodes(OfferCodes, connection.ReplyList()));
}

bool TF_EventNumbers::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // Focus that moves between windows (a progress or message window coming and going)
        // neither enters nor leaves a field: only the agent's moves within this window do.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        if (event->type() == QEvent::FocusIn)
            EnterField(field);
        else
            LeaveField(field);
        break;
    }
    case QEvent::KeyPress:
        if (field == edIdx && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab &&
            OutcomeChosen) {
            edStake->setFocus();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Fields are emptied and marked as focus enters them: the agent always types afresh.
void TF_EventNumbers::EnterField(QLineEdit* field) {
    SetBackground(field, Qt::yellow);
    entering = true;
    field->clear();
    entering = false;
    if (field == edIdx)
        btnGetEvNumber->setEnabled(false);
}

void TF_EventNumbers::LeaveField(QLineEdit* field) {
    SetBackground(field, Qt::white);
    if (field == edRes)
        edResExit();
}

void TF_EventNumbers::edIdxChange() {
    if (edIdx->text().size() < EventNumberDigits)
        return;
    btnGetEvNumber->setEnabled(true);
    edAlhpaCode->setFocus();
}

void TF_EventNumbers::edAlhpaCodeChange() {
    const QString text = edAlhpaCode->text();
    if (text.isEmpty() || IsValidAlphaCode(OfferCodes, text))
        return;
    platform::BeepAndShow(QStringLiteral("Invalid Code: ") + text);
    edAlhpaCode->clear();
}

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

bool TF_EventNumbers::GetEvent() {
    TShownProgress progress(QStringLiteral("Loading Match, please wait"));
    bool found = false;
    if (Slip->Count() >= TBetSlip400::MaxSelections) {
        BeepAndShowText(TextIds::SlipFull);
    } else if (edIdx->text().size() < EventNumberDigits) {
        BeepAndShowText(TextIds::NotFound);
    } else {
        const int eventNumber = StrToIntDef(edIdx->text(), 0);
        if (Slip->HasEventNumber(eventNumber))
            BeepAndShowText(TextIds::AlreadyOnSlip);
        else
            found = LookupEvent(eventNumber, edAlhpaCode->text());
    }
    if (found) {
        UpdateButtons();
        edRes->setFocus();
    } else {
        edIdx->clear();
    }
    return found;
}

bool TF_EventNumbers::LookupEvent(int eventNumber, const QString& alphaCode) {
    const QString code = EventCodeText(eventNumber, alphaCode);
    THttpBaseConnection& connection = HttpConnection();
    if (!connection.PostCommand(UrlList().CommandUrl(QStringLiteral("EVENTLISTURL")),
                                QStringLiteral("evcode=") +
                                    QString::fromLatin1(QUrl::toPercentEncoding(code)))) {
        BeepAndShowText(TextIds::ConnectionFailed);
        return false;
    }
    const TBaseStringList& reply = connection.ReplyList();
    if (reply.GetInt(QStringLiteral("ITEM_COUNT")) <= 0) {
        BeepAndShowText(TextIds::NotFound);
        return false;
    }
    const TEventReply event = TEventReply::ReadEventReply(reply, RegTermApp().GetOddsType());
    if (Slip->HasEventGroup(event.EventGroupID)) {
        BeepAndShowText(TextIds::SameGroup);
        return false;
    }
    std::unique_ptr<TBetEvent400> selection = event.NewSelection(eventNumber, code, true);
    auto* added = static_cast<TBetEventByCode400*>(selection.get());
    if (!Slip->AddSelection(selection)) {
        BeepAndShowText(TextIds::AlreadyOnSlip);
        return false;
    }
    CurrentSelection = added;
    events.insert_or_assign(eventNumber, event);
    AddGridRow(event, code);
    HasSelections = true;
    btnDeleteEv->setEnabled(true);
    return true;
}

void TF_EventNumbers::AddGridRow(const TEventReply& event, const QString& code) {
    const int row = sgEvents->rowCount();
    sgEvents->insertRow(row);
    const QString cells[GridColumns] = {code,
                                        event.Outcome(TResultKey::Home).Description,
                                        QStringLiteral(" - "),
                                        event.Outcome(TResultKey::Away).Description,
                                        event.Outcome(TResultKey::Home).Odds.GetText(),
                                        event.Outcome(TResultKey::Draw).Odds.GetText(),
                                        event.Outcome(TResultKey::Away).Odds.GetText(),
                                        event.KickOffText,
                                        QString()};
    for (int column = 0; column < GridColumns; ++column)
        sgEvents->setItem(row, column, new QTableWidgetItem(cells[column]));
}

bool TF_EventNumbers::ResultKey(QChar key) {
    TResultKey chosen;
    if (key == u'1') {
        chosen = TResultKey::Home;
    } else if (key == u'2') {
        chosen = TResultKey::Away;
    } else if (key == u'0') {
        const auto found =
            CurrentSelection ? events.find(CurrentSelection->EventNumber) : events.end();
        if (found == events.end() || !found->second.DrawOpen) {
            BeepAndShowText(TextIds::DrawClosed);
            return false;
        }
        chosen = TResultKey::Draw;
    } else {
        platform::Beep();
        return false;
    }
    if (!CurrentSelection) {
        platform::Beep();
        return false;
    }
    ChooseOutcome(chosen);
    return true;
}

void TF_EventNumbers::ChooseOutcome(TResultKey key) {
    const auto found = events.find(CurrentSelection->EventNumber);
    if (found == events.end())
        return;
    const TEventReply::TOutcome& outcome = found->second.Outcome(key);
    CurrentSelection->SetOutcome(outcome.ObjectId, outcome.ThirdDescription,
                                 outcome.ThirdDescription, outcome.ResultCode, outcome.Odds);
    OutcomeChosen = true;
    UpdateButtons();
    const int texts[] = {TextIds::Home, TextIds::Draw, TextIds::Away};
    edRes->setText(InterfaceText(texts[int(key)]));
    ShowOutcomeInGrid();
    RefreshTotals();
}

void TF_EventNumbers::ShowOutcomeInGrid() {
    const int row = Slip->IndexOfEventNumber(CurrentSelection->EventNumber);
    if (row < 0 || row >= sgEvents->rowCount())
        return;
    const QString text = CurrentSelection->SelectionText2.isEmpty()
                             ? CurrentSelection->SelectionText
                             : CurrentSelection->SelectionText2;
    sgEvents->item(row, OutcomeColumn)->setText(text);
}

void TF_EventNumbers::edResChange() {
    if (entering)
        return;
    // An outcome was shown: the agent goes on with the next event number.
    edIdx->setEnabled(true);
    edIdx->setFocus();
}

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

void TF_EventNumbers::LoadPreBetCode() {
    THttpBaseConnection& connection = HttpConnection();
    const QString code = edPreBetCode->text();
    const bool posted = connection.PostCommand(
        UrlList().CommandUrl(QStringLiteral("PREBETEVENTLISTURL")),
        QStringLiteral("code=") + QString::fromLatin1(QUrl::toPercentEncoding(code)));
    if (!posted)
        BeepAndShowText(TextIds::ConnectionFailed);
    const TBaseStringList& reply = connection.ReplyList();
    const int count = posted ? reply.ItemCount() : 0;
    if (count <= 0)
        platform::ShowMessage(InterfaceText(TextIds::NoPreBet));
    const int oddsForm = RegTermApp().GetOddsType();
    for (int n = 1; n <= count; ++n) {
        const TEventReply event = TEventReply::ReadPreBetItem(reply, n, oddsForm);
        if (Slip->HasEventGroup(event.EventGroupID)) {
            platform::BeepAndShow(
                QStringLiteral("%1: %2,").arg(event.Teams, InterfaceText(TextIds::AlreadyOnSlip)));
            continue;
        }
        const int eventNumber = EventNumberOf(event.EventCode);
        std::unique_ptr<TBetEvent400> selection =
            event.NewSelection(eventNumber, event.EventCode, false);
        auto* added = static_cast<TBetEventByCode400*>(selection.get());
        if (Slip->Count() >= TBetSlip400::MaxSelections) {
            BeepAndShowText(TextIds::SlipFull);
            break;
        }
        if (!Slip->AddSelection(selection)) {
            BeepAndShowText(TextIds::AlreadyOnSlip);
            continue;
        }
        CurrentSelection = added;
        events.insert_or_assign(eventNumber, event);
        HasSelections = true;
        AddGridRow(event, event.EventCode);
        TResultKey key;
        if (event.KeyOfObject(event.SelectedObjectID, key)) {
            const TEventReply::TOutcome& outcome = event.Outcome(key);
            added->SetOutcome(outcome.ObjectId, outcome.Description, outcome.ThirdDescription,
                              outcome.ResultCode, outcome.Odds);
            ShowOutcomeInGrid();
        }
    }
    edPreBetCode->clear();
    UpdateButtons();
    RefreshTotals();
}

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
    if (!HasSelections)
        btnEnterBet->setEnabled(false);
}

void TF_EventNumbers::btnEnterBetClick() {
    TF_PlaceBet placer(this);
    placer.Slip = Slip;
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
    removing = true;
    const int eventNumber = EventNumberOf(sgEvents->item(row, 0)->text());
    ForgetCurrentIf(eventNumber);
    sgEvents->removeRow(row);
    Slip->RemoveByEventNumber(eventNumber);
    events.erase(eventNumber);
    HasSelections = Slip->Count() > 0;
    RefreshTotals();
    edIdx->setEnabled(true);
    edIdx->setFocus();
    edRes->setEnabled(false);
    UpdateButtons();
    removing = false;
}

// The current selection is the slip's: it is forgotten before the slip frees it, so a later
// result key cannot complete a freed selection.
void TF_EventNumbers::ForgetCurrentIf(int eventNumber) {
    const int index = Slip->IndexOfEventNumber(eventNumber);
    if (CurrentSelection && index != TBetSlip400::NotFound &&
        Slip->Item(index) == CurrentSelection) {
        CurrentSelection = nullptr;
        OutcomeChosen = false;
    }
}

void TF_EventNumbers::btnClearSlipClick() {
    TotalOdds.SetValue(0);
    ClearAll();
    edIdx->setFocus();
}

void TF_EventNumbers::sgEventsClick(int row) {
    if (Slip->Count() <= 1 || row < 0 || row >= sgEvents->rowCount())
        return;
    auto* found = dynamic_cast<TBetEventByCode400*>(
        Slip->FindByEventNumber(EventNumberOf(sgEvents->item(row, 0)->text())));
    if (found)
        CurrentSelection = found;
    edIdx->setFocus();
}

void TF_EventNumbers::ClearAll() {
    OutcomeChosen = false;
    HasSelections = false;
    for (int row = sgEvents->rowCount() - 1; row >= 0; --row)
        sgEvents->removeRow(row);
    CurrentSelection = nullptr;
    events.clear();
    Slip->Clear();
    RefreshTotals();
    UpdateButtons();
}
