#include "accounts/windows/PayoutBetWin.h"

#include "accounts/windows/ButtonEnabling.h"
#include "comms/WebSession.h"
#include "controls/DesignControls.h"
#include "controls/EnterKey.h"
#include "controls/KeyPressHook.h"
#include "controls/ScanKeys.h"
#include "controls/TabOrder.h"
#include "controls/TerminalButton.h"
#include "ledger/windows/MoneyCheckPrompt.h"
#include "platform/widgets/Messages.h"
#include "printing/CashDrawer.h"
#include "printing/CounterStatus.h"
#include "printing/ReceiptCode.h"
#include "settings/AppTextStrings.h"
#include "settings/Caption.h"
#include "settings/TextIds.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <exception>
#include <utility>

namespace {

constexpr TCaption TitleCaption{TextIds::PayoutTitle, "Payout"};
constexpr TCaption ReceiptNoCaption{TextIds::ReceiptNo, "Receipt Number:"};
constexpr TCaption AmountCaption{TextIds::Amount, "Amount:"};
constexpr TCaption GetWinCaption{TextIds::GetWin, "Receipt"};
constexpr TCaption OkCaption{TextIds::PayoutButton, "Payout"};
constexpr TCaption CancelCaption{TextIds::Cancel, "Cancel"};

} // namespace

TF_PayoutBetWin::TF_PayoutBetWin(QWidget* owner)
    : TTerminalDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      labReceiptNo(NewLabel(ReceiptNoCaption.DesignText(), QRect(24, 28, 130, 22), this)),
      edReceiptNo(NewEdit(QRect(160, 26, 180, 26), this)),
      labAmount(NewLabel(AmountCaption.DesignText(), QRect(24, 72, 130, 22), this)),
      edAmount(NewEdit(QRect(160, 70, 180, 26), this)),
      btnGetWin(NewButton(GetWinCaption.DesignText(), QRect(360, 22, 130, 35), this)),
      btnOk(NewButton(OkCaption.DesignText(), QRect(60, 130, 130, 35), this)),
      btnCancel(NewButton(CancelCaption.DesignText(), QRect(240, 130, 130, 35), this)),
      Memo1(new QPlainTextEdit(this)), BitBtn3(NewButton(QString(), QRect(), this)) {
    setObjectName(QStringLiteral("F_PayoutBetWin"));
    setWindowTitle(TitleCaption.DesignText());
    setFixedSize(510, 190);
    ShowAsValue(edAmount);
    btnGetWin->setEnabled(false);
    btnOk->setEnabled(false);
    Memo1->hide();
    BitBtn3->hide();

    // Receipt numbers are digits and a point. Enter is a press on the lookup button, which an
    // empty field leaves disabled.
    TKeyPressHook::AcceptOnly(edReceiptNo, QStringLiteral("0123456789."), [this] {
        if (btnGetWin->isEnabled())
            btnGetWinClick();
    });
    // A scanner types a letter the field refuses, then the number and Enter, faster than any
    // hand: held back from the letter on, so the field never sees the letter.
    new TScanKeyFilter(
        edReceiptNo, TScanKeyFilter::TMode::Hold, [this](const QString& code) { ScanCode(code); },
        &TReceiptCode::IsPrefix);
    // Enter moves on from field to button; the payout takes an Enter on its own button.
    new TEnterKey(this);
    connect(edReceiptNo, &QLineEdit::textChanged, this, &TF_PayoutBetWin::edReceiptNoChange);
    connect(btnGetWin, &QPushButton::clicked, this, &TF_PayoutBetWin::btnGetWinClick);
    connect(btnOk, &QPushButton::clicked, this, &TF_PayoutBetWin::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TF_PayoutBetWin::btnCancelClick);
}

TF_PayoutBetWin::~TF_PayoutBetWin() = default;

