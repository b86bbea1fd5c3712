// A terminal that logs on and makes one money request, for the test that kills it while the
// request is under way: whatever the kill leaves, the money ledger at the given path must let
// the next start settle it. Each action goes through the same logic classes as its window.
//
//   money_child <action> <terminal folder> <ledger file> <settings store> <server> <proxy>
//   action: bet, generated, deposit, payout, accountpayout, account

#include "accounts/ClientPayout.h"
#include "accounts/Deposit.h"
#include "accounts/OpenAccount.h"
#include "accounts/WinPayout.h"
#include "betting/BetSlip.h"
#include "betting/DizUvo.h"
#include "betting/EventLookup.h"
#include "betting/PlaceRequest.h"
#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "comms/WebSession.h"
#include "ledger/MoneyRequest.h"
#include "platform/SqliteRegistryStore.h"
#include "platform/widgets/Messages.h"
#include "settings/AppTextStrings.h"
#include "settings/RegistryTermApp.h"

#include <QCoreApplication>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// Sends a request that moves no money. On success the answer is read from the shared connection's
// ReplyList, so it must be used before the next request replaces it.
bool Post(const QString& command, const QString& data, const QStringList& fields = {}) {
    return HttpConnection().PostCommand(UrlList().CommandUrl(command), data, fields);
}

// A single on the home side of event 1001, as event number entry makes it.
void PlaceBet() {
    // Without the event there is nothing to bet on, so the action ends before any money request is
    // made.
    if (!Post(QStringLiteral("EVENTLISTURL"), QStringLiteral("evcode=1001")))
        return;
    const TEventReply event = TEventReply::ReadEventReply(HttpConnection().ReplyList(), 0);
    std::unique_ptr<TBetEvent400> selection =
        event.NewSelection(1001, QStringLiteral("1001"), true);
    const TEventReply::TOutcome& home = event.Outcome(TResultKey::Home);
    selection->SetOutcome(home.ObjectId, home.ThirdDescription, home.ThirdDescription,
                          home.ResultCode, home.Odds);
    TBetSlip400 slip;
    slip.AddSelection(selection);
    slip.Stake = 5;
    TMoneyRequest::Send(TPlaceRequest::Request(slip));
}

void PlaceGeneratedBet() {
    // Asks for a coupon with stake 5 and payout 50. The same two values are set on the coupon
    // below, because the bet is placed from the coupon and not from this request.
    if (!Post(QStringLiteral("GENCGB"), QString(), GenerateFields(5, 50, AgentData.RegionId)))
        return;
    TDizUvoCoupon coupon;
    coupon.ReadItems(HttpConnection().ReplyList());
    // The coupon's id comes from the same reply as its items, so it has to be read before anything
    // else is sent.
    coupon.CgbId = HttpConnection().ReplyList().GetString(QStringLiteral("CGBID"));
    coupon.Stake = 5;
    coupon.Payout = 50;
    TMoneyRequest::Send(coupon.PlaceRequest());
}

void PayOutAccount() {
    // The first step finds the withdrawal behind the request code; its id is what the second step
    // completes. The amount is given in cents, so 7350 is 73.50.
    const TClientPayout::TWithdrawal found = TClientPayout::Request(QStringLiteral("CODEONLY"));
    TClientPayout::Complete(QStringLiteral("112233"), found.WithdrawalId, 7350,
                            QStringLiteral("Completed"));
}

} // namespace

int main(int argc, char** argv) {
    const std::map<QString, std::function<void()>> actions{
        {QStringLiteral("bet"), PlaceBet},
        {QStringLiteral("generated"), PlaceGeneratedBet},
        {QStringLiteral("deposit"),
         [] {
             TDeposit::Place(
                 {QString(), QString(), QStringLiteral("KV1001"), QStringLiteral("25")});
         }},
        {QStringLiteral("payout"),
         [] {
             const TWinPayout payout;
             const TWinPayout::TLookup found = payout.Lookup(QStringLiteral("100001"));
             payout.Pay(QStringLiteral("100001"), found.Amount);
         }},
        {QStringLiteral("accountpayout"), PayOutAccount},
        {QStringLiteral("account"),
         [] {
             TOpenAccount::Open({QStringLiteral("353"), QStringLiteral("861230099"),
                                 QStringLiteral("killed.terminal"), QString()});
         }},
    };
    // Six arguments and the program name make seven. The action is checked before anything is
    // opened, so a wrong call leaves no ledger or settings file behind; it returns 64, while a
    // failed logon or an exception returns 1.
    if (argc != 7 || !actions.count(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "usage: %s action folder ledger store server proxy\n", argv[0]);
        return 64;
    }
    QCoreApplication app(argc, argv);
    const auto arg = [&](int i) { return QString::fromLocal8Bit(argv[i]); };
    // Records messages instead of showing boxes, as the process has no windows and nobody to
    // answer. They are printed at the end.
    platform::TScriptedMessages messages;
    // Here and below each object is declared before the ScopedAppObject that installs it, so on
    // the way out it is uninstalled before it is destroyed.
    platform::TSqliteRegistryStore store(arg(4));
    platform::ScopedAppObject<platform::TRegistryStore> installedStore(store);
    // The file outlives the process: the test opens the same path after the kill and finds the
    // unfinished request there.
    TMoneyLedger ledger(arg(3));
    platform::ScopedAppObject<TMoneyLedger> installedLedger(ledger);
    TUrlList urls;
    platform::ScopedAppObject<TUrlList> installedUrls(urls);
    urls.AppFolder = arg(2);
    urls.LoadConfig(QStringLiteral("Kalvio40.ini"), QStringLiteral("MerrowParams.ini"));
    // Puts the proxy in place of the server in the configured address, so that the requests pass
    // through it and can be held. It must follow LoadConfig, which sets that address.
    urls.ScriptBaseUrl.replace(arg(5), arg(6));
    THttpBaseConnection connection;
    platform::ScopedAppObject<THttpBaseConnection> installedConnection(connection);
    TAppTextStrings texts(QStringLiteral("Kalvio"));
    platform::ScopedAppObject<TAppTextStrings> installedTexts(texts);
    TRegistryTermApp settings(QStringLiteral("Kalvio"));
    platform::ScopedAppObject<TRegistryTermApp> installedSettings(settings);
    AgentData.AppVersion.SetValue(4.11);
    // A logon counts only if the call succeeds and also leaves a positive login id.
    if (!connection.Logon(urls.CommandUrl(QStringLiteral("LOGIN")), QStringLiteral("demo"),
                          QStringLiteral("demo1234"), true) ||
        AgentData.LoginId <= 0) {
        std::fprintf(stderr, "logon failed\n");
        return 1;
    }
    // An exception is turned into a line on the error output, which the test prints when the
    // expected booking is missing.
    try {
        actions.at(arg(1))();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    // Reached when the action has returned. If the process is killed during the request, nothing
    // is printed and the ledger file is the only trace.
    std::fprintf(stdout, "%s\n", qPrintable(messages.Shown.join(u'\n')));
    return 0;
}
