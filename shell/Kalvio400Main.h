#pragma once

#include "comms/WebSession.h"
#include "ledger/windows/MoneyCheckPrompt.h"
#include "platform/AppObject.h"
#include "shell/AppObjects.h"
#include "shell/ButtonTable.h"
#include "shell/FunctionWindows.h"
#include "shift/Shift.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QList>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class TPrinterStatusWatch;
class QPushButton;
class TTerminalButton;
class TOpenMoneyLine;

namespace platform {
class TWebView;
}

// The terminal's main window: the server's main page on the left, the column of function
// buttons on the right. It owns the application-wide objects from its start-up (right after
// its first paint) until it closes, opens the logon dialog one second after it is shown, and
// opens one function window per button press.
class TF_Kalvio400Main : public QWidget {
    Q_OBJECT
public:
    // programFolder: where the configuration, the button pictures and "uninstall.ini" lie;
    // the program's own folder when empty.
    explicit TF_Kalvio400Main(const QString& programFolder = QString(), QWidget* parent = nullptr);
    ~TF_Kalvio400Main() override;

    static const QString CloseSuffix;
    static const QString LoggedInAs;

    QWidget* panMain;
    platform::TWebView* WebBrowserMain;
    QFrame* panRight;
    // Below the main page: the receipt printer's state, kept fresh off the window's thread.
    QLabel* labPrinterStatus;
    // The last booking and its receipt, kept until the next one.
    QLabel* labLastAction;
    // The shift's agent and the cash expected; opens the shift window.
    QPushButton* btnShift;
    // Money requests whose outcome is unknown, over the last booking while there are any.
    TOpenMoneyLine* OpenMoney;
    // A new money request while another of its kind is unknown asks about that one first.
    TPromptedOpenPolicy OpenRequestPolicy;
    platform::ScopedAppObject<TOpenRequestPolicy> InstalledOpenRequestPolicy{OpenRequestPolicy};
    std::unique_ptr<TPrinterStatusWatch> PrinterWatch;
    // In the button column above Login: opens the cash drawer without a sale (Ctrl+D), a
    // record of the open shift.
    QPushButton* btnNoSale;
    TShiftDrawerOpenings ShiftDrawerOpenings{AgentData.TerminalId};
    // Installed unless a test has its own.
    std::optional<platform::ScopedAppObject<TDrawerOpenings>> InstalledDrawerOpenings;
    QPushButton* btnEnterBet;
    QPushButton* btnDizUvo;
    QPushButton* btnDeposit;
    QPushButton* btnWinPayout;
    QPushButton* btnACPayout;
    QPushButton* btnOpenNewAC;
    QPushButton* btnReport;
    QPushButton* btnLiability;
    QPushButton* btnViewFixtures;
    QPushButton* btnLogin;
    QPushButton* btnSettings;
    QPushButton* btnClose;
    QPushButton* btnReadCoupon;
    QTimer Timer1;

    bool AutoLogon = true;
    bool Closing = false;
    int Countdown = 0;
    bool LoggedOn = false;
    qint32 LoginLogId = 0;
    QDateTime LastUpdateCheck;
    QString UpdateReportTold; // the last update failure the agent was told of
    QString Title;
    QString TitleSuffix;
    QString ProgramFolder;
    QString ProgramFile;
    QString MainPageUrl;
    // The window each function button opens.
    TFunctionWindows FunctionWindows = TFunctionWindows::Standard();

    // The picture button of a tag: null before the start-up made it and after closing.
    TTerminalButton* ImageButton(int tag) const;

    void setVisible(bool visible) override;
    void FormShow();
    void Timer1Timer();
    void ButtonClick(TTerminalButton* sender);
    // A button's function key: what a click on it does, when it is shown and usable.
    void PressButton(int tag);
    // A code a handheld scanner typed on the main window: the win payout window opens with it.
    void ScannedCode(const QString& code);
    // The receipt journal (Ctrl+J or F8): reprints and the end of day.
    void OpenJournal();
    void OpenShifts();
    void RefreshShift();
    static inline const QList<QKeySequence> JournalKeys{QKeySequence(Qt::CTRL | Qt::Key_J),
                                                        QKeySequence(Qt::Key_F8)};
    void btnNoSaleClick();
    static inline const QKeySequence NoSaleKeys{Qt::CTRL | Qt::Key_D};
    void btnLoginClick();
    void btnCloseClick();
    void FormResize();
    void LayOutStatusLine();
    void FormClose();

    // The logon dialog and what follows an accepted logon; true when the agent logged on.
    bool LogonSequence();
    void CloseLater(int seconds);
    void EnableButtons(bool enabled);
    // After a function window: false when the server ended the session.
    bool SessionCheck();
    void Logout();
    void ShowMainPage();

signals:
    // The start-up that follows the first paint is done.
    void StartedUp();
    // The window has closed and let go of everything: the program may end.
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void StartUp();
    bool CreateImageButtons();
    void SetCaptions();
    bool RunUpdateCheck();
    void DailyUpdateCheck();
    void CreateDesignButtons();
    // The function window of a tag, modally; prepare sees it before it is shown.
    void OpenFunction(int tag, const std::function<void(QDialog&)>& prepare = {});

    TAppObjects objects;
    std::array<QPushButton*, MainButtons.size()> designButtons{};
    std::array<TTerminalButton*, MainButtons.size()> imageButtons{};
    // Distance of a button's top to the bottom of panRight; 0 for the column's buttons.
    std::array<int, MainButtons.size()> bottomDistances{};
    bool shown = false;
    QElapsedTimer shownFor;
    bool formClosed = false;
};
