#pragma once

#include "foundation/DFValue.h"
#include "settings/RegistryBase.h"

#include <QString>

// The terminal's own settings and the parameters the server set at the last logon. Nothing is
// cached: every read goes to the store, and a read with a default fills in a missing value.
class TRegistryTermApp : public TRegistryBase {
public:
    explicit TRegistryTermApp(const QString& appKey, quint32 access = KeyAllAccess);

    int GetReceiptType();
    bool GetShowLastLogin();
    void SetShowLastLogin(bool show);
    bool GetTeleAreaIntl();
    void SetTeleAreaIntl(bool international);
    int GetFixEntryHeight();
    int GetScrollBarWidth();
    // 1 decimal, 2 fractional, 3 American.
    int GetOddsType();
    void SetOddsType(int oddsType);
    QString GetUserName();
    void SetUserName(const QString& userName);
    QString GetSelectedCodes();
    void SetSelectedCodes(const QString& codes);

    // Values of the parameters key; false when not written.
    bool WriteParamText(const QString& name, const QString& text);
    bool WriteParamInt(const QString& name, int value);
    bool WriteParamFloat(const QString& name, double value);

    // A parameter as text; empty when missing. Writes nothing.
    QString ReadParam(const QString& name);
    // The stake tax as stored: a whole-number percentage with two decimals ("15.00").
    QString GetStakeTax();
    // The stake tax as a fraction of the stake (0.15 for "15.00"): the one place that reads the
    // stored percentage, for every window that takes the tax off a potential return.
    double GetStakeTaxFraction();
    // Precision 2, width 0; 0 when missing.
    TDFValueClass GetMinStake();
    // 10 when missing or not a whole number.
    int GetMaxFolds();
    QString GetParam(int n);
    // Feature n is withdrawn when its flag is a whole number other than 0.
    bool IsFeatureOff(int n);
};

// The terminal's settings (installed by the main window, or by a test).
TRegistryTermApp& RegTermApp();
