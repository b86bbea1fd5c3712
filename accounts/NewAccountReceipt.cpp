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

constexpr int TillRollWidth = 40;

void PrintLogoAt(TReceiptPrinter& printer, int position, int kind) {
    if (printer.LogoPosition() == position)
        printer.PrintLogo(kind, UrlList().GetString(QStringLiteral("PellamName")));
}

// The label padded on the right, the value on the left, as "%-<n>s%<m>s" does.
QString LabelledLine(const QString& label, int labelWidth, const QString& value, int valueWidth) {
    return label.leftJustified(labelWidth, u' ') + value.rightJustified(valueWidth, u' ');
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

QStringList TNewAccountReceipt::TillRollLines() const {
    const QString dashes(TillRollWidth, u'-');
    const QString blank = QStringLiteral(" ");
    return {
        dashes,
        AgentData.ReceiptHeader,
        dashes,
        blank,
        InterfaceText(Title),
        LabelledLine(InterfaceText(TimeLabel), 17, blank + slip.Now.rightJustified(21, u' '), 22),
        blank,
        LabelledLine(InterfaceText(MobNumLabel), 15, slip.Phone, 25),
        LabelledLine(InterfaceText(UserNameLabel), 15, slip.UserName, 25),
        LabelledLine(InterfaceText(EmailLabel), 15, slip.Email, 25)};
}

void TNewAccountReceipt::PrintTillRoll(TReceiptPrinter& printer) {
    PrintLogoAt(printer, LogoTop, TillRollLogo);
    // A fixed font keeps the padded columns under each other.
    printer.SetFontName(QStringLiteral("Fixedsys"));
    printer.SetFontSize(8);
    printer.PrintLines(TillRollLines(), 0);
    PrintLogoAt(printer, LogoBottom, TillRollLogo);
    printer.EndDocument();
}
