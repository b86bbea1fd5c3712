#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// The rules of taking a customer's mobile number: which keys the number and the country list
// take, and when the number is long enough to send.
class TMobileNumberEntry {
public:
    // Shorter numbers cannot be a mobile number anywhere.
    static constexpr int MinimumLength = 6;

    // Digits, "." and backspace are typed into the number; anything else is refused.
    static bool NumberKeyAccepted(QChar key);

    // A key typed on the country list: a digit is refused with a beep; a letter chooses the
    // first country that begins with it (its upper case). The key itself is never typed.
    struct TCountryKey {
        bool Beep = false;
        int Index = -1; // the country chosen, -1 none
    };
    static TCountryKey CountryKey(QChar key, const QStringList& countries);

    static bool NumberComplete(const QString& number) { return number.size() >= MinimumLength; }
    // The dialling code as shown, followed by the number as typed.
    static QString FullNumber(const QString& code, const QString& number) { return code + number; }
};
