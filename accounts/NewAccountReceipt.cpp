/*
 * Lays out the printed confirmation of a new account from a slip the caller has filled in. Print
 * picks one of two layouts by the printer's kind; both run in the order logo, title, time, phone,
 * user name, e-mail, logo, and end the document last. They differ in how a row is placed and in
 * the agent's header lines, which the till roll alone carries. The slip is held by reference, so
 * it must outlive the receipt object.
 */
#include "accounts/NewAccountReceipt.h"

#include "comms/UrlList.h"
#include "comms/WebSession.h"
#include "settings/AppTextStrings.h"

namespace {

// Interface texts of the printout.
enum : int {
    TimeLabel = 187,
    MobNumLabel = 227,
    UserNameLabel = 47,
    EmailLabel = 228,
    Title = 248,
};

enum : int { LogoTop = 0, LogoBottom = 1 };
enum : int { TillRollLogo = 0, SheetLogo = 1 };

// Each layout calls this before and after its rows. The printer's setting can equal only one of
// the two positions, so the logo comes out once at most, and not at all with any other setting.
void PrintLogoAt(TReceiptPrinter& printer, int position, int kind) {
    if (printer.LogoPosition() == position)
        printer.PrintLogo(kind, UrlList().GetString(QStringLiteral("PellamName")));
}

} // namespace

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
    PrintLogoAt(printer, LogoTop, SheetLogo);
    printer.SetFontSize(8);
    printer.PrintTitle(InterfaceText(Title), 0);
    row(TimeLabel, slip.Now);
    row(MobNumLabel, slip.Phone);
    row(UserNameLabel, slip.UserName);
    row(EmailLabel, slip.Email);
    PrintLogoAt(printer, LogoBottom, SheetLogo);
    printer.EndDocument();
}

void TNewAccountReceipt::PrintTillRoll(TReceiptPrinter& printer) {
    // Each label at the left edge with its value flush right: the rows fit any roll, where
    // lines padded to 40 characters would wrap on a narrow one.
    auto row = [&](int label, const QString& value) {
        printer.PrintColumnsAt({InterfaceText(label), value}, {0.0, -1});
    };
    const QString blank = QStringLiteral(" ");
    PrintLogoAt(printer, LogoTop, TillRollLogo);
    printer.SetFontName(QStringLiteral("Fixedsys"));
    printer.SetFontSize(8);
    printer.PrintSeparator(QStringLiteral("-"));
    printer.PrintLine(AgentData.ReceiptHeader, 0);
    printer.PrintSeparator(QStringLiteral("-"));
    printer.PrintLine(blank, 0);
    printer.PrintLine(InterfaceText(Title), 0);
    row(TimeLabel, slip.Now);
    printer.PrintLine(blank, 0);
    row(MobNumLabel, slip.Phone);
    row(UserNameLabel, slip.UserName);
    row(EmailLabel, slip.Email);
    PrintLogoAt(printer, LogoBottom, TillRollLogo);
    printer.EndDocument();
}
