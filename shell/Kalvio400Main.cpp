#include "shell/Kalvio400Main.h"

#include "accounts/EnterDeposit.h"
#include "betting/PlaceBet.h"

#include "accounts/PayoutBetWin.h"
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
#include "printing/PrinterStatusWatch.h"
#include "printing/ReceiptCode.h"
#include "settings/AppTextStrings.h"
#include "settings/ParamBaseClass.h"
#include "settings/RegistryTermApp.h"
#include "settings/TextIds.h"
#include "settings/windows/PictureButton.h"
#include "shell/JournalWindow.h"
#include "shell/LogonHttps.h"
#include "shell/MainPage.h"
#include "shell/OpenMoneyLine.h"
#include "shell/StartProof.h"
#include "shell/TerminalUpdate.h"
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

constexpr int NoSaleHeight = 28;
constexpr int OneSecond = 1000;

constexpr int DesignWidth = 914;
constexpr int DesignHeight = 616;
constexpr int PanelWidth = 170;
constexpr int StatusHeight = 22; // the status line below the main page
constexpr int ShiftStatusWidth = 170;
constexpr int ButtonLeft = 20;
constexpr int ButtonWidth = 130;
constexpr int ButtonHeight = 35;
// Design-time distances of the bottom three buttons to the bottom of the panel.
constexpr int LoginDistance = 130;
constexpr int SettingsDistance = 87;
constexpr int CloseDistance = 44;
constexpr int ReadCouponTag = 199;
const QColor clGreen(0, 128, 0);

int DesignDistance(int tag) {
    switch (tag) {
    case ButtonTag::Login:
        return LoginDistance;
    case ButtonTag::Settings:
        return SettingsDistance;
    case ButtonTag::Close:
        return CloseDistance;
    default:
        return 0;
    }
}

} // namespace

const QString TF_Kalvio400Main::CloseSuffix = QStringLiteral(", Sorry the program has to close...");
const QString TF_Kalvio400Main::LoggedInAs = QStringLiteral(" - Logged in as: ");

TF_Kalvio400Main::TF_Kalvio400Main(const QString& programFolder, QWidget* parent)
    : QWidget(parent), panMain(new QWidget(this)), WebBrowserMain(platform::CreateWebView(panMain)),
      panRight(new QFrame(this)), labPrinterStatus(new QLabel(this)),
      labLastAction(new QLabel(this)), btnShift(new QPushButton(this)),
      OpenMoney(new TOpenMoneyLine(this)),
      btnNoSale(new QPushButton(QStringLiteral("No sale — open drawer"), panRight)),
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
    labPrinterStatus->setObjectName(QStringLiteral("labPrinterStatus"));
    labPrinterStatus->setTextFormat(Qt::PlainText);
    labLastAction->setObjectName(QStringLiteral("labLastAction"));
    labLastAction->setTextFormat(Qt::PlainText);
    labLastAction->setText(CounterStatus().Last());
    connect(&CounterStatus(), &TCounterStatus::Changed, labLastAction, &QLabel::setText);
    btnShift->setObjectName(QStringLiteral("btnShift"));
    btnShift->setFlat(true);
    btnShift->setToolTip(
        QStringLiteral("The shift: its agent and the cash expected in the drawer"));
    btnShift->setFocusPolicy(Qt::NoFocus);
    btnShift->hide();
    connect(btnShift, &QPushButton::clicked, this, &TF_Kalvio400Main::OpenShifts);
    connect(&CounterStatus(), &TCounterStatus::Changed, this, &TF_Kalvio400Main::RefreshShift);
    TF_EnterDeposit::InstallLedgerReceipt();
    TF_PlaceBet::InstallLedgerReceipt();
    connect(OpenMoney, &TOpenMoneyLine::OpenChanged, labLastAction,
            [this](bool open) { labLastAction->setVisible(!open); });
    if (!platform::AppObject<TDrawerOpenings>::Get())
        InstalledDrawerOpenings.emplace(ShiftDrawerOpenings);
    btnNoSale->setObjectName(QStringLiteral("btnNoSale"));
    btnNoSale->setAutoDefault(false);
    btnNoSale->setToolTip(NoSaleKeys.toString(QKeySequence::NativeText));
    btnNoSale->setEnabled(false);
    connect(btnNoSale, &QPushButton::clicked, this, &TF_Kalvio400Main::btnNoSaleClick);
    connect(new QShortcut(NoSaleKeys, this), &QShortcut::activated, this,
            &TF_Kalvio400Main::btnNoSaleClick);
    CreateDesignButtons();
    Timer1.setInterval(OneSecond);
    // A second is a second: a coarse timer may end it up to 50 ms early or late.
    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, &TF_Kalvio400Main::Timer1Timer);
    for (const TMainButton& row : MainButtons) {
        if (row.Key == 0)
            continue;
        auto* shortcut = new QShortcut(QKeySequence(row.Key), this);
        connect(shortcut, &QShortcut::activated, this, [this, tag = row.Tag] { PressButton(tag); });
    }
    for (const QKeySequence& keys : JournalKeys) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, &TF_Kalvio400Main::OpenJournal);
    }
    new TScanKeyFilter(this, TScanKeyFilter::TMode::Watch,
                       [this](const QString& code) { ScannedCode(code); });
}

