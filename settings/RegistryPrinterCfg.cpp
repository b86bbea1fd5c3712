/*
 * Keeps the printer and logo settings in two registry keys: PrintersKey for the printers and the
 * printouts' logo, ParametersKey for the receipt logos. Most getters use the ReadDefault helpers
 * of the base class, which write the default when a value is missing, so a mere read can change
 * the store. Where ReadString, ValueExists or WriteInteger is called directly, it works on the key
 * that OpenSettingsKey opened just before, so nothing that opens another key may come between.
 * Setting a logo file also sets the flag that turns that logo on or off.
 */
#include "settings/RegistryPrinterCfg.h"

namespace {

const QString IsTillRollPrinter = QStringLiteral("IsTillRollPrinter");
const QString ReceiptPrinterIndex = QStringLiteral("ReceiptPrinterIndex");
const QString ReceiptPrinterName = QStringLiteral("ReceiptPrinterName");
const QString PrnTypeSelected = QStringLiteral("PrnTypeSelected");
const QString PrintoutPrinterIdx = QStringLiteral("PrintoutPrinterIdx");
const QString PrintoutPrinterExist = QStringLiteral("PrintoutPrinterExist");
const QString SheetLogoSelected = QStringLiteral("SheetLogoSelected");
const QString SheetLogoFileName = QStringLiteral("SheetLogoFileName");
const QString SlipLogoSelected = QStringLiteral("SlipLogoSelected");
const QString SheetReceiptLogoSelected = QStringLiteral("SheetReceiptLogoSelected");
const QString TillRollEscPos = QStringLiteral("TillRollEscPos");
const QString EscPosAddress = QStringLiteral("EscPosAddress");
const QString EscPosColumns = QStringLiteral("EscPosColumns");
const QString EscPosCodePage = QStringLiteral("EscPosCodePage");
const QString EscPosFullCut = QStringLiteral("EscPosFullCut");
const QString DrawerPin = QStringLiteral("DrawerPin");
const QString DrawerPulseMs = QStringLiteral("DrawerPulseMs");

// Builds the value name of a numbered parameter: Param(4) gives "PARAM_4". The logo settings below
// use 4 to 9, all in ParametersKey.
QString Param(int n) {
    return QStringLiteral("PARAM_") + QString::number(n);
}

} // namespace

TRegistryPrinterCfg::TRegistryPrinterCfg(const QString& appKey, quint32 access)
    : TRegistryBase(appKey, access) {}

bool TRegistryPrinterCfg::GetIsTillRollPrinter() {
    return ReadBoolDefault(PrintersKey, IsTillRollPrinter, false);
}

void TRegistryPrinterCfg::SetIsTillRollPrinter(bool tillRoll) {
    WriteBoolValue(PrintersKey, IsTillRollPrinter, tillRoll);
}

int TRegistryPrinterCfg::GetReceiptPrinterIndex() {
    return ReadIntDefault(PrintersKey, ReceiptPrinterIndex, -1);
}

void TRegistryPrinterCfg::SetReceiptPrinterIndex(int index) {
    WriteIntValue(PrintersKey, ReceiptPrinterIndex, index);
}

QString TRegistryPrinterCfg::GetReceiptPrinterName() {
    return ReadStringDefault(PrintersKey, ReceiptPrinterName, QString());
}

void TRegistryPrinterCfg::SetReceiptPrinterName(const QString& name) {
    WriteStringValue(PrintersKey, ReceiptPrinterName, name);
}

bool TRegistryPrinterCfg::GetTillRollEscPos() {
    return ReadBoolDefault(PrintersKey, TillRollEscPos, false);
}

void TRegistryPrinterCfg::SetTillRollEscPos(bool escPos) {
    WriteBoolValue(PrintersKey, TillRollEscPos, escPos);
}

