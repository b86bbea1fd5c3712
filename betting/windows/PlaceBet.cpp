/*
 * Takes a slip from the typed stake to a booked bet and its receipt. PlaceSlip calls PlaceBet,
 * which checks the stake and the printer, sends the request through the ledger, reads the reply
 * and, if the server offers it, goes through authorisation. Slip and EnteredStake must be set
 * first; BetRecord exists only while PlaceBet runs, and the steps it calls share it. Once the
 * server has accepted, the slip is emptied whatever happens to the receipt. PrintBooked is a
 * second way to a receipt, working from a ledger entry alone, without the window or its slip.
 */
#include "betting/windows/PlaceBet.h"

#include "betting/BetReceipt.h"
#include "betting/BetSlip.h"
#include "betting/PlaceRequest.h"
#include "betting/UBBet.h"
#include "betting/windows/Authorise.h"
#include "betting/windows/SelectReceiptType.h"
#include "comms/OutcomeUnknown.h"
#include "comms/UrlList.h"
#include "foundation/Errors.h"
#include "foundation/TextUtils.h"
#include "ledger/MoneyRequest.h"
#include "ledger/windows/MoneyCheckPrompt.h"
#include "platform/widgets/Messages.h"
#include "platform/widgets/ModalRunner.h"
#include "printing/CashDrawer.h"
#include "printing/PrinterStatusWatch.h"
#include "printing/ReceiptPrinter.h"
#include "printing/windows/ReceiptRetry.h"
#include "settings/AppTextStrings.h"
#include "settings/RegistryPrinterCfg.h"
#include "settings/RegistryTermApp.h"
#include "settings/TextIds.h"

#include <QLabel>
#include <QVBoxLayout>

TF_PlaceBet::TF_PlaceBet(QWidget* owner) : QWidget(owner), panPlacingBet(new QLabel(this)) {
    panPlacingBet->setText(QStringLiteral("Placing Bet"));
    panPlacingBet->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panPlacingBet);
    hide();
}

TF_PlaceBet::~TF_PlaceBet() = default;

// Keeps both copies of the stake equal: the minimum check reads StakeValue, while the request and
// the receipt are built from the slip.
void TF_PlaceBet::SetStake(double stake) {
    StakeValue = stake;
    Slip->Stake = stake;
}

int TF_PlaceBet::PlaceBet() {
    BetRecord = std::make_unique<TUBBet>();
    // Drops the record on each way out, exceptions included. ReadPlaceReply, OfferAuthorisation
    // and the receipt steps use BetRecord without a null test, so they may run only inside
    // PlaceBet.
    struct TFreeRecord {
        std::unique_ptr<TUBBet>& record;
        ~TFreeRecord() { record.reset(); }
    } freeRecord{BetRecord};

    SetStake(ParseNumber(EnteredStake));
    // A stake equal to the minimum passes: with a minimum of 2, a stake of 1.99 is turned down and
    // 2 goes on.
    if (RegTermApp().GetMinStake().Value() > StakeValue) {
        platform::BeepAndShow(AppTextStrings().Text(TextIds::StakeBelowMinimum));
        return Failed;
    }
    if (!ReceiptCanPrintOrAgentAgrees())
        return Failed;
    // The printer question comes before this call because afterwards the bet may be booked and the
    // agent's No would come too late.
    const int r = SendPlaceRequest();
    if (r == NotKept)
        return Failed;
    if (r == Failed) {
        platform::BeepAndShow(AppTextStrings().Text(TextIds::ConnectionFailed) +
                              QStringLiteral(", ") + AppTextStrings().Text(TextIds::DepositFailed));
        return Failed;
    }
    // Leaves before clearSlip exists, so the slip keeps its selections and request number for the
    // repeat that the message asks for.
    if (r == OutcomeUnknown) {
        platform::BeepAndShow(OutcomeUnknownMessage(
            Placement.Answer.Message, QStringLiteral("The bet"),
            QStringLiteral("Press Enter Bet again to find out: the same bet is sent once more, "
                           "and the server books it only once and answers with the bet it "
                           "holds."),
            QStringLiteral("The ledger shows the bets taken.")));
        return OutcomeUnknown;
    }
    if (r != Accepted)
        return r;
    // The bet is on the server: the slip must not be placed again, even when printing fails.
    struct TClearSlip {
        TBetSlip400& slip;
        // Runs when PlaceBet ends, not sooner, because the receipt is printed from this same slip.
        // It also runs when delivery throws, and the empty slip then tells PlaceSlip that the bet
        // was taken.
        ~TClearSlip() { slip.Clear(); }
    } clearSlip{*Slip};
    OpenDrawerForCash();
    if (ReceiptNumber <= 0) {
        // A receipt without its number cannot be paid out on: none is printed or journaled.
        platform::BeepAndShow(
            QStringLiteral("The bet is booked (transaction number %1), but the server's answer "
                           "carries no receipt number, so no receipt was printed.\n\nCheck the "
                           "bet's receipt number with the server before the customer leaves.")
                .arg(BetRecord->TransNum));
        return Placed;
    }
    // If this throws, the ledger entry is not marked as printed, but the slip is still cleared.
    DeliverReceipt();
    if (Placement.Id != 0)
        MoneyLedger().MarkPrinted(Placement.Id);
    return Placed;
}

