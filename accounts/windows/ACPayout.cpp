/*
 * Runs the window in which an agent pays out a client's withdrawal. FormShow loads the code
 * lengths and opens the first entry; a submitted request code then either pays at once, opens the
 * receipt code entry, or opens the entry for a forced payout as well. Receipt codes and immediate
 * payouts end in CompletePayout, forced ones in a dialog of their own. WithdrawalId and
 * WithdrawalCents carry the withdrawal between these steps and are reset whenever the request code
 * changes or is submitted, so one client's withdrawal cannot be paid under another's code.
 */
#include "accounts/windows/ACPayout.h"

#include "accounts/windows/ButtonEnabling.h"
#include "accounts/windows/ForcePayout.h"
#include "comms/WebSession.h"
#include "controls/DesignControls.h"
#include "controls/EnterKey.h"
#include "controls/KeyPressHook.h"
#include "controls/ProgressMonitor.h"
#include "controls/TabOrder.h"
#include "controls/TerminalButton.h"
#include "foundation/Errors.h"
#include "ledger/windows/MoneyCheckPrompt.h"
#include "platform/widgets/Messages.h"
#include "platform/widgets/ModalRunner.h"
#include "platform/widgets/WebView.h"
#include "printing/CashDrawer.h"
#include "printing/CounterStatus.h"
#include "settings/AppTextStrings.h"
#include "settings/Caption.h"
#include "settings/TextIds.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <exception>

namespace {

// The constructor builds the window with the design wording of these captions; FormShow sets them
// again from the same constants when the window appears.
constexpr TCaption TitleCaption{TextIds::ClientPayoutTitle, "Client Payout"};
constexpr TCaption CloseCaption{TextIds::Exit, "Close"};
constexpr TCaption ReqCodeCaption{TextIds::RequestCode, "Request Code"};
constexpr TCaption ReqCodeButtonCaption{TextIds::SubmitRequestCode, "Submit Request Code"};
constexpr TCaption AmountCaption{TextIds::Amount, "Amount: "};
constexpr TCaption ChargeCaption{TextIds::Charge, "Charge: "};
constexpr TCaption TotalCaption{TextIds::Total, "Total: "};
constexpr TCaption ReceiptCodeCaption{TextIds::ReceiptCode, "Receipt Code"};
constexpr TCaption ReceiptCodeButtonCaption{TextIds::SubmitReceiptCode, "Submit Receipt Code"};
constexpr TCaption ForceCaption{TextIds::ForcePrompt,
                                "To make a payout without a receipt code, enter a message "
                                "stating the reason and press the button \"Force Payout\""};
constexpr TCaption ForceButtonCaption{TextIds::ForcePayout, "Force Payout"};

// The colour of entry fields out of use.
const QColor DisabledEntry(237, 237, 237);

void PaintEntry(QWidget* control, bool enabled) {
    QPalette palette = control->palette();
    // QPalette() is the application's default palette, so enabling brings back the standard colour
    // and not one the control had before.
    palette.setColor(QPalette::Base, enabled ? QPalette().color(QPalette::Base) : DisabledEntry);
    control->setPalette(palette);
}

// An entry out of use is disabled, greyed and emptied, so nothing typed for an earlier
// withdrawal can be sent for the next one.
template <class TEdit> void EnableEntry(TEdit* edit, bool enabled) {
    edit->setEnabled(enabled);
    PaintEntry(edit, enabled);
    // Emptying a filled line edit emits textChanged, so its change handler runs inside this call.
    // For edReqCode that is edReqCodeChange, which also forgets the withdrawal.
    if (!enabled)
        edit->clear();
}

} // namespace

