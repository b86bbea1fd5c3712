/*
 * Drives the counter window from its first paint to its end. FormShow runs StartUp and then arms
 * Timer1, whose tick either opens the logon or closes the window, depending on Closing and
 * AutoLogon. After an accepted logon, button presses and scans go through OpenFunction, which runs
 * one modal window and then checks the session and the daily update. LoggedOn and LoginLogId tell
 * the other methods whether an agent is at work and which session Logout must end. FormClose
 * releases everything once, whether the window is closed or destroyed.
 */
#include "shell/Kalvio400Main.h"

#include "accounts/windows/EnterDeposit.h"
#include "accounts/windows/OpenClientAC.h"
#include "betting/windows/DizUvoBet.h"
#include "betting/windows/PlaceBet.h"

#include "accounts/windows/PayoutBetWin.h"
#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "comms/WebSession.h"
#include "controls/ScanKeys.h"
#include "controls/TerminalButton.h"
#include "foundation/Errors.h"
#include "platform/Clock.h"
#include "platform/widgets/Messages.h"
#include "platform/widgets/ModalRunner.h"
#include "platform/widgets/WebView.h"
#include "printing/CashDrawer.h"
#include "printing/CounterStatus.h"
#include "printing/ReceiptCode.h"
#include "settings/AppTextStrings.h"
#include "settings/ParamBaseClass.h"
#include "settings/RegistryTermApp.h"
#include "settings/TextIds.h"
#include "shell/JournalWindow.h"
#include "shell/LogonHttps.h"
#include "shell/MainPage.h"
#include "shell/OpenMoneyLine.h"
#include "shell/StartProof.h"
#include "shift/windows/ShiftCounter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace {

constexpr int OneSecond = 1000;

constexpr int DesignWidth = 914;
constexpr int DesignHeight = TMainButtonColumn::DesignHeight;
constexpr int PanelWidth = 170;
constexpr int StatusHeight = TMainStatusLine::Height;
const QColor clGreen(0, 128, 0);

} // namespace

const QString TF_Kalvio400Main::CloseSuffix = QStringLiteral(", Sorry the program has to close...");
const QString TF_Kalvio400Main::LoggedInAs = QStringLiteral(" - Logged in as: ");

// An empty programFolder becomes the executable's folder with a slash added, while a given folder
// is taken as it stands. Members are built in the header's order, not in the order of this list:
// panRight must stay declared before Column, and ProgramFolder before UpdateChecks, because the
// later one is built from the earlier.
TF_Kalvio400Main::TF_Kalvio400Main(const QString& programFolder, QWidget* parent)
    : QWidget(parent), panMain(new QWidget(this)), WebBrowserMain(platform::CreateWebView(panMain)),
      panRight(new QFrame(this)), Status(this), labPrinterStatus(Status.labPrinterStatus),
      labLastAction(Status.labLastAction), btnShift(Status.btnShift), OpenMoney(Status.OpenMoney),
      Column(panRight), btnNoSale(Column.NoSale),
      ProgramFolder(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() + u'/'
                                            : programFolder) {
    setObjectName(QStringLiteral("F_Kalvio400Main"));
    setWindowTitle(QStringLiteral("Kalvio"));
    resize(DesignWidth, DesignHeight);
    move(25, 25);
    panMain->setObjectName(QStringLiteral("panMain"));
    auto* layout = new QVBoxLayout(panMain);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowserMain);
    panRight->setObjectName(QStringLiteral("panRight"));
    panRight->setAutoFillBackground(true);
    QPalette colors = panRight->palette();
    colors.setColor(QPalette::Window, clGreen);
    panRight->setPalette(colors);
    connect(btnShift, &QPushButton::clicked, this, &TF_Kalvio400Main::OpenShifts);
    connect(&CounterStatus(), &TCounterStatus::Changed, this, &TF_Kalvio400Main::RefreshShift);
    TF_EnterDeposit::InstallLedgerReceipt();
    TF_PlaceBet::InstallLedgerReceipt();
    TF_OpenClientAC::InstallLedgerReceipt();
    TF_DizUvoBet::InstallLedgerReceipt();
    if (!platform::AppObject<TDrawerOpenings>::Get())
        InstalledDrawerOpenings.emplace(ShiftDrawerOpenings);
    btnNoSale->setToolTip(NoSaleKeys.toString(QKeySequence::NativeText));
    connect(btnNoSale, &QPushButton::clicked, this, &TF_Kalvio400Main::btnNoSaleClick);
    connect(new QShortcut(NoSaleKeys, this), &QShortcut::activated, this,
            &TF_Kalvio400Main::btnNoSaleClick);
    Timer1.setInterval(OneSecond);
    // A second is a second: a coarse timer may end it up to 50 ms early or late.
    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, &TF_Kalvio400Main::Timer1Timer);
    // These keys go through PressButton, which finds the picture button at the moment of the key
    // press. They can therefore be bound now, although StartUp makes the pictures only later.
    TMainButtonColumn::BindKeys(this, [this](int tag) { PressButton(tag); });
    for (const QKeySequence& keys : JournalKeys) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, &TF_Kalvio400Main::OpenJournal);
    }
    new TScanKeyFilter(this, TScanKeyFilter::TMode::Watch,
                       [this](const QString& code) { ScannedCode(code); });
}

