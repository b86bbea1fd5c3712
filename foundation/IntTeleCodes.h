#pragma once

#include "foundation/BaseStringList.h"

#include <QString>
#include <memory>
#include <vector>

// One country of the server's dialling-code list.
class TIntTeleCodes {
public:
    bool IsEu = false;
    QString Cid;
    QString TelCode;
    QString CountryCode;
    QString Country;

    // Its line in a country list: "Ireland, 353".
    QString Line() const { return Country + QStringLiteral(", ") + TelCode; }
};

// The dialling codes of an "INTTELCODES" reply, fetched once per run.
class TIntTeleCodesContainer {
public:
    int Count() const { return int(Items.size()); }
    // Item i (from 0), or nullptr when i is out of range.
    TIntTeleCodes* Item(int i) const;
    void Add(std::unique_ptr<TIntTeleCodes> item);
    // Reads entries 1, 2, ... up to the first n without a "CID_n" line, then TERMTELCODE.
    void FillFromReply(const TBaseStringList& list);
    // The line of the first country with this dialling code; empty when none has it.
    QString LineOf(const QString& telCode) const;

    std::vector<std::unique_ptr<TIntTeleCodes>> Items;
    QString TermTelCode;
};
