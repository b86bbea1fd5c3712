#pragma once

#include "platform/PrintSurface.h"
#include "settings/RegistryBase.h"

#include <QString>

// What the terminal knows about its printers: the receipt printer and its kind, the printer
// last used for fixture printouts, the printouts' logo, and the receipt logos the server
// prescribes. Nothing is cached, so several instances always agree.
class TRegistryPrinterCfg : public TRegistryBase {
public:
    explicit TRegistryPrinterCfg(const QString& appKey, quint32 access = KeyAllAccess);

    bool GetIsTillRollPrinter();
    void SetIsTillRollPrinter(bool tillRoll);
    // -1 is the system's default printer.
    int GetReceiptPrinterIndex();
    void SetReceiptPrinterIndex(int index);
    QString GetReceiptPrinterName();
    void SetReceiptPrinterName(const QString& name);
    // The till-roll printer is a thermal printer spoken to directly in ESC/POS.
    bool GetTillRollEscPos();
    void SetTillRollEscPos(bool escPos);
    // How it is set up; an empty address is the receipt printer's own CUPS queue, taken raw.
    platform::TEscPosOptions GetEscPosOptions();
    void SetEscPosOptions(const platform::TEscPosOptions& options);
    // The receipt printer when it is a till-roll printer spoken to in ESC/POS, its address
    // filled in; none otherwise.
    std::optional<platform::TEscPosPrinter> GetEscPosPrinter();

    bool GetPrnTypeSelected();
    void SetPrnTypeSelected(bool selected);

    int GetPrintoutPrinterIdx();
    // Also records that a printout printer was chosen.
    void SetPrintoutPrinterIdx(int index);
    bool GetPrintoutPrinterExist();
    // Writes only into an existing Printers key.
    void SetPrintoutPrinterExist(bool exists);

    bool GetSheetLogoSelected();
    void SetSheetLogoSelected(bool selected);
    // Takes over a name left in the Data key by older versions.
    QString GetSheetLogoFileName();
    QString SetSheetLogoFileName(const QString& fileName);

    void SetSlipLogoSelected(bool selected);
    bool GetSheetReceiptLogoSelected();
    void SetSheetReceiptLogoSelected(bool selected);

    // The till-roll receipt logo (PARAM_4); setting it turns the logo on.
    QString GetTillRollLogoFile();
    QString SetTillRollLogoFile(const QString& fileName);
    // The sheet receipt logo (PARAM_5); an empty name keeps the old one but turns it off.
    QString GetSheetReceiptLogoFile();
    QString SetSheetReceiptLogoFile(const QString& fileName);

    int GetSheetLogoAlignment();
    int GetSheetLogoPosition();
    int GetTillRollLogoPosition();
    int GetTillRollLogoAlignment();
};