// Covers a window that is destroyed without having been closed. After a normal close formClosed is
// already set and this call does nothing.
TF_Kalvio400Main::~TF_Kalvio400Main() {
    FormClose();
}

TTerminalButton* TF_Kalvio400Main::ImageButton(int tag) const {
    return Column.Picture(tag);
}

// Only the first show starts the clock. Hiding the window and showing it again leaves shownFor
// running, so FormShow measures from the first request.
void TF_Kalvio400Main::setVisible(bool visible) {
    // The logon's second counts from the moment the window is asked to show: the making of its
    // screen window and its first paint are part of that second.
    if (visible && !shownFor.isValid())
        shownFor.start();
    QWidget::setVisible(visible);
}

void TF_Kalvio400Main::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt also sends show events when a minimised window is restored, and the start-up must not run
    // a second time then.
    if (shown)
        return;
    shown = true;
    // The agent sees the window at once; the start-up, with the update check's round trip
    // and the texts, follows its first paint.
    platform::AfterFirstPaint(*this, [this] {
        // The window can be closed between its show and its first paint. FormClose has then
        // already run, and a start-up now would create the application objects again after they
        // were freed.
        if (!formClosed)
            FormShow();
    });
}

// A failure in StartUp doesn't leave this method: it sets Closing, so the timer armed below ends
// the program instead of opening the logon. The timer gets what is left of the first second. A
// start-up that ends 400 ms after the show leaves 600 ms, and one that ends after 1500 ms gives
// -500, which is clamped to 0, so the tick comes as soon as events are handled.
void TF_Kalvio400Main::FormShow() {
    UpdateChecks.LastCheck = platform::Now();
    try {
        StartUp();
    } catch (const EKalvioError& error) {
        Closing = true;
        platform::ShowMessage(error.Message + CloseSuffix);
    } catch (const std::exception& error) {
        Closing = true;
        platform::ShowMessage(QString::fromUtf8(error.what()) + CloseSuffix);
    }
    // Told after the start's own messages, before the logon.
    const QString notice = TStartProof::Notice();
    if (!Closing && !notice.isEmpty())
        platform::ShowMessage(notice);
    // The second counts from the show: the start-up that ran after it is part of it.
    if (Closing || AutoLogon)
        Timer1.start(int(std::clamp<qint64>(OneSecond - shownFor.elapsed(), 0, OneSecond)));
    emit StartedUp();
}

