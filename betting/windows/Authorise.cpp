/*
 * Runs the window in which an agent asks for a refused stake to be authorised. A button or the
 * timer sends a request, State takes in the answer, and React turns it into a reaction that
 * Perform carries out, perhaps starting the timer for the next poll. Accepting an offer goes
 * through the money ledger and then joins the same path. The window ends with OK once the bet is
 * authorised or the allowed stake taken, and otherwise with a rejection.
 */
#include "betting/windows/Authorise.h"

#include "betting/BetSlip.h"
#include "betting/UBBet.h"
#include "comms/OutcomeUnknown.h"
#include "comms/UrlList.h"
#include "controls/DesignControls.h"
#include "controls/PlainCaption.h"
#include "controls/TerminalButton.h"
#include "foundation/Errors.h"
#include "ledger/MoneyReplies.h"
#include "ledger/MoneyRequest.h"
#include "platform/widgets/Messages.h"
#include "settings/Caption.h"
#include "settings/TextIds.h"
#include "settings/windows/PictureButton.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

const QString Title = QStringLiteral("Authorise Bet");
constexpr TCaption AcceptCaption{TextIds::Accept, "Accept"};
constexpr TCaption ReqAuthCaption{TextIds::RequestAuthorisation, "Request Authorisation"};
constexpr TCaption CancelCaption{TextIds::Cancel, "Cancel"};
constexpr TCaption BetDescriptionCaption{TextIds::BetDescription, "Bet Description"};
constexpr TCaption StakePromptCaption{TextIds::StakePrompt, "Allowed Stake"};
constexpr int EventPasses = 10;

QWidget* NewColouredPanel(const QRect& place, QWidget* parent, const QColor& colour) {
    QFrame* panel = NewPanel(place, parent);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
    return panel;
}

// A design button that is disabled until shown, so its picture button can be disabled later:
// each button of this window works once per step.
TTerminalButton* PictureButton(QPushButton* button) {
    button->setEnabled(false);
    auto* picture = NewPictureButton(button);
    picture->SetEnabled(true);
    return picture;
}

} // namespace

// Members are initialised in the order the header declares them, so each panel must stay declared
// before the controls placed on it, and State before the references bound to its fields. The bet
// record and the slip are held by reference and must outlive the window.
TF_Authorise::TF_Authorise(QWidget* owner, TUBBet& betRecord, const QString& allowedStakeText,
                           TBetSlip400& slip, int betId)
    : TTerminalDialog(owner), panStakes(NewPanel(QRect(0, 330, 560, 110), this)),
      btnAcceptBet(NewButton(AcceptCaption.DesignText(), QRect(10, 60, 130, 35), panStakes)),
      btnReqAuth(NewButton(ReqAuthCaption.DesignText(), QRect(150, 60, 200, 35), panStakes)),
      btnCancel(NewButton(CancelCaption.DesignText(), QRect(420, 60, 130, 35), panStakes)),
      Panel4(NewColouredPanel(QRect(10, 5, 540, 50), panStakes, Qt::yellow)),
      labStakePrompt(NewLabel(StakePromptCaption.DesignText(), QRect(8, 12, 200, 26), Panel4)),
      labAllowedStake(NewLabel(QStringLiteral("0.00"), QRect(220, 4, 300, 42), Panel4)),
      Panel2(NewPanel(QRect(0, 280, 560, 50), this)),
      labShowStatus(NewLabel(QString(), QRect(10, 4, 540, 42), Panel2)),
      Panel1(NewPanel(QRect(0, 0, 560, 280), this)),
      labBetDescription(
          NewLabel(BetDescriptionCaption.DesignText(), QRect(10, 4, 540, 22), Panel1)),
      Panel3(NewPanel(QRect(10, 30, 540, 245), Panel1)), Memo1(new QPlainTextEdit(Panel3)),
      Timer1(new QTimer(this)), State(allowedStakeText), betRecord(betRecord), slip(slip),
      betId(betId) {
    setObjectName(QStringLiteral("F_Authorise"));
    setWindowTitle(Title);
    setFixedSize(560, 440);
    QFont big = labAllowedStake->font();
    big.setPointSize(20);
    big.setBold(true);
    labAllowedStake->setFont(big);
    QPalette red = labAllowedStake->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    labAllowedStake->setPalette(red);
    labShowStatus->setWordWrap(true);
    Memo1->setGeometry(0, 0, 540, 245);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The timer would repeat, but each tick stops it first and only Perform starts it again, so
    // the interval runs from the handling of one answer to the next poll.
    Timer1->setSingleShot(false);
    Timer1->setInterval(PollMilliseconds);

    connect(btnAcceptBet, &QPushButton::clicked, this, &TF_Authorise::btnAcceptBetClick);
    connect(btnReqAuth, &QPushButton::clicked, this, &TF_Authorise::btnReqAuthClick);
    connect(btnCancel, &QPushButton::clicked, this, &TF_Authorise::btnCancelClick);
    connect(Timer1, &QTimer::timeout, this, &TF_Authorise::Timer1Timer);
}

