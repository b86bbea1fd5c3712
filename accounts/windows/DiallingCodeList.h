#pragma once

class QComboBox;
class QDialog;

// The dialling-code list of the windows that take a customer's mobile number.

// Fills the list with the EU countries or the others, none chosen; false when the codes could
// not be loaded (the list is then left as it was).
bool FillDiallingCodes(QComboBox& list, bool euOnly);

// Tells the agent that the codes could not be loaded and closes the window once its show has
// finished: a window hidden inside its own show stays up.
void CloseWithoutDiallingCodes(QDialog& window);