void TF_PayoutBetWin::FormShow() {
    // A request of this kind whose outcome is unknown is settled before a new one.
    TMoneyCheckPrompt::OfferCheck(TMoneyKind::WinPayout);
    setWindowTitle(TitleCaption.Shown());
    SetCaption(labReceiptNo, ReceiptNoCaption);
    SetCaption(labAmount, AmountCaption);
    SetCaption(btnGetWin, GetWinCaption);
    SetCaption(btnOk, OkCaption);
    SetCaption(btnCancel, CancelCaption);

    OkButton = Picture(btnOk);
    GetWinButton = Picture(btnGetWin);
    CancelButton = Picture(btnCancel);
    edReceiptNoChange();
    SetVisualTabOrder(*this);
    edReceiptNo->setFocus();
    if (!PendingScan.isEmpty())
        ScanCode(std::exchange(PendingScan, QString()));
}

void TF_PayoutBetWin::ScanCode(const QString& text) {
    const TReceiptCode code = TReceiptCode::Parse(text);
    if (!code.IsReceipt()) {
        platform::BeepAndShow(TWinPayout::NotAReceipt(code, text));
        return;
    }
    edAmount->clear();
    edReceiptNo->setText(code.Number);
    btnGetWinClick();
}

void TF_PayoutBetWin::edReceiptNoChange() {
    // An amount belongs to the receipt it was looked up for: another number needs a look-up
    // of its own before anything is paid.
    if (!LookedUpReceipt.isEmpty() && edReceiptNo->text() != LookedUpReceipt) {
        LookedUpReceipt.clear();
        edAmount->clear();
        EnablePayout(false);
    }
    const bool typed = !edReceiptNo->text().isEmpty();
    EnableButton(btnGetWin, GetWinButton, typed);
}

void TF_PayoutBetWin::EnablePayout(bool enabled) {
    EnableButton(btnOk, OkButton, enabled);
}

void TF_PayoutBetWin::ShowText(int n) {
    platform::ShowMessage(AppTextStrings().Text(n));
}

void TF_PayoutBetWin::btnGetWinClick() {
    EnablePayout(false);
    LookedUpReceipt.clear();
    try {
        const QString receiptNo = edReceiptNo->text();
        const TWinPayout::TLookup found = Payout.Lookup(receiptNo);
        if (!found.Payable) {
            ShowText(found.MessageText);
            return;
        }
        edAmount->setText(found.Amount);
        LookedUpReceipt = receiptNo;
        EnablePayout(true);
        // The amount is there to read; the next Enter pays it out.
        if (OkButton)
            OkButton->setFocus();
    } catch (const std::exception& error) {
        EnablePayout(false);
        platform::ShowMessage(QStringLiteral("ERROR: ") + QString::fromStdString(error.what()));
    }
}

void TF_PayoutBetWin::btnOkClick() {
    // The payout button never closes the window: the agent may pay out the next receipt.
    setResult(QDialog::Rejected);
    if (LookedUpReceipt.isEmpty())
        return;
    const TWinPayout::TPayout paid = Payout.Pay(LookedUpReceipt, edAmount->text());
    if (paid.Registered) {
        // The agent counts out what the screen and the status line say.
        const QString status =
            PaidOutStatusText(QStringLiteral("Win of receipt ") + LookedUpReceipt, edAmount->text(),
                              AgentData.Currency);
        CounterStatus().Tell(status);
        platform::ShowMessage(AppTextStrings().Text(paid.MessageText) + QStringLiteral("\n\n") +
                              status + u'.');
    } else if (paid.MessageText != 0)
        ShowText(paid.MessageText);
    else if (!paid.Message.isEmpty())
        platform::BeepAndShow(paid.Message);
    // Unanswered, the payout button stays for a retry, which the server answers truthfully.
    if (!paid.Answered)
        return;
    if (paid.Registered) {
        OpenDrawerForCash();
        edReceiptNo->clear();
        edAmount->clear();
    }
    LookedUpReceipt.clear();
    EnablePayout(false);
}

void TF_PayoutBetWin::btnCancelClick() {
    reject();
}