TF_Authorise::~TF_Authorise() = default;

// Creates the picture buttons, which are null until now. The click handlers and Perform use them
// without a check, so none of those may run before the window is shown.
void TF_Authorise::FormShow() {
    AcceptButton = PictureButton(btnAcceptBet);
    ReqAuthButton = PictureButton(btnReqAuth);
    CancelButton = PictureButton(btnCancel);
    ReqAuthButton->SetCaption(PlainCaption(ReqAuthCaption.Shown()));
    AcceptButton->SetCaption(PlainCaption(AcceptCaption.Shown()));
    CancelButton->SetCaption(PlainCaption(CancelCaption.Shown()));

    State.AuthTransNum = 0;
    State.RespStatus = 0;
    State.LastShownStatus = 0;
    ShowStatus(State.AuthStatus, ReqAuthCaption.Shown());

    QStringList lines;
    slip.ListInto(lines);
    Memo1->setPlainText(lines.join(u'\n'));

    labBetDescription->setText(BetDescriptionCaption.Shown());
    labAllowedStake->setText(State.AllowedStakeText);
    // With no allowed stake the amount label is empty, so the prompt says that there is none.
    labStakePrompt->setText(State.AllowedStakeText.isEmpty()
                                ? AppTextStrings().Text(TextIds::NoAllowedStake)
                                : StakePromptCaption.Shown());
}

void TF_Authorise::ShowStatus(int n, const QString& text) {
    labShowStatus->setText(TAuthorisation::StatusLine(n, text));
}

bool TF_Authorise::RequestStatus(int code) {
    if (State.Request(betId, code).Answered())
        return true;
    platform::ShowMessage(AppTextStrings().Text(TextIds::ConnectionFailed));
    return false;
}

// The result of the request is not looked at: after a failure the state is as it was, and React
// still chooses what follows from it.
void TF_Authorise::HandleStatus(int code) {
    RequestStatus(code);
    Perform(State.React());
}

// Carries out a reaction in a fixed order. The amount and status are set before the message, so
// they are already up to date when the agent reads it. Closing ends the method, so a closing
// window neither enables Accept nor starts the timer.
void TF_Authorise::Perform(const TAuthorisation::TReaction& reaction) {
    if (reaction.Alert) {
        platform::Beep();
        activateWindow();
    }
    if (reaction.ShowAmount)
        labAllowedStake->setText(State.AuthAmount.ToText());
    if (reaction.StatusText != 0)
        ShowStatus(State.AuthStatus, AppTextStrings().Text(reaction.StatusText));
    if (reaction.MessageText != 0)
        platform::ShowMessage(AppTextStrings().Text(reaction.MessageText));
    if (reaction.Close) {
        // Calls the base class directly, because this window's own reject() acts as Cancel and
        // might send a withdrawal.
        QDialog::reject();
        return;
    }
    if (reaction.EnableAccept)
        AcceptButton->SetEnabled(true);
    // Finishing takes precedence over polling: the timer is not started once the authorisation is
    // complete.
    if (reaction.Finish)
        FinishAuthorisation();
    else if (reaction.StartTimer)
        Timer1->start();
}

// Cancel stays usable while the server decides. Accept comes back only when a reaction enables it,
// and the request button is not enabled again here.
void TF_Authorise::btnReqAuthClick() {
    Timer1->stop();
    ReqAuthButton->SetEnabled(false);
    AcceptButton->SetEnabled(false);
    ShowStatus(State.AuthStatus, AppTextStrings().Text(TextIds::AuthWaiting));
    // The first request carries code 0; later polls carry the response status held in State.
    HandleStatus(0);
}

