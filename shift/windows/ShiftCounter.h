#pragma once

#include <QString>

class QWidget;

// Where the shift meets the main window: at logon (the records checked, a shift opened or the
// open one told), at logout and close (the cash-up offered), and on the status line.
namespace ShiftCounter {

// After an accepted logon of agent on terminalId.
void AtLogon(QWidget* owner, int terminalId, const QString& agent, const QString& appKey);
// Before the agent logs out or the terminal closes: an open shift is offered its cash-up.
void OfferCashUp(QWidget* owner, int terminalId, const QString& appKey);
// "maria: cash 150.00", the shift's agent and the cash expected, or that none is open.
QString StatusText(int terminalId);
// The shift window.
void OpenShifts(QWidget* owner, int terminalId, const QString& agent, const QString& appKey);

} // namespace ShiftCounter
