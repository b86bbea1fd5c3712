/*
 * Shows the stored application settings and passes the agent's actions to Editor, which does the
 * storing. The controls are built with their design captions; FormShow then puts in the server's
 * texts and the stored values, so it has to run before the dialog is used. Clicks on the odds
 * form, the logo box and the logo button store at once, whereas printer type and ESC/POS set-up
 * are only read from the controls in btnOkClick. Every way of cancelling ends in btnCancelClick,
 * which lets Editor put the logo file back.
 */
#include "settings/windows/ApplicationSettings.h"

#include "controls/ColorRef.h"
#include "controls/DesignControls.h"
#include "controls/RadioGroup.h"
#include "platform/PrintSurface.h"
#include "platform/widgets/Messages.h"
#include "platform/widgets/PrinterSetupDialog.h"
#include "settings/AppTextStrings.h"
#include "settings/Caption.h"
#include "settings/RegistryTermApp.h"
#include "settings/TextIds.h"
#include "settings/windows/EscPosSettingsPanel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr TCaption TitleCaption{TextIds::SettingsTitle, "Application Settings"};
constexpr TCaption MsgTextCaption{TextIds::SettingsInfo,
                                  "Please select a printer for printing receipts. Also "
                                  "indicate if the selected printer is a till-roll printer "
                                  "or sheet printer."};
constexpr TCaption SetSlipPrinterCaption{TextIds::SelectReceiptPrinter, "Select Receipt Printer"};
constexpr TCaption SelPrnPromptCaption{TextIds::SelectedPrinter, "Selected Receipt Printer: "};
constexpr TCaption NoPrinterCaption{TextIds::NoPrinter, "No printer selected"};
constexpr TCaption PrinterTypeCaption{
    300, " You must indicate if the receipt printer is a till roll printer or not."};
// The order is fixed by TillRollItem and SheetItem below, which are positions in this array.
constexpr TCaption PrinterTypeItems[] = {{301, "Till Roll Printer"}, {302, "Sheet Printer"}};
constexpr TCaption SelLogoCaption{TextIds::LogoFile, "Logo File: "};
constexpr TCaption SheetLogoFileCaption{TextIds::SelectLogo, "Select Logo"};
constexpr TCaption OddsTypeCaption{TextIds::OddsType, "Odds Type"};
// An item's position plus one is the odds form that gets stored, so "UK" at position 1 is stored
// as 2. Reordering the items would change the meaning of settings already stored. The text numbers
// need not be consecutive.
constexpr TCaption OddsTypeItems[] = {{350, "Decimal"}, {351, "UK"}, {363, "US"}};
constexpr TCaption OkCaption{TextIds::Ok, "OK"};
constexpr TCaption CancelCaption{TextIds::Cancel, "Cancel"};
constexpr TCaption LogoPositionCaption{TextIds::LogoPosition, "Logo Position"};
constexpr TCaption LogoPositionItems[] = {{407, "Above Text"}, {408, "Below Text"}};
constexpr TCaption AlignmentCaption{TextIds::Alignment, "Alignment"};
constexpr TCaption AlignmentItems[] = {{409, "Left"}, {410, "Centre"}, {411, "Right"}};
constexpr TCaption TouchScreenCaption{TextIds::TouchScreen, "Touch Screen"};

const QString SheetPrnLogoCaption = QStringLiteral("Sheet Printer Logo");
const QString BtnColorCaption = QStringLiteral("Button Colour");
constexpr int TillRollItem = 0;
constexpr int SheetItem = 1;

// N is deduced from the array, so a group gets exactly as many items as its array holds.
template <std::size_t N> QStringList Designs(const TCaption (&captions)[N]) {
    QStringList designs;
    for (const TCaption& caption : captions)
        designs.append(caption.DesignText());
    return designs;
}

