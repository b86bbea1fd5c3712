/*
 * Asks, once a bet is placed, whether the customer gets a printed receipt or an SMS, and sends the
 * SMS itself; printing is left to the caller, who learns the choice from PrintedReceiptChosen.
 * FormShow reads the printer settings, sets the starting choice and loads the country codes, and
 * FormClose releases what FormShow made. EnableSms switches the window between the two choices.
 * The OK state follows the typed number for an SMS and is simply on for a print. PrinterChosen
 * decides whether printing can be chosen and what closing the window means.
 */
#include "betting/windows/SelectReceiptType.h"

#include "betting/DiallingCodes.h"
#include "betting/MobileNumberEntry.h"
#include "betting/windows/CountryListKeys.h"
#include "controls/DesignControls.h"
#include "controls/EnterKey.h"
#include "controls/KeyPressHook.h"
#include "controls/PlainCaption.h"
#include "controls/RadioGroup.h"
#include "controls/TerminalButton.h"
#include "foundation/TextUtils.h"
#include "platform/widgets/Messages.h"
#include "platform/widgets/ModalRunner.h"
#include "platform/widgets/PrinterSetupDialog.h"
#include "settings/Caption.h"
#include "settings/RegistryPrinterCfg.h"
#include "settings/RegistryTermApp.h"
#include "settings/TextIds.h"
#include "settings/windows/PictureButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Each caption has a design text, used while the window is built, and a shown text, which
// SetCaptions puts in its place when the window opens.
constexpr TCaption TitleCaption{TextIds::ReceiptTypeTitle, "Receipt"};
constexpr TCaption SelectTypeCaption{TextIds::SelectType, "Select SMS-Receipt or Print Receipt"};
constexpr TCaption PrintItemCaption{TextIds::PrintItem, "Print Receipt"};
constexpr TCaption SmsItemCaption{TextIds::SmsItem, "Send SMS"};
constexpr TCaption EuOnlyCaption{TextIds::EuOnly, "Europe Only"};
constexpr TCaption CountryCodeCaption{TextIds::CountryCode, "Country Code: "};
constexpr TCaption IntTelCodesCaption{TextIds::ChangeCountryCode, "Change Country Code"};
constexpr TCaption MobNumCaption{TextIds::MobileNumber, "Mobile Number: "};
constexpr TCaption OkCaption{TextIds::Ok, "OK"};
const QString NoReceiptQuestion =
    QStringLiteral("The bet is placed. Close without giving the customer a receipt?");

const QColor Unused(237, 237, 237);

// The group's title stands off its frame by two blanks on either side.
QString GroupTitle(const QString& text) {
    return QStringLiteral("  ") + text + QStringLiteral("  ");
}

// Sets two palette roles because the function serves both a line edit, whose field is painted with
// Base, and a combo box, which many styles paint with Button.
void SetBaseColour(QWidget* control, const QColor& colour) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Button, colour);
    control->setPalette(palette);
}

} // namespace

