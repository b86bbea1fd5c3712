#pragma once

#include "settings/RegistryPrinterCfg.h"

#include <QString>
#include <QStringList>
#include <optional>

// The stored side of the application settings dialog, one showing at a time: what it shows,
// what it stores the moment the agent acts (odds form, logo on or off, logo file, printer
// index), and what OK and Cancel store. The receipt printer's name and type wait for OK.
class TApplicationSettingsEditor {
public:
    explicit TApplicationSettingsEditor(const QString& appKey);

    // The odds forms in the order of their items: 1 decimal, 2 UK, 3 US.
    static constexpr int OddsForms = 3;
    // The logo of a fresh installation: "Logo01.jpg" in the program's folder.
    static QString DefaultLogoFile(const QString& programFolder);

    struct TShown {
        int OddsIndex = -1;  // -1 when the stored form is none of the items
        QString PrinterName; // empty when no receipt printer is known
        bool SheetPrinter = false;
        QString LogoFile;
        bool LogoTicked = false;
        bool EscPos = false;
        platform::TEscPosOptions EscPosOptions;
    };
    // Starts a showing. A stored logo file ticks the logo box, which stores the logo as on; a
    // fresh installation gets the default logo stored and the box left unticked.
    TShown Show(const QString& programFolder);

    void OddsTypeChosen(int itemIndex);
    void LogoTicked(bool ticked);
    void LogoChosen(const QString& fileName);
    // The printer at index of the installed ones was chosen in the printer setup dialog; gives
    // the name the dialog shows for it.
    QString PrinterChosen(int index, const QStringList& installed);

    bool PrinterKnown() const { return printerKnown; }
    // Stores the receipt printer's name and type; false, storing nothing, while no receipt
    // printer is known.
    bool Confirm(bool tillRoll);
    // Stores, with OK, whether the till-roll printer speaks ESC/POS and how it is set up.
    void ConfirmEscPos(bool speaksEscPos, const platform::TEscPosOptions& options);
    // Puts back the logo file this showing replaced; everything else stays as stored.
    void Cancel();

    TRegistryPrinterCfg Config;

private:
    bool printerKnown = false;
    QString printerName;
    // The logo file in force before the first pick of this showing.
    std::optional<QString> previousLogo;
};
