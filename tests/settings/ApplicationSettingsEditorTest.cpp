/*
 * Checks the logic behind a settings dialog, TApplicationSettingsEditor, by comparing what it
 * returns with what it leaves in the registry store. Show comes first: it reads the stored values,
 * writes logo defaults and remembers the state that Cancel and Confirm work from. Choices of logo,
 * printer index and odds form are stored at once, whereas the printer's name and its till roll
 * setting wait for Confirm. Cancel therefore has little to undo, and the tests pin down exactly
 * which values it puts back and which it leaves.
 */
#include "SettingsFixture.h"

#include "settings/ApplicationSettingsEditor.h"

#include <functional>
#include <map>

namespace {

using platform::TRegData;

const QString ProgramFolder = QStringLiteral("/opt/kalvio");
// Must stay ProgramFolder plus "/Logo01.jpg", the path that Show builds from the folder it is
// given.
const QString DefaultLogo = QStringLiteral("/opt/kalvio/Logo01.jpg");

class ApplicationSettingsEditorTest : public SettingsTest {
protected:
    // Every value of a key, to see that an action wrote nothing.
    std::map<QString, TRegData> Values(const QString& key) {
        // Sorted by name, so two snapshots compare equal whatever order the store lists its values
        // in. Reading through the optional is fine because each name has just come from the store.
        std::map<QString, TRegData> values;
        for (const QString& name : StoredNames(key))
            values.emplace(name, *Stored(key, name));
        return values;
    }

