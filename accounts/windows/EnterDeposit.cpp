/*
 * Takes a deposit for a customer named either by mobile number or by account, books it and prints
 * its receipt. Typing in one of the two entries locks the other, and each change of number,
 * account or amount works out anew whether OK may be pressed. OK takes a copy of the entries,
 * hands it to TDeposit::Place and, only when the deposit is booked, clears the window, opens the
 * drawer and goes on to the receipt. A deposit found booked by a ledger check prints through a
 * registered callback instead, and both ways meet in PrintSlip.
 */
#include "accounts/windows/EnterDeposit.h"

#include "accounts/DepositReceipt.h"
#include "accounts/windows/ButtonEnabling.h"
#include "accounts/windows/PhoneNumberEntry.h"
#include "controls/DesignControls.h"
#include "controls/EnterKey.h"
#include "controls/KeyPressHook.h"
#include "controls/TabOrder.h"
#include "controls/TerminalButton.h"
#include "foundation/Errors.h"
#include "foundation/TextUtils.h"
#include "ledger/MoneyLedger.h"
#include "ledger/windows/MoneyCheckPrompt.h"
#include "platform/Locale.h"
#include "platform/PrintSurface.h"
#include "platform/widgets/Messages.h"
#include "printing/CashDrawer.h"
#include "printing/ReceiptPrinter.h"
#include "printing/windows/ReceiptRetry.h"
#include "settings/AppTextStrings.h"
#include "settings/Caption.h"
#include "settings/RegistryTermApp.h"
#include "settings/TextIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Each caption pairs a text id with the wording the constructor uses; FormShow replaces that
// wording with what Shown() returns.
constexpr TCaption TitleCaption{TextIds::DepositTitle, "Enter Deposit"};
constexpr TCaption ClientCaption{TextIds::ClientDetails, "Client Details"};
constexpr TCaption HelpCaption{TextIds::DepositHelp,
                               "Please enter either Mobile phone number or Account."};
constexpr TCaption CustIDCaption{TextIds::CustomerId, "Account: "};
constexpr TCaption AmountCaption{TextIds::Amount, "Amount: "};
constexpr TCaption OkCaption{TextIds::Ok, "OK"};
constexpr TCaption CloseCaption{TextIds::Exit, "Close"};

const QColor Silver(192, 192, 192);

// The group's title stands off its frame by two blanks on either side.
QString GroupTitle(const QString& text) {
    return QStringLiteral("  ") + text + QStringLiteral("  ");
}

// An entry that is out of use is disabled and greyed.
void EnableEntry(QWidget* control, bool enabled) {
    control->setEnabled(enabled);
    QPalette palette = control->palette();
    const QColor colour = enabled ? QColor(Qt::white) : Silver;
    // Line edits paint their background from Base, a combo box in many styles from Button; setting
    // both lets one routine serve either kind.
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Button, colour);
    control->setPalette(palette);
}

} // namespace

