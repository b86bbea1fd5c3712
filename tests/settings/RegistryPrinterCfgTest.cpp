/*
 * Checks the printer settings kept in the store, both through the getters and as raw values, since
 * reading often writes as well. Most getters store their default when the value is missing, but
 * some must leave the store alone, down to not creating the key. The settings are spread over two
 * keys, Printers for local choices and Parameters for what the server sends. Several setters also
 * change a switch that belongs to the value.
 */
#include "SettingsFixture.h"

#include "settings/RegistryPrinterCfg.h"

#include <QVariant>
#include <functional>

namespace {

using platform::TRegData;

class RegistryPrinterCfgTest : public SettingsTest {
protected:
    TRegistryPrinterCfg printers{QStringLiteral("Kalvio")};
};

// Each row reads one value through its getter and then expects the default in the store with the
// right type: -1 for no printer, 0 for no. A getter that returned the default without storing it
// would fail the second check.
TEST_F(RegistryPrinterCfgTest, AFreshInstallationReadsAndKeepsTheDefaults) {
    struct Case {
        const char* name;
        QString key;
        std::function<QVariant(TRegistryPrinterCfg&)> read;
        QVariant expected;
        TRegData stored;
    };
    const Case cases[] = {
        {"ReceiptPrinterIndex", keys::Printers, &TRegistryPrinterCfg::GetReceiptPrinterIndex, -1,
         Int(-1)},
        {"IsTillRollPrinter", keys::Printers, &TRegistryPrinterCfg::GetIsTillRollPrinter, false,
         Int(0)},
        {"ReceiptPrinterName", keys::Printers, &TRegistryPrinterCfg::GetReceiptPrinterName,
         QString(), Str({})},
        {"PrnTypeSelected", keys::Printers, &TRegistryPrinterCfg::GetPrnTypeSelected, false,
         Int(0)},
        {"PrintoutPrinterIdx", keys::Printers, &TRegistryPrinterCfg::GetPrintoutPrinterIdx, -1,
         Int(-1)},
        {"SheetLogoSelected", keys::Printers, &TRegistryPrinterCfg::GetSheetLogoSelected, false,
         Int(0)},
        {"SheetReceiptLogoSelected", keys::Parameters,
         &TRegistryPrinterCfg::GetSheetReceiptLogoSelected, false, Int(0)},
        {"PARAM_6", keys::Parameters, &TRegistryPrinterCfg::GetSheetLogoAlignment, 0, Int(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.read(printers), c.expected);
        EXPECT_EQ(Stored(c.key, QString::fromLatin1(c.name)), c.stored);
    }
    EXPECT_EQ(printers.GetTillRollLogoFile(), "");
    EXPECT_EQ(Stored(keys::Parameters, "PARAM_4"), std::nullopt); // read without a default
}

// The values 60 to 90 differ, so a getter that reads its neighbour's parameter is noticed. The
// order is easy to mix up: for the sheet, alignment (6) comes before position (7); for the till
// roll, position (8) comes before alignment (9).
TEST_F(RegistryPrinterCfgTest, TheLogoPlacementsReadTheirOwnServerParameters) {
    for (int n = 6; n <= 9; ++n)
        Put(keys::Parameters, QStringLiteral("PARAM_%1").arg(n), Int(n * 10));
    EXPECT_EQ(printers.GetSheetLogoAlignment(), 60);
    EXPECT_EQ(printers.GetSheetLogoPosition(), 70);
    EXPECT_EQ(printers.GetTillRollLogoPosition(), 80);
    EXPECT_EQ(printers.GetTillRollLogoAlignment(), 90);

    // Text that holds a number is converted and rewritten as an integer; other text reads as 0.
    Put(keys::Parameters, "PARAM_8", Str("1"));
    EXPECT_EQ(printers.GetTillRollLogoPosition(), 1);
    EXPECT_EQ(Stored(keys::Parameters, "PARAM_8"), Int(1));
    Put(keys::Parameters, "PARAM_8", Str("x"));
    EXPECT_EQ(printers.GetTillRollLogoPosition(), 0);
}

// Setting the flag alone does nothing while the key is missing. Storing an index creates the key
// and sets the flag to 1 along with it, and from then on the flag can be changed by itself.
TEST_F(RegistryPrinterCfgTest, APrintoutPrinterIsRememberedOnlyOnceThePrintersKeyExists) {
    printers.SetPrintoutPrinterExist(true);
    EXPECT_FALSE(KeyStored(keys::Printers));
    EXPECT_FALSE(printers.GetPrintoutPrinterExist());
    EXPECT_FALSE(KeyStored(keys::Printers)); // asking does not make the key

    printers.SetPrintoutPrinterIdx(2);
    EXPECT_EQ(Stored(keys::Printers, "PrintoutPrinterIdx"), Int(2));
    EXPECT_EQ(Stored(keys::Printers, "PrintoutPrinterExist"), Int(1));
    EXPECT_TRUE(printers.GetPrintoutPrinterExist());
    printers.SetPrintoutPrinterExist(false);
    EXPECT_FALSE(printers.GetPrintoutPrinterExist());
}

TEST_F(RegistryPrinterCfgTest, AnOldSheetLogoNameMovesFromTheDataKey) {
    Put(keys::Data, "SheetLogoFileName", Str("/srv/logos/shop.png"));
    // Other printer settings were read first: the name still moves.
    printers.GetReceiptPrinterIndex();
    EXPECT_EQ(printers.GetSheetLogoFileName(), "/srv/logos/shop.png");
    EXPECT_EQ(Stored(keys::Printers, "SheetLogoFileName"), Str("/srv/logos/shop.png"));
    EXPECT_EQ(Stored(keys::Printers, "SheetLogoSelected"), Int(1));

    // From then on the Printers key decides.
    printers.SetSheetLogoFileName("");
    EXPECT_EQ(Stored(keys::Printers, "SheetLogoFileName"), Str(""));
    EXPECT_FALSE(printers.GetSheetLogoSelected());
    EXPECT_EQ(printers.GetSheetLogoFileName(), "");
}

// Here the getter returns an empty name without storing it, so that asking leaves no key behind.
TEST_F(RegistryPrinterCfgTest, WithoutAnyNameTheSheetLogoIsEmptyAndNothingIsMade) {
    EXPECT_EQ(printers.GetSheetLogoFileName(), "");
    EXPECT_FALSE(KeyStored(keys::Printers));
    EXPECT_FALSE(KeyStored(keys::Data));
}

// The two setters treat an empty name differently. For the sheet receipt, PARAM_5 keeps
// "sheet.bmp" and only the switch goes off. For the till roll, the empty name itself is stored in
// PARAM_4 and the switch is on, so turning that logo off takes a call of SetSlipLogoSelected().
TEST_F(RegistryPrinterCfgTest, ReceiptLogosAndTheirSwitches) {
    EXPECT_EQ(printers.GetSheetReceiptLogoFile(), "");
    EXPECT_FALSE(KeyStored(keys::Parameters)); // read without making the key

    printers.SetSheetReceiptLogoFile("sheet.bmp");
    EXPECT_EQ(printers.GetSheetReceiptLogoFile(), "sheet.bmp");
    EXPECT_TRUE(printers.GetSheetReceiptLogoSelected());
    // An empty name keeps the old one but no sheet receipt logo prints.
    printers.SetSheetReceiptLogoFile("");
    EXPECT_EQ(Stored(keys::Parameters, "PARAM_5"), Str("sheet.bmp"));
    EXPECT_FALSE(printers.GetSheetReceiptLogoSelected());

    printers.SetTillRollLogoFile("");
    EXPECT_EQ(Stored(keys::Parameters, "PARAM_4"), Str(""));
    EXPECT_EQ(Stored(keys::Parameters, "SlipLogoSelected"), Int(1));
    printers.SetSlipLogoSelected(false);
    EXPECT_EQ(Stored(keys::Parameters, "SlipLogoSelected"), Int(0));
}

} // namespace