TF_Kalvio400Main::~TF_Kalvio400Main() {
    FormClose();
}

void TF_Kalvio400Main::CreateDesignButtons() {
    const auto designPlaces = LayOutButtons([](int) { return false; });
    for (std::size_t i = 0; i < MainButtons.size(); ++i) {
        const TMainButton& row = MainButtons[i];
        auto* button = new QPushButton(KeyCaption(row, QString::fromLatin1(row.Caption)), panRight);
        button->setObjectName(QString::fromLatin1(row.Name));
        const int top = row.InColumn ? designPlaces[i].Top : DesignHeight - DesignDistance(row.Tag);
        button->setGeometry(ButtonLeft, top, ButtonWidth, ButtonHeight);
        button->setEnabled(row.DesignEnabled);
        // Its picture button takes its place at the start-up, just after the first paint.
        button->hide();
        SetTag(button, row.Tag);
        designButtons[i] = button;
    }
    const auto design = [this](int tag) {
        return designButtons[std::size_t(MainButtonIndex(tag))];
    };
    btnEnterBet = design(ButtonTag::EnterBet);
    btnDizUvo = design(ButtonTag::DizUvo);
    btnDeposit = design(ButtonTag::Deposit);
    btnWinPayout = design(ButtonTag::WinPayout);
    btnACPayout = design(ButtonTag::ACPayout);
    btnOpenNewAC = design(ButtonTag::OpenNewAC);
    btnReport = design(ButtonTag::Report);
    btnLiability = design(ButtonTag::Liability);
    btnViewFixtures = design(ButtonTag::ViewFixtures);
    btnLogin = design(ButtonTag::Login);
    btnSettings = design(ButtonTag::Settings);
    btnClose = design(ButtonTag::Close);
    btnReadCoupon = new QPushButton(QStringLiteral("Read Coupon"), panRight);
    btnReadCoupon->setObjectName(QStringLiteral("btnReadCoupon"));
    SetTag(btnReadCoupon, ReadCouponTag);
    btnReadCoupon->setEnabled(false);
    btnReadCoupon->hide();
}

TTerminalButton* TF_Kalvio400Main::ImageButton(int tag) const {
    const int index = MainButtonIndex(tag);
    return index < 0 ? nullptr : imageButtons[std::size_t(index)];
}

void TF_Kalvio400Main::setVisible(bool visible) {
    // The logon's second counts from the moment the window is asked to show: the making of its
    // screen window and its first paint are part of that second.
    if (visible && !shownFor.isValid())
        shownFor.start();
    QWidget::setVisible(visible);
}

void TF_Kalvio400Main::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown)
        return;
    shown = true;
    // The agent sees the window at once; the start-up, with the update check's round trip
    // and the texts, follows its first paint.
    platform::AfterFirstPaint(*this, [this] {
        if (!formClosed)
            FormShow();
    });
}

