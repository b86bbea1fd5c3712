#pragma once

#include <QString>

// A number with its display format: stakes, amounts, tax rates and the program version
// travel in it and are always shown with "." as decimal point.
class TDFValueClass {
public:
    TDFValueClass() = default;
    TDFValueClass(double value, int width, int precision)
        : value_(value), precision_(precision), width_(width) {}

    void SetValue(double x) { value_ = x; }
    double Value() const { return value_; }
    int Precision() const { return precision_; }
    int Width() const { return width_; }
    void SetPrecision(int precision) { precision_ = precision; }
    void SetWidth(int width) { width_ = width; }

    // Value = ParseNumber(text); the display format is kept.
    void SetFromText(const QString& text);
    // Fixed-point with Precision decimals, right-aligned in at least Width characters.
    QString ToText() const;
    bool IsGreaterThan(double x) const { return value_ > x; }
    // A value of exactly 0 stays 0 (so -0 never appears on a receipt).
    void MultiplyBy(double x);

private:
    double value_ = 0;
    int precision_ = 2;
    int width_ = 3;
};
