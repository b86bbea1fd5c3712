#pragma once

#include "journal/ReceiptJournal.h"

#include <QString>
#include <functional>

// Prints the receipt of something the server has already booked, journaled once before it
// prints however often it is tried. A printer failure must not undo or hide the booking: the
// agent is told, may print again as often as needed, and when giving up is told the number to
// hand the customer. True when the receipt printed.
bool PrintBookedReceipt(const TReceiptRecord& record, const std::function<void()>& print,
                        const QString& booked);
// The same when printing was chosen; otherwise the booking is told on the status line all the
// same, since the last money action must show whatever receipt it had.
bool DeliverBookedReceipt(bool printChosen, const TReceiptRecord& record,
                          const std::function<void()>& print, const QString& booked);
