#pragma once

#include "platform/widgets/OpenDialog.h"
#include "settings/ApplicationSettingsEditor.h"
#include "settings/windows/TerminalDialog.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TEscPosSettingsPanel;
class TRadioGroup;

namespace platform {
class TPrinterSetupDialog;
}

// The application settings dialog: the receipt printer and its kind (a till-roll printer may
// speak ESC/POS), the logo of fixture printouts and the odds form. Most choices are stored as the
// agent makes them; the receipt printer's name and kind only by OK, which needs a receipt printer
// to be known.
class TF_ApplicationSettings : public TTerminalDialog {
    Q_OBJECT
public:
    // btnTextColor: the picture buttons' text colour (registry form), kept for the colour
    // button of the hidden touch-screen panel.
    TF_ApplicationSettings(QWidget* owner, int btnTextColor);
    ~TF_ApplicationSettings() override;

    static const QString LogoDialogTitle;
    static const QString LogoFilter;

    QLabel* labMsgText;
    QPushButton* btnSetSlipPrinter;
    QLabel* labSelPrnPrompt;
    QLabel* labPrnName;
    TRadioGroup* rgPrinterType;
    QCheckBox* cbEnDisSheetPrnLogo;
    QLabel* labSelLogo;
    QLabel* labSheetPrnLogoFile;
    QPushButton* btnSheetLogoFile;
    TRadioGroup* rgOddsType;
    TEscPosSettingsPanel* panEscPos;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    // On the form, hidden and disabled: they only receive their captions.
    QWidget* panLogoPlacement;
    TRadioGroup* rgLogoPosition;
    TRadioGroup* rgLogoAlignment;
    QWidget* panTouchScreen;
    QCheckBox* cbTouchScreen;
    QPushButton* btnBtnColor;

    platform::TOpenDialog OpenDlg;
    platform::TPrinterSetupDialog* PrnSetupDlg;
    TApplicationSettingsEditor Editor;

    void FormShow() override;
    void rgOddsTypeClick();
    void cbEnDisSheetPrnLogoClick();
    void btnSheetLogoFileClick();
    void btnSetSlipPrinterClick();
    void btnOkClick();
    void btnCancelClick();

    // Escape and the close box end the dialog as Cancel does.
    void reject() override;

private:
    void SetCaptions();
};