// The SMS controls are children of panMobNumber, so switching that panel off disables them
// together. The window starts on SMS with OK off; the stored settings are not read until FormShow.
TF_SelectReceiptType::TF_SelectReceiptType(QWidget* owner, const QString& betIdText)
    : TTerminalDialog(owner),
      rgSelectType(new TRadioGroup(GroupTitle(SelectTypeCaption.DesignText()),
                                   {PrintItemCaption.DesignText(), SmsItemCaption.DesignText()}, 2,
                                   this)),
      panMobNumber(new QWidget(this)),
      cbEuOnly(NewCheckBox(EuOnlyCaption.DesignText(), QRect(8, 4, 200, 24), panMobNumber)),
      labCountryCode(
          NewLabel(CountryCodeCaption.DesignText(), QRect(8, 36, 120, 24), panMobNumber)),
      cbIntTelCodes(new QComboBox(panMobNumber)),
      labMobNum(NewLabel(MobNumCaption.DesignText(), QRect(8, 68, 120, 24), panMobNumber)),
      edIntTelCode(new QLineEdit(panMobNumber)), edMobNum(new QLineEdit(panMobNumber)),
      btnOk(NewButton(OkCaption.DesignText(), QRect(150, 240, 130, 35), this)),
      BitBtn1(NewButton(QStringLiteral("Close"), QRect(300, 240, 75, 25), this)),
      PrnSetupDlg(new platform::TPrinterSetupDialog(this)), BetIdText(betIdText) {
    setObjectName(QStringLiteral("F_SelectReceiptType"));
    setWindowTitle(TitleCaption.DesignText());
    setFixedSize(430, 290);
    rgSelectType->setGeometry(10, 8, 410, 56);
    rgSelectType->SetItemIndex(SmsItem);
    panMobNumber->setGeometry(10, 72, 410, 100);
    cbEuOnly->setChecked(true);
    cbIntTelCodes->setGeometry(130, 36, 270, 24);
    cbIntTelCodes->setPlaceholderText(IntTelCodesCaption.DesignText());
    edIntTelCode->setGeometry(130, 68, 60, 24);
    ShowAsValue(edIntTelCode);
    edMobNum->setGeometry(196, 68, 204, 24);
    btnOk->setEnabled(false);
    BitBtn1->hide();

    // Connected after the starting values are set, so none of the handlers runs during
    // construction.
    connect(rgSelectType, &TRadioGroup::Click, this, &TF_SelectReceiptType::rgSelectTypeClick);
    // This signal and the combo box's activated come from the user alone. Setting the box or the
    // list from code therefore neither saves the setting nor loads the codes again.
    connect(cbEuOnly, &QCheckBox::clicked, this, &TF_SelectReceiptType::cbEuOnlyClick);
    connect(cbIntTelCodes, &QComboBox::activated, this, &TF_SelectReceiptType::cbIntTelCodesChange);
    connect(edMobNum, &QLineEdit::textChanged, this, &TF_SelectReceiptType::edMobNumChange);
    connect(btnOk, &QPushButton::clicked, this, &TF_SelectReceiptType::btnOkClick);
    // Enter confirms the choice once it is complete (a whole number for the SMS).
    new TEnterKey(this, btnOk);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    // A hook that returns true swallows the key; false lets it through to the control.
    new TKeyPressHook(cbIntTelCodes, [this](QChar key) { return cbIntTelCodesKeyPress(key); });
    new TKeyPressHook(edMobNum, [this](QChar key) { return edMobNumKeyPress(key); });
}

TF_SelectReceiptType::~TF_SelectReceiptType() = default;

// Reads the radio group and not the dialog's result, so each way of closing must leave the group
// on the right item.
bool TF_SelectReceiptType::PrintChosen() const {
    return rgSelectType->ItemIndex() == PrintItem;
}

// QDialog's accept and reject both end here, which makes it the one place to release what FormShow
// made.
void TF_SelectReceiptType::done(int result) {
    FormClose();
    QDialog::done(result);
}

// With a printer, closing counts as choosing the print, so the customer still gets a receipt.
// Without one the agent must confirm leaving with none, and a No keeps the window open.
void TF_SelectReceiptType::reject() {
    if (PrinterChosen) {
        rgSelectType->SetItemIndex(PrintItem);
        accept();
        return;
    }
    if (platform::Messages().AskYesNo(NoReceiptQuestion) == platform::TAnswer::Yes)
        QDialog::reject();
}

void TF_SelectReceiptType::FormShow() {
    // Comes first because PrinterChosen is read from it below; FormClose frees it again.
    printerCfg = std::make_unique<TRegistryPrinterCfg>(RegTermApp().AppKey);
    OkButton = NewPictureButton(btnOk);
    OkButton->SetCaption(PlainCaption(OkCaption.Shown()));
    SetOkEnabled(false);

    PrinterChosen = printerCfg->GetPrnTypeSelected();
    if (PrinterChosen) {
        rgSelectType->SetItemIndex(RegTermApp().GetReceiptType());
        cbEuOnly->setChecked(RegTermApp().GetTeleAreaIntl());
    } else {
        // Without a printer SMS is the one choice left, so the group is locked on it.
        rgSelectType->SetItemIndex(SmsItem);
        rgSelectType->setEnabled(false);
    }
    EnableSms(rgSelectType->ItemIndex() == SmsItem);
    SetCaptions();
    // Comes last: it reads the Europe-only box set above, and on failure it may switch the choice
    // to print. It also runs when print is chosen, so the list is ready if the agent changes to
    // SMS.
    LoadCountryCodes();
}

