// Every money command under every fault that can strike it, against the real demo server
// behind a proxy that breaks the reply on purpose: however the fault falls, the server holds
// exactly one booking per customer action once the agent has done what the terminal told,
// the terminal never says "failed" of something the server may have booked, and the window
// is still there to go on with.

#include "accounts/ACReport.h"
#include "accounts/ClientPayout.h"
#include "accounts/windows/EnterDeposit.h"
#include "accounts/windows/OpenClientAC.h"
#include "accounts/windows/PayoutBetWin.h"
#include "betting/windows/Authorise.h"
#include "betting/windows/DizUvoBet.h"
#include "betting/windows/EventNumbers.h"
#include "betting/windows/MatchDisplay.h"
#include "betting/windows/PlaceBet.h"
#include "betting/windows/SelectReceiptType.h"
#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "controls/RadioGroup.h"
#include "controls/TerminalButton.h"
#include "fixtures/windows/FixtureEventList.h"
#include "fixtures/windows/ScrollPanel.h"
#include "fixtures/windows/SelectFixtures.h"
#include "journal/ReceiptJournal.h"
#include "ledger/windows/MoneyCheckPrompt.h"
#include "platform/RecordingPrintSurface.h"
#include "printing/DayReport.h"
#include "settings/AppTextStrings.h"
#include "settings/RegistryPrinterCfg.h"
#include "settings/RegistryTermApp.h"
#include "shift/ShiftReport.h"
#include "shift/windows/CashUp.h"
#include "shift/windows/OpenShift.h"

#include "tests/common/ClosedPort.h"
#include "tests/common/DemoServer.h"
#include "tests/common/DrawerProbe.h"
#include "tests/common/FaultProxy.h"
#include "tests/common/SqlOutside.h"
#include "tests/common/WindowFixture.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>
#include <sqlite3.h>

namespace {

enum class TFault {
    NotSent, // the connection is refused: nothing reached the server
    Cut,     // the server booked it; half of its reply arrives
    Garbage, // the server booked it; the reply has no status block
    Session, // the server never saw it and says the session has ended (STATUS 103)
    Short,   // the server booked it; its reply ends inside ERRMSG, without a length: HTTP
             // cannot tell it is not whole
    Printer, // the server booked it; the receipt printer fails
};

const char* NameOf(TFault fault) {
    switch (fault) {
    case TFault::NotSent:
        return "refused before sending";
    case TFault::Cut:
        return "cut after the server committed";
    case TFault::Garbage:
        return "unreadable reply";
    case TFault::Session:
        return "STATUS 103";
    case TFault::Short:
        return "cut after ERRCODE without a length";
    case TFault::Printer:
        return "printer failure after commit";
    }
    return "";
}

// Whether the server has booked the action once the fault has struck.
bool BookedByTheFault(TFault fault) {
    return fault == TFault::Cut || fault == TFault::Garbage || fault == TFault::Printer ||
           fault == TFault::Short;
}

const QString MayBeBooked = QStringLiteral("The server may have booked it.");

// What the demo database booked of a kind: its count and its money in cents.
struct TBookings {
    const char* count;
    const char* cents;
};
const TBookings BetBookings{
    "SELECT COUNT(*) FROM bets WHERE accepted = 1 AND id NOT IN "
    "(SELECT bet_id FROM cgb_coupons WHERE bet_id IS NOT NULL)",
    "SELECT CAST(ROUND(SUM(CAST(stake AS REAL)) * 100) AS INTEGER) FROM bets WHERE "
    "accepted = 1 AND id NOT IN (SELECT bet_id FROM cgb_coupons WHERE bet_id IS NOT NULL)"};
const TBookings GeneratedBetBookings{
    "SELECT COUNT(*) FROM bets WHERE accepted = 1 AND id IN (SELECT bet_id FROM cgb_coupons)",
    "SELECT CAST(ROUND(SUM(CAST(stake AS REAL)) * 100) AS INTEGER) FROM bets WHERE "
    "accepted = 1 AND id IN (SELECT bet_id FROM cgb_coupons)"};
const TBookings DepositBookings{"SELECT COUNT(*) FROM deposits", "SELECT SUM(cents) FROM deposits"};
const TBookings NewAccountBookings{
    "SELECT COUNT(*) FROM account_holders WHERE username = 'jane.counter'", "SELECT 0"};

class MoneyFaultsTest : public WindowTest {
public: // the commands' steps below drive the fixture
    // One money command: the script the proxy breaks, what the agent does before (opening the
    // window, typing, looking up), one press of the button that books, and the bookings.
    struct TCommand {
        QString script;
        std::function<void(MoneyFaultsTest&)> prepare;
        std::function<void(MoneyFaultsTest&)> press;
        const char* bookings; // SQL counting them in the demo database
        bool prints;
        // What the agent does after an unknown outcome: keys the same action in a window opened
        // anew, answers Yes to the check a new window offers, or presses again in the same one.
        enum class TReopen { SameAction, CheckOffered, SameWindow } reopen = TReopen::SameAction;
        // CheckOffered: opens the window anew.
        std::function<void(MoneyFaultsTest&)> openWindow = nullptr;
    };

    // A fresh shop for every case: a database of its own, the proxy in front, logged on.
    void OpenShop() {
        windows.clear();
        installedUrls.reset(); // before a new one: each puts back what it found
        proxy.reset();
        server = std::make_unique<TDemoServer>(QStringList{QStringLiteral("--test-endpoints")});
        ASSERT_TRUE(server->IsRunning());
        proxy = std::make_unique<TFaultProxy>(server->Port());
        ASSERT_TRUE(proxy->IsRunning());
        urls = std::make_unique<TUrlList>();
        installedUrls = std::make_unique<platform::ScopedAppObject<TUrlList>>(*urls);
        urls->AppFolder = server->TerminalFolder();
        urls->LoadConfig(QStringLiteral("Kalvio40.ini"), QStringLiteral("MerrowParams.ini"));
        urls->ScriptBaseUrl.replace(server->Origin(), proxy->Origin());
        AgentData.AppVersion.SetValue(4.11);
        texts.RefreshTexts(0, 1);
        ASSERT_TRUE(connection.Logon(urls->CommandUrl(QStringLiteral("LOGIN")),
                                     QStringLiteral("demo"), QStringLiteral("demo1234"), true));
        ASSERT_GT(AgentData.LoginId, 0);
        TRegistryPrinterCfg printer(QStringLiteral("Kalvio"));
        printer.SetPrnTypeSelected(true);
        printer.SetIsTillRollPrinter(true);
        Put(keys::Data, "ReceiptType", QStringLiteral("0"));
        surface.reset(); // before a new one: each puts back what it found
        surface = std::make_unique<platform::TRecordingPrintSurface>();
    }

