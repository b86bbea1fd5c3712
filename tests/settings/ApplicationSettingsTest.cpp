/*
 * Drives the settings dialog through its widgets and then reads the settings store to see what was
 * written, and at which moment. A test puts stored values, texts, printers and dialog answers in
 * place first, because Show builds a new dialog from the store as it stands then. Two groups of
 * settings behave differently: the odds form, the logo and the index of a picked printer are
 * stored while the dialog is open, whereas the printer's name, its type and the ESC/POS options
 * wait for OK. Nested dialogs take their answers from queues, and messages collect in
 * messages.Shown.
 */
#include "SettingsFixture.h"

#include "controls/RadioGroup.h"
#include "platform/RecordingPrintSurface.h"
#include "platform/widgets/ModalRunner.h"
#include "platform/widgets/OpenDialog.h"
#include "platform/widgets/PrinterSetupDialog.h"
#include "settings/AppTextStrings.h"
#include "settings/windows/ApplicationSettings.h"
#include "settings/windows/EscPosSettingsPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <functional>

namespace {

using platform::TRegData;

const QString NoPrinterText = QStringLiteral("Please select a receipt printer and its type first.");

// The dialog with everything it reaches outside scripted: the store of SettingsTest, the
// interface texts on it, the installed printers of a recording surface, the printer setup and
// logo dialogs answered by the test.
class ApplicationSettingsTest : public SettingsTest {
protected:
    // Calling it again replaces the dialog, so the second one shows what was stored meanwhile. The
    // new dialog is constructed before the assignment destroys the old one, so tests that show
    // twice end the first dialog beforehand. References to widgets of the old dialog are dead
    // afterwards.
    TF_ApplicationSettings& Show() {
        dialog = std::make_unique<TF_ApplicationSettings>(nullptr, 0xFFFF);
        // show returns at once, unlike a modal run, so the test keeps control and clicks the
        // widgets itself.
        dialog->show();
        return *dialog;
    }
    // Text 304, for example, goes under "TEXTSTRING(304)". The tests store their texts before
    // Show, as they expect the captions to be in place once the dialog is up.
    void StoreText(int n, const QString& text) {
        texts.StoreText(QStringLiteral("TEXTSTRING(%1)").arg(n), text);
    }
    // The agent picks the printer at row in the printer setup dialog and confirms it.
    void QueuePrinterChoice(int row) {
        // The row is captured by value, because the answer runs later, when the setup dialog opens
        // and this function has long returned.
        modal.QueueFor<platform::TPrinterSetupDialog>([row](platform::TPrinterSetupDialog& setup) {
            setup.lbPrinters->setCurrentRow(row);
            setup.btnOk->click();
        });
    }
    // The default logo is expected beside the running executable, here the test program, so the
    // path is built at run time.
    static QString DefaultLogo() {
        return QDir(QCoreApplication::applicationDirPath()).filePath("Logo01.jpg");
    }
    // Dereferences the optional unchecked, so the value must exist: put there by the test, or
    // written by Show, which stores the default logo on a fresh store.
    TRegData StoredLogo() { return *Stored(keys::Printers, "SheetLogoFileName"); }