platform::TEscPosOptions TRegistryPrinterCfg::GetEscPosOptions() {
    const platform::TEscPosOptions defaults;
    platform::TEscPosOptions options;
    options.Address = ReadStringDefault(PrintersKey, EscPosAddress, defaults.Address);
    options.Columns = ReadIntDefault(PrintersKey, EscPosColumns, defaults.Columns);
    options.CodePage = ReadStringDefault(PrintersKey, EscPosCodePage, defaults.CodePage);
    // The cut is stored as a flag for a full cut, so a missing value is written as false and read
    // as Partial.
    options.Cut = ReadBoolDefault(PrintersKey, EscPosFullCut, false)
                      ? platform::TEscPosOptions::TCut::Full
                      : platform::TEscPosOptions::TCut::Partial;
    options.DrawerPin = ReadIntDefault(PrintersKey, DrawerPin, defaults.DrawerPin);
    options.PulseMs = ReadIntDefault(PrintersKey, DrawerPulseMs, defaults.PulseMs);
    // The stored values go through Sanitised on each read, because SetEscPosOptions writes the
    // numbers and the code page just as it gets them.
    return platform::Sanitised(options);
}

void TRegistryPrinterCfg::SetEscPosOptions(const platform::TEscPosOptions& options) {
    // An address of blanks alone is stored as empty, the form in which GetEscPosPrinter takes the
    // receipt printer's name instead.
    WriteStringValue(PrintersKey, EscPosAddress, options.Address.trimmed());
    WriteIntValue(PrintersKey, EscPosColumns, options.Columns);
    WriteStringValue(PrintersKey, EscPosCodePage, options.CodePage);
    WriteBoolValue(PrintersKey, EscPosFullCut, options.Cut == platform::TEscPosOptions::TCut::Full);
    WriteIntValue(PrintersKey, DrawerPin, options.DrawerPin);
    WriteIntValue(PrintersKey, DrawerPulseMs, options.PulseMs);
}

// Both flags must be set: a sheet printer gives none even when the ESC/POS flag is still on from
// an earlier till-roll printer. The receipt printer's name goes into the returned copy only. The
// stored address stays empty, so a later change of receipt printer is followed without touching
// the ESC/POS options.
std::optional<platform::TEscPosPrinter> TRegistryPrinterCfg::GetEscPosPrinter() {
    if (!GetIsTillRollPrinter() || !GetTillRollEscPos())
        return std::nullopt;
    platform::TEscPosPrinter printer{GetReceiptPrinterIndex(), GetEscPosOptions()};
    if (printer.Options.Address.isEmpty())
        printer.Options.Address = GetReceiptPrinterName();
    return printer;
}

// Tells a chosen type from a missing one. GetIsTillRollPrinter gives false both for a sheet
// printer and when nothing was stored, so TApplicationSettingsEditor::Show asks for both before it
// reports a sheet printer.
bool TRegistryPrinterCfg::GetPrnTypeSelected() {
    return ReadBoolDefault(PrintersKey, PrnTypeSelected, false);
}

void TRegistryPrinterCfg::SetPrnTypeSelected(bool selected) {
    WriteBoolValue(PrintersKey, PrnTypeSelected, selected);
}

int TRegistryPrinterCfg::GetPrintoutPrinterIdx() {
    return ReadIntDefault(PrintersKey, PrintoutPrinterIdx, -1);
}

void TRegistryPrinterCfg::SetPrintoutPrinterIdx(int index) {
    // This write comes first because it creates the Printers key when missing;
    // SetPrintoutPrinterExist does not create it and would otherwise store nothing.
    WriteIntValue(PrintersKey, PrintoutPrinterIdx, index);
    SetPrintoutPrinterExist(true);
}

bool TRegistryPrinterCfg::GetPrintoutPrinterExist() {
    // The key is checked first because ReadBoolDefault would create it just to store the default.
    return KeyExists(PrintersKey) && ReadBoolDefault(PrintersKey, PrintoutPrinterExist, false);
}

void TRegistryPrinterCfg::SetPrintoutPrinterExist(bool exists) {
    if (OpenSettingsKey(PrintersKey, false, Access))
        WriteInteger(PrintoutPrinterExist, exists ? 1 : 0);
}