bool TF_PlaceBet::ReceiptCanPrintOrAgentAgrees() {
    const QString appKey = RegTermApp().AppKey;
    // No question is needed when no printer is selected or when the set receipt type is not the
    // printed one.
    if (!TRegistryPrinterCfg(appKey).GetPrnTypeSelected() ||
        RegTermApp().GetReceiptType() != TF_SelectReceiptType::PrintItem)
        return true;
    const platform::TPrinterState state = TPrinterStatusWatch::QueryNow(appKey);
    if (!platform::WontPrint(state))
        return true;
    return platform::Messages().AskYesNo(
               QStringLiteral("The receipt printer is %1: this bet's receipt cannot print now.\n\n"
                              "Place the bet anyway?")
                   .arg(platform::PrinterStateText(state))) == platform::TAnswer::Yes;
}

int TF_PlaceBet::SendPlaceRequest() {
    const TMoneyOutcome sent = TMoneyRequest::Send(TPlaceRequest::Request(*Slip));
    // Kept before the state is looked at, because PlaceBet takes the text for an unknown outcome
    // from Placement.
    Placement = sent.Entry;
    switch (sent.State) {
    case TMoneyState::Unknown:
    case TMoneyState::LeftUnknown:
        return OutcomeUnknown;
    case TMoneyState::NotSent:
        if (sent.Held)
            return NotKept;
        if (!sent.LedgerProblem.isEmpty()) {
            // Told here with its own reason; NotKept then keeps PlaceBet from adding the
            // connection message.
            platform::BeepAndShow(NotKeptMessage(sent.LedgerProblem));
            return NotKept;
        }
        return Failed;
    case TMoneyState::Booked:
    // A refusal goes on to the reply as well, since that holds the server's code and texts and may
    // offer authorisation.
    case TMoneyState::Refused:
        break;
    }
    if (!sent.Answered)
        return Failed;
    return ReadPlaceReply(sent.Entry.Answer.ReplyLines());
}

// Fills BetRecord from the reply and shows the server's texts before judging the code. An
// unreadable reply returns before RequestAnswered, so the slip keeps its request number and a
// repeat counts as the same request.
int TF_PlaceBet::ReadPlaceReply(const TBaseStringList& reply) {
    const TPlaceReply place = TPlaceReply::Read(reply, *BetRecord);
    for (const QString& text : place.Told)
        platform::ShowMessage(text);
    if (place.Code == TUBBet::ReadError)
        return OutcomeUnknown;
    // Answered: pressing Enter Bet again is a new request.
    Slip->RequestAnswered();
    if (place.Code == Accepted) {
        ReceiptNumber = place.Receipt;
        PlacedBetId = place.BetId;
        return Accepted;
    }
    if (place.AskAuthorisation && platform::Messages().AskYesNo(AppTextStrings().Text(
                                      TextIds::NoAllowedStake)) == platform::TAnswer::Yes)
        return OfferAuthorisation();
    return place.Code;
}

// Ends in one of three ways: a bet issued by the authorisation (Accepted), the allowed stake put
// on the slip with nothing placed (AllowedStakeTaken), or neither (AuthorisationClosed).
int TF_PlaceBet::OfferAuthorisation() {
    // Copied before the window opens, so the fallback below uses the limit from the refusal even
    // if the record changes meanwhile.
    const QString allowedStake = BetRecord->MaxBet;
    TF_Authorise window(this, *BetRecord, allowedStake, *Slip, BetRecord->BetID);
    if (platform::RunModal(window) != QDialog::Accepted)
        return AuthorisationClosed;
    if (window.AuthTransNum != 0) {
        // The receipt is printed from the slip, so the slip must carry the authorised amount in
        // place of the typed one.
        SetStake(window.AuthAmount.Value());
        Slip->AuthorisationText = window.AuthorisationTime;
        // The receipt and the SMS refer to the bet the authorisation issued, as its final
        // answer names it.
        const TPlaceReply issued(window.State.AuthReply);
        ReceiptNumber = issued.Receipt;
        PlacedBetId = issued.BetId;
        // The receipt now belongs to the authorised bet's entry.
        if (window.Acceptance.Id != 0)
            Placement = window.Acceptance;
        return Accepted;
    }
    const double allowed = ParseNumber(allowedStake);
    // If the limit reads as 50, the slip's stake becomes 50 and PlaceBet returns -1 with the
    // selections kept; zero or less is reported as an error.
    if (allowed > 0) {
        SetStake(allowed);
        return AllowedStakeTaken;
    }
    platform::ShowMessage(QStringLiteral("Error in Stake: Stake=") + allowedStake);
    return AuthorisationClosed;
}

