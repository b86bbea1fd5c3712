#pragma once

#include <QChar>

class QComboBox;

// A key typed on a dialling-code list: a letter selects the first country that begins with it,
// a digit is refused with a beep. True when the selection changed, so the window can take the
// new code.
bool SelectCountryByKey(QComboBox& countries, QChar key);
