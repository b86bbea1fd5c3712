/*
 * Chooses a combo box entry from a typed key, leaving the choice to the key rules.
 */
#include "betting/windows/CountryListKeys.h"

#include "betting/MobileNumberEntry.h"
#include "platform/widgets/Messages.h"

#include <QComboBox>
#include <QStringList>

bool SelectCountryByKey(QComboBox& countries, QChar key) {
    QStringList names;
    for (int i = 0; i < countries.count(); ++i)
        names.append(countries.itemText(i));
    const auto chosen = TMobileNumberEntry::CountryKey(key, names);
    if (chosen.Beep)
        platform::Beep();
    if (chosen.Index < 0)
        return false;
    // The names were gathered in list order, so the index fits the box.
    countries.setCurrentIndex(chosen.Index);
    return true;
}