bool TRegistryPrinterCfg::GetSheetLogoSelected() {
    return ReadBoolDefault(PrintersKey, SheetLogoSelected, false);
}

void TRegistryPrinterCfg::SetSheetLogoSelected(bool selected) {
    WriteBoolValue(PrintersKey, SheetLogoSelected, selected);
}

QString TRegistryPrinterCfg::GetSheetLogoFileName() {
    // Neither key is created here and no default is written. A name stored as empty still counts
    // as present, so it is returned and the Data key is not consulted.
    if (OpenSettingsKey(PrintersKey, false, Access) && ValueExists(SheetLogoFileName))
        return ReadString(SheetLogoFileName);
    // Older versions kept the name in the Data key. It moves on first sight of it, also when
    // the Printers key already holds other values, so the choice is never lost.
    if (OpenSettingsKey(DataKey, false, Access) && ValueExists(SheetLogoFileName))
        return SetSheetLogoFileName(ReadString(SheetLogoFileName));
    // With no name in either key the store stays as it is, and the caller picks the default, as
    // TApplicationSettingsEditor::Show does.
    return QString();
}

QString TRegistryPrinterCfg::SetSheetLogoFileName(const QString& fileName) {
    WriteStringValue(PrintersKey, SheetLogoFileName, fileName);
    // The flag follows the name: any file turns the logo on, an empty name turns it off. A caller
    // that wants to keep the agent's choice has to read the flag before and write it back after,
    // as TApplicationSettingsEditor::Cancel does.
    SetSheetLogoSelected(!fileName.isEmpty());
    return fileName;
}

void TRegistryPrinterCfg::SetSlipLogoSelected(bool selected) {
    WriteBoolValue(ParametersKey, SlipLogoSelected, selected);
}

bool TRegistryPrinterCfg::GetSheetReceiptLogoSelected() {
    return ReadBoolDefault(ParametersKey, SheetReceiptLogoSelected, false);
}

void TRegistryPrinterCfg::SetSheetReceiptLogoSelected(bool selected) {
    WriteBoolValue(ParametersKey, SheetReceiptLogoSelected, selected);
}

QString TRegistryPrinterCfg::GetTillRollLogoFile() {
    return OpenSettingsKey(ParametersKey, true, Access) ? ReadString(Param(4)) : QString();
}

QString TRegistryPrinterCfg::SetTillRollLogoFile(const QString& fileName) {
    WriteStringValue(ParametersKey, Param(4), fileName);
    SetSlipLogoSelected(true);
    return fileName;
}

QString TRegistryPrinterCfg::GetSheetReceiptLogoFile() {
    return OpenSettingsKey(ParametersKey, false, Access) ? ReadString(Param(5)) : QString();
}

QString TRegistryPrinterCfg::SetSheetReceiptLogoFile(const QString& fileName) {
    // PARAM_5 is left alone, so GetSheetReceiptLogoFile still gives the old name; whether the logo
    // is in use shows only in GetSheetReceiptLogoSelected.
    if (fileName.isEmpty()) {
        SetSheetReceiptLogoSelected(false);
        return fileName;
    }
    WriteStringValue(ParametersKey, Param(5), fileName);
    SetSheetReceiptLogoSelected(true);
    return fileName;
}

// As in the three getters below, a parameter stored as text is turned into a whole number and
// rewritten as one: "2" gives 2, and a text that is no number gives 0.
int TRegistryPrinterCfg::GetSheetLogoAlignment() {
    return ReadIntDefault(ParametersKey, Param(6), 0);
}

int TRegistryPrinterCfg::GetSheetLogoPosition() {
    return ReadIntDefault(ParametersKey, Param(7), 0);
}

int TRegistryPrinterCfg::GetTillRollLogoPosition() {
    return ReadIntDefault(ParametersKey, Param(8), 0);
}

int TRegistryPrinterCfg::GetTillRollLogoAlignment() {
    return ReadIntDefault(ParametersKey, Param(9), 0);
}