// labForce and memForce take panForce as their parent, so panForce must stay declared ahead of
// them in the class: members are initialised in the order of their declaration, not of this list.
TF_ACPayout::TF_ACPayout(QWidget* owner)
    : TTerminalDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      CppWebBrowser1(platform::CreateWebView(this)),
      labReqCode(NewLabel(ReqCodeCaption.DesignText(), QRect(600, 16, 200, 22), this)),
      edReqCode(NewEdit(QRect(600, 42, 180, 26), this)),
      btnReqCode(NewButton(ReqCodeButtonCaption.DesignText(), QRect(800, 38, 180, 35), this)),
      labPromptAmount(NewLabel(AmountCaption.DesignText(), QRect(600, 88, 110, 22), this)),
      labAmount(NewLabel(QStringLiteral("0"), QRect(720, 88, 200, 22), this)),
      labPromptCharge(NewLabel(ChargeCaption.DesignText(), QRect(600, 112, 110, 22), this)),
      labCharge(NewLabel(QStringLiteral("0"), QRect(720, 112, 200, 22), this)),
      labPromptTotal(NewLabel(TotalCaption.DesignText(), QRect(600, 136, 110, 22), this)),
      labTotal(NewLabel(QStringLiteral("0"), QRect(720, 136, 200, 22), this)),
      labReceiptCode(NewLabel(ReceiptCodeCaption.DesignText(), QRect(600, 176, 200, 22), this)),
      edReceiptCode(NewEdit(QRect(600, 202, 180, 26), this)),
      btnReceiptCode(
          NewButton(ReceiptCodeButtonCaption.DesignText(), QRect(800, 198, 180, 35), this)),
      panForce(new QFrame(this)),
      labForce(NewLabel(ForceCaption.DesignText(), QRect(8, 8, 364, 64), panForce)),
      memForce(new QPlainTextEdit(panForce)),
      btnForce(NewButton(ForceButtonCaption.DesignText(), QRect(600, 470, 180, 35), this)),
      btnClose(NewButton(CloseCaption.DesignText(), QRect(850, 550, 130, 35), this)),
      labStatus(NewLabel(QString(), QRect(600, 515, 380, 22), this)), Timer1(new QTimer(this)) {
    setObjectName(QStringLiteral("F_ACPayout"));
    setWindowTitle(TitleCaption.DesignText());
    setFixedSize(1000, 600);
    CppWebBrowser1->setGeometry(10, 10, 570, 580);
    labAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labCharge->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PaintEntry(edReceiptCode, false);
    panForce->setGeometry(600, 244, 380, 216);
    panForce->setFrameStyle(QFrame::Panel | QFrame::Raised);
    labForce->setWordWrap(true);
    memForce->setGeometry(8, 80, 364, 128);
    memForce->setEnabled(false);
    // Tab leaves the memo instead of being typed into the reason.
    memForce->setTabChangesFocus(true);
    btnReqCode->setEnabled(false);
    btnReceiptCode->setEnabled(false);
    btnForce->setEnabled(false);
    labStatus->hide();
    Timer1->setSingleShot(false);
    connect(Timer1, &QTimer::timeout, this, &TF_ACPayout::Timer1Timer);

    // Enter moves on from field to button: a code may pay out at once.
    new TEnterKey(this);
    // In both key handlers, true swallows the key and false lets the field have it.
    new TKeyPressHook(edReqCode, [this](QChar key) { return edReqCodeKeyPress(key); });
    TKeyPressHook::AcceptOnly(edReceiptCode, QStringLiteral("0123456789."));
    new TKeyPressHook(memForce, [this](QChar key) { return memForceKeyPress(key); });
    connect(edReqCode, &QLineEdit::textChanged, this, &TF_ACPayout::edReqCodeChange);
    connect(edReceiptCode, &QLineEdit::textChanged, this, &TF_ACPayout::edReceiptCodeChange);
    connect(memForce, &QPlainTextEdit::textChanged, this, &TF_ACPayout::memForceChange);
    connect(btnReqCode, &QPushButton::clicked, this, &TF_ACPayout::btnReqCodeClick);
    connect(btnReceiptCode, &QPushButton::clicked, this, &TF_ACPayout::btnReceiptCodeClick);
    connect(btnForce, &QPushButton::clicked, this, &TF_ACPayout::btnForceClick);
    connect(btnClose, &QPushButton::clicked, this, &TF_ACPayout::btnCloseClick);
}

