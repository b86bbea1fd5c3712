/*
 * Runs the dialog for a bet the server makes up: two lists give a stake and a wanted win, one
 * request returns a coupon, and a second sends that coupon back to be booked. Coupon links the
 * steps: ShowCoupon stores and displays it, SendPlacement sends it and PrintReceipt prints from
 * it. The buttons keep the order, since Generate waits for two usable amounts and Accept for a
 * coupon with matches. BetRecord is created by PlaceCoupon and carries the booked figures to the
 * receipt. A static hook rebuilds the same receipt from a ledger entry, without a window.
 */
#include "betting/windows/DizUvoBet.h"

#include "betting/DizUvoReceipt.h"
#include "betting/UBBet.h"
#include "betting/windows/MatchDisplay.h"
#include "betting/windows/SelectReceiptType.h"
#include "comms/OutcomeUnknown.h"
#include "comms/UrlList.h"
#include "comms/WebSession.h"
#include "controls/DesignControls.h"
#include "controls/EnterKey.h"
#include "controls/PlainCaption.h"
#include "controls/TabOrder.h"
#include "controls/TerminalButton.h"
#include "foundation/Errors.h"
#include "foundation/TextUtils.h"
#include "ledger/windows/MoneyCheckPrompt.h"
#include "platform/widgets/Messages.h"
#include "printing/CashDrawer.h"
#include "printing/ReceiptPrinter.h"
#include "printing/windows/ReceiptRetry.h"
#include "settings/AppTextStrings.h"
#include "settings/Caption.h"
#include "settings/RegistryPrinterCfg.h"
#include "settings/RegistryTermApp.h"
#include "settings/TextIds.h"
#include "settings/windows/PictureButton.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <exception>

namespace {

constexpr int RaisedPanel = QFrame::Panel | QFrame::Raised;

constexpr TCaption TitleCaption{TextIds::GeneratedBetTitle, "Computer Generated Bet"};
constexpr TCaption StakeCaption{TextIds::Stake, "Stake: "};
constexpr TCaption WinCaption{TextIds::PossibleWin, "Possible Win: "};
constexpr TCaption AcceptCaption{TextIds::EnterBet, "Enter Bet"};
constexpr TCaption CancelCaption{TextIds::Cancel, "Cancel"};
constexpr TCaption CloseCaption{TextIds::Close, "Close"};
constexpr TCaption GenerateCaption{TextIds::GenerateBet, "Generate Bet"};

// The tag is what tells the two lists apart later: AmountChosen reads it back to decide whether a
// choice sets the stake or the payout.
QComboBox* NewList(const QRect& place, int tag, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setGeometry(place);
    SetTag(list, tag);
    return list;
}

// Fixed notation with two places, so 12.5 shows as 12.50 and 1000 as 1000.00, never with an
// exponent.
QString TwoDecimals(double value) {
    return QString::number(value, 'f', 2);
}

} // namespace

