/*
 * Prints the receipt of a finished booking, asking after each failure whether to try again, and
 * puts the outcome on the status line. DeliverBookedReceipt handles the case without printing
 * itself and hands the other to PrintBookedReceipt, whose loop ends only with a printed receipt or
 * the agent's refusal.
 */
#include "printing/windows/ReceiptRetry.h"

#include "comms/WebSession.h"
#include "foundation/Errors.h"
#include "journal/JournaledPrint.h"
#include "platform/PrintSurface.h"
#include "platform/widgets/Messages.h"
#include "printing/CounterStatus.h"

#include <exception>

bool DeliverBookedReceipt(bool printChosen, const TReceiptRecord& record,
                          const std::function<void()>& print, const QString& booked) {
    if (printChosen)
        return PrintBookedReceipt(record, print, booked);
    CounterStatus().Tell(BookingStatusText(booked, record.AmountCents, AgentData.Currency,
                                           QStringLiteral("no printed receipt")));
    // False here means that no receipt was printed, not that anything failed.
    return false;
}

bool PrintBookedReceipt(const TReceiptRecord& record, const std::function<void()>& print,
                        const QString& booked) {
    // Made once outside the loop, so each try runs the same job and a retry makes no second
    // journal entry.
    TJournaledPrint job(record);
    for (;;) {
        QString reason;
        try {
            job.Run(print);
            // Asked after the run: a name means the receipt went to a file, an empty one that it
            // went to paper.
            const QString file = platform::PrintSurface().LastFile();
            CounterStatus().Tell(
                BookingStatusText(booked, record.AmountCents, AgentData.Currency,
                                  file.isEmpty() ? QStringLiteral("receipt printed")
                                                 : QStringLiteral("receipt saved to ") + file));
            return true;
        } catch (const std::exception& error) {
            reason = MessageOf(error);
        }
        const QString question = booked +
                                 QStringLiteral(" is booked, but its receipt did not "
                                                "print:\n") +
                                 reason + QStringLiteral("\n\nPrint the receipt again?");
        // Anything but Yes gives up, closing the question included.
        if (platform::Messages().AskYesNo(question) != platform::TAnswer::Yes) {
            CounterStatus().Tell(BookingStatusText(booked, record.AmountCents, AgentData.Currency,
                                                   QStringLiteral("receipt not printed")));
            platform::ShowMessage(booked +
                                  QStringLiteral(" stays booked without a printed receipt. Give "
                                                 "the customer its number."));
            return false;
        }
    }
}
