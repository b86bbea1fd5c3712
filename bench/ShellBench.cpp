#include "BenchRatio.h"

#include "comms/WebSession.h"
#include "controls/ProgressMonitor.h"
#include "controls/TerminalButton.h"
#include "platform/AppObject.h"
#include "platform/SqliteRegistryStore.h"
#include "shell/Kalvio400Main.h"
#include "shell/LogonHttps.h"
#include "tests/common/DemoServer.h"
#include "tests/common/WindowSeams.h"
#include "tests/shell/StartedMainWindow.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

TDemoServer* server = nullptr;

const QString PictureSource = QStringLiteral(KALVIO_SOURCE_DIR "/controls/resources/");

// A terminal folder pointed at the demo server, and everything the main window reaches outside
// replaced (nothing blocks, nothing of the user's is touched). The settings store is the
// terminal's own: a first start finds it empty, a later one finds the texts it keeps.
struct TTerminal {
    TTerminal() {
        for (const char* name : {"Kalvio40.ini", "MerrowParams.ini"})
            QFile::copy(server->TerminalFolder() + name, Folder() + name);
        for (const char* name : {"BtnBlank1.jpg", "BtnBlank2.jpg"})
            QFile::copy(PictureSource + name, Folder() + name);
        WriteUninstall();
    }

    QString Folder() const { return folder.path() + u'/'; }
    void WriteUninstall() {
        QFile file(Folder() + "uninstall.ini");
        file.open(QIODevice::WriteOnly);
        file.write("AppName=Kalvio\r\nAppVersion=4.11\r\nUpdateURL=" +
                   (server->Origin() + "/updates/kalvio.txt").toUtf8() + "\r\n");
    }

    // From the main window's making to its main page after the logon; false when the start
    // did not get there.
    bool Start() {
        AgentData.Clear();
        AgentData.AppVersion.SetValue(0);
        TF_Kalvio400Main window(Folder());
        if (!ShowStarted(window))
            return false;
        seams.modal.QueueFor<TF_LogonHttps>([](TF_LogonHttps& dialog) {
            dialog.edUserName->setText(QStringLiteral("demo"));
            dialog.edPassw->setText(QStringLiteral("demo1234"));
            QTest::keyClick(dialog.edPassw, Qt::Key_Return);
        });
        window.Timer1Timer();
        return window.LoggedOn && !window.Closing;
    }

    QTemporaryDir folder;
    QTemporaryDir storeDir;
    platform::TSqliteRegistryStore store{storeDir.filePath(QStringLiteral("registry.sqlite"))};
    platform::ScopedAppObject<platform::TRegistryStore> installedStore{store};
    TWindowSeams seams;
    TTerminalButton::ScopedPictureFolder installedPictures{Folder()};
    TF_ProgressMonitor progress;
    platform::ScopedAppObject<TF_ProgressMonitor> installedProgress{progress};
};

// The first start of a new terminal (no texts stored, so they are downloaded and kept) and a
// later start of one that keeps the texts of the server's version, in turns. Only the starts
// are timed, not the making of a new terminal's folder.
void BM_FirstAndWarmStart(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    TTerminal warm;
    if (!warm.Start()) {
        state.SkipWithError("the first start did not reach the main page");
        return;
    }
    const auto timedStart = [](TTerminal& terminal) {
        const auto start = Clock::now();
        const bool ok = terminal.Start();
        return kalvio_bench::TTimed{ok, Clock::now() - start};
    };
    kalvio_bench::TakeInTurns(
        state, "first_ms",
        [&timedStart] {
            TTerminal fresh;
            return timedStart(fresh);
        },
        "warm_ms", [&] { return timedStart(warm); });
}
BENCHMARK(BM_FirstAndWarmStart)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    server = new TDemoServer({QStringLiteral("--test-endpoints")});
    if (!server->IsRunning()) {
        std::fprintf(stderr, "demo server did not start\n");
        return 1;
    }
    const int result = kalvio_bench::RunWithRatios(
        argc, argv,
        {{"BM_FirstAndWarmStart#first_ms", "BM_FirstAndWarmStart#warm_ms", 1.5,
          "first start vs warm start"}});
    delete server;
    return result;
}
