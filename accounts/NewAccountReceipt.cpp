/*
 * Prints the confirmation of a new account from a slip, asking the printer whether it is a till
 * roll and choosing the layout by that. Both layouts take the same path: the upper logo, the title
 * and the four rows of the slip, the lower logo, and last the end of the document. The slip is
 * held by reference, so it must outlive the receipt object.
 */
#include "accounts/NewAccountReceipt.h"

#include "accounts/ReceiptLogo.h"
#include "comms/WebSession.h"
#include "settings/AppTextStrings.h"
#include "settings/TextIds.h"

void TNewAccountReceipt::Print(TReceiptPrinter& printer) {
    if (printer.IsTillRoll())
        PrintTillRoll(printer);
    else
        PrintSheet(printer);
}

void TNewAccountReceipt::PrintSheet(TReceiptPrinter& printer) {
    const QList<int> widths{-20, 20};
    auto row = [&](int label, const QString& value) {
        printer.PrintColumns({InterfaceText(label), value}, widths, 0);
    };
    // Both logo calls are made without a test here: PrintAt compares the place with the printer's
    // setting, so at most one of the two prints.
    TReceiptLogo::PrintAt(printer, TReceiptLogo::Top, TReceiptLogo::Sheet);
    printer.SetFontSize(8);
    printer.PrintTitle(InterfaceText(TextIds::NewAccountReceipt), 0);
    row(TextIds::DateTime, slip.Now);
    row(TextIds::MobileNumber, slip.Phone);
    row(TextIds::UserName, slip.UserName);
    row(TextIds::Email, slip.Email);
    TReceiptLogo::PrintAt(printer, TReceiptLogo::Bottom, TReceiptLogo::Sheet);
    printer.EndDocument();
}

void TNewAccountReceipt::PrintTillRoll(TReceiptPrinter& printer) {
    // Each label at the left edge with its value flush right: the rows fit any roll, where
    // lines padded to 40 characters would wrap on a narrow one.
    auto row = [&](int label, const QString& value) {
        printer.PrintColumnsAt({InterfaceText(label), value}, {0.0, -1});
    };
    const QString blank = QStringLiteral(" ");
    TReceiptLogo::PrintAt(printer, TReceiptLogo::Top, TReceiptLogo::TillRoll);
    printer.SetFontName(QStringLiteral("Fixedsys"));
    printer.SetFontSize(8);
    printer.PrintSeparator(QStringLiteral("-"));
    // The header comes from the agent's data, not from the slip.
    printer.PrintLine(AgentData.ReceiptHeader, 0);
    printer.PrintSeparator(QStringLiteral("-"));
    printer.PrintLine(blank, 0);
    printer.PrintLine(InterfaceText(TextIds::NewAccountReceipt), 0);
    row(TextIds::DateTime, slip.Now);
    printer.PrintLine(blank, 0);
    row(TextIds::MobileNumber, slip.Phone);
    row(TextIds::UserName, slip.UserName);
    row(TextIds::Email, slip.Email);
    TReceiptLogo::PrintAt(printer, TReceiptLogo::Bottom, TReceiptLogo::TillRoll);
    printer.EndDocument();
}
