/*
 * Lays out a booked deposit on paper, in one of two layouts chosen by the kind of printer. Both
 * write line by line to the printer the caller hands in, mix the slip's values with interface
 * texts and the agent's own data, and finish by ending the document. The slip is held by
 * reference, so it must outlive the receipt object.
 */
#include "accounts/DepositReceipt.h"

#include "comms/UrlList.h"
#include "comms/WebSession.h"
#include "foundation/DFValue.h"
#include "settings/AppTextStrings.h"

namespace {

// Interface texts of the printout.
enum : int {
    // The two layouts share the texts for the time and the receipt number, but each has its own
    // for the amount.
    AmountLabel = 175,
    TimeLabel = 187,
    ReceiptNoLabel = 38,
    SheetAmountLabel = 224,
    TillRollTitle = 225,
};

// Compared with the printer's LogoPosition().
enum : int { LogoTop = 0, LogoBottom = 1 };
// Passed on to PrintLogo as the kind of logo, one for each layout.
enum : int { TillRollLogo = 0, SheetLogo = 1 };

const QString Blank = QStringLiteral(" ");
const QString Dash = QStringLiteral("-");
const QString Dot = QStringLiteral(".");

} // namespace

QString TDepositReceipt::AmountText(const QString& typed, int width) {
    TDFValueClass amount(0, width, 2);
    amount.SetFromText(typed);
    return amount.ToText();
}

// Prints nothing unless the printer's logo belongs at this position, so a layout can call it at
// the top and at the bottom without asking first.
void TDepositReceipt::PrintLogoAt(TReceiptPrinter& printer, int position, int kind) {
    if (printer.LogoPosition() == position)
        printer.PrintLogo(kind, UrlList().GetString(QStringLiteral("PellamName")));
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
    PrintLogoAt(printer, LogoTop, SheetLogo);
    printer.SetFontSize(8);
    printer.PrintTitle(AgentData.ReceiptHeader, 0);
    row(InterfaceText(TimeLabel), slip.TransTimeText);
    row(slip.CustomerCaption, slip.CustomerText);
    row(InterfaceText(ReceiptNoLabel), QString::number(slip.ReceiptNo));
    row(InterfaceText(SheetAmountLabel), AmountText(slip.Amount, 6));
    // The dashes go with the bottom logo: without one, the sheet ends after the amount row.
    if (printer.LogoPosition() == LogoBottom) {
        printer.PrintSeparator(Dash);
        PrintLogoAt(printer, LogoBottom, SheetLogo);
    }
    printer.EndDocument();
}

void TDepositReceipt::PrintTillRoll(TReceiptPrinter& printer) {
    const QList<double> fractions{0.0, 0.5};
    auto row = [&](const QString& label, const QString& value) {
        printer.PrintColumnsAt({label, value}, fractions);
    };
    auto empty = [&] { printer.PrintLine(Blank, 0); };
    PrintLogoAt(printer, LogoTop, TillRollLogo);
    printer.PrintSeparator(Dash);
    printer.PrintLine(AgentData.ReceiptHeader, 1);
    empty();
    printer.PrintLine(InterfaceText(TillRollTitle), 1);
    printer.PrintSeparator(Dash);
    empty();
    row(InterfaceText(TimeLabel), slip.TransTimeText);
    row(InterfaceText(ReceiptNoLabel), QString::number(slip.ReceiptNo));
    empty();
    row(slip.CustomerCaption, slip.CustomerText);
    // The amount is padded to 8 characters behind the currency and a blank, so 12.50 gets three
    // more blanks in front; on the sheet, with 6, it gets one.
    row(InterfaceText(AmountLabel),
        QStringLiteral("%1 %2").arg(AgentData.Currency, AmountText(slip.Amount, 8)));
    printer.PrintSeparator(Dot);
    // The dotted lines on both sides are printed with or without a logo between them, unlike the
    // dashes of the sheet.
    PrintLogoAt(printer, LogoBottom, TillRollLogo);
    printer.PrintSeparator(Dot);
    printer.EndDocument();
}