void TF_Kalvio400Main::StartUp() {
    LoggedOn = false;
    TitleSuffix.clear();

    // The order matters here: the URL list supplies AppName, which names the application and is
    // needed to create the settings, and the texts and the printer watch are used only after that.
    objects.CreateUrlList(ProgramFolder);
    ProgramFile = QCoreApplication::applicationFilePath();
    ApplicationName = UrlList().AppName;
    QApplication::setApplicationName(ApplicationName);
    objects.CreateSettings(ApplicationName);
    // The callback holds this window, so FormClose takes it back before the objects are freed.
    AppTextStrings().OnVersionChanged = [this] { SetCaptions(); };
    Status.WatchPrinter(ApplicationName);

    if (!CreateImageButtons()) {
        // The buttons asked for the program to close; nothing more should start.
        Closing = true;
        return;
    }
    // The buttons stay disabled until LogonSequence has an accepted logon.
    EnableButtons(false);

    AgentData.StringVersion = AppTextStrings().GetVersion();
    // A true result only sets Closing. The rest of the start-up still runs, and the window closes
    // at the timer's tick.
    if (UpdateChecks.RunNow())
        Closing = true;
    const QString versionText = AgentData.AppVersion.ToText();

    if (AppTextStrings().GetVersion() == 0 ||
        InterfaceText(TextIds::Exit).contains(QStringLiteral("Unable"))) {
        // No agent is known yet, so version 0 and region 1 stand in. LogonSequence makes the same
        // call again with the values in AgentData once the agent has logged on.
        platform::ShowMessageIfAny(AppTextStrings().RefreshTexts(0, 1));
        if (AppTextStrings().CloseRequested)
            Closing = true;
    }

    // Title is kept without the agent's name. LogonSequence appends the suffix to it at each
    // logon, so the names of successive agents don't pile up in the window title.
    Title = InterfaceText(TextIds::MainTitle) + QStringLiteral(" V ") + versionText;
    SetCaptions();
    setWindowTitle(Title);
}

// One handler serves all the picture buttons. Login and Close are taken out first because they end
// the current session, while the other tags lead to a function window. A false result makes
// StartUp stop and close.
bool TF_Kalvio400Main::CreateImageButtons() {
    const bool pictures = Column.CreatePictures([this](TTerminalButton* button) {
        if (button->Tag() == ButtonTag::Login)
            btnLoginClick();
        else if (button->Tag() == ButtonTag::Close)
            btnCloseClick();
        else
            ButtonClick(button);
    });
    // The pictures are made after the window got its size, so they need a layout of their own
    // here; no resize event has to follow.
    FormResize();
    return pictures;
}

void TF_Kalvio400Main::SetCaptions() {
    Column.SetCaptions();
}

// Each tick with a Countdown above zero only lowers it, and the action comes on the tick after it
// reached zero. With Countdown 2, two ticks count down and the third acts; with 0, the first tick
// acts.
void TF_Kalvio400Main::Timer1Timer() {
    // The first tick counted its second from the show (FormShow); the next ones are a second
    // apart.
    Timer1.setInterval(OneSecond);
    QCoreApplication::processEvents();
    if (Countdown > 0) {
        --Countdown;
        return;
    }
    // Stopped before acting, because the logon dialog runs its own event loop, in which a running
    // timer would tick into this method again. CloseLater starts it anew when the logon ends in a
    // close.
    Timer1.stop();
    if (Closing)
        close();
    else if (AutoLogon && !LogonSequence())
        CloseLater(0);
    QCoreApplication::processEvents();
}

// The close itself comes from a later tick of Timer1, so the caller, which may be in the middle of
// LogonSequence, can return first.
void TF_Kalvio400Main::CloseLater(int seconds) {
    hide();
    Countdown = seconds;
    Closing = true;
    Timer1.start();
}

