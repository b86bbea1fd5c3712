/*
 * Prints a deposit slip on a till roll or a sheet, with the logo at the top or the bottom. Print
 * chooses the layout by the printer's kind; both show the time, receipt number, customer and
 * amount, but only the till roll adds the currency and a receipt title. The slip is held by
 * reference and must outlive the object.
 */
#include "accounts/DepositReceipt.h"

#include "accounts/ReceiptLogo.h"
#include "comms/WebSession.h"
#include "foundation/DFValue.h"
#include "settings/AppTextStrings.h"
#include "settings/TextIds.h"

namespace {

const QString Blank = QStringLiteral(" ");
const QString Dash = QStringLiteral("-");
const QString Dot = QStringLiteral(".");

} // namespace

// The width only pads: 999.99 just fills the sheet's 6 characters, and 99999.99 the till roll's 8.
QString TDepositReceipt::AmountText(const QString& typed, int width) {
    TDFValueClass amount(0, width, 2);
    amount.SetFromText(typed);
    return amount.ToText();
}

void TDepositReceipt::Print(TReceiptPrinter& printer) {
    if (printer.IsTillRoll())
        PrintTillRoll(printer);
    else
        PrintSheet(printer);
}

void TDepositReceipt::PrintSheet(TReceiptPrinter& printer) {
    const QList<int> widths{-20, 20};
    auto row = [&](const QString& label, const QString& value) {
        printer.PrintColumns({label, value}, widths, 0);
    };
    TReceiptLogo::PrintAt(printer, TReceiptLogo::Top, TReceiptLogo::Sheet);
    printer.SetFontSize(8);
    printer.PrintTitle(AgentData.ReceiptHeader, 0);
    row(InterfaceText(TextIds::DateTime), slip.TransTimeText);
    row(slip.CustomerCaption, slip.CustomerText);
    row(InterfaceText(TextIds::ReceiptNo), QString::number(slip.ReceiptNo));
    row(InterfaceText(TextIds::DepositAmount), AmountText(slip.Amount, 6));
    // The separator belongs to the bottom logo, so the position is checked first; otherwise the
    // sheet would end in a stray line.
    if (printer.LogoPosition() == TReceiptLogo::Bottom) {
        printer.PrintSeparator(Dash);
        TReceiptLogo::PrintAt(printer, TReceiptLogo::Bottom, TReceiptLogo::Sheet);
    }
    printer.EndDocument();
}

void TDepositReceipt::PrintTillRoll(TReceiptPrinter& printer) {
    const QList<double> fractions{0.0, 0.5};
    auto row = [&](const QString& label, const QString& value) {
        printer.PrintColumnsAt({label, value}, fractions);
    };
    auto empty = [&] { printer.PrintLine(Blank, 0); };
    TReceiptLogo::PrintAt(printer, TReceiptLogo::Top, TReceiptLogo::TillRoll);
    printer.PrintSeparator(Dash);
    printer.PrintLine(AgentData.ReceiptHeader, 1);
    empty();
    printer.PrintLine(InterfaceText(TextIds::DepositReceipt), 1);
    printer.PrintSeparator(Dash);
    empty();
    row(InterfaceText(TextIds::DateTime), slip.TransTimeText);
    row(InterfaceText(TextIds::ReceiptNo), QString::number(slip.ReceiptNo));
    empty();
    row(slip.CustomerCaption, slip.CustomerText);
    // Passing both values to one arg call fills them in a single pass, so a percent sign in the
    // currency is not taken for a placeholder.
    row(InterfaceText(TextIds::Amount),
        QStringLiteral("%1 %2").arg(AgentData.Currency, AmountText(slip.Amount, 8)));
    // The dotted lines are printed wherever the logo stands, unlike the sheet's separator.
    printer.PrintSeparator(Dot);
    TReceiptLogo::PrintAt(printer, TReceiptLogo::Bottom, TReceiptLogo::TillRoll);
    printer.PrintSeparator(Dot);
    printer.EndDocument();
}