    // The order of the members matters: the texts are declared before the object that installs
    // them, and the dialog comes last, so it is destroyed first, while the texts, the runner and
    // the surface still exist.
    TAppTextStrings texts{QStringLiteral("Kalvio")};
    platform::ScopedAppObject<TAppTextStrings> installedTexts{texts};
    platform::TScriptedModalRunner modal;
    platform::TRecordingPrintSurface surface;
    platform::TScriptedOpenDialogs openDialogs;
    std::unique_ptr<TF_ApplicationSettings> dialog;
};

// Showing the dialog already writes to a fresh store: the default logo path is there afterwards
// without a click. The box is unticked although the stored flag is 1, so the two must not be taken
// for the same value.
TEST_F(ApplicationSettingsTest, TheFirstShowingOnAFreshInstallation) {
    Show();
    EXPECT_EQ(dialog->windowTitle(), "Application Settings");
    EXPECT_EQ(dialog->labPrnName->text(), "No printer selected");
    EXPECT_EQ(dialog->rgPrinterType->ItemIndex(), 0);
    EXPECT_EQ(dialog->rgOddsType->ItemIndex(), 0);
    EXPECT_EQ(dialog->labSheetPrnLogoFile->text(), DefaultLogo());
    EXPECT_FALSE(dialog->cbEnDisSheetPrnLogo->isChecked());
    EXPECT_EQ(StoredLogo(), Str(DefaultLogo()));
    EXPECT_EQ(Stored(keys::Printers, "SheetLogoSelected"), Int(1));
    EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST_F(ApplicationSettingsTest, CaptionsComeFromTheInterfaceTextsAsPlainText) {
    using Read = std::function<QString(TF_ApplicationSettings&)>;
    // A row pairs a text number with the widget that must show it. The markup and the ampersand in
    // some texts check that nothing is interpreted on the way to the screen.
    const struct {
        int number;
        QString text;
        Read read;
        // Filled in just where the widget should hold something else than the stored text; empty
        // means the same. Text 297 needs its ampersand doubled, as a single one on a button marks
        // a shortcut letter, and text 362 gains a colon.
        QString shown;
    } cases[] = {
        {349, "Settings <b>now</b>", [](auto& d) { return d.windowTitle(); }, ""},
        {296, "Pick a <i>printer</i>", [](auto& d) { return d.labMsgText->text(); }, ""},
        {297, "Printer & type", [](auto& d) { return d.btnSetSlipPrinter->text(); },
         "Printer && type"},
        {298, "Receipt printer:", [](auto& d) { return d.labSelPrnPrompt->text(); }, ""},
        {299, "None yet", [](auto& d) { return d.labPrnName->text(); }, ""},
        {300, "Kind", [](auto& d) { return d.rgPrinterType->title(); }, ""},
        {301, "Roll", [](auto& d) { return d.rgPrinterType->Item(0)->text(); }, ""},
        {302, "Sheet", [](auto& d) { return d.rgPrinterType->Item(1)->text(); }, ""},
        {362, "Logo", [](auto& d) { return d.labSelLogo->text(); }, "Logo:"},
        {361, "Choose logo", [](auto& d) { return d.btnSheetLogoFile->text(); }, ""},
        {348, "Odds", [](auto& d) { return d.rgOddsType->title(); }, ""},
        {350, "Dec", [](auto& d) { return d.rgOddsType->Item(0)->text(); }, ""},
        {351, "Fractional", [](auto& d) { return d.rgOddsType->Item(1)->text(); }, ""},
        {363, "American", [](auto& d) { return d.rgOddsType->Item(2)->text(); }, ""},
        {73, "Okay", [](auto& d) { return d.btnOk->text(); }, ""},
        {3, "Back", [](auto& d) { return d.btnCancel->text(); }, ""},
        {412, "Position", [](auto& d) { return d.rgLogoPosition->title(); }, ""},
        {411, "To the right", [](auto& d) { return d.rgLogoAlignment->Item(2)->text(); }, ""},
        {303, "Touch", [](auto& d) { return d.cbTouchScreen->text(); }, ""},
    };
    // The texts go in together before the one showing, so a text that lands on the wrong widget
    // fails its row.
    for (const auto& c : cases)
        StoreText(c.number, c.text);
    Show();
    for (const auto& c : cases)
        EXPECT_EQ(c.read(*dialog), c.shown.isEmpty() ? c.text : c.shown) << c.number;
    // text() returns the source string in either format, so the comparison above cannot tell
    // whether "<i>" would be rendered. Hence the separate look at the format.
    for (QLabel* label : {dialog->labMsgText, dialog->labPrnName, dialog->labSheetPrnLogoFile})
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(dialog->cbEnDisSheetPrnLogo->text(), "Sheet Printer Logo");
    // Both panels stay hidden even though captions for their controls (412, 411 and 303) were
    // stored and set.
    EXPECT_TRUE(dialog->panLogoPlacement->isHidden());
    EXPECT_TRUE(dialog->panTouchScreen->isHidden());
    EXPECT_FALSE(dialog->panTouchScreen->isEnabled());
}

TEST_F(ApplicationSettingsTest, TheOddsFormIsStoredTheMomentItIsClicked) {
    // The store counts the odds forms from 1 and the radio group from 0: a stored 3 selects index
    // 2, and a click on item 1 stores 2.
    Put(keys::Data, "OddsType", Int(3));
    Show();
    EXPECT_EQ(dialog->rgOddsType->ItemIndex(), 2);
    dialog->rgOddsType->Item(1)->click();
    EXPECT_EQ(Stored(keys::Data, "OddsType"), Int(2));
    // The value was written by the click, and Cancel does not take it back.
    dialog->btnCancel->click();
    EXPECT_EQ(Stored(keys::Data, "OddsType"), Int(2));
}

TEST_F(ApplicationSettingsTest, AnOddsFormWithoutItemShowsNoneAndStaysUntilClicked) {
    // A stored 7 would be index 6, for which the group has no item, so the index is expected to be
    // -1.
    Put(keys::Data, "OddsType", Int(7));
    Show();
    EXPECT_EQ(dialog->rgOddsType->ItemIndex(), -1);
    // The buttons are asked as well as the index, since a button left checked would contradict the
    // -1 on the screen.
    for (int i = 0; i < dialog->rgOddsType->Count(); ++i)
        EXPECT_FALSE(dialog->rgOddsType->Item(i)->isChecked()) << i;
    // Opening the dialog must not replace an unknown value by a default; the click below is what
    // changes it.
    EXPECT_EQ(Stored(keys::Data, "OddsType"), Int(7));
    dialog->rgOddsType->Item(0)->click();
    EXPECT_EQ(Stored(keys::Data, "OddsType"), Int(1));
}

TEST_F(ApplicationSettingsTest, OkRightAfterTheFirstStartAsksForAPrinterAndStaysOpen) {
    StoreText(304, NoPrinterText);
    Show();
    dialog->btnOk->click();
    EXPECT_EQ(messages.Shown, QStringList{NoPrinterText});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Stored(keys::Printers, "PrnTypeSelected"), Int(0));
    EXPECT_EQ(Stored(keys::Printers, "ReceiptPrinterName"), Str(""));
    // nullopt means the value does not exist at all, unlike the empty name above. The refused OK
    // must not have stored a type.
    EXPECT_EQ(Stored(keys::Printers, "IsTillRollPrinter"), std::nullopt);
}

TEST_F(ApplicationSettingsTest, OkStoresTheKnownPrinterWithTheChosenType) {
    const struct {
        int item;
        // Item 0 is the till roll and stores 1; item 1 is the sheet printer and stores 0.
        TRegData tillRoll;
    } cases[] = {{0, Int(1)}, {1, Int(0)}};
    for (const auto& c : cases) {
        // Put back in each round, because the OK of the round before has set PrnTypeSelected to 1.
        Put(keys::Printers, "ReceiptPrinterName", Str("Counter"));
        Put(keys::Printers, "PrnTypeSelected", Int(0));
        Show();
        EXPECT_EQ(dialog->labPrnName->text(), "Counter");
        dialog->rgPrinterType->Item(c.item)->click();
        dialog->btnOk->click();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(Stored(keys::Printers, "ReceiptPrinterName"), Str("Counter"));
        EXPECT_EQ(Stored(keys::Printers, "PrnTypeSelected"), Int(1));
        EXPECT_EQ(Stored(keys::Printers, "IsTillRollPrinter"), c.tillRoll) << c.item;
    }
    EXPECT_TRUE(messages.Shown.isEmpty());
}

// Needs no dialog or store: the function returns the problem as text, and an empty string means
// the address is accepted.
TEST(EscPosAddressTest, AnAddressIsASocketOrAQueue) {
    // The accepted forms include an empty address, a socket without a port and blanks around the
    // address. A text without a scheme is taken as a queue name.
    for (const char* good : {"", "socket://10.0.0.7:9100", "socket://till-1.shop.lan",
                             "  socket://till:9101 ", "Till_Roll", "EPSON-TM-T20.2"})
        EXPECT_EQ(EscPosAddressProblem(QString::fromLatin1(good)), QString()) << good;
    // These fail for a lacking host, a port above 65535, a port with a letter, a single slash, a
    // blank inside the name, a device path and a foreign scheme.
    for (const char* bad : {"socket://", "socket://till:99999", "socket://till:91x", "socket:/till",
                            "Till Roll", "/dev/usb/lp0", "http://till"})
        EXPECT_NE(EscPosAddressProblem(QString::fromLatin1(bad)), QString()) << bad;
}

TEST_F(ApplicationSettingsTest, OkStoresTheThermalPrintersSettings) {
    Put(keys::Printers, "ReceiptPrinterName", Str("Counter"));
    Show();
    // Refers to the panel of this first dialog. The second Show destroys it, so the checks after
    // that go through dialog->panEscPos again.
    TEscPosSettingsPanel& panel = *dialog->panEscPos;
    // The till roll type is picked first, as ESC/POS is not offered for a sheet printer. The
    // address stays disabled until the ESC/POS box is ticked.
    dialog->rgPrinterType->Item(0)->click();
    EXPECT_FALSE(panel.edAddress->isEnabled());
    panel.cbEscPos->click();
    EXPECT_TRUE(panel.edAddress->isEnabled());
    QTest::keyClicks(panel.edAddress, "till lan");
    // The boxes are set by position, and the expected options further down give the value behind
    // it: index 2 is 32 columns here and pin 5 for the drawer.
    panel.cbColumns->setCurrentIndex(2);
    panel.cbCodePage->setCurrentText("PC737");
    panel.cbFullCut->click();
    panel.cbDrawerPin->setCurrentIndex(2);
    panel.edPulseMs->setValue(120);
    // A wrong address is told and keeps the dialog and what was typed.
    dialog->btnOk->click();
    // Must be an ASSERT, since the next line reads the first element of the list.
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(messages.Shown[0].contains("till lan")) << messages.Shown[0].toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(panel.edAddress->text(), "till lan");
    // Read through a configuration object of its own, so it shows the store and not the state of
    // the panel: the refused OK has written nothing.
    EXPECT_FALSE(TRegistryPrinterCfg(QStringLiteral("Kalvio")).GetTillRollEscPos());

    panel.edAddress->setText("socket://till.lan:9100");
    dialog->btnOk->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The same object is asked again at the end of the test and must then report the change made
    // by the second OK.
    TRegistryPrinterCfg config{QStringLiteral("Kalvio")};
    EXPECT_TRUE(config.GetTillRollEscPos());
    // Starts from the default options and sets the fields the test has touched; the comparison
    // covers the whole structure.
    platform::TEscPosOptions expected;
    expected.Address = "socket://till.lan:9100";
    expected.Columns = 32;
    expected.CodePage = "PC737";
    expected.Cut = platform::TEscPosOptions::TCut::Full;
    expected.DrawerPin = 5;
    expected.PulseMs = 120;
    EXPECT_EQ(config.GetEscPosOptions(), expected);

    // Shown again as stored; a sheet printer cannot speak ESC/POS.
    Show();
    EXPECT_TRUE(dialog->panEscPos->cbEscPos->isChecked());
    EXPECT_EQ(dialog->panEscPos->Options(), expected);
    // The type outweighs the tick: the box was on when the dialog opened, yet OK with a sheet
    // printer stores ESC/POS as off.
    dialog->rgPrinterType->Item(1)->click();
    EXPECT_FALSE(dialog->panEscPos->cbEscPos->isEnabled());
    dialog->btnOk->click();
    EXPECT_FALSE(config.GetTillRollEscPos());
}

TEST_F(ApplicationSettingsTest, ThePrinterSetupListsTheInstalledPrintersAndStoresTheIndex) {
    surface.Installed = {"Till roll", "Office laser", "Back office"};
    QStringList listed;
    // Capturing the list by reference works because the answer runs inside the click below, while
    // the list still exists.
    modal.QueueFor<platform::TPrinterSetupDialog>([&listed](platform::TPrinterSetupDialog& setup) {
        for (int i = 0; i < setup.lbPrinters->count(); ++i)
            listed.append(setup.lbPrinters->item(i)->text());
        setup.lbPrinters->setCurrentRow(2);
        setup.btnOk->click();
    });
    Show();
    dialog->btnSetSlipPrinter->click();
    EXPECT_EQ(listed, surface.Installed);
    EXPECT_EQ(surface.PrinterIndex(), 2);
    EXPECT_EQ(dialog->labPrnName->text(), "Back office");
    EXPECT_EQ(Stored(keys::Printers, "ReceiptPrinterIndex"), Int(2));
    EXPECT_EQ(Stored(keys::Printers, "PrnTypeSelected"), Int(1));
    // The label already shows the new printer and the index is stored, but the name stays empty in
    // the store until OK.
    EXPECT_EQ(Stored(keys::Printers, "ReceiptPrinterName"), Str(""));

    dialog->rgPrinterType->Item(1)->click();
    dialog->btnOk->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Stored(keys::Printers, "ReceiptPrinterName"), Str("Back office"));
    EXPECT_EQ(Stored(keys::Printers, "IsTillRollPrinter"), Int(0));
}

