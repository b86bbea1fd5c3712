/*
 * Turns a bet slip and its booked figures into calls on a receipt printer, in one of two layouts
 * chosen by the printer's kind. Both go down the paper in the same order: header, transaction time
 * and number, selections with their check numbers, totals, pre-bet code and barcode. The Print
 * helpers write to the printer they are handed and move its print position, so the order of calls
 * is the order on paper. Amounts and check numbers are taken from the bet and the slip and only
 * formatted here. Printing also refreshes the kick-off text stored in the slip's selections.
 */
#include "betting/BetReceipt.h"

#include "comms/WebSession.h"
#include "printing/ReceiptBarcode.h"
#include "printing/ReceiptCode.h"
#include "settings/AppTextStrings.h"
#include "settings/TextIds.h"

#include <algorithm>

namespace {

// Interface texts of the receipt.
enum : int {
    EventColumn = 18,
    SelectionColumn = 21,
    OddsColumn = 22,
    SelectionsHeading = TextIds::SelectionsHeading,
    GrossStakeSheet = 24,
    ReceiptNumberLabel = 38,
    StakeLabel = 121,
    TransactionTimeLabel = 187,
    PotentialWin = 218,
    StakeTaxLabel = 219,
    PreBetCodeLabel = 414,
    GrossStakeTillRoll = 418,
    NetStakeTillRoll = 419,
    SelectionLabel = 423,
};

const QString Rule40 = QString(40, u'-');
const QString Rule20 = QString(20, u'-');
// Marks the places where CheckLine may be cut. The line otherwise holds only numbers and "-", so
// splitting at a backslash finds the marks and nothing else.
const QString CheckBreak = QStringLiteral("\\");
// Both sheet lists open an entry of this type with Teams alone, indented, and leave out the bet
// type's name.
constexpr int OutrightBetType = 2;

} // namespace

// The slip and the bet are held by reference, so both must outlive the receipt. The header,
// currency, number and folder are copies, so a later change to AgentData does not reach a receipt
// already built.
TBetReceipt::TBetReceipt(const TBetSlip400& slip, int receiptNumber, const TUBBetData& bet,
                         const QString& logoFolder)
    : ReceiptHeader(AgentData.ReceiptHeader), Currency(AgentData.Currency), slip(slip),
      receiptNumber(receiptNumber), bet(bet), logoFolder(logoFolder) {}

void TBetReceipt::Print(TReceiptPrinter& printer) {
    if (printer.IsTillRoll())
        PrintTillRoll(printer);
    else
        PrintSheet(printer);
}

// Width and precision are settings of the value itself, so they are set on a copy and the bet's
// own figure keeps its format. An amount of 12.5 comes out as five spaces and "12.50".
QString TBetReceipt::Amount(const TDFValueClass& value) {
    TDFValueClass shown = value;
    shown.SetWidth(10);
    shown.SetPrecision(2);
    return shown.ToText();
}

// Checks 5, 42 and 301 give "-5-42-301-", without leading zeros. With breaks, a "-" and the mark
// follow index 7 and index 14, so each piece is closed by its own "-" and the next check's "-"
// opens the following one. A full slip of 20 checks is thus cut into pieces of 8, 7 and 5.
QString TBetReceipt::CheckLine(bool withBreaks) const {
    QString line;
    for (int i = 0; i < slip.Count(); ++i) {
        line += u'-' + QString::number(slip.Item(i)->CheckNumber);
        if (withBreaks && i > 0 && i % ChecksPerBreak == 0)
            line += u'-' + CheckBreak;
    }
    return line + u'-';
}

// The label is placed first and leaves the line open; PrintLine then adds the value and finishes
// the line, so the two calls cannot be swapped.
void TBetReceipt::PrintPair(TReceiptPrinter& printer, const QString& label, const QString& value) {
    printer.PrintTextAt(label, 0);
    printer.PrintLine(value, 2);
}

void TBetReceipt::PrintPreBetCode(TReceiptPrinter& printer) {
    printer.PrintLine(QStringLiteral(" "), 0);
    printer.PrintSeparator(QStringLiteral("-"));
    printer.PrintLine(InterfaceText(PreBetCodeLabel) + QStringLiteral(": ") + bet.PreBetCode, 1);
}

void TBetReceipt::PrintBarcode(TReceiptPrinter& printer) {
    PrintReceiptBarcode(printer, TReceiptCode::Compose(TReceiptCode::TKind::BetReceipt,
                                                       QString::number(receiptNumber)));
}

