/*
 * Takes the agent's entries for a new client account, sends them to be opened and prints a slip
 * for an account that was opened. The fields are the store of what was typed: Entry() reads them
 * afresh for the change handlers and for btnOkClick. FormShow puts in the current captions, makes
 * the picture buttons and loads the dialling codes through Phone. After an opening the slip is
 * printed from the fields and PhoneText, and only then are the fields emptied. The print step that
 * InstallLedgerReceipt registers shares PrintSlip and needs no window.
 */
#include "accounts/windows/OpenClientAC.h"

#include "accounts/NewAccountReceipt.h"
#include "accounts/windows/ButtonEnabling.h"
#include "accounts/windows/PhoneNumberEntry.h"
#include "controls/DesignControls.h"
#include "controls/EnterKey.h"
#include "controls/TabOrder.h"
#include "controls/TerminalButton.h"
#include "foundation/DateTime.h"
#include "foundation/Errors.h"
#include "ledger/windows/MoneyCheckPrompt.h"
#include "platform/Clock.h"
#include "platform/PrintSurface.h"
#include "platform/widgets/Messages.h"
#include "printing/ReceiptPrinter.h"
#include "printing/windows/ReceiptRetry.h"
#include "settings/AppTextStrings.h"
#include "settings/Caption.h"
#include "settings/RegistryTermApp.h"
#include "settings/TextIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr TCaption TitleCaption{TextIds::OpenAccountTitle, "Open Client Account"};
constexpr TCaption HelpCaption{TextIds::AccountHelp, "Help text for AC"};
constexpr TCaption NumberCaption{TextIds::Number, "Number"};
constexpr TCaption EmailCaption{TextIds::Email, "EMail Address: "};
constexpr TCaption UserNameCaption{TextIds::UserName, "User Name: "};
constexpr TCaption OkCaption{TextIds::Ok, "OK"};
constexpr TCaption CloseCaption{TextIds::Exit, "Close"};
constexpr int UserNameMaxLength = 20;

} // namespace

// Members are initialised in the order the header declares them, and aliases such as cbEuOnly and
// edMobNum copy pointers out of Phone, so Phone must stay declared before them. The controls are
// children of this window, which deletes them.
TF_OpenClientAC::TF_OpenClientAC(QWidget* owner)
    : TTerminalDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      memHelp(new QPlainTextEdit(HelpCaption.DesignText(), this)),
      Phone(new TPhoneNumberEntry(*this, this,
                                  {QRect(16, 112, 200, 24), QRect(150, 176, 110, 22),
                                   QRect(16, 142, 424, 26), QRect(150, 200, 80, 26),
                                   QRect(16, 202, 130, 22), QRect(240, 200, 200, 26)},
                                  {{TextIds::CountryCode, "Country Code"},
                                   {TextIds::ChangeCountryCode, "Select country code"}},
                                  {.RefusedKeyBeeps = false, .ReloadKeepsCode = false})),
      cbEuOnly(Phone->cbEuOnly), cbTeleCodes(Phone->cbIntTelCodes),
      labIntPhoneCode(Phone->labCountryCode), edIntTelCode(Phone->edIntTelCode),
      labNumber(NewLabel(NumberCaption.DesignText(), QRect(240, 176, 110, 22), this)),
      labMobNum(Phone->labMobNum), edMobNum(Phone->edMobNum),
      labEmail(NewLabel(EmailCaption.DesignText(), QRect(16, 240, 130, 22), this)),
      edEmail(NewEdit(QRect(150, 238, 290, 26), this)),
      labUserName(NewLabel(UserNameCaption.DesignText(), QRect(16, 278, 130, 22), this)),
      edUserName(NewEdit(QRect(150, 276, 290, 26), this)),
      btnOk(NewButton(OkCaption.DesignText(), QRect(80, 330, 130, 35), this)),
      btnClose(NewButton(CloseCaption.DesignText(), QRect(260, 330, 130, 35), this)),
      labAmount(NewLabel(QString(), QRect(), this)), edAmount(NewEdit(QRect(), this)),
      Memo2(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("F_OpenClientAC"));
    setWindowTitle(TitleCaption.DesignText());
    setFixedSize(460, 385);
    memHelp->setGeometry(16, 12, 428, 92);
    memHelp->setReadOnly(true);
    memHelp->setFocusPolicy(Qt::ClickFocus); // to read, not a stop on the way to the fields
    // QLineEdit applies the limit to setText as well: a 25-character name filled in by code keeps
    // its first 20.
    edUserName->setMaxLength(UserNameMaxLength);
    btnOk->setEnabled(false);
    labAmount->hide();
    edAmount->hide();
    Memo2->hide();

    new TEnterKey(this); // the opening takes an Enter on its own button
    connect(edMobNum, &QLineEdit::textChanged, this, &TF_OpenClientAC::edMobNumChange);
    connect(edUserName, &QLineEdit::textChanged, this, &TF_OpenClientAC::edUserNameChange);
    connect(edEmail, &QLineEdit::textChanged, this, &TF_OpenClientAC::edEmailChange);
    connect(btnOk, &QPushButton::clicked, this, &TF_OpenClientAC::btnOkClick);
    connect(btnClose, &QPushButton::clicked, this, &TF_OpenClientAC::btnCloseClick);
}