// The receipt window runs first, as its answer is an argument of the call. The print callback
// reads Slip and BetRecord, so it has to run before PlaceBet ends.
void TF_PlaceBet::DeliverReceipt() {
    DeliverBookedReceipt(
        PrintedReceiptChosen(this, PlacedBetId),
        {TReceiptKind::Bet, QString::number(ReceiptNumber), ToCents(BetRecord->GrossStake.Value()),
         ToCents(BetRecord->StakeTax.Value())},
        [this] { PrintBetReceipt(); },
        QStringLiteral("Bet %1 (receipt %2)").arg(PlacedBetId).arg(ReceiptNumber));
}

namespace {

// The bet of an entry a check found booked, read from its answer as its window reads it: a
// placement's reply, or an authorisation's final answer with the time the receipt names. False
// when it cannot be printed.
bool ReadBooked(const TLedgerEntry& booked, TUBBet& bet, TBetSlip400& slip) {
    const TBaseStringList reply = booked.Answer.ReplyLines();
    if (booked.Request.Kind == TMoneyKind::AuthorisedBet) {
        try {
            bet.ReadBetDetails(reply);
        } catch (const EKalvioError& error) {
            platform::ShowMessage(error.Message);
            return false;
        }
        bet.BetID = TPlaceReply(reply).BetId;
        slip.AuthorisationText = bet.TransTimeText();
        return true;
    }
    // The reply yields the same codes as a fresh placement, so a value other than Accepted means
    // there is no bet to print.
    const int code = bet.ReadBetReply(reply);
    platform::ShowMessageIfAny(bet.ReadProblem);
    return code == TF_PlaceBet::Accepted;
}

bool PrintBooked(const TLedgerEntry& booked) {
    // The slip is rebuilt from what the request kept, because the entry window's own slip may be
    // empty or hold another bet by now.
    TBetSlip400 slip = TBetSlip400::FromReceiptData(booked.Request.Receipt);
    // A receipt goes to the printer only where the agent prints receipts.
    if (slip.Count() == 0 || !TRegistryPrinterCfg(RegTermApp().AppKey).GetPrnTypeSelected())
        return false;
    TUBBet bet;
    if (!ReadBooked(booked, bet, slip))
        return false;
    const int receipt = booked.Answer.Number.toInt();
    return PrintBookedReceipt(
        {TReceiptKind::Bet, booked.Answer.Number, ToCents(bet.GrossStake.Value()),
         ToCents(bet.StakeTax.Value())},
        [&] {
            TReceiptPrinter printer(UrlList().AppName);
            TBetReceipt(slip, receipt, bet, UrlList().GetString(QStringLiteral("PellamName")))
                .Print(printer);
        },
        QStringLiteral("Bet %1 (receipt %2)").arg(bet.BetID).arg(receipt));
}

} // namespace

// One function serves both kinds, as ReadBooked tells them apart by the kind stored in the entry.
void TF_PlaceBet::InstallLedgerReceipt() {
    TMoneyCheckPrompt::SetReceiptPrint(TMoneyKind::Bet, PrintBooked);
    TMoneyCheckPrompt::SetReceiptPrint(TMoneyKind::AuthorisedBet, PrintBooked);
}

void TF_PlaceBet::PrintBetReceipt() {
    TReceiptPrinter printer(UrlList().AppName);
    TBetReceipt(*Slip, ReceiptNumber, *BetRecord, UrlList().GetString(QStringLiteral("PellamName")))
        .Print(printer);
}

int PlaceSlip(TF_PlaceBet& placer, const TBetSlip400& slip,
              const std::function<void()>& clearView) {
    // Stays Failed if PlaceBet throws. The bet may have been accepted before that, so the view is
    // also cleared when the slip is found empty; slip must therefore be the very one placer works
    // on.
    int result = TF_PlaceBet::Failed;
    try {
        result = placer.PlaceBet();
    } catch (const std::exception& error) {
        platform::ShowMessage(MessageOf(error));
    }
    if (result == TF_PlaceBet::Placed || slip.Count() == 0)
        clearView();
    return result;
}