// Expects the array the group was built from, since item i of the group gets the text of items[i].
// Each item falls back to its design caption separately, so a partly filled store still leaves no
// item blank.
template <std::size_t N>
void ShowCaptions(TRadioGroup& group, const TCaption& title, const TCaption (&items)[N]) {
    group.SetCaption(title.Shown());
    for (std::size_t i = 0; i < N; ++i)
        group.SetItemCaption(int(i), items[i].Shown());
}

template <std::size_t N>
TRadioGroup* NewRadioGroup(const TCaption& title, const TCaption (&items)[N], int columns,
                           const QRect& place, QWidget* parent) {
    auto* group = new TRadioGroup(title.DesignText(), Designs(items), columns, parent);
    group->setGeometry(place);
    return group;
}

// A panel that the form carries but never shows or lets be used.
QWidget* NewHiddenPanel(const QRect& place, QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setGeometry(place);
    // Being disabled and hidden passes on to the controls placed on the panel, so the groups, box
    // and button created there need no such calls of their own.
    panel->setEnabled(false);
    panel->hide();
    return panel;
}

} // namespace

const QString TF_ApplicationSettings::LogoDialogTitle = QStringLiteral("Select Logo Graphics File");
// Pairs of a description and its patterns, separated by bars, with semicolons between the patterns
// of one pair; there are three pairs here.
const QString TF_ApplicationSettings::LogoFilter =
    QStringLiteral("All (*.jpg;*.bmp)|*.jpg;*.bmp|Jpg Image(*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp");