// Cancel does not undo what the printer setup stored at once: the index 1 and the selected flag
// remain, while the old name and type were not yet touched.
TEST_F(ApplicationSettingsTest, AChosenPrinterThenCancelKeepsTheIndexButNotTheNameOrType) {
    Put(keys::Printers, "ReceiptPrinterName", Str("Old"));
    Put(keys::Printers, "IsTillRollPrinter", Int(1));
    QueuePrinterChoice(1);
    Show();
    dialog->btnSetSlipPrinter->click();
    dialog->btnCancel->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(Stored(keys::Printers, "ReceiptPrinterIndex"), Int(1));
    EXPECT_EQ(Stored(keys::Printers, "PrnTypeSelected"), Int(1));
    EXPECT_EQ(Stored(keys::Printers, "ReceiptPrinterName"), Str("Old"));
    EXPECT_EQ(Stored(keys::Printers, "IsTillRollPrinter"), Int(1));
}

TEST_F(ApplicationSettingsTest, ALeftPrinterSetupChangesNothing) {
    modal.Queue([](QDialog&) {}); // left open: the runner ends it as Escape would
    Show();
    dialog->btnSetSlipPrinter->click();
    // Proves that the setup did open, so the unchanged values below come from leaving it and not
    // from a click without effect.
    EXPECT_EQ(modal.Opened, QStringList{"platform::TPrinterSetupDialog"});
    EXPECT_EQ(dialog->labPrnName->text(), "No printer selected");
    EXPECT_EQ(Stored(keys::Printers, "ReceiptPrinterIndex"), std::nullopt);
    dialog->btnOk->click();
    EXPECT_EQ(messages.Shown.size(), 1);
}

