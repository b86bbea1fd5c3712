/*
 * Prints a placed coupon in one of two layouts, which Print picks by the kind of printer: a sheet
 * with character columns or a till roll with fractional positions. Both take the matches from the
 * coupon and the money from the bet, and print tax and bonus rows only when there is such an
 * amount. The sheet puts its totals before the match table, the till roll after the matches. Each
 * layout finishes with the barcode and ends the document itself.
 */
#include "betting/DizUvoReceipt.h"

#include "betting/BetReceipt.h"
#include "comms/WebSession.h"
#include "printing/ReceiptBarcode.h"
#include "printing/ReceiptCode.h"
#include "settings/AppTextStrings.h"

namespace {

// Interface texts of the receipt.
enum : int {
    NumberColumn = 16,
    LeagueColumn = 27,
    KickOffColumn = 71,
    EventColumn = 18,
    SelectionColumn = 21,
    ItemsLabel = 23,
    // The two layouts name the gross stake with different texts, 24 on the sheet and 180 on the
    // till roll.
    GrossStakeSheet = 24,
    ReceiptNumberLabel = 38,
    StakeLabel = 121,
    GrossStakeTillRoll = 180,
    TransactionTimeLabel = 187,
    PotentialWin = 218,
    StakeTaxLabel = 219,
    MaxWinLabel = 405,
};

constexpr int SheetLogo = 1;
constexpr int TillRollLogo = 0;

} // namespace

// Receipt number, logo folder, header and currency are copied, but coupon and bet are held by
// reference, so the receipt must not outlive them.
TDizUvoReceipt::TDizUvoReceipt(const TDizUvoCoupon& coupon, const QString& receiptNumber,
                               const TUBBetData& bet, const QString& logoFolder)
    : ReceiptHeader(AgentData.ReceiptHeader), Currency(AgentData.Currency), coupon(coupon),
      receiptNumber(receiptNumber), bet(bet), logoFolder(logoFolder) {}

// Joins currency and amount without a space for the till roll; the sheet gives the currency a
// column of its own.
QString TDizUvoReceipt::Money(const TDFValueClass& value) const {
    return Currency + TBetReceipt::Amount(value);
}

void TDizUvoReceipt::Print(TReceiptPrinter& printer) {
    if (printer.IsTillRoll())
        PrintTillRoll(printer);
    else
        PrintSheet(printer);
}

// The code is composed from the receipt kind as well as the number. Both layouts call this last
// before ending the document.
void TDizUvoReceipt::PrintBarcode(TReceiptPrinter& printer) {
    PrintReceiptBarcode(
        printer, TReceiptCode::Compose(TReceiptCode::TKind::GeneratedBetReceipt, receiptNumber));
}

void TDizUvoReceipt::PrintSheet(TReceiptPrinter& printer) {
    const int logoPosition = printer.LogoPosition();
    // Position 0 puts the logo above the header and 1 below the matches. With any other value
    // neither test holds and no logo is printed.
    if (logoPosition == 0)
        printer.PrintLogo(SheetLogo, logoFolder);
    printer.SetFontSize(8);
    printer.PrintTitle(ReceiptHeader, 0);
    const QList<int> head{-26, -20};
    printer.PrintColumns({InterfaceText(TransactionTimeLabel), coupon.TransTimeText}, head, 0);
    printer.PrintColumns({InterfaceText(ReceiptNumberLabel), receiptNumber}, head, 0);
    printer.PrintColumns({InterfaceText(ItemsLabel), QString::number(coupon.Count())}, head, 0);
    PrintSheetTotals(printer);

    const QList<int> table{-5, -30, -20, -35, 10, -20, -20};
    printer.PrintColumns({InterfaceText(NumberColumn), InterfaceText(LeagueColumn),
                          InterfaceText(KickOffColumn), InterfaceText(EventColumn),
                          InterfaceText(SelectionColumn)},
                         table, 0);
    // League and event are cut to 35 and 40 characters; shorter names pass unchanged.
    for (int i = 0; i < coupon.Count(); ++i) {
        const TDizUvoItem& item = coupon.Items[size_t(i)];
        printer.PrintColumns({QString::number(i + 1), item.League.left(35), item.KickOffText(),
                              item.Event.left(40), item.Team},
                             table, 0);
    }
    if (logoPosition == 1)
        printer.PrintLogo(SheetLogo, logoFolder);
    PrintBarcode(printer);
    printer.EndDocument();
}