TF_ACPayout::~TF_ACPayout() = default;

void TF_ACPayout::FormShow() {
    // A request of this kind whose outcome is unknown is settled before a new one.
    TMoneyCheckPrompt::OfferCheck(TMoneyKind::AccountPayout);
    setWindowTitle(TitleCaption.Shown());
    SetCaption(btnClose, CloseCaption);
    SetCaption(labReqCode, ReqCodeCaption);
    SetCaption(btnReqCode, ReqCodeButtonCaption);
    SetCaption(labPromptAmount, AmountCaption);
    SetCaption(labPromptCharge, ChargeCaption);
    SetCaption(labPromptTotal, TotalCaption);
    SetCaption(labReceiptCode, ReceiptCodeCaption);
    SetCaption(btnReceiptCode, ReceiptCodeButtonCaption);
    SetCaption(labForce, ForceCaption);
    SetCaption(btnForce, ForceButtonCaption);

    // Fetched before the Enable calls below, which hand these pointers on to EnableButton.
    ReqCodeButton = Picture(btnReqCode);
    ReceiptCodeButton = Picture(btnReceiptCode);
    ForceButton = Picture(btnForce);
    CloseButton = Picture(btnClose);
    SetVisualTabOrder(*this);

    TF_ProgressMonitor& progress = F_ProgressMonitor();
    progress.show();
    // LoadParams returns only when it has its result, and no events are handled here meanwhile.
    // These rounds give the progress window a chance to be drawn first.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
    // This length is a constant and does not depend on the parameters loaded below, unlike the
    // receipt code's length and the minimum comment length.
    RequestCodeLength = TClientPayout::RequestCodeLength;
    TClientPayout::TParams params;
    try {
        params = TClientPayout::LoadParams();
    } catch (const std::exception& error) {
        // The text goes into params so that it can be shown further down, after the progress
        // window has closed.
        params.Message = QStringLiteral("ERROR: ") + QString::fromStdString(error.what());
    }
    progress.close();

    if (!params.Loaded) {
        // Without the lengths no code can be checked: the window tells so and closes.
        EnableRequestCodeEntry(false);
        platform::ShowMessage(params.Message);
        // Closing is left to Timer1Timer, so that FormShow returns before reject() is called.
        RestartTimer(*Timer1);
        return;
    }
    // Both limits are set before the entries are switched, because EnableReceiptCodeEntry compares
    // the text with ReceiptCodeLength.
    MinCommentLength = params.MinCommentLength;
    ReceiptCodeLength = params.ReceiptCodeLength;
    EnableRequestCodeEntry(true);
    EnableReceiptCodeEntry(false);
    EnableForceEntry(false);
    CppWebBrowser1->Navigate(TClientPayout::WithdrawalPage());
    edReqCode->setFocus();
}

void TF_ACPayout::EnableRequestCodeEntry(bool enabled) {
    EnableEntry(edReqCode, enabled);
    // Runs after EnableEntry, so the length tested is that of the text which remains. A code still
    // in the field enables the button at once if its length is right.
    EnableButton(btnReqCode, ReqCodeButton,
                 enabled && edReqCode->text().size() == RequestCodeLength);
    // Closing the request code closes the receipt code too, as that one is only asked for after a
    // request code has been accepted.
    if (!enabled)
        EnableReceiptCodeEntry(false);
}

void TF_ACPayout::EnableReceiptCodeEntry(bool enabled) {
    EnableEntry(edReceiptCode, enabled);
    EnableButton(btnReceiptCode, ReceiptCodeButton,
                 enabled && edReceiptCode->text().size() == ReceiptCodeLength);
}

void TF_ACPayout::EnableForceEntry(bool enabled) {
    panForce->setEnabled(enabled);
    EnableEntry(memForce, enabled);
    // Only switching off touches the button. An opened memo starts with the button still disabled,
    // and memForceKeyPress enables it once the reason is long enough.
    if (!enabled)
        EnableButton(btnForce, ForceButton, false);
}