void TF_SelectReceiptType::FormClose() {
    printerCfg.reset();
    delete OkButton;
    // Set to null because SetCaptions, SetOkEnabled and EnableSms test this pointer before they
    // use it.
    OkButton = nullptr;
}

void TF_SelectReceiptType::SetCaptions() {
    setWindowTitle(TitleCaption.Shown());
    // LoadCountryCodes runs after this in FormShow and may replace the text with the line of the
    // agent's own country.
    cbIntTelCodes->setPlaceholderText(IntTelCodesCaption.Shown());
    cbEuOnly->setText(PlainCaption(EuOnlyCaption.Shown()));
    if (OkButton)
        OkButton->SetCaption(PlainCaption(OkCaption.Shown()));
    labMobNum->setText(MobNumCaption.Shown());
    labCountryCode->setText(CountryCodeCaption.Shown());
    rgSelectType->SetCaption(GroupTitle(SelectTypeCaption.Shown()));
    rgSelectType->SetItemCaption(PrintItem, PrintItemCaption.Shown());
    rgSelectType->SetItemCaption(SmsItem, SmsItemCaption.Shown());
}

// Keeps btnOk and the picture button made from it in step. The picture button exists only between
// FormShow and FormClose, hence the test.
void TF_SelectReceiptType::SetOkEnabled(bool enabled) {
    btnOk->setEnabled(enabled);
    if (OkButton)
        OkButton->SetEnabled(enabled);
}

void TF_SelectReceiptType::EnableSms(bool on) {
    panMobNumber->setEnabled(on);
    if (on) {
        edMobNum->clear();
        SetBaseColour(edMobNum, Qt::white);
        SetBaseColour(cbIntTelCodes, Qt::white);
        // Must follow the clear: emptying a filled field runs edMobNumChange, which sets OK by its
        // own rule, and emptying a blank one sends no signal at all.
        SetOkEnabled(false);
    } else {
        SetBaseColour(edMobNum, Unused);
        SetBaseColour(cbIntTelCodes, Unused);
        // A print needs no further input, so OK is on at once and takes the focus.
        SetOkEnabled(true);
        if (OkButton)
            OkButton->setFocus();
    }
}

void TF_SelectReceiptType::LoadCountryCodes() {
    const TDiallingCodes codes = TDiallingCodes::Load(cbEuOnly->isChecked());
    if (codes.Loaded) {
        cbIntTelCodes->clear();
        cbIntTelCodes->addItems(codes.Countries);
        // The list names the country of the code that goes out: chosen when it is in this
        // group, else shown in the empty list's place.
        const QString& own = codes.OwnLine;
        // A country outside the loaded group is not found, and the resulting -1 leaves the list
        // without a selection.
        cbIntTelCodes->setCurrentIndex(own.isEmpty() ? -1 : int(codes.Countries.indexOf(own)));
        cbIntTelCodes->setPlaceholderText(own.isEmpty() ? IntTelCodesCaption.Shown() : own);
        // Each load puts the agent's own code back, replacing one picked from the list before.
        edIntTelCode->setText(codes.OwnCode);
        UpdateFullMobileNumber();
        return;
    }
    platform::ShowMessageIfAny(codes.Fault);
    platform::ShowMessage(AppTextStrings().Text(TextIds::ConnectionFailed));
    // Without codes the choice falls back to print where there is a printer; otherwise the window
    // stays on SMS with the list and code it had.
    if (PrinterChosen) {
        rgSelectType->SetItemIndex(PrintItem);
        EnableSms(false);
    }
}