// Members are initialised in the order the header declares them, so each panel must stay declared
// before the controls that take it as parent. The three panels stack to the window's fixed height:
// 50 + 400 + 55 = 505.
TF_DizUvoBet::TF_DizUvoBet(QWidget* owner)
    : TTerminalDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Panel2(NewPanel(QRect(0, 0, 560, 50), this, RaisedPanel)),
      labStake(NewLabel(StakeCaption.Shown(), QRect(10, 14, 100, 22), Panel2)),
      cbStakes(NewList(QRect(110, 12, 150, 26), StakesTag, Panel2)),
      labWin(NewLabel(WinCaption.Shown(), QRect(280, 14, 110, 22), Panel2)),
      cbPayouts(NewList(QRect(390, 12, 150, 26), PayoutsTag, Panel2)),
      Panel1(NewPanel(QRect(0, 50, 560, 400), this, RaisedPanel)),
      btnGenBet(NewButton(GenerateCaption.Shown(), QRect(10, 8, 150, 35), Panel1)),
      sbMatches(new QScrollArea(Panel1)),
      Panel3(NewPanel(QRect(0, 450, 560, 55), this, RaisedPanel)),
      btnAccept(NewButton(AcceptCaption.Shown(), QRect(120, 10, 150, 35), Panel3)),
      btnCancel(NewButton(CancelCaption.Shown(), QRect(290, 10, 150, 35), Panel3)) {
    setObjectName(QStringLiteral("F_DizUvoBet"));
    setWindowTitle(TitleCaption.Shown());
    setFixedSize(560, 505);
    sbMatches->setGeometry(10, 50, 540, 340);
    sbMatches->setStyleSheet(QString());
    QPalette white = sbMatches->palette();
    white.setColor(QPalette::Window, Qt::white);
    sbMatches->setPalette(white);
    // Both start disabled: AmountChosen opens Generate and ShowCoupon opens Accept.
    btnGenBet->setEnabled(false);
    btnAccept->setEnabled(false);
    for (QPushButton* button : {btnGenBet, btnAccept, btnCancel}) {
        button->setText(PlainCaption(button->text()));
        NewPictureButton(button);
    }
    // Enter moves on from list to button; the bet takes an Enter on Accept itself.
    new TEnterKey(this);
    // The activated signal comes from the agent's own choice, not from code, so filling the lists
    // and setting their index in LoadCgbParams raises no message about an invalid amount.
    connect(cbStakes, &QComboBox::activated, this, [this] { AmountChosen(cbStakes); });
    connect(cbPayouts, &QComboBox::activated, this, [this] { AmountChosen(cbPayouts); });
    connect(btnGenBet, &QPushButton::clicked, this, &TF_DizUvoBet::GenerateCoupon);
    connect(btnAccept, &QPushButton::clicked, this, &TF_DizUvoBet::PlaceCoupon);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where UBBet.h is included, because the header only forward-declares TUBBet and the
// unique_ptr needs the complete type to delete it.
TF_DizUvoBet::~TF_DizUvoBet() = default;

void TF_DizUvoBet::FormShow() {
    // A request of this kind whose outcome is unknown is settled before a new one.
    TMoneyCheckPrompt::OfferCheck(TMoneyKind::GeneratedBet);
    StakeValid = false;
    PayoutValid = false;
    MatchDisplay = new TMatchDisplay(true, 0, 0, sbMatches);
    // The label's text becomes row 0 of each list, a heading shown until an amount is chosen. It
    // has to be added before LoadCgbParams appends the server's amounts below it.
    cbStakes->addItem(labStake->text());
    cbPayouts->addItem(labWin->text());
    LoadCgbParams();
    SetVisualTabOrder(*this);
    cbStakes->setFocus();
}

// Without an answer the lists keep just their heading rows, so the window stays open but offers no
// amount to generate from.
void TF_DizUvoBet::LoadCgbParams() {
    const auto params = TDizUvoRequests::Params();
    if (!params.Answered()) {
        platform::ShowMessage(InterfaceText(TextIds::ConnectionFailed));
        return;
    }
    cbStakes->addItems(params.Record.Stakes);
    cbPayouts->addItems(params.Record.Payouts);
    platform::ShowMessageIfAny(params.Record.Unreadable);
    cbStakes->setCurrentIndex(0);
    cbPayouts->setCurrentIndex(0);
}

// Stores the chosen amount with its validity, then decides about Generate from both lists
// together. A value that is not above zero is stored as 0 and marked invalid, which keeps the
// button disabled whatever the other list holds.
void TF_DizUvoBet::AmountChosen(QComboBox* list) {
    const bool stake = TagOf(list) == StakesTag;
    const double value = ParseNumber(list->currentText());
    (stake ? Stake : Payout) = value > 0 ? value : 0;
    (stake ? StakeValid : PayoutValid) = value > 0;
    if (value <= 0)
        platform::ShowMessage(
            InterfaceText(stake ? TextIds::StakeInvalid : TextIds::PayoutInvalid));
    btnGenBet->setEnabled(StakeValid && PayoutValid);
    // The button's new state doubles as the test that both amounts are valid, so the two are
    // compared only then. Stake 100 with payout 50 gives the message and disables the button
    // again; stake 5 with payout 500 leaves it enabled. Equal amounts are refused too.
    if (btnGenBet->isEnabled() && Stake >= Payout) {
        platform::ShowMessage(InterfaceText(TextIds::StakeNotBelowWin));
        btnGenBet->setEnabled(false);
    }
}

void TF_DizUvoBet::GenerateCoupon() {
    // Closed before the request, so that an earlier coupon cannot be accepted once a new one has
    // been asked for; only ShowCoupon opens it again.
    btnAccept->setEnabled(false);
    try {
        // Code 0 without an answer is reported as a failed connection. Any other code, or an
        // answer whose Generated is false, is reported as no events.
        const auto generated = TDizUvoRequests::Generate(Stake, Payout, AgentData.RegionId);
        // A refusal by the server is a coupon it could not make.
        if (!generated.Answered() && generated.Code == 0)
            platform::ShowMessage(InterfaceText(TextIds::ConnectionFailed));
        else if (!generated.Answered() || !generated.Record.Generated)
            platform::ShowMessage(InterfaceText(TextIds::NoEvents));
        else
            ShowCoupon(generated.Record);
    } catch (const std::exception& error) {
        const QString message = MessageOf(error);
        platform::ShowMessage(message.isEmpty()
                                  ? QStringLiteral("An Unexpected Dizuvo error occured.")
                                  : QStringLiteral("A Dizuvo error occured: ") + message +
                                        QStringLiteral(",\r\n."));
        // Closed once this handler has returned: the window may still be showing.
        QTimer::singleShot(0, this, &QDialog::reject);
    }
    // PlaceCoupon renames this button to Close when a placement has ended; a new round turns it
    // back to Cancel.
    btnCancel->setText(PlainCaption(CancelCaption.Shown()));
}

// Keeps the coupon as the one to be placed and redraws the display from it. The display is emptied
// first, since AddMatch adds one row after another and rows of the previous coupon would remain
// above the new ones.
void TF_DizUvoBet::ShowCoupon(const TDizUvoRequests::TGenerated& generated) {
    MatchDisplay->Clear();
    Coupon = generated.Coupon;
    MatchDisplay->SetStakeText(TwoDecimals(Stake));
    MatchDisplay->SetItemCount(generated.ItemCount);
    MatchDisplay->SetPayoutText(TwoDecimals(Payout));
    for (int n = 0; n < Coupon.Count(); ++n) {
        const TDizUvoItem& item = Coupon.Items[size_t(n)];
        // Rows are numbered from 1 for the agent, while the items are indexed from 0.
        MatchDisplay->AddMatch(QString::number(n + 1), QStringLiteral(" "), item.Home(),
                               item.Away(), item.Team, QString(),
                               item.League + QStringLiteral(" ,  ") + item.KickOffText());
    }
    // A coupon without matches is nothing to place.
    btnAccept->setEnabled(Coupon.Count() > 0);
}

// The result of SendPlacement decides what happens to the window. True leaves the coupon on show
// and Accept enabled for another press; false means this coupon is finished, so Accept closes, the
// display empties and Cancel becomes Close.
void TF_DizUvoBet::PlaceCoupon() {
    // A fresh record for each press, so figures read during an earlier attempt cannot reach this
    // receipt.
    BetRecord = std::make_unique<TUBBet>();
    try {
        // The coupon stays for Accept: the server books a coupon once and answers a repeat
        // with the bet it holds.
        if (SendPlacement())
            return;
    } catch (const std::exception& error) {
        const QString message = MessageOf(error);
        platform::ShowMessage(message.isEmpty()
                                  ? QStringLiteral("An UNKnown error occured during processing ")
                                  : QStringLiteral("An error occured during processing, Error:") +
                                        message);
    }
    btnAccept->setEnabled(false);
    MatchDisplay->Clear();
    // Freed only after SendPlacement has returned, because PrintReceipt dereferences the record
    // while the receipt is delivered.
    BetRecord.reset();
    btnCancel->setText(PlainCaption(CloseCaption.Shown()));
}

// Sends the coupon through the money ledger and handles the outcomes in turn: held back, unknown,
// not answered, refused, booked. The order matters, since the reply is read only after the first
// three have been ruled out. Held and unknown return true and keep the coupon; the others return
// false.
bool TF_DizUvoBet::SendPlacement() {
    const TMoneyOutcome sent = TMoneyRequest::Send(Coupon.PlaceRequest());
    // Another generated bet waits until the agent has checked the unresolved one, or has chosen
    // to leave it unknown.
    if (sent.Held)
        return true;
    if (sent.Unknown()) {
        platform::BeepAndShow(OutcomeUnknownMessage(
            sent.Entry.Answer.Message, QStringLiteral("The generated bet"),
            QStringLiteral("Press Accept again to find out: the same coupon is sent once more, "
                           "and the server books it only once and answers with the bet it "
                           "holds."),
            QStringLiteral("The ledger shows the bets taken.")));
        // A new coupon now could book a second bet: only this one may go again.
        btnGenBet->setEnabled(false);
        return true;
    }
    // The outcome is known from here on, so Generate follows the rule of AmountChosen again, which
    // also undoes the lock set after an unknown outcome.
    btnGenBet->setEnabled(StakeValid && PayoutValid && Stake < Payout);
    if (!sent.Answered) {
        // A ledger problem has its own message, because it tells the agent that the request was
        // not kept rather than that the connection failed.
        platform::ShowMessage(sent.LedgerProblem.isEmpty()
                                  ? InterfaceText(TextIds::ConnectionFailed)
                                  : NotKeptMessage(sent.LedgerProblem));
        return false;
    }
    // Read also fills BetRecord, from which the display, the drawer step's successors and the
    // receipt take their amounts. It is told whether the bet is booked, and for a refused one
    // ErrMsg is shown.
    const TCgbPlacement placed =
        TCgbPlacement::Read(sent.Entry.Answer.Reply, sent.Booked(), *BetRecord);
    if (!sent.Booked()) {
        platform::ShowMessage(placed.ErrMsg);
        return false;
    }
    PlacedBetId = placed.BetId;
    ReceiptNumber = placed.Receipt;
    platform::ShowMessageIfAny(BetRecord->ReadProblem);
    // A negative code ends the placement before the drawer, the receipt and the printed mark.
    if (placed.Code < 0)
        return false;
    MatchDisplay->SetStakeText(TwoDecimals(BetRecord->NetStake.Value()));
    MatchDisplay->SetStakeTaxText(TwoDecimals(BetRecord->StakeTax.Value()));
    MatchDisplay->SetGrossStakeText(TwoDecimals(BetRecord->GrossStake.Value()));
    // The receipt is built from the coupon, so the booking time has to be copied into it before
    // delivery starts.
    Coupon.TransTimeText = BetRecord->TransTimeText();
    OpenDrawerForCash();
    DeliverBookedReceipt(
        PrintedReceiptChosen(this, PlacedBetId),
        {TReceiptKind::GeneratedBet, ReceiptNumber, ToCents(BetRecord->GrossStake.Value()),
         ToCents(BetRecord->StakeTax.Value())},
        [this] { PrintReceipt(); },
        QStringLiteral("Bet %1 (receipt %2)").arg(PlacedBetId).arg(ReceiptNumber));
    // Marked after delivery has returned; an exception thrown on the way leaves the entry
    // unmarked.
    MoneyLedger().MarkPrinted(sent.Entry.Id);
    return false;
}

// Reads Coupon, ReceiptNumber and BetRecord, so it may run only after SendPlacement has set them.
// Each call makes its own printer object, so a repeated print starts afresh.
void TF_DizUvoBet::PrintReceipt() {
    TReceiptPrinter printer(UrlList().AppName);
    TDizUvoReceipt(Coupon, ReceiptNumber, *BetRecord,
                   UrlList().GetString(QStringLiteral("PellamName")))
        .Print(printer);
}

// The callback captures nothing and takes all it needs from the ledger entry: the coupon from the
// stored request, the bet from the stored reply. It can therefore run while no window of this
// class exists. It returns false where it prints nothing.
void TF_DizUvoBet::InstallLedgerReceipt() {
    TMoneyCheckPrompt::SetReceiptPrint(TMoneyKind::GeneratedBet, [](const TLedgerEntry& booked) {
        try {
            TDizUvoCoupon coupon = TDizUvoCoupon::FromReceiptData(booked.Request.Receipt);
            // A receipt goes to the printer only where the agent prints receipts.
            if (coupon.Count() == 0 ||
                !TRegistryPrinterCfg(RegTermApp().AppKey).GetPrnTypeSelected())
                return false;
            TUBBet bet;
            // The booked flag is simply true here, as the callback is handed booked entries.
            const TCgbPlacement placed = TCgbPlacement::Read(booked.Answer.Reply, true, bet);
            platform::ShowMessageIfAny(bet.ReadProblem);
            if (placed.Code < 0)
                return false;
            // As in SendPlacement, the time comes from the reply and must be in the coupon before
            // the receipt is built.
            coupon.TransTimeText = bet.TransTimeText();
            return PrintBookedReceipt(
                {TReceiptKind::GeneratedBet, placed.Receipt, ToCents(bet.GrossStake.Value()),
                 ToCents(bet.StakeTax.Value())},
                [&] {
                    TReceiptPrinter printer(UrlList().AppName);
                    TDizUvoReceipt(coupon, placed.Receipt, bet,
                                   UrlList().GetString(QStringLiteral("PellamName")))
                        .Print(printer);
                },
                QStringLiteral("Bet %1 (receipt %2)").arg(placed.BetId).arg(placed.Receipt));
        } catch (const EKalvioError& error) {
            platform::ShowMessage(error.Message);
            return false;
        }
    });
}