void TDizUvoReceipt::PrintSheetTotals(TReceiptPrinter& printer) {
    // As on the bet receipt: labels from the left edge, the currency from character 31 and the
    // amount after it (from character 31 the labels would leave room for six letters).
    const QList<int> widths{0, -30, -6};
    auto row = [&](const QString& label, const TDFValueClass& amount) {
        printer.PrintColumns({label, Currency, TBetReceipt::Amount(amount)}, widths, 0);
    };
    row(InterfaceText(StakeLabel), bet.NetStake);
    // A net stake of 95.00 with a tax of 5.00 and a gross stake of 100.00 prints three rows; with
    // a tax of 0 the stake row stands alone.
    if (bet.StakeTax.Value() != 0) {
        row(InterfaceText(StakeTaxLabel), bet.StakeTax);
        row(InterfaceText(GrossStakeSheet), bet.GrossStake);
    }
    // The win without bonus is printed only beside a bonus: 500.00 and a bonus of 50.00 lead to
    // the 550.00 in the win rows below.
    if (bet.WinBonus.IsGreaterThan(0)) {
        row(InterfaceText(MaxWinLabel), bet.MaxWin);
        row(bet.WinBonusText, bet.WinBonus);
    }
    // Each caption with its own amount: the win before tax includes the bonus, the win after
    // tax is what the customer can be paid.
    if (bet.WinTax.Value() != 0) {
        // A win tax of 55.00 on 550.00 gives the rows 550.00, 55.00 and 495.00. The captions come
        // with the bet and not from the interface texts.
        row(bet.WinBeforeTaxCaption, bet.MaxWinWithBonus);
        row(bet.WinTaxText, bet.WinTax);
        row(bet.WinAfterTaxCaption, bet.MaxWinAfterTax);
    } else {
        row(InterfaceText(PotentialWin), bet.MaxWinWithBonus);
    }
}

void TDizUvoReceipt::PrintTillRoll(TReceiptPrinter& printer) {
    printer.BeginDocument();
    const int logoPosition = printer.LogoPosition();
    if (logoPosition == 0)
        printer.PrintLogo(TillRollLogo, logoFolder);
    printer.PrintSeparator(QStringLiteral("-"));
    printer.PrintTitle(ReceiptHeader, 1);
    printer.PrintSeparator(QStringLiteral("-"));
    printer.PrintLine(QStringLiteral(" "), 0);
    printer.PrintColumnsAt({InterfaceText(TransactionTimeLabel), coupon.TransTimeText}, {0.0, 0.5});
    printer.PrintColumnsAt({InterfaceText(ReceiptNumberLabel), receiptNumber}, {0.0, 0.5});
    printer.PrintSeparator(QStringLiteral("-"));
    printer.PrintLine(QStringLiteral(" "), 0);
    // A match takes two lines on the narrow roll, number, league and kick-off first and then event
    // and selection, where the sheet uses one table row.
    for (int i = 0; i < coupon.Count(); ++i) {
        const TDizUvoItem& item = coupon.Items[size_t(i)];
        // The first match of a league called Cup starts with "1 Cup, ". All three values go into
        // one arg call, so a percent sign with a digit inside a league name is not replaced in
        // turn.
        printer.PrintColumnsAt(
            {QStringLiteral("%1 %2, %3")
                 .arg(QString::number(i + 1), item.League.left(26), item.KickOffText())},
            {0.0});
        printer.PrintColumnsAt({item.Event.left(40), item.Team}, {0.05, -1});
    }
    printer.PrintSeparator(QStringLiteral("."));
    printer.PrintLine(QStringLiteral(" "), 0);
    printer.PrintColumnsAt({InterfaceText(ItemsLabel), QString::number(coupon.Count())}, {0.0, -1});
    PrintTillRollTotals(printer);
    printer.PrintSeparator(QStringLiteral("."));
    if (logoPosition == 1)
        printer.PrintLogo(TillRollLogo, logoFolder);
    printer.PrintSeparator(QStringLiteral("."));
    PrintBarcode(printer);
    printer.EndDocument();
}

// Follows the same conditions as the sheet's totals, except that a bonus is printed without the
// win before it, and each amount is a single text with its currency.
void TDizUvoReceipt::PrintTillRollTotals(TReceiptPrinter& printer) {
    auto pair = [&](const QString& label, const TDFValueClass& amount) {
        TBetReceipt::PrintPair(printer, label, Money(amount));
    };
    pair(InterfaceText(StakeLabel), bet.NetStake);
    if (bet.StakeTax.Value() != 0) {
        pair(InterfaceText(StakeTaxLabel), bet.StakeTax);
        printer.PrintLine(QStringLiteral(" "), 0);
        pair(InterfaceText(GrossStakeTillRoll), bet.GrossStake);
    }
    if (bet.WinBonus.IsGreaterThan(0))
        pair(bet.WinBonusText, bet.WinBonus);
    if (bet.WinTax.Value() != 0) {
        pair(bet.WinBeforeTaxCaption, bet.MaxWinWithBonus);
        pair(bet.WinTaxText, bet.WinTax);
        pair(bet.WinAfterTaxCaption, bet.MaxWinAfterTax);
    } else {
        pair(InterfaceText(PotentialWin), bet.MaxWinAfterTax);
    }
}