// Members are initialised in the order the class declares them, whatever the order here. Phone
// must stay declared ahead of the members that copy its control pointers, and GBClientAcc ahead of
// the controls placed in it, or they would read a pointer not yet set.
TF_EnterDeposit::TF_EnterDeposit(QWidget* owner)
    : TTerminalDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      GBClientAcc(new QGroupBox(GroupTitle(ClientCaption.DesignText()), this)),
      labHepText(NewLabel(HelpCaption.DesignText(), QRect(12, 24, 400, 22), GBClientAcc)),
      Phone(new TPhoneNumberEntry(*this, GBClientAcc,
                                  {QRect(12, 52, 200, 24), QRect(12, 84, 130, 24),
                                   QRect(144, 84, 266, 24), QRect(144, 116, 60, 24),
                                   QRect(12, 116, 130, 24), QRect(210, 116, 200, 24)},
                                  {{TextIds::CountryCode, "Country Code: "},
                                   {TextIds::ChangeCountryCode, "Change Country Code"}},
                                  {.RefusedKeyBeeps = true, .ReloadKeepsCode = true})),
      cbEuOnly(Phone->cbEuOnly), labCountryCode(Phone->labCountryCode),
      cbIntTelCodes(Phone->cbIntTelCodes), edIntTelCode(Phone->edIntTelCode),
      labMobNum(Phone->labMobNum), edMobNum(Phone->edMobNum),
      labCustID(NewLabel(CustIDCaption.DesignText(), QRect(12, 148, 130, 24), GBClientAcc)),
      edCustID(NewEdit(QRect(144, 148, 266, 24), GBClientAcc)),
      labAmount(NewLabel(AmountCaption.DesignText(), QRect(24, 212, 130, 24), this)),
      edAmount(NewEdit(QRect(156, 212, 150, 24), this)),
      btnOk(NewButton(OkCaption.DesignText(), QRect(80, 260, 130, 35), this)),
      btnClose(NewButton(CloseCaption.DesignText(), QRect(240, 260, 130, 35), this)) {
    setObjectName(QStringLiteral("F_EnterDeposit"));
    setWindowTitle(TitleCaption.DesignText());
    setFixedSize(450, 315);
    GBClientAcc->setGeometry(10, 8, 430, 188);
    edMobNum->setProperty("tag", MobNumTag);
    edCustID->setProperty("tag", CustIDTag);
    edAmount->setProperty("tag", AmountTag);
    // Empty entries make no deposit; UpdateOk turns the button on once the entry is complete.
    btnOk->setEnabled(false);

    new TKeyPressHook(edCustID, [this](QChar key) { return edCustIDKeyPress(key); });
    // The point is accepted beside the locale's own separator, so under a comma locale both 12.50
    // and 12,50 can be typed.
    TKeyPressHook::AcceptOnly(edAmount,
                              QStringLiteral("0123456789.") + platform::Locale().decimalSeparator);
    new TEnterKey(this); // the deposit takes an Enter on its own button
    connect(edMobNum, &QLineEdit::textChanged, this, &TF_EnterDeposit::edMobNumChange);
    connect(edCustID, &QLineEdit::textChanged, this, &TF_EnterDeposit::edCustIDChange);
    connect(edAmount, &QLineEdit::textChanged, this, &TF_EnterDeposit::UpdateOk);
    connect(btnOk, &QPushButton::clicked, this, &TF_EnterDeposit::btnOkClick);
    connect(btnClose, &QPushButton::clicked, this, &TF_EnterDeposit::btnCloseClick);
}

TF_EnterDeposit::~TF_EnterDeposit() = default;

void TF_EnterDeposit::FormShow() {
    // A request of this kind whose outcome is unknown is settled before a new one.
    TMoneyCheckPrompt::OfferCheck(TMoneyKind::Deposit);
    setWindowTitle(TitleCaption.Shown());
    GBClientAcc->setTitle(GroupTitle(ClientCaption.Shown()));
    SetCaption(labHepText, HelpCaption);
    Phone->SetCaptions();
    SetCaption(labCustID, CustIDCaption);
    SetCaption(labAmount, AmountCaption);
    SetCaption(btnOk, OkCaption);
    SetCaption(btnClose, CloseCaption);

    // Picture comes before UpdateOk, so that the picture button is switched as well; while
    // OkButton is null, UpdateOk reaches btnOk alone.
    OkButton = Picture(btnOk);
    CloseButton = Picture(btnClose);
    UpdateOk();

    SetVisualTabOrder(*this);
    Phone->Start();
    edMobNum->setFocus(); // most deposits go to a mobile number of the shop's own country
}

// Turns small letters into capitals while typing: for "a" it inserts "A" itself and returns true,
// so that the key is not entered a second time. "A", digits and control keys equal their own upper
// case and are left to the edit with false. insert() replaces a selection just as a typed key
// does, and its textChanged runs edCustIDChange.
bool TF_EnterDeposit::edCustIDKeyPress(QChar key) {
    const QChar upper = key.toUpper();
    if (upper == key)
        return false;
    edCustID->insert(QString(upper));
    return true;
}

// A mobile number rules out an account: the account entry is usable only while the number is
// empty, and deleting the last digit gives it back.
void TF_EnterDeposit::edMobNumChange() {
    EnableEntry(edCustID, edMobNum->text().isEmpty());
    UpdateOk();
}

// The reverse of edMobNumChange; the country list is locked together with the number, because its
// code has a use only there.
void TF_EnterDeposit::edCustIDChange() {
    const bool free = edCustID->text().isEmpty();
    EnableEntry(edMobNum, free);
    EnableEntry(cbIntTelCodes, free);
    UpdateOk();
}

