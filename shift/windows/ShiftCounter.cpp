/*
 * Ties the shift windows to logon, logout and the status line. No state is kept: where the
 * terminal's open shift matters, the book is asked for it at that moment. At logon the records
 * check comes first, then a shift left open, then the opening of a new one.
 */
#include "shift/windows/ShiftCounter.h"

#include "platform/widgets/Messages.h"
#include "platform/widgets/ModalRunner.h"
#include "printing/DayReport.h"
#include "shift/RecordsCheck.h"
#include "shift/windows/CashUp.h"
#include "shift/windows/OpenShift.h"
#include "shift/windows/ShiftWindow.h"

#include <QLocale>

namespace ShiftCounter {

namespace {

// True once the shift has been closed in the book, even if its Z report did not print.
bool CashUp(QWidget* owner, const TShift& shift, const QString& appKey) {
    TF_CashUp window(owner, shift, appKey);
    return platform::RunModal(window) == QDialog::Accepted;
}

} // namespace

void AtLogon(QWidget* owner, int terminalId, const QString& agent, const QString& appKey) {
    // Told at every logon until someone looks into it; nothing is repaired.
    if (const TRecordsCheck check = TRecordsCheck::Run(); !check.Intact())
        platform::ShowMessage(check.Text());
    const std::optional<TShift> open = ShiftBook().Current(terminalId);
    // An agent who returns to their own open shift simply carries on in it.
    if (open && open->Agent == agent)
        return;
    if (open) {
        const QString question =
            QStringLiteral("The shift of %1, opened %2, is still open on this terminal. Cash it "
                           "up now? With No you work in that shift until it is cashed up.")
                .arg(open->Agent, QLocale().toString(open->Opened, QLocale::ShortFormat));
        // After a No or a cancelled cash-up the old shift is still open, and the book refuses a
        // second one on the same terminal, so the opening window is not shown.
        if (platform::Messages().AskYesNo(question) != platform::TAnswer::Yes ||
            !CashUp(owner, *open, appKey))
            return;
    }
    TF_OpenShift window(owner, terminalId, agent);
    // Cancelling here leaves the terminal without a shift, which StatusText then reports.
    platform::RunModal(window);
}

void OfferCashUp(QWidget* owner, int terminalId, const QString& appKey) {
    const std::optional<TShift> open = ShiftBook().Current(terminalId);
    // Nothing is returned, so a declined or cancelled cash-up does not hold up the logout; the
    // shift just stays open.
    if (open && platform::Messages().AskYesNo(
                    QStringLiteral("Cash up the shift of %1 now?").arg(open->Agent)) ==
                    platform::TAnswer::Yes)
        CashUp(owner, *open, appKey);
}

QString StatusText(int terminalId) {
    TShiftBook book = ShiftBook();
    const std::optional<TShift> open = book.Current(terminalId);
    if (!open)
        return QStringLiteral("No shift open");
    // Short, for the status line: the agent and the cash the drawer should hold.
    return QStringLiteral("%1: cash %2")
        .arg(open->Agent, TDayReport::Money(book.Figures(*open).ExpectedCents()));
}

void OpenShifts(QWidget* owner, int terminalId, const QString& agent, const QString& appKey) {
    TF_Shift window(owner, terminalId, agent, appKey);
    platform::RunModal(window);
}

} // namespace ShiftCounter
