#pragma once

#include "comms/WebSession.h"
#include "ledger/windows/MoneyCheckPrompt.h"
#include "platform/AppObject.h"
#include "shell/AppObjects.h"
#include "shell/ButtonTable.h"
#include "shell/FunctionWindows.h"
#include "shell/MainButtonColumn.h"
#include "shell/MainStatusLine.h"
#include "shell/TerminalUpdate.h"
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
    // Below the main page: the receipt printer's state, the last booking (or the money
    // requests whose outcome is unknown) and the shift.
    TMainStatusLine Status;
    QLabel* labPrinterStatus;
    QLabel* labLastAction;
    // The shift's agent and the cash expected; opens the shift window.
    QPushButton* btnShift;
    TOpenMoneyLine* OpenMoney;
    // A new money request while another of its kind is unknown asks about that one first.
    TPromptedOpenPolicy OpenRequestPolicy;
    platform::ScopedAppObject<TOpenRequestPolicy> InstalledOpenRequestPolicy{OpenRequestPolicy};
    // The function buttons' column, on panRight, with the no-sale button (Ctrl+D), whose
    // opening is a record of the open shift.
    TMainButtonColumn Column;
    QPushButton* btnNoSale;
    TShiftDrawerOpenings ShiftDrawerOpenings{AgentData.TerminalId};
    // Installed unless a test has its own.
    std::optional<platform::ScopedAppObject<TDrawerOpenings>> InstalledDrawerOpenings;
    QPushButton* btnEnterBet = Column.Design(ButtonTag::EnterBet);
    QPushButton* btnDizUvo = Column.Design(ButtonTag::DizUvo);
    QPushButton* btnDeposit = Column.Design(ButtonTag::Deposit);
    QPushButton* btnWinPayout = Column.Design(ButtonTag::WinPayout);
    QPushButton* btnACPayout = Column.Design(ButtonTag::ACPayout);
    QPushButton* btnOpenNewAC = Column.Design(ButtonTag::OpenNewAC);
    QPushButton* btnReport = Column.Design(ButtonTag::Report);
    QPushButton* btnLiability = Column.Design(ButtonTag::Liability);
    QPushButton* btnViewFixtures = Column.Design(ButtonTag::ViewFixtures);
    QPushButton* btnLogin = Column.Design(ButtonTag::Login);
    QPushButton* btnSettings = Column.Design(ButtonTag::Settings);
    QPushButton* btnClose = Column.Design(ButtonTag::Close);
    QPushButton* btnReadCoupon = Column.ReadCoupon;
    QTimer Timer1;

    bool AutoLogon = true;
    bool Closing = false;
    int Countdown = 0;
    bool LoggedOn = false;
    qint32 LoginLogId = 0;
    QString Title;
    QString TitleSuffix;
    QString ProgramFolder;
    TUpdateChecks UpdateChecks{ProgramFolder};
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
    void DailyUpdateCheck();
    // The function window of a tag, modally; prepare sees it before it is shown.
    void OpenFunction(int tag, const std::function<void(QDialog&)>& prepare = {});

    TAppObjects objects;
    bool shown = false;
    QElapsedTimer shownFor;
    bool formClosed = false;
};