// The two panels serve as parents of controls created after them. Members are initialised in the
// order the class declares them, not in the order of this list, so the class has to declare each
// panel before its controls. Editor takes its key from RegTermApp(), so the terminal's settings
// must be installed before the dialog is created.
TF_ApplicationSettings::TF_ApplicationSettings(QWidget* owner, int btnTextColor)
    : TTerminalDialog(owner),
      labMsgText(NewLabel(MsgTextCaption.DesignText(), QRect(16, 10, 448, 44), this)),
      btnSetSlipPrinter(
          NewButton(SetSlipPrinterCaption.DesignText(), QRect(16, 60, 200, 30), this)),
      labSelPrnPrompt(NewLabel(SelPrnPromptCaption.DesignText(), QRect(16, 100, 170, 22), this)),
      labPrnName(NewLabel(NoPrinterCaption.DesignText(), QRect(190, 100, 274, 22), this)),
      rgPrinterType(
          NewRadioGroup(PrinterTypeCaption, PrinterTypeItems, 1, QRect(16, 128, 448, 84), this)),
      cbEnDisSheetPrnLogo(NewCheckBox(SheetPrnLogoCaption, QRect(16, 222, 240, 24), this)),
      labSelLogo(NewLabel(SelLogoCaption.DesignText(), QRect(16, 252, 90, 22), this)),
      labSheetPrnLogoFile(NewLabel(QString(), QRect(110, 252, 354, 22), this)),
      btnSheetLogoFile(NewButton(SheetLogoFileCaption.DesignText(), QRect(16, 280, 200, 30), this)),
      rgOddsType(NewRadioGroup(OddsTypeCaption, OddsTypeItems, 3, QRect(16, 320, 448, 60), this)),
      panEscPos(new TEscPosSettingsPanel(this)),
      btnOk(NewButton(OkCaption.DesignText(), QRect(256, 548, 100, 32), this)),
      btnCancel(NewButton(CancelCaption.DesignText(), QRect(364, 548, 100, 32), this)),
      panLogoPlacement(NewHiddenPanel(QRect(16, 440, 448, 84), this)),
      rgLogoPosition(NewRadioGroup(LogoPositionCaption, LogoPositionItems, 1, QRect(0, 0, 200, 84),
                                   panLogoPlacement)),
      rgLogoAlignment(NewRadioGroup(AlignmentCaption, AlignmentItems, 1, QRect(208, 0, 240, 84),
                                    panLogoPlacement)),
      panTouchScreen(NewHiddenPanel(QRect(16, 530, 448, 40), this)),
      cbTouchScreen(
          NewCheckBox(TouchScreenCaption.DesignText(), QRect(0, 8, 200, 24), panTouchScreen)),
      btnBtnColor(NewButton(BtnColorCaption, QRect(208, 4, 160, 30), panTouchScreen)),
      PrnSetupDlg(new platform::TPrinterSetupDialog(this)), Editor(RegTermApp().AppKey) {
    setObjectName(QStringLiteral("F_ApplicationSettings"));
    setWindowTitle(TitleCaption.DesignText());
    setFixedSize(480, 594);
    // The panel reaches from 390 to 538 and so covers the place of panLogoPlacement (440 to 524)
    // and the top of panTouchScreen (from 530), which also runs into the buttons at 548. Showing
    // either hidden panel would need a new layout.
    panEscPos->setGeometry(16, 390, 448, 148);
    labMsgText->setWordWrap(true);
    labSheetPrnLogoFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette colour = btnBtnColor->palette();
    colour.setColor(QPalette::ButtonText, ColorFromColorRef(btnTextColor));
    btnBtnColor->setPalette(colour);

    OpenDlg.Title = LogoDialogTitle;
    OpenDlg.Filter = LogoFilter;
    OpenDlg.FileMustExist = true;

    connect(rgOddsType, &TRadioGroup::Click, this, &TF_ApplicationSettings::rgOddsTypeClick);
    // The clicked signal comes from the user's action and not from setChecked, so filling the box
    // in FormShow stores nothing through this handler.
    connect(cbEnDisSheetPrnLogo, &QCheckBox::clicked, this,
            &TF_ApplicationSettings::cbEnDisSheetPrnLogoClick);
    connect(btnSheetLogoFile, &QPushButton::clicked, this,
            &TF_ApplicationSettings::btnSheetLogoFileClick);
    connect(btnSetSlipPrinter, &QPushButton::clicked, this,
            &TF_ApplicationSettings::btnSetSlipPrinterClick);
    // Changing the type only adapts the ESC/POS panel; the type itself is stored by btnOkClick.
    connect(rgPrinterType, &TRadioGroup::Click, this,
            [this] { panEscPos->SetTillRoll(rgPrinterType->ItemIndex() == TillRollItem); });
    connect(btnOk, &QPushButton::clicked, this, &TF_ApplicationSettings::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TF_ApplicationSettings::btnCancelClick);
}

TF_ApplicationSettings::~TF_ApplicationSettings() = default;

// Runs at each showing, so texts downloaded since the last one appear. The captions of the sheet
// logo box and the colour button have no text number and stay as built.
void TF_ApplicationSettings::SetCaptions() {
    setWindowTitle(TitleCaption.Shown());
    SetCaption(labMsgText, MsgTextCaption);
    SetCaption(btnSetSlipPrinter, SetSlipPrinterCaption);
    SetCaption(labSelPrnPrompt, SelPrnPromptCaption);
    ShowCaptions(*rgPrinterType, PrinterTypeCaption, PrinterTypeItems);
    // The colon is added only to a text from the server: "Logo" becomes "Logo:". The design
    // caption brings its own and is shown unchanged.
    labSelLogo->setText(SelLogoCaption.Shown(QStringLiteral(":")));
    SetCaption(btnSheetLogoFile, SheetLogoFileCaption);
    ShowCaptions(*rgOddsType, OddsTypeCaption, OddsTypeItems);
    SetCaption(btnOk, OkCaption);
    SetCaption(btnCancel, CancelCaption);
    ShowCaptions(*rgLogoPosition, LogoPositionCaption, LogoPositionItems);
    ShowCaptions(*rgLogoAlignment, AlignmentCaption, AlignmentItems);
    SetCaption(cbTouchScreen, TouchScreenCaption);
}