void TF_Kalvio400Main::FormShow() {
    LastUpdateCheck = platform::Now();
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

    objects.CreateUrlList(ProgramFolder);
    ProgramFile = QCoreApplication::applicationFilePath();
    ApplicationName = UrlList().AppName;
    QApplication::setApplicationName(ApplicationName);
    objects.CreateSettings(ApplicationName);
    AppTextStrings().OnVersionChanged = [this] { SetCaptions(); };
    PrinterWatch = std::make_unique<TPrinterStatusWatch>(ApplicationName);
    labPrinterStatus->setText(PrinterWatch->Text());
    LayOutStatusLine();
    connect(PrinterWatch.get(), &TPrinterStatusWatch::Changed, labPrinterStatus, [this] {
        labPrinterStatus->setText(PrinterWatch->Text());
        LayOutStatusLine();
    });

    if (!CreateImageButtons()) {
        // The buttons asked for the program to close; nothing more should start.
        Closing = true;
        return;
    }
    EnableButtons(false);

    AgentData.StringVersion = AppTextStrings().GetVersion();
    if (RunUpdateCheck())
        Closing = true;
    const QString versionText = AgentData.AppVersion.ToText();

    if (AppTextStrings().GetVersion() == 0 ||
        InterfaceText(TextIds::Exit).contains(QStringLiteral("Unable"))) {
        platform::ShowMessageIfAny(AppTextStrings().RefreshTexts(0, 1));
        if (AppTextStrings().CloseRequested)
            Closing = true;
    }

    Title = InterfaceText(TextIds::MainTitle) + QStringLiteral(" V ") + versionText;
    SetCaptions();
    setWindowTitle(Title);
}

bool TF_Kalvio400Main::CreateImageButtons() {
    bool pictures = true;
    for (std::size_t i = 0; i < MainButtons.size(); ++i) {
        const int tag = MainButtons[i].Tag;
        auto* button = NewPictureButton(designButtons[i], tag);
        imageButtons[i] = button;
        pictures = pictures && button->PictureLoaded();
        if (DesignDistance(tag) > 0)
            bottomDistances[i] = DesignDistance(tag);
        if (tag == ButtonTag::Login)
            connect(button, &TTerminalButton::Click, this, &TF_Kalvio400Main::btnLoginClick);
        else if (tag == ButtonTag::Close)
            connect(button, &TTerminalButton::Click, this, &TF_Kalvio400Main::btnCloseClick);
        else
            connect(button, &TTerminalButton::Click, this, &TF_Kalvio400Main::ButtonClick);
    }
    FormResize();
    return pictures;
}

void TF_Kalvio400Main::SetCaptions() {
    for (std::size_t i = 0; i < MainButtons.size(); ++i)
        if (imageButtons[i])
            imageButtons[i]->SetCaption(
                KeyCaption(MainButtons[i], InterfaceText(MainButtons[i].CaptionText)));
}

void TF_Kalvio400Main::Timer1Timer() {
    // The first tick counted its second from the show (FormShow); the next ones are a second
    // apart.
    Timer1.setInterval(OneSecond);
    QCoreApplication::processEvents();
    if (Countdown > 0) {
        --Countdown;
        return;
    }
    Timer1.stop();
    if (Closing)
        close();
    else if (AutoLogon && !LogonSequence())
        CloseLater(0);
    QCoreApplication::processEvents();
}

void TF_Kalvio400Main::CloseLater(int seconds) {
    hide();
    Countdown = seconds;
    Closing = true;
    Timer1.start();
}

bool TF_Kalvio400Main::LogonSequence() {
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
    if (!MainPageUrl.isEmpty())
        WebBrowserMain->Navigate(MainPageUrl);
}

void TF_Kalvio400Main::EnableButtons(bool enabled) {
    btnNoSale->setEnabled(enabled);
    const auto places =
        LayOutButtons([](int feature) { return RegTermApp().IsFeatureOff(feature); });
    for (std::size_t i = 0; i < MainButtons.size(); ++i) {
        TTerminalButton* button = imageButtons[i];
        if (!button)
            continue;
        button->SetVisible(places[i].Visible);
        button->SetEnabled(enabled);
        if (places[i].Top >= 0)
            button->SetTop(places[i].Top);
    }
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
    btnShift->setVisible(LoggedOn);
    if (LoggedOn)
        btnShift->setText(ShiftCounter::StatusText(AgentData.TerminalId));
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
    window.reset();
    RefreshShift();
    if (SessionCheck() && tag != ButtonTag::Close && tag != ButtonTag::Settings)
        DailyUpdateCheck();
}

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