TEST_F(ApplicationSettingsTest, WithNoPrinterInstalledTheSetupSaysSoAndCannotBeConfirmed) {
    surface.Installed.clear();
    QString prompt;
    // Starts as true, the opposite of what is expected, so the test fails if the setup dialog does
    // not open.
    bool okEnabled = true;
    modal.QueueFor<platform::TPrinterSetupDialog>([&](platform::TPrinterSetupDialog& setup) {
        prompt = setup.labPrompt->text();
        okEnabled = setup.btnOk->isEnabled();
        // A click on a disabled button does nothing in Qt, so the setup is not accepted and no
        // index is stored.
        setup.btnOk->click();
    });
    Show();
    dialog->btnSetSlipPrinter->click();
    EXPECT_EQ(prompt, platform::TPrinterSetupDialog::NoPrinters);
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(dialog->labPrnName->text(), "No printer selected");
    EXPECT_EQ(Stored(keys::Printers, "PrnTypeSelected"), Int(0));
    EXPECT_EQ(Stored(keys::Printers, "ReceiptPrinterIndex"), std::nullopt);
}

// The flag is stored at the click and Cancel leaves it at 0, but the next showing finds a logo
// file in the store, ticks the box and writes 1 again.
TEST_F(ApplicationSettingsTest, TheLogoBoxStoresAtOnceAndAStoredLogoTicksItAgain) {
    Put(keys::Printers, "SheetLogoFileName", Str("/srv/shop.jpg"));
    Show();
    EXPECT_TRUE(dialog->cbEnDisSheetPrnLogo->isChecked());
    dialog->cbEnDisSheetPrnLogo->click();
    EXPECT_EQ(Stored(keys::Printers, "SheetLogoSelected"), Int(0));
    dialog->btnCancel->click();
    EXPECT_EQ(Stored(keys::Printers, "SheetLogoSelected"), Int(0));

    Show();
    EXPECT_TRUE(dialog->cbEnDisSheetPrnLogo->isChecked());
    EXPECT_EQ(Stored(keys::Printers, "SheetLogoSelected"), Int(1));
}