void TF_ApplicationSettings::FormShow() {
    SetCaptions();
    // This call also writes: it may store a default logo or turn the logo on, and it starts the
    // period that Cancel can undo.
    const TApplicationSettingsEditor::TShown stored =
        Editor.Show(QCoreApplication::applicationDirPath());
    rgOddsType->SetItemIndex(stored.OddsIndex);
    // SetCaptions leaves this label alone because it holds either a printer's name or the text for
    // none, which is known only after Editor.Show.
    labPrnName->setText(stored.PrinterName.isEmpty() ? NoPrinterCaption.Shown()
                                                     : stored.PrinterName);
    rgPrinterType->SetItemIndex(stored.SheetPrinter ? SheetItem : TillRollItem);
    panEscPos->Show(stored.EscPos, stored.EscPosOptions);
    panEscPos->SetTillRoll(!stored.SheetPrinter);
    cbEnDisSheetPrnLogo->setChecked(stored.LogoTicked);
    labSheetPrnLogoFile->setText(stored.LogoFile);
}

void TF_ApplicationSettings::rgOddsTypeClick() {
    // Stored at once, and Cancel does not take it back.
    Editor.OddsTypeChosen(rgOddsType->ItemIndex());
}

void TF_ApplicationSettings::cbEnDisSheetPrnLogoClick() {
    Editor.LogoTicked(cbEnDisSheetPrnLogo->isChecked());
}

// For a logo "C:/shop/Logo01.jpg" the dialog starts in "C:/shop". Closing it without a pick leaves
// both the label and the store unchanged.
void TF_ApplicationSettings::btnSheetLogoFileClick() {
    // The dialog opens where the logo in force lies.
    OpenDlg.InitialDir = QFileInfo(labSheetPrnLogoFile->text()).absolutePath();
    if (!OpenDlg.Execute(this))
        return;
    // The file is in force from here on, without waiting for OK; Editor remembers the one before
    // the first pick for Cancel.
    Editor.LogoChosen(OpenDlg.FileName);
    labSheetPrnLogoFile->setText(OpenDlg.FileName);
}

void TF_ApplicationSettings::btnSetSlipPrinterClick() {
    if (!PrnSetupDlg->Execute())
        return;
    // The print surface is asked only after the setup dialog was accepted. Index and list are read
    // together, because the index has a meaning only within that list.
    platform::TPrintSurface& surface = platform::PrintSurface();
    labPrnName->setText(Editor.PrinterChosen(surface.PrinterIndex(), surface.Printers()));
}

// The order matters: Confirm already stores the printer's name and type, so the address is checked
// before it. Otherwise a wrong address would leave half of the settings stored with the dialog
// still open. The address counts only when the panel says the printer speaks ESC/POS.
void TF_ApplicationSettings::btnOkClick() {
    // A wrong address keeps the dialog open with everything as typed.
    if (const QString problem = EscPosAddressProblem(panEscPos->Options().Address);
        panEscPos->SpeaksEscPos() && !problem.isEmpty()) {
        platform::ShowMessage(problem);
        return;
    }
    if (!Editor.Confirm(rgPrinterType->ItemIndex() == TillRollItem)) {
        platform::ShowMessage(AppTextStrings().Text(TextIds::NoPrinterSelected));
        return;
    }
    // Done for a sheet printer as well; GetEscPosPrinter gives no printer while the type is not
    // till roll, whatever is stored here.
    Editor.ConfirmEscPos(panEscPos->SpeaksEscPos(), panEscPos->Options());
    accept();
}

void TF_ApplicationSettings::btnCancelClick() {
    Editor.Cancel();
    // The qualified call is needed: a plain reject() would reach the override below, which calls
    // this method again without end.
    QDialog::reject();
}

// QDialog calls this for the Escape key and when the window is closed, so both put the logo back
// just as the Cancel button does.
void TF_ApplicationSettings::reject() {
    btnCancelClick();
}
