#pragma once

#include "settings/Caption.h"

#include <QObject>
#include <QRect>
#include <QString>

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QWidget;

// A customer's mobile number as the deposit and the new-account windows take it: the
// "Europe Only" box, the list of countries with their dialling codes, the code of the chosen
// country (shown, never typed) and the number. Its controls sit where the window places them.
class TPhoneNumberEntry : public QObject {
    Q_OBJECT
public:
    struct TPlaces {
        QRect EuOnly;
        QRect CountryCodeLabel;
        QRect Countries;
        QRect Code;
        QRect NumberLabel;
        QRect Number;
    };
    // What the two windows' forms name differently.
    struct TDesign {
        TCaption CountryCode;
        TCaption Countries; // the empty list's prompt
    };
    struct TRules {
        // A key the number refuses beeps; otherwise it is dropped silently.
        bool RefusedKeyBeeps = true;
        // A reload of the codes keeps a code already there and empties the number; otherwise
        // it puts the terminal's own code back and leaves the number.
        bool ReloadKeepsCode = true;
    };

    // The controls are made in parent; window is the one that closes without the codes.
    TPhoneNumberEntry(QDialog& window, QWidget* parent, const TPlaces& places,
                      const TDesign& design, const TRules& rules);

    QCheckBox* cbEuOnly;
    QLabel* labCountryCode;
    QComboBox* cbIntTelCodes;
    QLineEdit* edIntTelCode;
    QLabel* labMobNum;
    QLineEdit* edMobNum;

    // The captions from the interface texts.
    void SetCaptions();
    // The box as the terminal setting has it, and its countries loaded.
    void Start();
    // Loads the countries of the box's choice; without them the number cannot be taken: the
    // agent is told and the window closes once its show has finished.
    void LoadDiallingCodesOrClose();
    // The terminal's own code, as the last load of the codes gave it.
    void PutOwnCode();

    void cbEuOnlyClick();
    void cbIntTelCodesChange();
    bool cbIntTelCodesKeyPress(QChar key);

private:
    QDialog& window;
    TDesign design;
    TRules rules;
    QString ownCode;
};
