#pragma once

#include "foundation/BaseStringList.h"

#include <QString>

class TRegistryPrinterCfg;

// Fetches the betting rules the server sets for the shop ("TERMPARAMS") right after a logon and
// stores them in the terminal settings and the printer configuration, where betting reads them
// until the next logon. A failed fetch leaves the values of the last successful one in force.
class TParamBaseClass {
public:
    TParamBaseClass() = default;

    // The reply's NAME=VALUE lines.
    TBaseStringList ParamList;

    // Fetches and stores; false, changing nothing, when the fetch fails.
    bool LoadTermParams();
    bool RequestTermParams();
    // The three storing steps, in their order.
    void StoreTermParams();

    // Stake tax, largest number of folds and minimum stake.
    void StoreBetLimits();
    // Replaces the free parameters and feature flags and sets the receipt logos.
    void StoreServerParams();
    // The minimum stake for each number of folds up to the stored largest.
    void StoreFoldMinimums();

private:
    // False when the line could not be stored, which ends the storing of the lines.
    bool StoreServerLine(const QString& name, const QString& value, TRegistryPrinterCfg& printers);
    bool StoreTypedParam(const QString& name, const QString& value, const QString& number);
};
