#include "foundation/DFValue.h"

#include "foundation/TextUtils.h"

#include <algorithm>

void TDFValueClass::SetFromText(const QString& text) {
    value_ = ParseNumber(text);
}

QString TDFValueClass::ToText() const {
    // Bounds keep a corrupt format from asking for absurd strings; real formats are small.
    const int width = std::clamp(width_, 0, 64);
    const int precision = std::clamp(precision_, 0, 20);
    // printf's "%*.*f" without its format parsing: a league builds thousands of these.
    return QString::number(value_, 'f', precision).rightJustified(width);
}

void TDFValueClass::MultiplyBy(double x) {
    if (value_ != 0)
        value_ *= x;
}
