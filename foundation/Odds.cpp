/*
 * Sets the number and the shown text of odds together in TOdds, whichever setter is used, while
 * the TOddsValueClass methods change the number alone and leave its Text untouched.
 */
#include "foundation/Odds.h"

TOdds TOdds::FromValue(double value) {
    TOdds odds(1);
    odds.SetValue(value);
    return odds;
}

TOdds& TOdds::operator=(const TOdds& other) {
    Kind = other.Kind;
    Value.SetValue(other.Value.Value());
    Text = other.Text;
    return *this;
}

void TOdds::SetValue(double value) {
    Value.SetValue(value);
    Text = Value.ToText();
}

void TOdds::SetOdds(double value, const QString& text) {
    Value.SetValue(value);
    // The fallback ignores Value's own width and precision: 2.5 with an empty text gives "2.50".
    Text = text.isEmpty() ? TDFValueClass(value, 3, 2).ToText() : text;
}

void TOdds::SetOdds(double value, const QString& text, int kind) {
    Kind = kind;
    SetOdds(value, text);
}

TOddsValueClass& TOddsValueClass::SetValue(double value) {
    TDFValueClass::SetValue(value);
    return *this;
}

double TOddsValueClass::MultiplyBy(double factor) {
    TDFValueClass::SetValue(Value() * factor);
    return Value();
}