// Picks are stored one by one, and Cancel returns to the logo from the opening of the dialog, not
// to the pick before the last.
TEST_F(ApplicationSettingsTest, ThePickedLogoIsStoredAtOnceAndCancelPutsTheFirstOneBack) {
    openDialogs.QueueAnswer("/srv/a.jpg");
    openDialogs.QueueAnswer("/srv/b.bmp");
    Show();
    dialog->btnSheetLogoFile->click();
    EXPECT_EQ(dialog->labSheetPrnLogoFile->text(), "/srv/a.jpg");
    EXPECT_EQ(StoredLogo(), Str("/srv/a.jpg"));
    dialog->btnSheetLogoFile->click();
    EXPECT_EQ(StoredLogo(), Str("/srv/b.bmp"));

    ASSERT_EQ(openDialogs.Shown.size(), 2u);
    const platform::TOpenDialog& asked = openDialogs.Shown.front();
    EXPECT_EQ(asked.Title, "Select Logo Graphics File");
    EXPECT_EQ(asked.Filter,
              "All (*.jpg;*.bmp)|*.jpg;*.bmp|Jpg Image(*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp");
    EXPECT_TRUE(asked.FileMustExist);
    // The file dialog starts in the folder of the current logo: first that of the default logo,
    // then "/srv" after "/srv/a.jpg" was picked.
    EXPECT_EQ(asked.InitialDir, QCoreApplication::applicationDirPath());
    EXPECT_EQ(openDialogs.Shown.back().InitialDir, "/srv");

    dialog->btnCancel->click();
    EXPECT_EQ(StoredLogo(), Str(DefaultLogo()));
}

