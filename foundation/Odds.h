#pragma once

#include "foundation/DFValue.h"

#include <QString>

// Odds of one outcome: the decimal value every calculation uses and the text shown, which
// depends on the terminal's odds form (1 decimal, 2 UK fractional, 3 US).
//
// Kept beside TDFValueClass rather than with the event records because the reply list reads
// odds directly (GetOdds), and the reply list must not depend on anything above it.
class TOdds {
public:
    explicit TOdds(int kind = 1) : Kind(kind), Text(QStringLiteral("0.00")) {}
    static TOdds FromValue(double value);

    // Copies kind, value and text; the display format stays this object's own.
    TOdds& operator=(const TOdds& other);
    TOdds(const TOdds& other) = default;

    // Text = the value in this object's own format; Kind unchanged.
    void SetValue(double value);
    // Text = text, or the value with two decimals when text is empty; Kind unchanged.
    void SetOdds(double value, const QString& text);
    void SetOdds(double value, const QString& text, int kind);
    QString GetText() const { return Text; }
    double GetValue() const { return Value.Value(); }

    int Kind = 1;
    TDFValueClass Value;
    QString Text;
};

// The odds of event-number entry: a number with an odds form and, for UK and US odds, a text.
class TOddsValueClass : public TDFValueClass {
public:
    explicit TOddsValueClass(int kind = 1) : TDFValueClass(0, 3, 2), Kind(kind) {}

    // Decimal odds show the formatted value; the other forms their text (empty when none).
    QString GetText() const { return Kind == 1 ? ToText() : Text; }
    TOddsValueClass& SetValue(double value);
    double MultiplyBy(double factor);
    double TimesValue(double factor) const { return Value() * factor; }

    int Kind = 1;
    QString Text;
};
