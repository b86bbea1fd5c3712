/*
 * Carries the values of the application settings dialog to and from the registry, through Config
 * and RegTermApp(). Show has to run first in a showing: it forgets the logo remembered by the last
 * one and loads the printer name that Confirm stores later. Odds form, logo and printer index are
 * written as soon as their handler runs, while the printer's name waits in memory for Confirm.
 * Cancel undoes the logo file alone.
 */
#include "settings/ApplicationSettingsEditor.h"

#include "settings/RegistryTermApp.h"

#include <QDir>

TApplicationSettingsEditor::TApplicationSettingsEditor(const QString& appKey)
    : Config(appKey, TRegistryBase::KeyAllAccess) {}

QString TApplicationSettingsEditor::DefaultLogoFile(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("Logo01.jpg"));
}

TApplicationSettingsEditor::TShown TApplicationSettingsEditor::Show(const QString& programFolder) {
    // A showing that ended with OK leaves its remembered logo behind; if kept, a later Cancel
    // would bring that old file back.
    previousLogo.reset();
    TShown shown;

    const int oddsType = RegTermApp().GetOddsType();
    // Stored forms count from 1 and items from 0: a stored 3 gives item 2, a stored 0 or 4 gives
    // -1.
    shown.OddsIndex = oddsType >= 1 && oddsType <= OddsForms ? oddsType - 1 : -1;

    printerName = Config.GetReceiptPrinterName();
    printerKnown = !printerName.isEmpty();
    shown.PrinterName = printerName;
    shown.SheetPrinter = Config.GetPrnTypeSelected() && !Config.GetIsTillRollPrinter();
    shown.EscPos = Config.GetTillRollEscPos();
    shown.EscPosOptions = Config.GetEscPosOptions();

    shown.LogoFile = Config.GetSheetLogoFileName();
    if (!shown.LogoFile.isEmpty()) {
        shown.LogoTicked = true;
        LogoTicked(true);
    } else {
        shown.LogoFile = Config.SetSheetLogoFileName(DefaultLogoFile(programFolder));
    }
    return shown;
}

void TApplicationSettingsEditor::OddsTypeChosen(int itemIndex) {
    if (itemIndex >= 0 && itemIndex < OddsForms)
        RegTermApp().SetOddsType(itemIndex + 1);
}

void TApplicationSettingsEditor::LogoTicked(bool ticked) {
    Config.SetSheetLogoSelected(ticked);
}

void TApplicationSettingsEditor::LogoChosen(const QString& fileName) {
    // Only the first pick remembers: Cancel goes back to the logo the showing started with.
    if (!previousLogo)
        previousLogo = Config.GetSheetLogoFileName();
    Config.SetSheetLogoFileName(fileName);
}

QString TApplicationSettingsEditor::PrinterChosen(int index, const QStringList& installed) {
    printerKnown = true;
    Config.SetPrnTypeSelected(true);
    Config.SetReceiptPrinterIndex(index);
    // An index outside the list, such as -1, gives an empty name; the printer still counts as
    // known, so Confirm accepts it.
    printerName = installed.value(Config.GetReceiptPrinterIndex());
    return printerName;
}

bool TApplicationSettingsEditor::Confirm(bool tillRoll) {
    if (!printerKnown)
        return false;
    Config.SetReceiptPrinterName(printerName);
    Config.SetPrnTypeSelected(true);
    Config.SetIsTillRollPrinter(tillRoll);
    return true;
}

void TApplicationSettingsEditor::ConfirmEscPos(bool speaksEscPos,
                                               const platform::TEscPosOptions& options) {
    Config.SetTillRollEscPos(speaksEscPos);
    Config.SetEscPosOptions(options);
}

void TApplicationSettingsEditor::Cancel() {
    if (!previousLogo)
        return;
    // Putting the file back would also turn the logo on; the agent's on or off stays.
    const bool selected = Config.GetSheetLogoSelected();
    Config.SetSheetLogoFileName(*previousLogo);
    Config.SetSheetLogoSelected(selected);
    previousLogo.reset();
}