TEST_F(ApplicationSettingsTest, HowTheDialogEndsDecidesWhetherTheOldLogoComesBack) {
    const struct {
        const char* name;
        std::function<void(TF_ApplicationSettings&)> end;
        QString logo;
    } cases[] = {
        {"OK", [](auto& d) { d.btnOk->click(); }, "/srv/new.jpg"},
        {"Cancel", [](auto& d) { d.btnCancel->click(); }, "/srv/old.jpg"},
        {"Escape", [](auto& d) { QTest::keyClick(&d, Qt::Key_Escape); }, "/srv/old.jpg"},
        {"close box", [](auto& d) { d.close(); }, "/srv/old.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put(keys::Printers, "SheetLogoFileName", Str("/srv/old.jpg"));
        // Without a known printer OK would show its message and stay open, and the first case
        // could not end the dialog.
        Put(keys::Printers, "ReceiptPrinterName", Str("Counter"));
        openDialogs.QueueAnswer("/srv/new.jpg");
        Show();
        dialog->btnSheetLogoFile->click();
        // All four ways close the dialog, but OK alone keeps the new logo; Escape and the close
        // box must restore the old one just as Cancel does.
        c.end(*dialog);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(StoredLogo(), Str(c.logo));
    }
}

TEST_F(ApplicationSettingsTest, ACancelledLogoDialogChangesNothing) {
    Put(keys::Printers, "SheetLogoFileName", Str("/srv/old.jpg"));
    Show();
    dialog->btnSheetLogoFile->click(); // nothing queued: the agent cancels
    EXPECT_EQ(dialog->labSheetPrnLogoFile->text(), "/srv/old.jpg");
    EXPECT_EQ(StoredLogo(), Str("/srv/old.jpg"));
}

TEST_F(ApplicationSettingsTest, RunModallyWithTheSetupNestedInside) {
    modal.QueueFor<TF_ApplicationSettings>([this](TF_ApplicationSettings& settings) {
        // Queued from inside the outer answer, when the settings are already running, so it is
        // next in line for the setup dialog that the following click opens.
        QueuePrinterChoice(0);
        settings.btnSetSlipPrinter->click();
        settings.btnOk->click();
    });
    // Built here and not by Show, because RunModal has to do the showing itself and return the
    // result.
    TF_ApplicationSettings settings(nullptr, 0xFFFF);
    EXPECT_EQ(platform::RunModal(settings), QDialog::Accepted);
    EXPECT_EQ(modal.Opened,
              (QStringList{"TF_ApplicationSettings", "platform::TPrinterSetupDialog"}));
    EXPECT_TRUE(modal.Mismatched.isEmpty());
    // Row 0 of the list the recording surface starts with. No type was clicked, so the preselected
    // till roll is stored as 1.
    EXPECT_EQ(Stored(keys::Printers, "ReceiptPrinterName"), Str("Till roll"));
    EXPECT_EQ(Stored(keys::Printers, "IsTillRollPrinter"), Int(1));
}

} // namespace
