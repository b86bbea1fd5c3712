// A terminal that logs on and takes one deposit, for the test that kills it while the deposit
// is under way: whatever the kill leaves, the money ledger at the given path must let the next
// start settle it.
//
//   money_child <terminal folder> <ledger file> <settings store> <server origin> <proxy origin>

#include "accounts/Deposit.h"
#include "comms/HttpConnection.h"
#include "comms/UrlList.h"
#include "comms/WebSession.h"
#include "ledger/MoneyLedger.h"
#include "platform/Messages.h"
#include "platform/SqliteRegistryStore.h"
#include "settings/AppTextStrings.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s folder ledger store server proxy\n", argv[0]);
        return 64;
    }
    QCoreApplication app(argc, argv);
    const auto arg = [&](int i) { return QString::fromLocal8Bit(argv[i]); };
    platform::TScriptedMessages messages;
    platform::TSqliteRegistryStore store(arg(3));
    platform::ScopedAppObject<platform::TRegistryStore> installedStore(store);
    TMoneyLedger ledger(arg(2));
    platform::ScopedAppObject<TMoneyLedger> installedLedger(ledger);
    TUrlList urls;
    platform::ScopedAppObject<TUrlList> installedUrls(urls);
    urls.AppFolder = arg(1);
    urls.LoadConfig(QStringLiteral("Kalvio40.ini"), QStringLiteral("MerrowParams.ini"));
    urls.ScriptBaseUrl.replace(arg(4), arg(5));
    THttpBaseConnection connection;
    platform::ScopedAppObject<THttpBaseConnection> installedConnection(connection);
    TAppTextStrings texts(QStringLiteral("Kalvio"));
    platform::ScopedAppObject<TAppTextStrings> installedTexts(texts);
    AgentData.AppVersion.SetValue(4.11);
    if (!connection.Logon(urls.CommandUrl(QStringLiteral("LOGIN")), QStringLiteral("demo"),
                          QStringLiteral("demo1234"), true) ||
        AgentData.LoginId <= 0) {
        std::fprintf(stderr, "logon failed\n");
        return 1;
    }
    std::fprintf(stdout, "logged on\n");
    std::fflush(stdout);
    const TDeposit::TOutcome outcome =
        TDeposit::Place({QString(), QString(), QStringLiteral("KV1001"), QStringLiteral("25")});
    std::fprintf(stdout, "deposit ended: %s\n", qPrintable(outcome.Message));
    return 0;
}