bool TF_Kalvio400Main::RunUpdateCheck() {
    TTerminalUpdate update(ProgramFolder, UrlList().GetString(QStringLiteral("PellamName")));
    const bool installed = update.Run();
    for (const QString& fault : update.Faults)
        platform::ShowMessage(fault);
    // An update that keeps failing is told once, not at every daily check.
    if (!update.Report.isEmpty() && update.Report != UpdateReportTold) {
        UpdateReportTold = update.Report;
        platform::ShowMessage(update.Report);
    }
    return installed;
}

void TF_Kalvio400Main::DailyUpdateCheck() {
    const QDateTime now = platform::Now();
    if (!TTerminalUpdate::IsDailyCheckDue(LastUpdateCheck, now))
        return;
    LastUpdateCheck = now;
    if (RunUpdateCheck()) {
        Closing = true;
        Timer1.start();
    }
}

void TF_Kalvio400Main::btnLoginClick() {
    if (LoggedOn)
        ShiftCounter::OfferCashUp(this, AgentData.TerminalId, RegTermApp().AppKey);
    Logout();
    LogonSequence();
}

void TF_Kalvio400Main::btnNoSaleClick() {
    if (!LoggedOn || !btnNoSale->isEnabled())
        return;
    if (!OpenDrawerForNoSale(AgentData.AgentName))
        platform::ShowMessage(NoDrawerText);
}

void TF_Kalvio400Main::btnCloseClick() {
    if (LoggedOn)
        ShiftCounter::OfferCashUp(this, AgentData.TerminalId, RegTermApp().AppKey);
    close();
}

void TF_Kalvio400Main::Logout() {
    if (!LoggedOn || LoginLogId == 0 || !objects.HasSettings())
        return;
    const QString url = UrlList().CommandUrl(QStringLiteral("LOGOUT"));
    if (url.isEmpty())
        return;
    LoggedOn = false;
    RefreshShift();
    HttpConnection().Logout(url, LoginLogId);
}

void TF_Kalvio400Main::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    panMain->setGeometry(0, 0, width() - PanelWidth, height() - StatusHeight);
    LayOutStatusLine();
    panRight->setGeometry(width() - PanelWidth, 0, PanelWidth, height());
    FormResize();
}

void TF_Kalvio400Main::LayOutStatusLine() {
    // The printer on the left, as wide as its text up to half the line; the shift on the
    // right; the last booking (or an unknown money request) between.
    const int statusWidth = width() - PanelWidth - 12;
    const int shiftWidth = std::min(ShiftStatusWidth, statusWidth / 3);
    const int printerWidth =
        std::min(labPrinterStatus->fontMetrics().horizontalAdvance(labPrinterStatus->text()) + 4,
                 statusWidth / 2);
    labPrinterStatus->setGeometry(6, height() - StatusHeight, printerWidth, StatusHeight);
    labLastAction->setGeometry(6 + printerWidth + 12, height() - StatusHeight,
                               statusWidth - printerWidth - shiftWidth - 24, StatusHeight);
    btnShift->setGeometry(6 + statusWidth - shiftWidth, height() - StatusHeight, shiftWidth,
                          StatusHeight);
    OpenMoney->setGeometry(labLastAction->geometry());
}

void TF_Kalvio400Main::FormResize() {
    for (std::size_t i = 0; i < MainButtons.size(); ++i)
        if (imageButtons[i] && bottomDistances[i] > 0)
            imageButtons[i]->SetTop(panRight->height() - bottomDistances[i]);
    // The drawer's button sits in the column's gap, just above Login (where Login's picture
    // will sit, in the first paint before the start-up made it).
    // The column's whole width: its text is longer than a function button's caption.
    const TTerminalButton* login = ImageButton(ButtonTag::Login);
    const int loginTop = login ? login->Top() : panRight->height() - LoginDistance;
    btnNoSale->setGeometry(4, loginTop - NoSaleHeight - 8, PanelWidth - 8, NoSaleHeight);
}

void TF_Kalvio400Main::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TF_Kalvio400Main::FormClose() {
    if (formClosed)
        return;
    formClosed = true;
    Timer1.stop();
    Logout();
    // Later, not now: the click that closes the window may still be running in one of them.
    for (TTerminalButton*& button : imageButtons) {
        if (button)
            button->deleteLater();
        button = nullptr;
    }
    if (objects.HasSettings())
        AppTextStrings().OnVersionChanged = nullptr;
    PrinterWatch.reset();
    objects.Free();
    emit Closed();
}
