#include "accounts/windows/OpenClientAC.h"

#include "accounts/NewAccountReceipt.h"
#include "accounts/windows/DiallingCodeList.h"
#include "betting/CountryListKeys.h"
#include "betting/MobileNumberEntry.h"
#include "comms/HttpConnection.h"
#include "controls/DesignControls.h"
#include "controls/EnterKey.h"
#include "controls/KeyPressHook.h"
#include "controls/PlainCaption.h"
#include "controls/TabOrder.h"
#include "controls/TerminalButton.h"
#include "foundation/DateTime.h"
#include "foundation/Errors.h"
#include "foundation/TextUtils.h"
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
#include "settings/windows/PictureButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr TCaption TitleCaption{TextIds::OpenAccountTitle, "Open Client Account"};
constexpr TCaption HelpCaption{TextIds::AccountHelp, "Help text for AC"};
constexpr TCaption EuOnlyCaption{TextIds::EuOnly, "Europe Only"};
constexpr TCaption TeleCodesCaption{TextIds::ChangeCountryCode, "Select country code"};
constexpr TCaption IntPhoneCodeCaption{TextIds::CountryCode, "Country Code"};
constexpr TCaption NumberCaption{TextIds::Number, "Number"};
constexpr TCaption MobNumCaption{TextIds::MobileNumber, "Mobile Number: "};
constexpr TCaption EmailCaption{TextIds::Email, "EMail Address: "};
constexpr TCaption UserNameCaption{TextIds::UserName, "User Name: "};
constexpr TCaption OkCaption{TextIds::Ok, "OK"};
constexpr TCaption CloseCaption{TextIds::Exit, "Close"};
constexpr int UserNameMaxLength = 20;

} // namespace

TF_OpenClientAC::TF_OpenClientAC(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      memHelp(new QPlainTextEdit(HelpCaption.DesignText(), this)),
      cbEuOnly(NewCheckBox(EuOnlyCaption.DesignText(), QRect(16, 112, 200, 24), this)),
      cbTeleCodes(new QComboBox(this)),
      labIntPhoneCode(NewLabel(IntPhoneCodeCaption.DesignText(), QRect(150, 176, 110, 22), this)),
      edIntTelCode(NewEdit(QRect(150, 200, 80, 26), this)),
      labNumber(NewLabel(NumberCaption.DesignText(), QRect(240, 176, 110, 22), this)),
      labMobNum(NewLabel(MobNumCaption.DesignText(), QRect(16, 202, 130, 22), this)),
      edMobNum(NewEdit(QRect(240, 200, 200, 26), this)),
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
    cbEuOnly->setChecked(true);
    cbTeleCodes->setGeometry(16, 142, 424, 26);
    cbTeleCodes->setPlaceholderText(TeleCodesCaption.DesignText());
    ShowAsValue(edIntTelCode);
    edUserName->setMaxLength(UserNameMaxLength);
    btnOk->setEnabled(false);
    labAmount->hide();
    edAmount->hide();
    Memo2->hide();

    new TKeyPressHook(edMobNum, [](QChar key) {
        return key != u'\r' && !TMobileNumberEntry::NumberKeyAccepted(key);
    });
    new TKeyPressHook(cbTeleCodes, [this](QChar key) { return cbTeleCodesKeyPress(key); });
    new TEnterKey(this); // the opening takes an Enter on its own button
    connect(cbEuOnly, &QCheckBox::clicked, this, &TF_OpenClientAC::cbEuOnlyClick);
    connect(cbTeleCodes, &QComboBox::activated, this, &TF_OpenClientAC::cbTeleCodesChange);
    connect(edMobNum, &QLineEdit::textChanged, this, &TF_OpenClientAC::edMobNumChange);
    connect(edUserName, &QLineEdit::textChanged, this, &TF_OpenClientAC::edUserNameChange);
    connect(edEmail, &QLineEdit::textChanged, this, &TF_OpenClientAC::edEmailChange);
    connect(btnOk, &QPushButton::clicked, this, &TF_OpenClientAC::btnOkClick);
    connect(btnClose, &QPushButton::clicked, this, &TF_OpenClientAC::btnCloseClick);
}

TF_OpenClientAC::~TF_OpenClientAC() = default;

void TF_OpenClientAC::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown)
        return;
    shown = true;
    FormShow();
}