void TBetReceipt::PrintSheet(TReceiptPrinter& printer) {
    constexpr int SheetLogo = 1;
    // Read once and used at both ends of the receipt: 0 puts the logo above the header, 1 puts it
    // between the pre-bet code and the barcode, and with another value no logo is printed.
    const int logoPosition = printer.LogoPosition();
    if (logoPosition == 0)
        printer.PrintLogo(SheetLogo, logoFolder);
    printer.SetFontSize(8);
    printer.PrintTitle(ReceiptHeader, 0);
    const QList<int> head{0, -26};
    printer.PrintColumns({InterfaceText(TransactionTimeLabel), bet.TransTimeText()}, head, 0);
    printer.PrintColumns({InterfaceText(ReceiptNumberLabel), QString::number(receiptNumber)}, head,
                         0);
    printer.PrintLine(Rule40, 0);
    if (slip.Count() <= OneColumnSelections)
        PrintOneColumnList(printer);
    else
        PrintTwoColumnList(printer);
    PrintSheetTotals(printer);
    PrintPreBetCode(printer);
    if (logoPosition == 1) {
        printer.PrintSeparator(QStringLiteral("-"));
        printer.PrintLogo(SheetLogo, logoFolder);
    }
    PrintBarcode(printer);
    printer.EndDocument();
}

void TBetReceipt::PrintOneColumnList(TReceiptPrinter& printer) {
    const QList<int> widths{0, -40, -20};
    auto row = [&](const QStringList& cells) { printer.PrintColumns(cells, widths, 0); };
    row({InterfaceText(EventColumn), InterfaceText(SelectionColumn), InterfaceText(OddsColumn)});
    for (int i = 0; i < slip.Count(); ++i) {
        TBetEvent400& s = *slip.Item(i);
        if (s.BetType != OutrightBetType) {
            // Both texts go into one arg call, which fills the placeholders in a single pass, so a
            // "%2" inside a team name would stay as it is.
            row({QStringLiteral("%1, %2").arg(s.Teams, s.RefreshKickOffText())});
            row({QStringLiteral("   ") + s.BetTypeName});
        } else {
            row({QStringLiteral("   ") + s.Teams});
        }
        row({s.EventCode + u' ' + s.League, s.SelectionText2, s.Odds.GetText()});
        row({QStringLiteral("   ")});
        row({Rule40});
    }
    printer.PrintLine(CheckLine(false), 0);
    printer.PrintLine(Rule40, 0);
}

void TBetReceipt::PrintTwoColumnList(TReceiptPrinter& printer) {
    const QList<int> widths{0, -60, -20};
    // Saving the position before the left heading and restoring it afterwards puts the right
    // heading on the same line.
    printer.SavePosition();
    printer.PrintColumns({InterfaceText(EventColumn)}, widths, TReceiptPrinter::LeftHalf);
    printer.RestorePosition();
    printer.PrintColumns({InterfaceText(EventColumn)}, widths, 1);
    int leftEnd = 0;
    for (int i = 0; i < slip.Count(); ++i) {
        // Selections pair up side by side: even ones on the left, odd ones beside them.
        const bool left = i % 2 == 0;
        if (left) {
            printer.SavePosition();
        } else {
            // The left entry's end has to be read before RestorePosition goes back up to the top
            // of the pair. If the left entry ends at 340 and the right one at 320, the next pair
            // starts at 340. With an odd count, such as 11, the last entry has no partner and
            // printing simply goes on below it.
            leftEnd = printer.CurrentY;
            printer.RestorePosition();
        }
        const int startMode = left ? TReceiptPrinter::LeftHalf : 1;
        auto row = [&](const QString& cell) { printer.PrintColumns({cell}, widths, startMode); };
        TBetEvent400& s = *slip.Item(i);
        if (s.BetType != OutrightBetType)
            row(QStringLiteral("%1, %2").arg(s.Teams, s.BetTypeName));
        else
            row(QStringLiteral("   ") + s.Teams);
        row(QStringLiteral("%1 %2, %3").arg(s.EventCode, s.League, s.RefreshKickOffText()));
        row(QStringLiteral("%1: %2  %3")
                .arg(InterfaceText(SelectionLabel), s.SelectionText2, s.Odds.GetText()));
        row(QStringLiteral(" "));
        // The next pair starts below the longer of the two, whichever wrapped more.
        if (!left)
            printer.CurrentY = std::max(printer.CurrentY, leftEnd);
    }
    printer.PrintLine(CheckLine(false), 0);
    printer.PrintLine(Rule40, 0);
}

void TBetReceipt::PrintSheetTotals(TReceiptPrinter& printer) {
    const QList<int> widths{0, -30, -6};
    auto row = [&](const QString& label, const TDFValueClass& amount) {
        printer.PrintColumns({label, Currency, Amount(amount)}, widths, 0);
    };
    row(InterfaceText(StakeLabel), bet.NetStake);
    if (bet.StakeTax.Value() != 0) {
        row(InterfaceText(StakeTaxLabel), bet.StakeTax);
        row(InterfaceText(GrossStakeSheet), bet.GrossStake);
    }
    if (bet.WinBonus.IsGreaterThan(0)) {
        row(bet.WinBonusText, bet.WinBonus);
        row(bet.WinBeforeTaxCaption, bet.MaxWin);
    }
    // The closing row shows MaxWinAfterTax with or without a win tax; only its label changes.
    QString lastLabel = InterfaceText(PotentialWin);
    if (bet.WinTax.Value() != 0) {
        row(bet.WinBeforeTaxCaption, bet.MaxWin);
        row(bet.WinTaxText, bet.WinTax);
        lastLabel = bet.WinAfterTaxCaption;
    }
    row(lastLabel, bet.MaxWinAfterTax);
}

