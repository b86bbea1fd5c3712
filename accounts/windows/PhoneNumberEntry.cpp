/*
 * Takes a mobile number in two parts: a dialling code, set from the country list or from the
 * terminal's own code, and a number typed by hand. A load reads the Europe box, refills the list,
 * then treats code and number by the rules the window passed in. The window must call Start first,
 * since the list and ownCode are empty until a load succeeds. Mouse and keyboard choices both end
 * in cbIntTelCodesChange.
 */
#include "accounts/windows/PhoneNumberEntry.h"

#include "betting/DiallingCodes.h"
#include "betting/windows/CountryListKeys.h"
#include "betting/MobileNumberEntry.h"
#include "controls/DesignControls.h"
#include "controls/KeyPressHook.h"
#include "controls/PlainCaption.h"
#include "foundation/TextUtils.h"
#include "platform/widgets/Messages.h"
#include "settings/RegistryTermApp.h"
#include "settings/TextIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

constexpr TCaption EuOnlyCaption{TextIds::EuOnly, "Europe Only"};
constexpr TCaption MobNumCaption{TextIds::MobileNumber, "Mobile Number: "};

} // namespace

TPhoneNumberEntry::TPhoneNumberEntry(QDialog& window, QWidget* parent, const TPlaces& places,
                                     const TDesign& design, const TRules& rules)
    : QObject(parent), cbEuOnly(NewCheckBox(EuOnlyCaption.DesignText(), places.EuOnly, parent)),
      labCountryCode(NewLabel(design.CountryCode.DesignText(), places.CountryCodeLabel, parent)),
      cbIntTelCodes(new QComboBox(parent)), edIntTelCode(NewEdit(places.Code, parent)),
      labMobNum(NewLabel(MobNumCaption.DesignText(), places.NumberLabel, parent)),
      edMobNum(NewEdit(places.Number, parent)), window(window), design(design), rules(rules) {
    cbEuOnly->setChecked(true);
    cbIntTelCodes->setGeometry(places.Countries);
    cbIntTelCodes->setPlaceholderText(design.Countries.DesignText());
    ShowAsValue(edIntTelCode);

    if (rules.RefusedKeyBeeps)
        TKeyPressHook::AcceptOnly(edMobNum, QStringLiteral("0123456789."));
    else
        new TKeyPressHook(edMobNum, [](QChar key) {
            // True drops the key. Enter is let through for the window to act on.
            return key != u'\r' && !TMobileNumberEntry::NumberKeyAccepted(key);
        });
    new TKeyPressHook(cbIntTelCodes, [this](QChar key) { return cbIntTelCodesKeyPress(key); });
    // clicked and activated report the user's actions only, so setChecked in Start and
    // setCurrentIndex in a load do not run these handlers. Otherwise Start could write the setting
    // back and load twice.
    connect(cbEuOnly, &QCheckBox::clicked, this, &TPhoneNumberEntry::cbEuOnlyClick);
    connect(cbIntTelCodes, &QComboBox::activated, this, &TPhoneNumberEntry::cbIntTelCodesChange);
}

void TPhoneNumberEntry::SetCaptions() {
    cbEuOnly->setText(PlainCaption(EuOnlyCaption.Shown()));
    labCountryCode->setText(design.CountryCode.Shown());
    cbIntTelCodes->setPlaceholderText(design.Countries.Shown());
    labMobNum->setText(MobNumCaption.Shown());
}

void TPhoneNumberEntry::Start() {
    cbEuOnly->setChecked(RegTermApp().GetTeleAreaIntl());
    LoadDiallingCodesOrClose();
}

void TPhoneNumberEntry::LoadDiallingCodesOrClose() {
    const TDiallingCodes codes = TDiallingCodes::Load(cbEuOnly->isChecked());
    if (!codes.Loaded) {
        for (const QString& message : codes.FailureMessages(window.windowTitle()))
            platform::ShowMessage(message);
        // A window hidden inside its own show stays up: it closes once the show has finished.
        QTimer::singleShot(0, &window, &QDialog::reject);
        return;
    }
    // A failed load never gets here, so it leaves the old list, code and number as they were.
    cbIntTelCodes->clear();
    cbIntTelCodes->addItems(codes.Countries);
    // addItems on an emptied list selects its first entry, which this undoes.
    cbIntTelCodes->setCurrentIndex(-1); // none chosen: the number goes out with the code shown
    ownCode = codes.OwnCode;
    if (!rules.ReloadKeepsCode) {
        PutOwnCode();
        return;
    }
    // With 49 as the own code and 44 chosen, a reload keeps 44; a first load finds the field empty
    // and puts 49.
    if (edIntTelCode->text().isEmpty())
        PutOwnCode();
    edMobNum->clear();
}

void TPhoneNumberEntry::PutOwnCode() {
    edIntTelCode->setText(ownCode);
}

void TPhoneNumberEntry::cbEuOnlyClick() {
    // Saved before the load, so the choice stays even when the load fails.
    RegTermApp().SetTeleAreaIntl(cbEuOnly->isChecked());
    LoadDiallingCodesOrClose();
}

void TPhoneNumberEntry::cbIntTelCodesChange() {
    edIntTelCode->setText(TailAfterComma(cbIntTelCodes->currentText()));
    edMobNum->setEnabled(true);
    edMobNum->setFocus();
}

bool TPhoneNumberEntry::cbIntTelCodesKeyPress(QChar key) {
    if (key == u'\r')
        return false; // Enter is the window's: it moves on
    // A choice made by code does not raise activated, so the handler is called here.
    if (SelectCountryByKey(*cbIntTelCodes, key))
        cbIntTelCodesChange();
    return true; // the key itself is never typed
}
