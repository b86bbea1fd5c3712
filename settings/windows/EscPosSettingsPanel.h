#pragma once

#include "platform/EscPosPrinter.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// What is wrong with the address of a thermal printer as typed; empty when it is usable:
// nothing (the receipt printer's own CUPS queue), "socket://host:port", or a queue's name.
QString EscPosAddressProblem(const QString& address);

// The part of the settings dialog for a till-roll printer spoken to in ESC/POS: whether it is,
// its address, characters per line, character table, cut, and the cash drawer's pin and pulse.
class TEscPosSettingsPanel : public QWidget {
    Q_OBJECT
public:
    explicit TEscPosSettingsPanel(QWidget* parent);

    void Show(bool speaksEscPos, const platform::TEscPosOptions& options);
    bool SpeaksEscPos() const;
    platform::TEscPosOptions Options() const;
    // Only a till-roll printer can speak ESC/POS.
    void SetTillRoll(bool tillRoll);

    QCheckBox* cbEscPos;
    QLabel* labAddress;
    QLineEdit* edAddress;
    QLabel* labColumns;
    QComboBox* cbColumns;
    QLabel* labCodePage;
    QComboBox* cbCodePage;
    QCheckBox* cbFullCut;
    QLabel* labDrawer;
    QComboBox* cbDrawerPin;
    QLabel* labPulse;
    QSpinBox* edPulseMs;

private:
    void EnableFields();

    bool tillRoll = true;
};