    int Bookings(const char* sql) const { return int(Booked(sql)); }
    // The first column of the first row of a query of the demo database; 0 when none.
    qint64 Booked(const char* sql) const {
        sqlite3* db = nullptr;
        qint64 count = 0;
        if (sqlite3_open_v2(server->DatabasePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                            nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            // A table made on first use is not there before: no bookings yet.
            if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW)
                count = sqlite3_column_int64(statement, 0);
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return count;
    }

    void Strike(TFault fault, const QString& script) {
        switch (fault) {
        case TFault::NotSent: {
            const QString saved = urls->ScriptBaseUrl;
            urls->ScriptBaseUrl =
                QStringLiteral("http://127.0.0.1:%1/kalvio/").arg(ClosedLoopbackPort());
            restore = [this, saved] { urls->ScriptBaseUrl = saved; };
            break;
        }
        case TFault::Cut:
            ASSERT_TRUE(proxy->Arm(QStringLiteral("cut"), script));
            break;
        case TFault::Garbage:
            ASSERT_TRUE(proxy->Arm(QStringLiteral("garbage"), script));
            break;
        case TFault::Session:
            ASSERT_TRUE(proxy->Arm(QStringLiteral("status103"), script));
            break;
        case TFault::Short:
            ASSERT_TRUE(
                proxy->Arm(QStringLiteral("short"), script, QStringLiteral("ERRCODE=0<br>ERRMS")));
            break;
        case TFault::Printer:
            surface->Refusal = QStringLiteral("The receipt printer is out of paper.");
            restore = [this] { surface->Refusal.clear(); };
            break;
        }
    }

    QString Said() const { return (messages.Shown + messages.Questions).join(u'|'); }

    void Run(const TCommand& command) {
        for (const TFault fault : {TFault::NotSent, TFault::Cut, TFault::Garbage, TFault::Session,
                                   TFault::Short, TFault::Printer}) {
            if (fault == TFault::Printer && !command.prints)
                continue;
            SCOPED_TRACE(NameOf(fault));
            ASSERT_NO_FATAL_FAILURE(OpenShop());
            command.prepare(*this);
            ASSERT_FALSE(HasFatalFailure());
            const int before = Bookings(command.bookings);
            ASSERT_TRUE(messages.Shown.isEmpty()) << Said().toStdString();
            Strike(fault, command.script);
            command.press(*this);
            const QString told = Said();
            EXPECT_EQ(Bookings(command.bookings) - before, BookedByTheFault(fault) ? 1 : 0)
                << told.toStdString();
            // Told truly: "may have been booked" exactly when nobody knows.
            const bool unknown =
                fault == TFault::Cut || fault == TFault::Garbage || fault == TFault::Short;
            EXPECT_EQ(told.contains(MayBeBooked), unknown) << told.toStdString();
            if (fault == TFault::Printer) {
                EXPECT_TRUE(told.contains("did not print")) << told.toStdString();
            }
            // Where the server has it or may have it, the window stays for the agent to go on.
            ASSERT_FALSE(windows.empty());
            if (unknown || BookedByTheFault(fault)) {
                EXPECT_TRUE(windows.back()->isVisible()) << "the window goes on";
            }

            // The agent does what the message said: the same action once more.
            if (restore)
                restore();
            restore = nullptr;
            messages.Shown.clear();
            messages.Questions.clear();
            if (fault != TFault::Printer) {
                using R = TCommand::TReopen;
                if (unknown && command.reopen == R::SameAction) {
                    // The agent closed the window meanwhile and keys the same action in a new
                    // one: the ledger, not the window, holds the request's number.
                    windows.clear();
                    command.prepare(*this);
                    ASSERT_FALSE(HasFatalFailure());
                    command.press(*this);
                } else if (unknown && command.reopen == R::CheckOffered) {
                    // A new window of the kind offers to check the open request first.
                    windows.clear();
                    messages.QueueAnswer(platform::TAnswer::Yes);
                    command.openWindow(*this);
                } else {
                    if (!windows.back()->isVisible())
                        windows.back()->show();
                    command.press(*this);
                }
                EXPECT_FALSE(Said().contains(MayBeBooked)) << Said().toStdString();
            }
            EXPECT_EQ(Bookings(command.bookings) - before, 1) << Said().toStdString();
            // Once the server has answered, nothing is left unknown.
            EXPECT_TRUE(MoneyLedger().Open(AgentData.TerminalId).isEmpty());
            messages.Shown.clear();
            messages.Questions.clear();
        }
    }

    template <class TWindow> TWindow& Window() {
        if (windows.empty()) {
            windows.push_back(std::make_unique<TWindow>(nullptr));
            windows.back()->show();
        }
        return static_cast<TWindow&>(*windows.back());
    }
    // The receipt choice, when it comes, takes the printed receipt.
    void PrintedReceipt() {
        if (modal.Pending() == 0)
            modal.QueueFor<TF_SelectReceiptType>([](TF_SelectReceiptType& r) { r.btnOkClick(); });
    }
    // An action just left unknown: its window goes, and the status line's check finds it
    // booked. open is the entry as it was while open.
    void CheckFindsItBooked(TLedgerEntry& open) {
        ASSERT_TRUE(Said().contains(MayBeBooked)) << Said().toStdString();
        windows.clear();
        messages.Shown.clear();
        const QList<TLedgerEntry> entries = MoneyLedger().Open(AgentData.TerminalId);
        ASSERT_EQ(entries.size(), 1);
        open = entries[0];
        TMoneyCheckPrompt::CheckAgain(open);
        EXPECT_TRUE(Said().contains(": booked by the server")) << Said().toStdString();
    }
    static void Choose(QComboBox* list, const QString& text) {
        list->setCurrentIndex(list->findText(text));
        emit list->activated(list->currentIndex());
    }
    static void Click(TTerminalButton* button) { emit button->Click(button); }

    // The customer actions of a day without faults, each in a window of its own.
    void BetByEventNumber(const char* stake, bool sms = false) {
        windows.clear();
        auto& bet = Window<TF_EventNumbers>();
        bet.edIdx->setText(QStringLiteral("1001"));
        ASSERT_TRUE(bet.GetEvent());
        ASSERT_TRUE(bet.ResultKey(u'1'));
        QTest::keyClicks(bet.edStake, QString::fromLatin1(stake));
        if (sms)
            modal.QueueFor<TF_SelectReceiptType>([](TF_SelectReceiptType& r) {
                r.rgSelectType->Item(TF_SelectReceiptType::SmsItem)->click();
                QTest::keyClicks(r.edMobNum, QStringLiteral("1234567"));
                r.btnOkClick();
            });
        else
            PrintedReceipt();
        bet.btnEnterBetClick();
    }
    // A stake above the allowed one, authorised by the office at 25.00, its receipt printed;
    // or, acceptanceLost, the answer to its acceptance lost on the way back.
    void AuthorisedBet(bool acceptanceLost = false) {
        windows.clear();
        auto& bet = Window<TF_EventNumbers>();
        bet.edIdx->setText(QStringLiteral("1001"));
        ASSERT_TRUE(bet.GetEvent());
        ASSERT_TRUE(bet.ResultKey(u'1'));
        QTest::keyClicks(bet.edStake, QStringLiteral("500"));
        messages.QueueAnswer(platform::TAnswer::Yes); // ask the office
        modal.QueueFor<TF_Authorise>([this, acceptanceLost](TF_Authorise& w) {
            w.ReqAuthButton->Click(w.ReqAuthButton);
            w.Timer1Timer();
            w.Timer1Timer();
            ASSERT_TRUE(w.AcceptButton->Enabled());
            if (acceptanceLost)
                Strike(TFault::Cut, QStringLiteral("babauth.asp"));
            w.AcceptButton->Click(w.AcceptButton);
            if (acceptanceLost)
                w.reject();
        });
        if (!acceptanceLost)
            modal.QueueFor<TF_SelectReceiptType>([](TF_SelectReceiptType& r) { r.btnOkClick(); });
        bet.btnEnterBetClick();
    }
    // A double from the first league's fixture list, its receipt printed.
    void BetFromTheFixtureList(const char* stake) {
        windows.clear();
        KeyFixtureListBet(Window<TF_SelectFixtures>(), stake);
    }
    void KeyFixtureListBet(TF_SelectFixtures& w, const char* stake) {
        ASSERT_NE(w.LeaguePanel, nullptr);
        for (int i = 0; i < w.LeaguePanel->Grid->RowCount(); ++i)
            if (w.LeaguePanel->Grid->RowAt(i)->Cells[0]->text() == "Premier Division")
                w.LeaguePanel->Grid->RowAt(i)->Click();
        ASSERT_GE(w.FixtureList->Count(), 2);
        QTest::mouseClick(w.FixtureList->Row(0)->HomeBox, Qt::LeftButton);
        QTest::mouseClick(w.FixtureList->Row(1)->DrawBox, Qt::LeftButton);
        w.edTotalStake->clear();
        QTest::keyClicks(w.edTotalStake, QString::fromLatin1(stake));
        ASSERT_TRUE(w.btnEnterBet->isEnabled());
        PrintedReceipt();
        w.btnEnterBet->click();
    }
    void GeneratedBet() {
        windows.clear();
        auto& generated = Window<TF_DizUvoBet>();
        Choose(generated.cbStakes, QStringLiteral("5.00"));
        Choose(generated.cbPayouts, QStringLiteral("50.00"));
        generated.GenerateCoupon();
        PrintedReceipt();
        generated.PlaceCoupon();
    }
    void DepositOf(const char* amount) {
        windows.clear();
        auto& deposit = Window<TF_EnterDeposit>();
        QTest::keyClicks(deposit.edCustID, QStringLiteral("KV1001"));
        QTest::keyClicks(deposit.edAmount, QString::fromLatin1(amount));
        Click(deposit.OkButton);
    }
    void OpenAccount() {
        windows.clear();
        QTest::keyClicks(Window<TF_OpenClientAC>().edUserName, QStringLiteral("jane.counter"));
        Click(Window<TF_OpenClientAC>().OkButton);
    }

    std::unique_ptr<TDemoServer> server;
    std::unique_ptr<TFaultProxy> proxy;
    std::unique_ptr<TUrlList> urls;
    std::unique_ptr<platform::ScopedAppObject<TUrlList>> installedUrls;
    THttpBaseConnection connection;
    platform::ScopedAppObject<THttpBaseConnection> installedConnection{connection};
    TRegistryTermApp settings{QStringLiteral("Kalvio")};
    platform::ScopedAppObject<TRegistryTermApp> installedSettings{settings};
    TAppTextStrings texts{QStringLiteral("Kalvio")};
    platform::ScopedAppObject<TAppTextStrings> installedTexts{texts};
    std::unique_ptr<platform::TRecordingPrintSurface> surface;
    std::vector<std::unique_ptr<QWidget>> windows;
    std::function<void()> restore;
    QString withdrawalId;
    qint64 withdrawalCents = 0;
};

TEST_F(MoneyFaultsTest, ABetByEventNumber) {
    Run({QStringLiteral("place.asp"),
         [](MoneyFaultsTest& t) {
             auto& w = t.Window<TF_EventNumbers>();
             w.edIdx->setText(QStringLiteral("1001"));
             ASSERT_TRUE(w.GetEvent());
             ASSERT_TRUE(w.ResultKey(u'1'));
             QTest::keyClicks(w.edStake, QStringLiteral("5"));
         },
         [](MoneyFaultsTest& t) {
             t.PrintedReceipt();
             t.Window<TF_EventNumbers>().btnEnterBetClick();
         },
         "SELECT COUNT(*) FROM bets WHERE accepted = 1", true});
}

// A bet's reply that ends inside its receipt number ("RECEIPT=10" of 105001), with nothing in
// HTTP to say so: no receipt numbered 10 is printed or journaled; the check finds the real one.
TEST_F(MoneyFaultsTest, ABetReplyCutInsideItsReceiptNumberPrintsNothing) {
    ASSERT_NO_FATAL_FAILURE(OpenShop());
    QTemporaryDir folder;
    TReceiptJournal journal(folder.filePath(QStringLiteral("receipts.sqlite")));
    const platform::ScopedAppObject<TReceiptJournal> installedJournal(journal);
    auto& w = Window<TF_EventNumbers>();
    w.edIdx->setText(QStringLiteral("1001"));
    ASSERT_TRUE(w.GetEvent());
    ASSERT_TRUE(w.ResultKey(u'1'));
    QTest::keyClicks(w.edStake, QStringLiteral("5"));
    ASSERT_TRUE(proxy->Arm(QStringLiteral("short"), QStringLiteral("place.asp"),
                           QStringLiteral("RECEIPT=10")));
    PrintedReceipt();
    w.btnEnterBetClick();
    EXPECT_TRUE(Said().contains(MayBeBooked)) << Said().toStdString();
    EXPECT_EQ(surface->JobsStarted, 0);
    EXPECT_TRUE(journal.DayTotals(clock.Now().date()).isEmpty());
    EXPECT_EQ(Bookings("SELECT COUNT(*) FROM bets WHERE accepted = 1"), 1);

    messages.Shown.clear();
    PrintedReceipt();
    w.btnEnterBetClick();
    EXPECT_FALSE(Said().contains(MayBeBooked)) << Said().toStdString();
    EXPECT_EQ(Bookings("SELECT COUNT(*) FROM bets WHERE accepted = 1"), 1);
    ASSERT_EQ(surface->JobsStarted, 1);
    const QList<TJournalEntry> printed = journal.Day(clock.Now().date());
    ASSERT_EQ(printed.size(), 1);
    EXPECT_GT(printed[0].Record.Number.toInt(), 100000) << printed[0].Record.Number.toStdString();
}

// After a generated bet's unknown outcome, a new coupon could book a second bet: Generate
// waits until the open one is settled.
TEST_F(MoneyFaultsTest, AGeneratedBetLeftUnknownHoldsBackANewCoupon) {
    ASSERT_NO_FATAL_FAILURE(OpenShop());
    auto& w = Window<TF_DizUvoBet>();
    Choose(w.cbStakes, QStringLiteral("5.00"));
    Choose(w.cbPayouts, QStringLiteral("50.00"));
    w.GenerateCoupon();
    ASSERT_TRUE(w.btnAccept->isEnabled()) << Said().toStdString();
    Strike(TFault::Cut, QStringLiteral("placecgb.asp"));
    PrintedReceipt();
    w.PlaceCoupon();
    ASSERT_TRUE(Said().contains(MayBeBooked)) << Said().toStdString();
    EXPECT_FALSE(w.btnGenBet->isEnabled());
    EXPECT_TRUE(w.btnAccept->isEnabled());
    messages.Shown.clear();
    w.PlaceCoupon(); // the same coupon again: the server's first answer
    EXPECT_FALSE(Said().contains(MayBeBooked)) << Said().toStdString();
    EXPECT_TRUE(w.btnGenBet->isEnabled());
    EXPECT_EQ(Bookings("SELECT COUNT(*) FROM bets WHERE accepted = 1"), 1);
}

// The fixture window's idle timer clears a coupon whose placement is unknown; keyed again, the
// same coupon is that placement once more: the ledger keeps its number, not the window.
TEST_F(MoneyFaultsTest, TheIdleTimerNeverCostsAnUnknownPlacementItsNumber) {
    ASSERT_NO_FATAL_FAILURE(OpenShop());
    auto& w = Window<TF_SelectFixtures>();
    Strike(TFault::Cut, QStringLiteral("place.asp"));
    ASSERT_NO_FATAL_FAILURE(KeyFixtureListBet(w, "5"));
    ASSERT_TRUE(Said().contains(MayBeBooked)) << Said().toStdString();
    w.IdleCountdown = 1;
    w.Timer1Timer();
    EXPECT_EQ(w.Slip.Count(), 0);
    messages.Shown.clear();
    ASSERT_NO_FATAL_FAILURE(KeyFixtureListBet(w, "5"));
    EXPECT_FALSE(Said().contains(MayBeBooked)) << Said().toStdString();
    EXPECT_EQ(Bookings("SELECT COUNT(*) FROM bets WHERE accepted = 1"), 1);
    EXPECT_TRUE(MoneyLedger().Open(AgentData.TerminalId).isEmpty());
}

TEST_F(MoneyFaultsTest, AGeneratedBet) {
    Run({QStringLiteral("placecgb.asp"),
         [](MoneyFaultsTest& t) {
             auto& w = t.Window<TF_DizUvoBet>();
             Choose(w.cbStakes, QStringLiteral("5.00"));
             Choose(w.cbPayouts, QStringLiteral("50.00"));
             w.GenerateCoupon();
             ASSERT_TRUE(w.btnAccept->isEnabled()) << t.Said().toStdString();
         },
         [](MoneyFaultsTest& t) {
             t.PrintedReceipt();
             t.Window<TF_DizUvoBet>().PlaceCoupon();
         },
         // A new window generates a new coupon: the open one is checked as it offers.
         "SELECT COUNT(*) FROM bets WHERE accepted = 1", true, TCommand::TReopen::CheckOffered,
         [](MoneyFaultsTest& t) { t.Window<TF_DizUvoBet>(); }});
}

TEST_F(MoneyFaultsTest, ADeposit) {
    Run({QStringLiteral("placedeposit.asp"),
         [](MoneyFaultsTest& t) {
             auto& w = t.Window<TF_EnterDeposit>();
             QTest::keyClicks(w.edCustID, QStringLiteral("KV1001"));
             QTest::keyClicks(w.edAmount, QStringLiteral("25"));
         },
         [](MoneyFaultsTest& t) { Click(t.Window<TF_EnterDeposit>().OkButton); },
         "SELECT COUNT(*) FROM deposits", true});
}

// A deposit left unknown when its window closed, found booked by the status line's check: its
// receipt prints and is journaled once, however often it is checked afterwards.
TEST_F(MoneyFaultsTest, ADepositFoundBookedByACheckPrintsItsReceiptOnce) {
    ASSERT_NO_FATAL_FAILURE(OpenShop());
    QTemporaryDir folder;
    TReceiptJournal journal(folder.filePath(QStringLiteral("receipts.sqlite")));
    const platform::ScopedAppObject<TReceiptJournal> installedJournal(journal);
    TF_EnterDeposit::InstallLedgerReceipt();
    auto& w = Window<TF_EnterDeposit>();
    QTest::keyClicks(w.edCustID, QStringLiteral("KV1001"));
    QTest::keyClicks(w.edAmount, QStringLiteral("25"));
    Strike(TFault::Cut, QStringLiteral("placedeposit.asp"));
    Click(w.OkButton);
    TLedgerEntry open;
    ASSERT_NO_FATAL_FAILURE(CheckFindsItBooked(open));
    EXPECT_EQ(open.Title(), "Deposit of 25.00 at " + clock.Now().toString("HH:mm"));
    EXPECT_EQ(messages.Shown.size(), 1);
    EXPECT_EQ(surface->JobsStarted, 1);
    EXPECT_EQ(journal.DayTotals(clock.Now().date()).size(), 1);
    EXPECT_TRUE(MoneyLedger().Open(AgentData.TerminalId).isEmpty());
    EXPECT_TRUE(MoneyLedger().Entry(open.Id)->Printed);
    EXPECT_EQ(Bookings("SELECT COUNT(*) FROM deposits"), 1);

    // Checked again (another terminal start, say): the same answer, no second receipt.
    TMoneyCheckPrompt::CheckAgain(*MoneyLedger().Entry(open.Id));
    EXPECT_EQ(surface->JobsStarted, 1);
    EXPECT_EQ(Bookings("SELECT COUNT(*) FROM deposits"), 1);
}

// A generated bet, a new account or an authorised stake left unknown when its window closed,
// found booked by a check: its receipt prints from what the ledger kept with the request (the
// coupon; the entries and the user name the server made up, none having been typed; the slip
// at the stake accepted), once.
TEST_F(MoneyFaultsTest, AMoneyActionFoundBookedByACheckPrintsItsReceiptOnce) {
    const struct {
        const char* action;
        const char* script;
        std::function<void(MoneyFaultsTest&)> enter;
        // What the receipt must show, from the server's answer.
        const char* answerKey;
        const char* bookings;
    } cases[] = {
        {"generated", "placecgb.asp",
         [](MoneyFaultsTest& t) {
             TF_DizUvoBet::InstallLedgerReceipt();
             auto& w = t.Window<TF_DizUvoBet>();
             Choose(w.cbStakes, QStringLiteral("5.00"));
             Choose(w.cbPayouts, QStringLiteral("50.00"));
             w.GenerateCoupon();
             ASSERT_TRUE(w.btnAccept->isEnabled()) << t.Said().toStdString();
             t.Strike(TFault::Cut, QStringLiteral("placecgb.asp"));
             w.PlaceCoupon();
         },
         "RECEIPT", "SELECT COUNT(*) FROM bets WHERE accepted = 1"},
        {"account", "openac.asp",
         [](MoneyFaultsTest& t) {
             TF_OpenClientAC::InstallLedgerReceipt();
             auto& w = t.Window<TF_OpenClientAC>();
             QTest::keyClicks(w.edMobNum, QStringLiteral("861230077"));
             t.Strike(TFault::Cut, QStringLiteral("openac.asp"));
             Click(w.OkButton);
         },
         "USERNAME", "SELECT COUNT(*) FROM customer_accounts WHERE phone LIKE '%861230077'"},
        {"authorised", "babauth.asp",
         [](MoneyFaultsTest& t) {
             TF_PlaceBet::InstallLedgerReceipt();
             t.AuthorisedBet(true);
         },
         "RECEIPT", "SELECT COUNT(*) FROM bets WHERE accepted = 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        ASSERT_NO_FATAL_FAILURE(OpenShop());
        QTemporaryDir folder;
        TReceiptJournal journal(folder.filePath(QStringLiteral("receipts.sqlite")));
        const platform::ScopedAppObject<TReceiptJournal> installedJournal(journal);
        const int before = Bookings(c.bookings);
        const int jobsBefore = surface->JobsStarted;
        messages.Shown.clear();
        c.enter(*this);
        TLedgerEntry open;
        ASSERT_NO_FATAL_FAILURE(CheckFindsItBooked(open));
        ASSERT_EQ(surface->JobsStarted, jobsBefore + 1);
        const QString answered =
            MoneyLedger().Entry(open.Id)->Answer.ReplyLines().GetString(c.answerKey);
        ASSERT_FALSE(answered.isEmpty());
        const QString printed = surface->TextLines().join(u'\n');
        EXPECT_TRUE(printed.contains(answered)) << printed.toStdString();
        EXPECT_EQ(journal.Day(clock.Now().date()).size(), 1);

        TMoneyCheckPrompt::CheckAgain(*MoneyLedger().Entry(open.Id));
        EXPECT_EQ(surface->JobsStarted, jobsBefore + 1);
        EXPECT_EQ(Bookings(c.bookings) - before, 1);
    }
}

// The terminal is killed (SIGKILL: nothing of it runs any more) while the server has booked a
// money request whose answer has not arrived. The next start logs on and settles it from the
// ledger: one booking on the server, nothing left unknown, for every money command.
TEST_F(MoneyFaultsTest, ATerminalKilledMidRequestSettlesItAtItsNextLogon) {
    const struct {
        const char* action;
        const char* script;
        TMoneyKind kind;
        const char* bookings;
    } cases[] = {
        {"bet", "place.asp", TMoneyKind::Bet, "SELECT COUNT(*) FROM bets WHERE accepted = 1"},
        {"generated", "placecgb.asp", TMoneyKind::GeneratedBet,
         "SELECT COUNT(*) FROM bets WHERE accepted = 1"},
        {"deposit", "placedeposit.asp", TMoneyKind::Deposit, "SELECT COUNT(*) FROM deposits"},
        {"payout", "inspay.asp", TMoneyKind::WinPayout,
         "SELECT COUNT(*) FROM win_payouts WHERE receipt = '100001'"},
        {"accountpayout", "effectpayout.asp", TMoneyKind::AccountPayout,
         "SELECT COUNT(*) FROM withdrawals WHERE request_code = 'CODEONLY'"
         " AND terminal_id IS NOT NULL"},
        {"account", "openac.asp", TMoneyKind::NewAccount,
         "SELECT COUNT(*) FROM customer_accounts WHERE phone = '353861230099'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        ASSERT_NO_FATAL_FAILURE(OpenShop());
        const int before = Bookings(c.bookings);
        const QString ledgerPath =
            storeDir.filePath(QStringLiteral("killed-%1.sqlite").arg(c.action));
        ASSERT_TRUE(proxy->Arm(QStringLiteral("hold"), QString::fromLatin1(c.script)));
        QProcess child;
        child.start(QStringLiteral(MONEY_CHILD),
                    {QString::fromLatin1(c.action), server->TerminalFolder(), ledgerPath,
                     storeDir.filePath(QStringLiteral("child.sqlite")), server->Origin(),
                     proxy->Origin()});
        ASSERT_TRUE(child.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (proxy->Forwarded(QString::fromLatin1(c.script)) < 1 && waited.elapsed() < 20000 &&
               child.state() == QProcess::Running)
            QThread::msleep(50);
        child.kill();
        ASSERT_TRUE(child.waitForFinished());
        ASSERT_EQ(Bookings(c.bookings) - before, 1) << child.readAllStandardOutput().toStdString()
                                                    << child.readAllStandardError().toStdString();

        // The next start: the same ledger file, a new logon, the check that follows it.
        ASSERT_TRUE(connection.Logon(urls->CommandUrl(QStringLiteral("LOGIN")),
                                     QStringLiteral("demo"), QStringLiteral("demo1234"), true));
        TMoneyLedger restarted(ledgerPath);
        const platform::ScopedAppObject<TMoneyLedger> installedRestarted(restarted);
        const QList<TLedgerEntry> open = restarted.Open(AgentData.TerminalId);
        ASSERT_EQ(open.size(), 1);
        EXPECT_EQ(open[0].Request.Kind, c.kind);
        messages.Shown.clear();
        TMoneyCheckPrompt::CheckAgain(open[0]);
        EXPECT_TRUE(Said().contains(": booked by the server")) << Said().toStdString();
        EXPECT_EQ(Bookings(c.bookings) - before, 1);
        EXPECT_TRUE(restarted.Open(AgentData.TerminalId).isEmpty());
    }
}

// A bet left unknown when its window closed, found booked by the status line's check: its
// receipt prints from the slip the ledger kept, with the server's receipt number, once.
TEST_F(MoneyFaultsTest, ABetFoundBookedByACheckPrintsItsReceiptOnce) {
    ASSERT_NO_FATAL_FAILURE(OpenShop());
    QTemporaryDir folder;
    TReceiptJournal journal(folder.filePath(QStringLiteral("receipts.sqlite")));
    const platform::ScopedAppObject<TReceiptJournal> installedJournal(journal);
    TF_PlaceBet::InstallLedgerReceipt();
    auto& w = Window<TF_EventNumbers>();
    w.edIdx->setText(QStringLiteral("1001"));
    ASSERT_TRUE(w.GetEvent());
    ASSERT_TRUE(w.ResultKey(u'1'));
    QTest::keyClicks(w.edStake, QStringLiteral("5"));
    Strike(TFault::Cut, QStringLiteral("place.asp"));
    w.btnEnterBetClick();
    TLedgerEntry open;
    ASSERT_NO_FATAL_FAILURE(CheckFindsItBooked(open));
    EXPECT_TRUE(Said().contains("Its receipt has been printed.")) << Said().toStdString();
    ASSERT_EQ(surface->JobsStarted, 1);
    const QString number = MoneyLedger().Entry(open.Id)->Answer.Number;
    const QString printed = surface->TextLines().join(u'\n');
    EXPECT_TRUE(printed.contains(number)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("5.00"))) << printed.toStdString();
    const QList<TJournalEntry> journaled = journal.Day(clock.Now().date());
    ASSERT_EQ(journaled.size(), 1);
    EXPECT_EQ(journaled[0].Record.Number, number);

    TMoneyCheckPrompt::CheckAgain(*MoneyLedger().Entry(open.Id));
    EXPECT_EQ(surface->JobsStarted, 1);
    EXPECT_EQ(Bookings("SELECT COUNT(*) FROM bets WHERE accepted = 1"), 1);
}

TEST_F(MoneyFaultsTest, AWinPayout) {
    Run({QStringLiteral("inspay.asp"),
         [](MoneyFaultsTest& t) {
             auto& w = t.Window<TF_PayoutBetWin>();
             w.edReceiptNo->setText(QStringLiteral("100001"));
             Click(w.GetWinButton);
             ASSERT_TRUE(w.OkButton->Enabled()) << t.Said().toStdString();
         },
         [](MoneyFaultsTest& t) { Click(t.Window<TF_PayoutBetWin>().OkButton); },
         "SELECT COUNT(*) FROM win_payouts", false, TCommand::TReopen::CheckOffered,
         [](MoneyFaultsTest& t) { t.Window<TF_PayoutBetWin>(); }});
}

// The agent's two steps without the window's web page: the withdrawal behind the request code,
// then its completion with the customer's receipt code.
TEST_F(MoneyFaultsTest, AnAccountPayout) {
    Run({QStringLiteral("effectpayout.asp"),
         [](MoneyFaultsTest& t) {
             t.Window<QWidget>();
             const auto found = TClientPayout::Request(QStringLiteral("CODEONLY"));
             ASSERT_FALSE(found.WithdrawalId.isEmpty()) << found.Message.toStdString();
             t.withdrawalId = found.WithdrawalId;
             t.withdrawalCents = found.NetCents;
         },
         [](MoneyFaultsTest& t) {
             platform::ShowMessage(TClientPayout::Complete(QStringLiteral("112233"), t.withdrawalId,
                                                           t.withdrawalCents,
                                                           QStringLiteral("Completed"))
                                       .Message);
         },
         "SELECT COUNT(*) FROM withdrawals WHERE request_code = 'CODEONLY'"
         " AND terminal_id IS NOT NULL",
         false, TCommand::TReopen::SameWindow});
}

TEST_F(MoneyFaultsTest, OpeningAnAccount) {
    Run({QStringLiteral("openac.asp"),
         [](MoneyFaultsTest& t) {
             QTest::keyClicks(t.Window<TF_OpenClientAC>().edUserName,
                              QStringLiteral("jane.counter"));
         },
         [](MoneyFaultsTest& t) { Click(t.Window<TF_OpenClientAC>().OkButton); },
         "SELECT COUNT(*) FROM account_holders WHERE username = 'jane.counter'", true});
}

// With no fault at all, the journal's end of day agrees with what the server booked: the same
// number of bets, generated bets, deposits and new accounts, and the same money.
TEST_F(MoneyFaultsTest, TheEndOfDayFromTheJournalMatchesTheServersBookings) {
    ASSERT_NO_FATAL_FAILURE(OpenShop());
    QTemporaryDir folder;
    TReceiptJournal journal(folder.filePath(QStringLiteral("receipts.sqlite")));
    const platform::ScopedAppObject<TReceiptJournal> installedJournal(journal);

    for (const char* stake : {"5", "12.50"})
        BetByEventNumber(stake);
    GeneratedBet();
    for (const char* amount : {"25", "40"})
        DepositOf(amount);
    OpenAccount();
    ASSERT_EQ(Said(), "The account has been opened.");

    const std::pair<TReceiptKind, TBookings> server[] = {
        {TReceiptKind::Bet, BetBookings},
        {TReceiptKind::GeneratedBet, GeneratedBetBookings},
        {TReceiptKind::Deposit, DepositBookings},
        {TReceiptKind::NewAccount, NewAccountBookings},
    };
    // The journal's day is the terminal's clock's.
    const QList<TKindTotals> totals = journal.DayTotals(clock.Now().date());
    for (const auto& [kind, booked] : server) {
        SCOPED_TRACE(ReceiptKindName(kind).toStdString());
        const TReceiptKind wanted = kind; // a lambda cannot capture a binding in C++20
        const auto found = std::find_if(totals.begin(), totals.end(),
                                        [&](const TKindTotals& t) { return t.Kind == wanted; });
        ASSERT_NE(found, totals.end());
        EXPECT_EQ(found->Count, Booked(booked.count));
        EXPECT_EQ(found->AmountCents, Booked(booked.cents));
    }
    EXPECT_EQ(Booked("SELECT COUNT(*) FROM deposits"), 2);
}

// A shop's day through the windows against the demo server, the fault proxy in front: the
// float, bets by event number with a printed and an SMS receipt and one from the fixture list,
// a generated bet, two deposits
// and a third whose reply is cut (resolved later by keying it again), a win payout, an account
// payout and a forced one, an account opened. The shift's figures are the server's bookings to
// the cent, and a count 5.00 short closes it with its reason on the Z report.
TEST_F(MoneyFaultsTest, AShopDayBalancesAgainstTheServersBookings) {
    ASSERT_NO_FATAL_FAILURE(OpenShop());
    // The server books at its own time: the shift's days are the server's days.
    clock.Set(QDateTime::currentDateTime());
    QTemporaryDir folder;
    TReceiptJournal journal(folder.filePath(QStringLiteral("receipts.sqlite")));
    const platform::ScopedAppObject<TReceiptJournal> installedJournal(journal);
    TMoneyLedger ledger(folder.filePath(QStringLiteral("ledger.sqlite")));
    const platform::ScopedAppObject<TMoneyLedger> installedLedger(ledger);
    const std::pair<TMoneyKind, TBookings> kinds[] = {
        {TMoneyKind::Bet, BetBookings},
        {TMoneyKind::GeneratedBet, GeneratedBetBookings},
        {TMoneyKind::Deposit, DepositBookings},
        {TMoneyKind::WinPayout,
         {"SELECT COUNT(*) FROM win_payouts",
          "SELECT SUM(win_cents) FROM bet_receipts WHERE receipt IN (SELECT receipt FROM "
          "win_payouts)"}},
        {TMoneyKind::AccountPayout,
         {"SELECT COUNT(*) FROM withdrawals WHERE terminal_id IS NOT NULL",
          "SELECT SUM(cents - charge_cents) FROM withdrawals WHERE terminal_id IS NOT NULL"}},
        {TMoneyKind::NewAccount, NewAccountBookings},
    };
    // The receipt printer is a thermal one with the cash drawer on it.
    TDrawerProbe drawer;
    // A shop whose day starts with nothing booked: the demo data of today goes (its tables are
    // made and filled at the first request of the accounts).
    ASSERT_TRUE(TACReport::Fetch(clock.Now().date(), clock.Now().date()).Answered());
    EditOutside(server->DatabasePath(),
                qPrintable(QStringLiteral("DELETE FROM account_entries WHERE at >= '%1'")
                               .arg(clock.Now().date().toString(Qt::ISODate))));
    // What the demo database holds before the day (its seed): the day is what is added.
    std::vector<std::pair<qint64, qint64>> before;
    for (const auto& [kind, booked] : kinds)
        before.emplace_back(Booked(booked.count), Booked(booked.cents));
    {
        TF_OpenShift open(nullptr, AgentData.TerminalId, AgentData.AgentName);
        open.show();
        QTest::keyClicks(open.edFloat, QStringLiteral("150.00"));
        open.btnOk->click();
    }
    const auto shift = TShiftBook(ledger).Current(AgentData.TerminalId);
    ASSERT_TRUE(shift);
    EXPECT_EQ(shift->FloatCents, 15000);

    BetByEventNumber("5");
    BetByEventNumber("12.50", true);
    BetFromTheFixtureList("4");
    AuthorisedBet();
    GeneratedBet();
    DepositOf("25");
    DepositOf("40");
    ASSERT_TRUE(proxy->Arm(QStringLiteral("cut"), QStringLiteral("placedeposit.asp")));
    DepositOf("10");
    ASSERT_TRUE(Said().contains(MayBeBooked)) << Said().toStdString();
    windows.clear();
    auto& payout = Window<TF_PayoutBetWin>();
    payout.edReceiptNo->setText(QStringLiteral("100001"));
    Click(payout.GetWinButton);
    Click(payout.OkButton);
    for (const char* code : {"CODEONLY", "FORCEPAY"}) {
        const auto found = TClientPayout::Request(QString::fromLatin1(code));
        ASSERT_FALSE(found.WithdrawalId.isEmpty()) << found.Message.toStdString();
        if (QByteArray(code) == "CODEONLY")
            TClientPayout::Complete(QStringLiteral("112233"), found.WithdrawalId, found.NetCents,
                                    QStringLiteral("Completed"));
        else
            TClientPayout::Force(QStringLiteral("The customer lost the phone with the code"),
                                 found.WithdrawalId, found.NetCents);
    }
    OpenAccount();

    // The X report so far: the cut deposit is open, with its amount, and in no sum.
    TShiftBook book(ledger);
    TShiftFigures x = book.Figures(*shift);
    ASSERT_EQ(x.Open.size(), 1) << Said().toStdString();
    EXPECT_EQ(x.Open[0].AmountCents, 1000);
    EXPECT_EQ(x.Figures(TMoneyKind::Deposit).Count, 2);
    // Resolved later: the same deposit keyed again is that request once more.
    messages.Shown.clear();
    messages.Questions.clear();
    DepositOf("10");
    EXPECT_FALSE(Said().contains(MayBeBooked)) << Said().toStdString();
    x = book.Figures(*shift);
    EXPECT_TRUE(x.Open.isEmpty());

    const auto added = [&](std::size_t i, bool cents) {
        return cents ? Booked(kinds[i].second.cents) - before[i].second
                     : Booked(kinds[i].second.count) - before[i].first;
    };
    // The server keeps an authorised stake as a bet of its own; the terminal as a kind apart.
    const auto asTheServerCounts = [&](TMoneyKind kind) {
        auto figures = x.Figures(kind);
        if (kind == TMoneyKind::Bet) {
            figures.Count += x.Figures(TMoneyKind::AuthorisedBet).Count;
            figures.AmountCents += x.Figures(TMoneyKind::AuthorisedBet).AmountCents;
        }
        return figures;
    };
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        SCOPED_TRACE(MoneyKindName(kinds[i].first).toStdString());
        EXPECT_EQ(asTheServerCounts(kinds[i].first).Count, added(i, false));
        EXPECT_EQ(asTheServerCounts(kinds[i].first).AmountCents, added(i, true));
    }
    EXPECT_EQ(x.Figures(TMoneyKind::AuthorisedBet).Count, 1);
    EXPECT_EQ(x.Figures(TMoneyKind::AuthorisedBet).AmountCents, 2500);
    EXPECT_EQ(added(2, false), 3) << "the cut deposit booked once";
    EXPECT_EQ(x.Figures(TMoneyKind::Bet).Count, 3);
    // The forced payout is recorded, but no cash left the drawer for it.
    const qint64 forced = Booked("SELECT cents - charge_cents FROM withdrawals WHERE "
                                 "request_code = 'FORCEPAY'");
    EXPECT_EQ(x.Figures(TMoneyKind::AccountPayout).CashCents,
              x.Figures(TMoneyKind::AccountPayout).AmountCents - forced);
    const qint64 in = added(0, true) + added(1, true) + added(2, true);
    const qint64 out = added(3, true) + added(4, true) - forced;
    EXPECT_EQ(x.CashInCents, in);
    EXPECT_EQ(x.CashOutCents, out);
    EXPECT_EQ(x.ExpectedCents(), 15000 + in - out);

    // The cash-up: 5.00 short, with its reason, against the server's report.
    {
        TF_CashUp cashUp(nullptr, *shift, QStringLiteral("Kalvio"));
        cashUp.show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(cashUp.Server);
        for (const TReportComparison& c : cashUp.Server->Compare(x)) {
            SCOPED_TRACE(c.Kind.toStdString());
            // Every booking is an account entry of the server's: bets and their tax too.
            EXPECT_TRUE(c.Agrees()) << c.TerminalCents << " " << c.ServerCents;
        }
        cashUp.edSum->setText(TDayReport::Money(x.ExpectedCents() - 500));
        cashUp.edReason->setText(QStringLiteral("Change given twice"));
        messages.Shown.clear();
        cashUp.btnOk->click();
        EXPECT_TRUE(messages.Shown.isEmpty()) << Said().toStdString();
    }
    // The drawer opened once for each movement of cash through a window (three bets, the
    // authorised one, the generated one, three deposits, the cut one only when it was found booked,
    // the win payout) and once for the count; never for the SMS, the account opened or the unknown
    // deposit. The account payouts above go without their window.
    EXPECT_EQ(drawer.Pulses(), 3 + 1 + 1 + 3 + 1 + 1);
    const auto closed = book.Find(shift->Number);
    ASSERT_TRUE(closed && closed->Closed);
    const QList<QStringList> z = TShiftReport(*closed).Rows();
    EXPECT_TRUE(z.contains(QStringList{"Difference", "", "-5.00"}));
    EXPECT_TRUE(z.contains(QStringList{"Reason: Change given twice", "", ""}));
    EXPECT_NE(closed->ZReportEntry, 0);
    EXPECT_TRUE(ledger.VerifyChain().Intact);
    EXPECT_TRUE(journal.VerifyChain().Intact);
}

} // namespace