    TApplicationSettingsEditor editor{QStringLiteral("Kalvio")};
};

TEST_F(ApplicationSettingsEditorTest, AFreshInstallationStoresTheDefaultLogoButShowsItOff) {
    // Show writes as well as reads. With no logo stored it saves the default as selected, yet
    // returns the tick as off, so the returned and the stored state are checked separately.
    const auto shown = editor.Show(ProgramFolder);
    EXPECT_EQ(shown.LogoFile, DefaultLogo);
    EXPECT_FALSE(shown.LogoTicked);
    EXPECT_EQ(Stored(keys::Printers, "SheetLogoFileName"), Str(DefaultLogo));
    EXPECT_EQ(Stored(keys::Printers, "SheetLogoSelected"), Int(1));
    EXPECT_EQ(shown.PrinterName, "");
    EXPECT_FALSE(editor.PrinterKnown());
    EXPECT_FALSE(shown.SheetPrinter);
    // With no odds form stored, the first item is chosen.
    EXPECT_EQ(shown.OddsIndex, 0);
}

TEST_F(ApplicationSettingsEditorTest, AStoredLogoIsShownOnAndStoredOnAgain) {
    Put(keys::Printers, "SheetLogoFileName", Str("/srv/shop.bmp"));
    // Starts as off to show that a stored file name decides the tick: Show overrides the 0 and
    // writes 1.
    Put(keys::Printers, "SheetLogoSelected", Int(0));
    const auto shown = editor.Show(ProgramFolder);
    EXPECT_EQ(shown.LogoFile, "/srv/shop.bmp");
    EXPECT_TRUE(shown.LogoTicked);
    EXPECT_EQ(Stored(keys::Printers, "SheetLogoSelected"), Int(1));
}

TEST_F(ApplicationSettingsEditorTest, TheOddsFormIsItsItemPlusOne) {
    // The item is the stored form less one, so form 3 gives item 2. Forms 0 and 4 fall outside the
    // list, and they give -1 just like a value that is not a number.
    const struct {
        TRegData stored;
        int item;
    } cases[] = {
        {Int(1), 0},
        {Int(2), 1},
        {Int(3), 2},
        // Forms the dialog does not offer choose no item.
        {Int(0), -1},
        {Int(4), -1},
        {Int(-1), -1},
        {Str("x"), -1},
    };
    for (const auto& c : cases) {
        Put(keys::Data, "OddsType", c.stored);
        EXPECT_EQ(editor.Show(ProgramFolder).OddsIndex, c.item) << c.item;
    }
    // The way back adds the one again, so item 2 is stored as form 3.
    for (int item = 0; item < TApplicationSettingsEditor::OddsForms; ++item) {
        editor.OddsTypeChosen(item);
        EXPECT_EQ(Stored(keys::Data, "OddsType"), Int(item + 1));
    }
}

TEST_F(ApplicationSettingsEditorTest, OnlyAChosenTypeThatIsNotTillRollShowsAsSheet) {
    const struct {
        int typeSelected;
        int tillRoll;
        bool sheet;
    } cases[] = {{0, 0, false}, {0, 1, false}, {1, 1, false}, {1, 0, true}};
    // While PrnTypeSelected is 0 the till roll value is ignored, so 0/0 does not show as a sheet
    // printer although it is not a till roll; only 1/0 does.
    for (const auto& c : cases) {
        Put(keys::Printers, "PrnTypeSelected", Int(c.typeSelected));
        Put(keys::Printers, "IsTillRollPrinter", Int(c.tillRoll));
        EXPECT_EQ(editor.Show(ProgramFolder).SheetPrinter, c.sheet) << c.typeSelected << c.tillRoll;
    }
}

TEST_F(ApplicationSettingsEditorTest, ConfirmNeedsAKnownPrinterAndThenStoresNameAndType) {
    editor.Show(ProgramFolder);
    // Taken after Show, because Show itself writes the logo values and would otherwise make the
    // comparison fail.
    const auto before = Values(keys::Printers);
    // No printer name is stored yet, so Confirm refuses and must leave the whole key as it was.
    EXPECT_FALSE(editor.Confirm(true));
    EXPECT_EQ(Values(keys::Printers), before);

    for (const bool tillRoll : {true, false}) {
        Put(keys::Printers, "ReceiptPrinterName", Str("Counter"));
        // Put back to 0 in each pass, so that the 1 found later comes from this Confirm and not
        // from the pass before.
        Put(keys::Printers, "PrnTypeSelected", Int(0));
        // Show has to run again here, as it is what makes the editor pick up the printer name just
        // stored.
        EXPECT_EQ(editor.Show(ProgramFolder).PrinterName, "Counter");
        EXPECT_TRUE(editor.Confirm(tillRoll));
        EXPECT_EQ(Stored(keys::Printers, "ReceiptPrinterName"), Str("Counter"));
        EXPECT_EQ(Stored(keys::Printers, "PrnTypeSelected"), Int(1));
        EXPECT_EQ(Stored(keys::Printers, "IsTillRollPrinter"), Int(tillRoll ? 1 : 0));
    }
}

TEST_F(ApplicationSettingsEditorTest, AChosenPrinterStoresItsIndexAtOnceAndItsNameOnlyOnConfirm) {
    Put(keys::Printers, "ReceiptPrinterName", Str("Old"));
    Put(keys::Printers, "IsTillRollPrinter", Int(1));
    editor.Show(ProgramFolder);
    // The index counts from 0, so 1 picks the second name. The editor keeps that name to itself
    // for now, and the store still says "Old".
    EXPECT_EQ(editor.PrinterChosen(1, {"Till roll", "Office laser"}), "Office laser");
    EXPECT_EQ(Stored(keys::Printers, "ReceiptPrinterIndex"), Int(1));
    EXPECT_EQ(Stored(keys::Printers, "PrnTypeSelected"), Int(1));
    EXPECT_EQ(Stored(keys::Printers, "ReceiptPrinterName"), Str("Old"));

    editor.Cancel();
    // Cancel does not take the index back, so after it the stored index and the stored name belong
    // to different choices.
    EXPECT_EQ(Stored(keys::Printers, "ReceiptPrinterIndex"), Int(1));
    EXPECT_EQ(Stored(keys::Printers, "ReceiptPrinterName"), Str("Old"));
    EXPECT_EQ(Stored(keys::Printers, "IsTillRollPrinter"), Int(1));

    // The picked name outlives Cancel: a Confirm without another Show still stores "Office laser".
    EXPECT_TRUE(editor.Confirm(false));
    EXPECT_EQ(Stored(keys::Printers, "ReceiptPrinterName"), Str("Office laser"));
    EXPECT_EQ(Stored(keys::Printers, "IsTillRollPrinter"), Int(0));
}

TEST_F(ApplicationSettingsEditorTest, CancelPutsBackTheLogoTheShowingStartedWith) {
    // Each case gives the actions between Show and Cancel, then the logo file and the selected
    // value expected afterwards.
    const struct {
        const char* name;
        std::function<void(TApplicationSettingsEditor&)> act;
        QString logo;
        TRegData selected;
    } cases[] = {
        {"nothing picked", [](auto&) {}, DefaultLogo, Int(1)},
        {"one pick", [](auto& e) { e.LogoChosen("/srv/a.jpg"); }, DefaultLogo, Int(1)},
        {"two picks",
         [](auto& e) {
             e.LogoChosen("/srv/a.jpg");
             e.LogoChosen("/srv/b.jpg");
         },
         DefaultLogo, Int(1)},
        // The agent's own "off" survives the file going back.
        {"pick, then off",
         [](auto& e) {
             e.LogoChosen("/srv/a.jpg");
             e.LogoTicked(false);
         },
         DefaultLogo, Int(0)},
        {"off only", [](auto& e) { e.LogoTicked(false); }, DefaultLogo, Int(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes Show store the default logo and the value 1 again, so an "off" from one case does
        // not carry over to the next.
        Put(keys::Printers, "SheetLogoFileName", Str(""));
        editor.Show(ProgramFolder);
        c.act(editor);
        // Goes back to the file found by Show, not to the previous pick: after a.jpg and then
        // b.jpg the result is the default logo, not a.jpg.
        editor.Cancel();
        EXPECT_EQ(Stored(keys::Printers, "SheetLogoFileName"), Str(c.logo));
        EXPECT_EQ(Stored(keys::Printers, "SheetLogoSelected"), c.selected);
    }
}

TEST_F(ApplicationSettingsEditorTest, APickedLogoIsStoredAndOnAtOnce) {
    Put(keys::Printers, "SheetLogoFileName", Str("/srv/old.jpg"));
    editor.Show(ProgramFolder);
    // Turned off first, so that the 1 checked below can only come from picking a new file.
    editor.LogoTicked(false);
    editor.LogoChosen("/srv/new.jpg");
    EXPECT_EQ(Stored(keys::Printers, "SheetLogoFileName"), Str("/srv/new.jpg"));
    EXPECT_EQ(Stored(keys::Printers, "SheetLogoSelected"), Int(1));
    // A logo that was stored before Show is what comes back here, not the default one.
    editor.Cancel();
    EXPECT_EQ(Stored(keys::Printers, "SheetLogoFileName"), Str("/srv/old.jpg"));
}

} // namespace