TF_OpenClientAC::~TF_OpenClientAC() = default;

void TF_OpenClientAC::FormShow() {
    // A request of this kind whose outcome is unknown is settled before a new one.
    TMoneyCheckPrompt::OfferCheck(TMoneyKind::NewAccount);
    setWindowTitle(TitleCaption.Shown());
    memHelp->setPlainText(HelpCaption.Shown());
    Phone->SetCaptions();
    SetCaption(labNumber, NumberCaption);
    SetCaption(labEmail, EmailCaption);
    SetCaption(labUserName, UserNameCaption);
    SetCaption(btnOk, OkCaption);
    SetCaption(btnClose, CloseCaption);

    // The picture must exist before UpdateOk, which hands OkButton to EnableButton.
    OkButton = Picture(btnOk);
    CloseButton = Picture(btnClose);
    UpdateOk();

    SetVisualTabOrder(*this);
    // When the codes cannot be loaded, Start only queues the window's close, so the rest of this
    // method still runs.
    Phone->Start();
    edMobNum->setFocus();
}

void TF_OpenClientAC::edMobNumChange() {
    UpdateOk();
}

void TF_OpenClientAC::edUserNameChange() {
    UpdateOk();
}

void TF_OpenClientAC::edEmailChange() {
    const QString userName = Entry().UserNameFromEmail();
    // A changed name fires edUserNameChange, which updates the OK button. An equal name is not
    // written again, which leaves the cursor where it is.
    if (userName != edUserName->text())
        edUserName->setText(userName);
}

void TF_OpenClientAC::UpdateOk() {
    const bool ready = Entry().Complete();
    EnableButton(btnOk, OkButton, ready);
}

TNewAccountEntry TF_OpenClientAC::Entry() const {
    // All four are strings, so two swapped fields would still compile: the order is code, number,
    // user name, e-mail address.
    return {edIntTelCode->text(), edMobNum->text(), edUserName->text(), edEmail->text()};
}

void TF_OpenClientAC::btnOkClick() {
    // An opening never closes the window: the agent may open the next account.
    setResult(QDialog::Rejected);
    const TNewAccountEntry entry = Entry();
    // Kept now because PutOwnCode runs before PrintReceipt. With 44 chosen and 49 as the own code,
    // the code field already reads 49 when the slip is printed, but this text was made from the
    // entry with 44.
    PhoneText = entry.PhoneText();
    const TOpenAccount::TOutcome outcome = TOpenAccount::Open(entry);
    if (outcome.Unknown) {
        // The entries stay: OK again sends the same request, which opens no second account.
        platform::BeepAndShow(outcome.Message);
        return;
    }
    if (!outcome.Answered && outcome.Message.isEmpty())
        return; // the open request was checked first, and the agent told; the entries stay
    if (!outcome.Answered) {
        platform::ShowMessage(outcome.Message);
        reject();
        return;
    }
    // A name left empty or made only of spaces is replaced by the one in the outcome. It goes into
    // the field because PrintReceipt reads the name from there; a refused opening shows it too.
    if (entry.UserName.trimmed().isEmpty())
        edUserName->setText(outcome.UserName);
    platform::ShowMessage(outcome.Message);
    if (!outcome.Opened)
        return; // the entries stay for correction
    Phone->PutOwnCode();
    // Must come before the clears: the slip takes the user name and e-mail address from the
    // fields.
    PrintReceipt();
    // The account exists from here on, printed or not: the entries go.
    edMobNum->clear();
    edUserName->clear();
    edEmail->clear();
}

namespace {

// Returns what PrintBookedReceipt reports. The print step holds slip by reference, so it may run
// only while this call lasts; each run makes its own TReceiptPrinter.
bool PrintSlip(const TNewAccountSlip& slip) {
    return PrintBookedReceipt(
        {TReceiptKind::NewAccount, slip.UserName},
        [&slip] {
            TReceiptPrinter printer(RegTermApp().AppKey);
            TNewAccountReceipt(slip).Print(printer);
        },
        QStringLiteral("The new account of ") + slip.UserName);
}

} // namespace

void TF_OpenClientAC::PrintReceipt() {
    PrintSlip({DateTimeText(platform::Now()), PhoneText, edUserName->text(), edEmail->text()});
}

void TF_OpenClientAC::InstallLedgerReceipt() {
    // The callback captures nothing, so it depends on no window. The clock is read when it runs,
    // so the slip gets the time of printing, not of registration.
    TMoneyCheckPrompt::SetReceiptPrint(TMoneyKind::NewAccount, [](const TLedgerEntry& booked) {
        return PrintSlip(TOpenAccount::BookedSlip(booked, DateTimeText(platform::Now())));
    });
}

void TF_OpenClientAC::btnCloseClick() {
    reject();
}
