/*
 * Judges single keystrokes without keeping any state: one test for the number field, one lookup
 * for the country list.
 */
#include "betting/MobileNumberEntry.h"

bool TMobileNumberEntry::NumberKeyAccepted(QChar key) {
    return (key >= u'0' && key <= u'9') || key == u'.' || key == QChar(u'\b');
}

TMobileNumberEntry::TCountryKey TMobileNumberEntry::CountryKey(QChar key,
                                                               const QStringList& countries) {
    TCountryKey result;
    if (key >= u'0' && key <= u'9') {
        result.Beep = true;
        return result;
    }
    const QChar letter = key.toUpper();
    if (letter < u'A' || letter > u'Z')
        return result;
    // The first match wins: "d" with Austria, Denmark, Djibouti gives index 1, and pressing it
    // again gives 1 again.
    for (int i = 0; i < countries.size(); ++i) {
        if (countries.at(i).startsWith(letter)) {
            result.Index = i;
            break;
        }
    }
    return result;
}