// True means that the agent was accepted, even if the terminal turns out not to be activated.
// CloseLater has then been called here already, and Timer1Timer must not call it again. On false
// the timer path closes the program, but btnLoginClick ignores the result, so a cancelled new
// logon leaves the window open.
bool TF_Kalvio400Main::LogonSequence() {
    // AutoLogon is true only until the first logon, so TStartProof is told once per start and
    // later logons from the button don't count.
    const bool firstLogon = AutoLogon;
    AutoLogon = false;
    LoggedOn = false;
    LoginLogId = 0;
    EnableButtons(false);
    {
        TF_LogonHttps dialog(this, AgentData.AppVersion.ToText());
        // This version starts: its configuration is read and the logon is reached.
        if (firstLogon)
            TStartProof::Reached();
        // The browser starts while the agent types, once the dialog can be seen.
        platform::AfterFirstPaint(dialog, [this] { WebBrowserMain->Prepare(); });
        // Acceptance alone isn't enough: Logout treats a LoginLogId of 0 as no session, so a logon
        // without a positive id isn't taken as one.
        if (platform::RunModal(dialog) == QDialog::Accepted && AgentData.LoginId > 0) {
            LoginLogId = AgentData.LoginId;
            LoggedOn = true;
            TitleSuffix = LoggedInAs + AgentData.ShopName;
            RegTermApp().SetTeleAreaIntl(AgentData.IsEuMember);
            setWindowTitle(Title + TitleSuffix);
            EnableButtons(true);
        }
    }
    if (!LoggedOn)
        return false;
    if (!HttpConnection().IsActivated()) {
        platform::ShowMessage(InterfaceText(TextIds::NotActivated));
        CloseLater(0);
        return true;
    }
    platform::ShowMessageIfAny(
        AppTextStrings().RefreshTexts(AgentData.StringVersion, AgentData.RegionId));
    // This runs before the money check and the main page, and only for an accepted and activated
    // terminal.
    TParamBaseClass().LoadTermParams();
    // Money requests left unknown (a lost answer, a crash, a kill) are settled first.
    OpenMoney->CheckAll();
    ShowMainPage();
    EnableButtons(true);
    ShiftCounter::AtLogon(this, AgentData.TerminalId, AgentData.AgentName, RegTermApp().AppKey);
    RefreshShift();
    return true;
}

void TF_Kalvio400Main::ShowMainPage() {
    MainPageUrl = TMainPage::Address(UrlList(), InterfaceText(TextIds::MainPage));
    // With an empty address the browser keeps the page it has.
    if (!MainPageUrl.isEmpty())
        WebBrowserMain->Navigate(MainPageUrl);
}

void TF_Kalvio400Main::EnableButtons(bool enabled) {
    btnNoSale->setEnabled(enabled);
    Column.Enable(enabled);
}

void TF_Kalvio400Main::ButtonClick(TTerminalButton* sender) {
    OpenFunction(sender->Tag());
}

void TF_Kalvio400Main::PressButton(int tag) {
    if (TTerminalButton* button = ImageButton(tag))
        button->Press();
}

void TF_Kalvio400Main::ScannedCode(const QString& code) {
    // A scan pays out only where the agent could: logged on, the payout button there.
    TTerminalButton* payout = ImageButton(ButtonTag::WinPayout);
    if (!payout || !payout->Enabled() || !payout->Visible() ||
        TReceiptCode::Parse(code).Kind == TReceiptCode::TKind::None)
        return;
    // OpenFunction calls this before it returns, so holding code by reference is sound. The cast
    // leaves a window of another type untouched, since FunctionWindows decides what is created for
    // the tag.
    OpenFunction(ButtonTag::WinPayout, [&code](QDialog& window) {
        if (auto* payoutWindow = dynamic_cast<TF_PayoutBetWin*>(&window))
            payoutWindow->PendingScan = code;
    });
}

void TF_Kalvio400Main::OpenJournal() {
    TF_Journal window(this, RegTermApp().AppKey);
    platform::RunModal(window);
}

void TF_Kalvio400Main::OpenShifts() {
    if (!LoggedOn)
        return;
    ShiftCounter::OpenShifts(this, AgentData.TerminalId, AgentData.AgentName, RegTermApp().AppKey);
    RefreshShift();
}

void TF_Kalvio400Main::RefreshShift() {
    Status.ShowShift(LoggedOn, AgentData.TerminalId);
}