void TF_SelectReceiptType::cbEuOnlyClick() {
    // Stored so that FormShow can restore the box the next time the window opens with a printer
    // selected.
    RegTermApp().SetTeleAreaIntl(cbEuOnly->isChecked());
    LoadCountryCodes();
}

void TF_SelectReceiptType::cbIntTelCodesChange() {
    // The code is cut from the text of the chosen line, so the lines in the list must keep the
    // form that TailAfterComma expects.
    edIntTelCode->setText(TailAfterComma(cbIntTelCodes->currentText()));
    UpdateFullMobileNumber();
    edMobNum->setFocus();
}

bool TF_SelectReceiptType::cbIntTelCodesKeyPress(QChar key) {
    if (key == u'\r')
        return false; // Enter is the window's (TEnterKey)
    // A selection made from code does not send activated, so the change handler has to be called
    // here.
    if (SelectCountryByKey(*cbIntTelCodes, key))
        cbIntTelCodesChange();
    return true; // the key itself is never typed
}

bool TF_SelectReceiptType::edMobNumKeyPress(QChar key) {
    if (key == u'\r' || TMobileNumberEntry::NumberKeyAccepted(key))
        return false;
    platform::Beep();
    return true;
}

void TF_SelectReceiptType::UpdateFullMobileNumber() {
    FullMobileNumber = TMobileNumberEntry::FullNumber(edIntTelCode->text(), edMobNum->text());
}

void TF_SelectReceiptType::edMobNumChange() {
    UpdateFullMobileNumber();
    // OK depends on the typed number alone; the country code is not checked here.
    SetOkEnabled(TMobileNumberEntry::NumberComplete(edMobNum->text()));
}

void TF_SelectReceiptType::rgSelectTypeClick() {
    EnableSms(rgSelectType->ItemIndex() == SmsItem);
    if (rgSelectType->ItemIndex() != PrintItem || PrinterChosen)
        return;
    platform::ShowMessage(AppTextStrings().Text(TextIds::NoPrinter));
    // Asked again after the message, so a printer selected in the meantime lets the print choice
    // stand.
    PrinterChosen = printerCfg && printerCfg->GetPrnTypeSelected();
    if (!PrinterChosen) {
        // Closing on "print" would leave the customer without any receipt.
        rgSelectType->SetItemIndex(SmsItem);
        // Undoes the switch to print made at the top of this handler; the number field is emptied
        // again and OK goes off.
        EnableSms(true);
    }
}

void TF_SelectReceiptType::btnOkClick() {
    if (PrintChosen()) {
        accept();
        return;
    }
    // The window closes only when the SMS was sent. After a failure it stays open, so the agent
    // can correct the number, try again or choose to print.
    if (SendSmsReceipt()) {
        platform::ShowMessage(AppTextStrings().Text(TextIds::SmsSent));
        accept();
        return;
    }
    platform::ShowMessage(smsRequestFailed ? AppTextStrings().Text(TextIds::ConnectionFailed)
                                           : SmsMessage);
}

bool TF_SelectReceiptType::SendSmsReceipt() {
    // The code may have changed after the number was typed.
    UpdateFullMobileNumber();
    const TSmsReceipt::TOutcome outcome = sms.Send(BetIdText, FullMobileNumber);
    SmsMessage = sms.SmsMessage;
    // Tells a request that failed from one the server answered without sending, so btnOkClick
    // knows whether to show the connection text or SmsMessage.
    smsRequestFailed = outcome == TSmsReceipt::TOutcome::Failed;
    return outcome == TSmsReceipt::TOutcome::Sent;
}

// The dialog's result is not used: false covers both an SMS that was sent and an agent who left
// without a receipt.
bool PrintedReceiptChosen(QWidget* owner, int betId) {
    TF_SelectReceiptType window(owner, QString::number(betId));
    platform::RunModal(window);
    return window.PrintChosen();
}