void TF_Authorise::btnAcceptBetClick() {
    Timer1->stop();
    // Both buttons go off before anything is sent, so a second click cannot send or cancel in the
    // meantime.
    AcceptButton->SetEnabled(false);
    CancelButton->SetEnabled(false);
    // Without an offer, Accept means taking the allowed stake: the window closes with OK and sends
    // nothing itself.
    if (State.OfferReceived)
        AcceptOffer();
    else
        accept();
}

void TF_Authorise::AcceptOffer() {
    TMoneyRequestRecord request;
    request.Kind = TMoneyKind::AuthorisedBet;
    request.Command = QStringLiteral("BABAUTHURL");
    request.Fields = TAuthorisation::RequestFields(betId, TAuthorisation::AcceptOffer);
    // A bet is authorised once: its id is the request's number.
    request.RequestNumber = QString::number(betId);
    // Built from the bet id and a fixed code, so pressing Accept again gives the same content
    // under the same request number.
    request.Content = request.Fields.join(u'\n');
    request.Description = QStringLiteral("Authorised bet of ") + State.AuthAmount.ToText();
    request.AmountCents = qRound64(State.AuthAmount.Value() * 100);
    // The slip at the stake accepted, for the receipt of a bet a check finds booked later.
    request.Receipt = slip.ReceiptData();
    // Replaces the stake that came from the slip: if 50 was asked and 30 offered, the receipt
    // shows 30 and the amount above is 3000 cents.
    request.Receipt[QStringLiteral("stake")] = State.AuthAmount.Value();
    const TMoneyOutcome sent = TMoneyRequest::Send(request);
    // Kept whatever the outcome, since FinishAuthorisation needs the entry's id to record the
    // final answer.
    Acceptance = sent.Entry;
    // A held request gets no message from this window; both buttons return so that the agent can
    // try again or cancel.
    if (sent.Held) {
        AcceptButton->SetEnabled(true);
        CancelButton->SetEnabled(true);
        return;
    }
    if (!sent.Answered) {
        // Accepting again asks the server for the state of this very bet: it books it once.
        platform::BeepAndShow(
            sent.Unknown()
                ? OutcomeUnknownMessage(
                      sent.Entry.Answer.Message, QStringLiteral("The acceptance of the stake"),
                      QStringLiteral("Press Accept again to find out: the server books the "
                                     "authorised bet only once."),
                      QStringLiteral("The ledger shows the bets taken."))
                : AppTextStrings().Text(TextIds::ConnectionFailed));
        AcceptButton->SetEnabled(true);
        CancelButton->SetEnabled(true);
        return;
    }
    // An answered acceptance is handled like a polled status, and the buttons stay off unless the
    // reaction enables Accept.
    State.ReadReply(sent.Entry.Answer.ReplyLines());
    Perform(State.React());
}

void TF_Authorise::btnCancelClick() {
    // Stopped first, so that no poll follows the withdrawal.
    Timer1->stop();
    // The answer is not acted on: the window closes whatever it says.
    if (State.WithdrawOnCancel())
        State.WithdrawRequest(betId);
    // The base class again: this window's reject() calls this method, and the two would call each
    // other without end.
    QDialog::reject();
}

void TF_Authorise::reject() {
    btnCancelClick();
}

void TF_Authorise::Timer1Timer() {
    Timer1->stop();
    // Lets waiting paint and input events run before the next request.
    for (int pass = 0; pass < EventPasses; ++pass)
        QCoreApplication::processEvents();
    HandleStatus(State.RespStatus);
}

void TF_Authorise::FinishAuthorisation() {
    try {
        betRecord.ReadBetDetails(State.AuthReply);
    } catch (const EKalvioError& error) {
        // The bet is authorised but its time cannot be read: the agent sees why and may cancel.
        platform::ShowMessage(error.Message);
        // The click on Accept had disabled Cancel; without this the agent would have no working
        // Cancel button in a window that stays open.
        CancelButton->SetEnabled(true);
        return;
    }
    AuthorisationTime = betRecord.TransTimeText();
    // The final answer books the accepted stake: its receipt, bet id and time are the proof.
    if (Acceptance.Id != 0) {
        const TMoneyAnswer answer = TMoneyReplies::Read(Acceptance.Request, State.AuthReply);
        // The ledger is written only for a booked answer, and the window's copy changes only when
        // the ledger reports success, so the two agree.
        if (answer.State == TMoneyState::Booked && MoneyLedger().Answer(Acceptance.Id, answer))
            Acceptance.Answer = answer;
    }
    // Comes last, so that the time and the ledger entry are in place when the window closes with
    // OK.
    accept();
}