bool TF_ACPayout::edReqCodeKeyPress(QChar key) {
    if (key == u'\b' || key == u'.' || key == u'\r') // Enter is the window's: it moves on
        return false;
    // "k" becomes "K": the upper-case letter is inserted by hand and the typed key swallowed. "K"
    // passes unchanged, while "7" lies outside A to Z and beeps.
    const QChar upper = key.toUpper();
    if (upper < u'A' || upper > u'Z') {
        platform::Beep();
        return true;
    }
    if (upper == key)
        return false;
    // insert() replaces a selection just as typing does, and emits textChanged, so edReqCodeChange
    // still runs.
    edReqCode->insert(QString(upper));
    return true;
}

void TF_ACPayout::edReqCodeChange() {
    // Runs for changes made by the program as well as for typing, so every clear() of a filled
    // request code also drops the withdrawal.
    EnableButton(btnReqCode, ReqCodeButton, edReqCode->text().size() == RequestCodeLength);
    // Codes, reasons and amounts belong to the withdrawal of the code last submitted.
    ForgetWithdrawal();
}

// Takes the window back to the state before a withdrawal was found. The request code itself is
// left alone, because this also runs while it is being typed.
void TF_ACPayout::ForgetWithdrawal() {
    EnableReceiptCodeEntry(false);
    EnableForceEntry(false);
    WithdrawalId.clear();
    WithdrawalCents = 0;
    for (QLabel* amount : {labAmount, labCharge, labTotal})
        amount->setText(QStringLiteral("0"));
}

void TF_ACPayout::ShowStatus(const QString& text) {
    labStatus->setText(text);
    platform::ShowMessage(text);
}

// The labels take the texts of the answer as they came. The net amount is kept apart in cents,
// since both ways of paying need it as a number.
void TF_ACPayout::ShowAmounts(const TClientPayout::TWithdrawal& found) {
    WithdrawalId = found.WithdrawalId;
    WithdrawalCents = found.NetCents;
    labAmount->setText(found.Amount);
    labCharge->setText(found.Charge);
    labTotal->setText(found.Total);
}

void TF_ACPayout::btnReqCodeClick() {
    SetCaption(btnReceiptCode, ReceiptCodeButtonCaption);
    // The picture is given the caption separately from the button, and the pointer is tested
    // because a button may have no picture.
    if (ReceiptCodeButton)
        ReceiptCodeButton->SetCaption(btnReceiptCode->text());
    if (edReqCode->text().size() != RequestCodeLength) {
        platform::ShowMessage(AppTextStrings().Text(TClientPayout::WrongLengthText));
        return;
    }
    // Whatever this code turns out to be, nothing of the last one may be paid out under it.
    ForgetWithdrawal();
    TClientPayout::TWithdrawal found;
    try {
        found = TClientPayout::Request(edReqCode->text());
    } catch (const EKalvioError& error) {
        // The code stays in its field but no withdrawal is set, so the agent can submit it again.
        platform::ShowMessage(error.Message);
        return;
    }
    using TStatus = TClientPayout::TStatus;
    switch (found.Status) {
    case TStatus::Refused:
        ShowStatus(found.Message);
        break;
    case TStatus::Immediate:
        // The code is used up; the amounts stay to show what was paid.
        edReqCode->clear();
        // Must follow the clear() above: clearing runs edReqCodeChange, which would wipe the id,
        // the cents and the labels. CompletePayout needs the first two and the agent sees the
        // last.
        ShowAmounts(found);
        CompletePayout(found.Message);
        break;
    case TStatus::ReceiptOrForce:
        // Enabled before setFocus() further down, because a disabled field does not accept the
        // focus.
        EnableReceiptCodeEntry(true);
        EnableForceEntry(true);
        ShowAmounts(found);
        platform::ShowMessage(found.Message);
        edReceiptCode->setFocus(); // the code the customer brings comes next
        break;
    case TStatus::ReceiptOnly:
        // The memo for a forced payout stays closed, as ForgetWithdrawal left it.
        EnableReceiptCodeEntry(true);
        ShowAmounts(found);
        platform::ShowMessage(found.Message);
        edReceiptCode->setFocus();
        break;
    default:
        // No withdrawal is stored for any other status, and both further entries stay closed.
        platform::ShowMessage(found.Message);
        break;
    }
}