// TDepositEntry alone decides what is complete, on the same values that btnOkClick would place, so
// the button and the booking go by one rule.
void TF_EnterDeposit::UpdateOk() {
    const bool ready = Entry().Complete();
    EnableButton(btnOk, OkButton, ready);
}

// Returns copies of the texts, which is why btnOkClick can still print from its entry after
// ClearEntries has emptied the edits.
TDepositEntry TF_EnterDeposit::Entry() const {
    return {edIntTelCode->text(), edMobNum->text(), edCustID->text(), edAmount->text()};
}

void TF_EnterDeposit::btnOkClick() {
    // The deposit never closes the window: the agent may take the next one.
    setResult(QDialog::Rejected);
    const TDepositEntry entry = Entry();
    const TDeposit::TOutcome outcome = TDeposit::Place(entry);
    if (outcome.Result != TDeposit::TResult::Booked) {
        // Unanswered, the entries stay: OK again sends the same deposit, booked only once.
        if (outcome.Message.isEmpty())
            return;
        // Failed and Unknown sound a beep ahead of the message; any other refusal is shown without
        // one.
        if (outcome.Result == TDeposit::TResult::Failed ||
            outcome.Result == TDeposit::TResult::Unknown)
            platform::Beep();
        platform::ShowMessage(outcome.Message);
        return;
    }
    // PrintReceipt reads these two members, so they must be set before it runs.
    ReceiptNo = outcome.ReceiptNo;
    TransTimeText = outcome.TransTimeText;
    // The money is on the account from here on: entries left in place would invite the same
    // deposit a second time.
    ClearEntries();
    // Comes ahead of the time check, so the drawer call is reached for a booked deposit even when
    // no receipt follows.
    OpenDrawerForCash();
    // A time error ends the click here: nothing is printed and the ledger entry is not marked as
    // printed.
    if (!outcome.TimeError.isEmpty()) {
        platform::ShowMessage(outcome.TimeError);
        return;
    }
    PrintReceipt(entry);
    MoneyLedger().MarkPrinted(outcome.Entry.Id);
}

void TF_EnterDeposit::PrintReceipt(const TDepositEntry& entry) {
    // The wire amount has a decimal point whatever the agent's locale.
    PrintSlip({TransTimeText, ReceiptNo, labCustID->text(), entry.CustomerText(), entry.Amount},
              QString::number(ReceiptNo), ToCents(entry.WireAmount().toDouble()));
}

// Needs no open window, so the ledger's check can use it too. The printing step holds slip by
// reference and must therefore run before this function returns. The last argument names the
// deposit in words: receipt 4711 gives "The deposit (receipt 4711)".
bool TF_EnterDeposit::PrintSlip(const TDepositSlip& slip, const QString& receipt,
                                qint64 amountCents) {
    return PrintBookedReceipt(
        {TReceiptKind::Deposit, receipt, amountCents},
        [&slip] {
            TReceiptPrinter printer(RegTermApp().AppKey);
            TDepositReceipt(slip).Print(printer);
        },
        QStringLiteral("The deposit (receipt %1)").arg(receipt));
}

// The callback captures nothing, so it may outlive any deposit window. It takes the account
// caption from CustIDCaption, where PrintReceipt reads the label of the open window.
void TF_EnterDeposit::InstallLedgerReceipt() {
    // A deposit found booked by a check away from this window prints from what the ledger
    // kept of it.
    TMoneyCheckPrompt::SetReceiptPrint(TMoneyKind::Deposit, [](const TLedgerEntry& booked) {
        // An EKalvioError from rebuilding the slip or from printing it is told to the agent and
        // turned into false, not printed, so it does not pass into the ledger check that made the
        // call.
        try {
            return PrintSlip(TDeposit::BookedSlip(booked, CustIDCaption.Shown()),
                             booked.Answer.Number, booked.Answer.AmountCents);
        } catch (const EKalvioError& error) {
            platform::ShowMessage(error.Message);
            return false;
        }
    });
}

// Clearing an edit that holds text fires its change handler, so the entry that was locked is freed
// again along the way. The last UpdateOk settles the button even when no edit had text to lose.
// The country code is left alone for the next customer.
void TF_EnterDeposit::ClearEntries() {
    edMobNum->clear();
    edCustID->clear();
    edAmount->clear();
    UpdateOk();
}

void TF_EnterDeposit::btnCloseClick() {
    reject();
}