void TF_OpenClientAC::FormShow() {
    // A request of this kind whose outcome is unknown is settled before a new one.
    TMoneyCheckPrompt::OfferCheck(TMoneyKind::NewAccount);
    setWindowTitle(TitleCaption.Shown());
    memHelp->setPlainText(HelpCaption.Shown());
    cbEuOnly->setText(PlainCaption(EuOnlyCaption.Shown()));
    cbTeleCodes->setPlaceholderText(TeleCodesCaption.Shown());
    labIntPhoneCode->setText(IntPhoneCodeCaption.Shown());
    labNumber->setText(NumberCaption.Shown());
    labMobNum->setText(MobNumCaption.Shown());
    labEmail->setText(EmailCaption.Shown());
    labUserName->setText(UserNameCaption.Shown());
    btnOk->setText(PlainCaption(OkCaption.Shown()));
    btnClose->setText(PlainCaption(CloseCaption.Shown()));

    OkButton = NewPictureButton(btnOk);
    CloseButton = NewPictureButton(btnClose);
    UpdateOk();

    cbEuOnly->setChecked(RegTermApp().GetTeleAreaIntl());
    SetVisualTabOrder(*this);
    LoadDiallingCodesOrClose();
    edMobNum->setFocus();
}

void TF_OpenClientAC::LoadDiallingCodesOrClose() {
    if (!LoadDiallingCodes())
        CloseWithoutDiallingCodes(*this);
}

bool TF_OpenClientAC::LoadDiallingCodes() {
    if (!FillDiallingCodes(*cbTeleCodes, cbEuOnly->isChecked()))
        return false;
    edIntTelCode->setText(HttpConnection().DefaultDialCode);
    return true;
}

void TF_OpenClientAC::cbEuOnlyClick() {
    RegTermApp().SetTeleAreaIntl(cbEuOnly->isChecked());
    LoadDiallingCodesOrClose();
}

void TF_OpenClientAC::cbTeleCodesChange() {
    edIntTelCode->setText(TailAfterComma(cbTeleCodes->currentText()));
    edMobNum->setEnabled(true);
    edMobNum->setFocus();
}

bool TF_OpenClientAC::cbTeleCodesKeyPress(QChar key) {
    if (key == u'\r')
        return false; // Enter is the window's: it moves on
    if (SelectCountryByKey(*cbTeleCodes, key))
        cbTeleCodesChange();
    return true; // the key itself is never typed
}

void TF_OpenClientAC::edMobNumChange() {
    UpdateOk();
}

void TF_OpenClientAC::edUserNameChange() {
    UpdateOk();
}

void TF_OpenClientAC::edEmailChange() {
    const QString userName = Entry().UserNameFromEmail();
    if (userName != edUserName->text())
        edUserName->setText(userName);
}

void TF_OpenClientAC::UpdateOk() {
    const bool ready = Entry().Complete();
    btnOk->setEnabled(ready);
    if (OkButton)
        OkButton->SetEnabled(ready);
}

TNewAccountEntry TF_OpenClientAC::Entry() const {
    return {edIntTelCode->text(), edMobNum->text(), edUserName->text(), edEmail->text()};
}

void TF_OpenClientAC::btnOkClick() {
    // An opening never closes the window: the agent may open the next account.
    setResult(QDialog::Rejected);
    const TNewAccountEntry entry = Entry();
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
    if (entry.UserName.trimmed().isEmpty())
        edUserName->setText(outcome.UserName);
    platform::ShowMessage(outcome.Message);
    if (!outcome.Opened)
        return; // the entries stay for correction
    edIntTelCode->setText(HttpConnection().DefaultDialCode);
    PrintReceipt();
    // The account exists from here on, printed or not: the entries go.
    edMobNum->clear();
    edUserName->clear();
    edEmail->clear();
}

void TF_OpenClientAC::PrintReceipt() {
    const TNewAccountSlip slip{DateTimeText(platform::Now()), PhoneText, edUserName->text(),
                               edEmail->text()};
    PrintBookedReceipt(
        {TReceiptKind::NewAccount, slip.UserName},
        [&slip] {
            TReceiptPrinter printer(RegTermApp().AppKey);
            TNewAccountReceipt(slip).Print(printer);
        },
        QStringLiteral("The new account of ") + slip.UserName);
}

void TF_OpenClientAC::btnCloseClick() {
    reject();
}