void TF_Kalvio400Main::OpenFunction(int tag, const std::function<void(QDialog&)>& prepare) {
    std::unique_ptr<QDialog> window = FunctionWindows.Create(tag, this);
    if (!window) {
        platform::ShowMessage(TFunctionWindows::NotAvailable);
        return;
    }
    if (prepare)
        prepare(*window);
    platform::RunModal(*window);
    // The function window is destroyed before the shift line is refreshed and before the checks
    // below, which can show messages or start the closing timer.
    window.reset();
    RefreshShift();
    // SessionCheck stands first so that it runs after every function window, also for Close and
    // Settings. Those two tags only skip the update check.
    if (SessionCheck() && tag != ButtonTag::Close && tag != ButtonTag::Settings)
        DailyUpdateCheck();
}

// A failed connection is reported but still returns true, so the update check goes ahead. An ended
// session disables the buttons and leaves LoggedOn set, so the next Login press still offers the
// cash-up and calls Logout.
bool TF_Kalvio400Main::SessionCheck() {
    OpenMoney->Refresh();
    switch (HttpConnection().ResultCode()) {
    case THttpBaseConnection::SessionEnded:
        platform::ShowMessage(InterfaceText(TextIds::SessionEnded));
        EnableButtons(false);
        return false;
    case THttpBaseConnection::Failed:
        platform::ShowMessage(InterfaceText(TextIds::ConnectionFailed));
        return true;
    default:
        return true;
    }
}

void TF_Kalvio400Main::DailyUpdateCheck() {
    if (UpdateChecks.RunIfDue()) {
        Closing = true;
        // The tick closes the window after the calling function has returned, because Closing is
        // now set.
        Timer1.start();
    }
}

// The cash-up is offered while the agent still counts as logged on. Logout then ends the old
// session before the dialog can open a new one.
void TF_Kalvio400Main::btnLoginClick() {
    if (LoggedOn)
        ShiftCounter::OfferCashUp(this, AgentData.TerminalId, RegTermApp().AppKey);
    Logout();
    LogonSequence();
}

void TF_Kalvio400Main::btnNoSaleClick() {
    // The shortcut belongs to the window and fires even while the button is disabled, so the
    // button's state has to be tested here as well.
    if (!LoggedOn || !btnNoSale->isEnabled())
        return;
    if (!OpenDrawerForNoSale(AgentData.AgentName))
        platform::ShowMessage(NoDrawerText);
}

void TF_Kalvio400Main::btnCloseClick() {
    if (LoggedOn)
        ShiftCounter::OfferCashUp(this, AgentData.TerminalId, RegTermApp().AppKey);
    // No Logout is needed here: closing leads through closeEvent to FormClose, which does it.
    close();
}

void TF_Kalvio400Main::Logout() {
    // HasSettings covers a window that closes before StartUp has created the objects used below.
    if (!LoggedOn || LoginLogId == 0 || !objects.HasSettings())
        return;
    const QString url = UrlList().CommandUrl(QStringLiteral("LOGOUT"));
    if (url.isEmpty())
        return;
    // Cleared before the request goes out, so a further call, such as the one in FormClose,
    // doesn't send a second logout.
    LoggedOn = false;
    RefreshShift();
    HttpConnection().Logout(url, LoginLogId);
}

void TF_Kalvio400Main::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    panMain->setGeometry(0, 0, width() - PanelWidth, height() - StatusHeight);
    // The line runs below the main page, 6 pixels in from either side.
    Status.LayOut(6, height() - StatusHeight, width() - PanelWidth - 12);
    panRight->setGeometry(width() - PanelWidth, 0, PanelWidth, height());
    FormResize();
}

void TF_Kalvio400Main::FormResize() {
    Column.KeepBottom(PanelWidth, panRight->height());
}

void TF_Kalvio400Main::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

// The order counts. The flag is set first so that a repeated call returns at once, Logout still
// needs the URL list and the connection, and the text callback and the printer watch must end
// before the objects are freed. Closed is sent last, when nothing is held any more.
void TF_Kalvio400Main::FormClose() {
    if (formClosed)
        return;
    formClosed = true;
    Timer1.stop();
    Logout();
    Column.FreePictures();
    if (objects.HasSettings())
        AppTextStrings().OnVersionChanged = nullptr;
    Status.StopWatching();
    objects.Free();
    emit Closed();
}