// Returns true only for a payout that was carried out. btnReceiptCodeClick closes the window on
// that, while an immediate payout ignores the result and leaves the window open for the next code.
bool TF_ACPayout::CompletePayout(const QString& message) {
    // For an immediate payout the receipt code is empty here, since ForgetWithdrawal emptied the
    // field before the request was sent.
    const TClientPayout::TEffect effect =
        TClientPayout::Complete(edReceiptCode->text(), WithdrawalId, WithdrawalCents, message);
    if (!effect.Answered) {
        if (!effect.Message.isEmpty()) // empty: the open payout was checked first, and told
            platform::ShowMessage(effect.Message);
        return false;
    }
    ShowStatus(effect.Message);
    OpenDrawerForCash(effect.Done);
    // An answer that declines the payout has been shown by now, but it sets no counter status and
    // does not load the page again.
    if (effect.Done) {
        // The total shows with its currency already.
        CounterStatus().Tell(PaidOutStatusText(
            QStringLiteral("Account withdrawal %1").arg(WithdrawalId), labTotal->text(), {}));
        CppWebBrowser1->Navigate(TClientPayout::WithdrawalPage());
    }
    return effect.Done;
}

void TF_ACPayout::edReceiptCodeChange() {
    // Also runs when EnableEntry empties the field. The entry is disabled by then, so isEnabled()
    // keeps the button off whatever the length.
    EnableButton(btnReceiptCode, ReceiptCodeButton,
                 edReceiptCode->isEnabled() && edReceiptCode->text().size() == ReceiptCodeLength);
}

void TF_ACPayout::btnReceiptCodeClick() {
    // After a failure the window stays open with the receipt code and the withdrawal in place, so
    // the agent can correct the code and try again.
    if (CompletePayout(AppTextStrings().Text(TClientPayout::CompletedText)))
        accept();
}

bool TF_ACPayout::memForceKeyPress(QChar key) {
    // With a MinCommentLength of 10, say, a key pressed at a MemoLength of 10 leaves the button
    // off, and one pressed at 11 turns it on.
    const QString before = memForce->toPlainText();
    if (!TClientPayout::MemoTakes(before, key))
        return true;
    // The rule looks at the text as it was before the key.
    EnableButton(btnForce, ForceButton, TClientPayout::MemoLength(before) > MinCommentLength);
    return false;
}

void TF_ACPayout::memForceChange() {
    // Pasted text is cut at the limit too.
    const QString text = memForce->toPlainText();
    const QString cut = TClientPayout::CutMemo(text);
    if (cut == text)
        return;
    // setPlainText() emits textChanged, so this handler is entered again; that inner call returns
    // as soon as CutMemo finds nothing left to cut.
    memForce->setPlainText(cut);
    // Setting the text puts the cursor at the start, so it is moved back to where typing goes on.
    memForce->moveCursor(QTextCursor::End);
}

void TF_ACPayout::btnForceClick() {
    TF_ForcePayout dialog(this);
    // The dialog must have its values before the fields are cleared below: clearing edReqCode runs
    // edReqCodeChange, which empties the memo and resets WithdrawalId and WithdrawalCents.
    dialog.Comment = memForce->toPlainText();
    dialog.WithdrawalId = WithdrawalId;
    dialog.NetCents = WithdrawalCents;
    edReqCode->clear();
    edReceiptCode->clear();
    // Whatever the agent chose there, this payout is over.
    done(platform::RunModal(dialog) == QDialog::Accepted ? QDialog::Accepted : QDialog::Rejected);
}

void TF_ACPayout::btnCloseClick() {
    reject();
}

void TF_ACPayout::Timer1Timer() {
    // The timer is not single-shot and would fire again, so it is stopped before the window
    // closes.
    Timer1->stop();
    reject();
}