void TBetReceipt::PrintTillRoll(TReceiptPrinter& printer) {
    constexpr int TillRollLogo = 0;
    printer.BeginDocument();
    const int logoPosition = printer.LogoPosition();
    if (logoPosition == 0)
        printer.PrintLogo(TillRollLogo, logoFolder);
    printer.SetFontSize(8);
    printer.SetFontName(QStringLiteral("Fixedsys"));
    printer.PrintSeparator(QStringLiteral("-"));
    printer.PrintTitle(ReceiptHeader, 1);
    printer.PrintSeparator(QStringLiteral("-"));
    printer.PrintLine(QStringLiteral(" "), 0);
    PrintPair(printer, InterfaceText(TransactionTimeLabel), bet.TransTimeText());
    PrintPair(printer, InterfaceText(ReceiptNumberLabel), QString::number(receiptNumber));
    PrintTillRollSelections(printer);
    PrintTillRollTotals(printer);
    PrintPreBetCode(printer);
    if (logoPosition == 1) {
        printer.PrintSeparator(QStringLiteral("-"));
        printer.PrintLogo(TillRollLogo, logoFolder);
    }
    printer.PrintSeparator(QStringLiteral("-"));
    PrintBarcode(printer);
    printer.EndDocument();
}

void TBetReceipt::PrintTillRollSelections(TReceiptPrinter& printer) {
    // The list's heading on a line of its own, above the first selection's rule.
    printer.PrintLine(InterfaceText(SelectionsHeading), 0);
    for (int i = 0; i < slip.Count(); ++i) {
        TBetEvent400& s = *slip.Item(i);
        printer.PrintLine(Rule20, 0);
        // Fetched once because it is both tested and printed: without a kick-off text the line is
        // Teams alone, with no trailing comma.
        const QString kickOff = s.RefreshKickOffText();
        printer.PrintLine(
            kickOff.isEmpty() ? s.Teams : QStringLiteral("%1, %2").arg(s.Teams, kickOff), 0);
        printer.PrintLine(QStringLiteral("  %1 %2").arg(s.EventCode, s.League), 0);
        printer.PrintLine(s.BetTypeName, 0);
        // The odds are padded on the left to eight characters, so "1.85" gets four extra spaces; a
        // longer text is not cut.
        printer.PrintLine(QStringLiteral("%1: %2 %3")
                              .arg(InterfaceText(SelectionColumn), s.SelectionText2,
                                   s.Odds.GetText().rightJustified(8)),
                          0);
    }
    printer.PrintSeparator(QStringLiteral("-"));
    // Up to seven checks carry no mark, so split returns the whole line as one part.
    for (const QString& part : CheckLine(true).split(CheckBreak))
        printer.PrintLine(part, 1);
    printer.PrintSeparator(QStringLiteral("-"));
}

void TBetReceipt::PrintTillRollTotals(TReceiptPrinter& printer) {
    // A taxed stake is shown as gross, tax and net; an untaxed one needs only a single line, taken
    // from GrossStake.
    if (bet.StakeTax.Value() != 0) {
        printer.PrintLine(QStringLiteral(" "), 0);
        PrintPair(printer, InterfaceText(GrossStakeTillRoll), Money(bet.GrossStake));
        PrintPair(printer, InterfaceText(StakeTaxLabel), Money(bet.StakeTax));
        PrintPair(printer, InterfaceText(NetStakeTillRoll), Money(bet.NetStake));
    } else {
        PrintPair(printer, InterfaceText(StakeLabel), Money(bet.GrossStake));
    }
    if (bet.WinBonus.IsGreaterThan(0)) {
        PrintPair(printer, bet.WinBonusText, Money(bet.WinBonus));
        PrintPair(printer, bet.WinBeforeTaxCaption, Money(bet.MaxWin));
    }
    if (bet.WinTax.Value() != 0) {
        // Each caption with its own amount: the win before tax includes the bonus, the win
        // after tax is what the customer can be paid.
        PrintPair(printer, bet.WinBeforeTaxCaption, Money(bet.MaxWinWithBonus));
        PrintPair(printer, bet.WinTaxText, Money(bet.WinTax));
        PrintPair(printer, bet.WinAfterTaxCaption, Money(bet.MaxWinAfterTax));
    } else {
        PrintPair(printer, InterfaceText(PotentialWin), Money(bet.MaxWinAfterTax));
    }
}
