#include "BenchRatio.h"

#include "tests/common/DemoServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// The real program started as an agent starts it, against a Qt hello-world started the same
// way: from exec to its windows painted, and the memory the machine gives it.
namespace {

using Clock = std::chrono::steady_clock;

TDemoServer* server = nullptr;
QTemporaryDir* terminal = nullptr;
// The same terminal without its browser program, as on a machine without Qt WebEngine.
QTemporaryDir* bareTerminal = nullptr;

// Qt's own log of what reaches the screen: every top-level window's flush names it, with no
// help from the program measured.
const char* const PaintLog = "QT_LOGGING_RULES=qt.widgets.painting=true";

// A program started offscreen in its own folder with its error output read line by line.
class TStarted {
public:
    TStarted(const QString& program, const QStringList& environment) : start(Clock::now()) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return;
        QList<QByteArray> env;
        for (char** e = environ; *e; ++e)
            env.append(*e);
        for (const QString& line : environment)
            env.append(line.toUtf8());
        env.append("QT_QPA_PLATFORM=offscreen");
        std::vector<char*> envp;
        for (QByteArray& line : env)
            envp.push_back(line.data());
        envp.push_back(nullptr);
        QByteArray path = program.toUtf8();
        char* argv[] = {path.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        if (posix_spawn(&pid, path.constData(), &actions, nullptr, argv, envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        output = pipeFds[0];
    }
    ~TStarted() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (output >= 0)
            close(output);
    }
    TStarted(const TStarted&) = delete;
    TStarted& operator=(const TStarted&) = delete;

    pid_t Pid() const { return pid; }

    // Asks the program to end as the system does, so that it logs out, and waits for it.
    void Stop() {
        if (pid <= 0 || kill(pid, SIGTERM) != 0)
            return;
        for (int waited = 0; waited < 100; ++waited) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                return;
            }
            QThread::msleep(100);
        }
    }

    // The time from exec to the first error output line that holds text (only the lines of
    // the widget painting log count when paintedOnly); nothing when it did not come in time.
    std::optional<Clock::duration> Until(const QByteArray& text, bool paintedOnly = true) {
        const auto deadline = start + std::chrono::seconds(30);
        while (pid > 0) {
            qsizetype end;
            while ((end = buffer.indexOf('\n')) >= 0) {
                const QByteArray line = buffer.left(end);
                buffer.remove(0, end + 1);
                if (line.contains(text) && (!paintedOnly || line.contains("Flushing QRegion")))
                    return Clock::now() - start;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd fd{output, POLLIN, 0};
            if (left.count() <= 0 || poll(&fd, 1, int(left.count())) <= 0)
                return std::nullopt;
            char chunk[65536];
            const ssize_t n = read(output, chunk, sizeof chunk);
            if (n <= 0)
                return std::nullopt;
            buffer.append(chunk, n);
        }
        return std::nullopt;
    }

private:
    Clock::time_point start;
    pid_t pid = -1;
    int output = -1;
    QByteArray buffer;
};

QString KalvioProgram(const QTemporaryDir& folder = *terminal) {
    return folder.filePath(QStringLiteral("kalvio"));
}

QStringList KalvioEnvironment() {
    return {QStringLiteral("KALVIO_SETTINGS_STORE=") + terminal->filePath("registry.sqlite"),
            QString::fromLatin1(PaintLog)};
}

// The terminal's folder as a shop has it: the program, its browser program, its pictures and
// configuration pointed at the demo server.
bool MakeTerminal(const QTemporaryDir& made, bool withBrowser) {
    const QString folder = made.path() + u'/';
    const QString program = QStringLiteral(KALVIO_PROGRAM);
    bool ok = QFile::copy(program, KalvioProgram(made));
    const QString plugins = QFileInfo(program).absolutePath() + QStringLiteral("/plugins");
    QDirIterator modules(plugins, QDir::Files);
    QDir().mkpath(folder + "plugins");
    while (withBrowser && modules.hasNext()) {
        const QString module = modules.next();
        ok = ok && QFile::copy(module, folder + "plugins/" + QFileInfo(module).fileName());
    }
    for (const char* name : {"Kalvio40.ini", "MerrowParams.ini"})
        ok = ok && QFile::copy(server->TerminalFolder() + name, folder + name);
    for (const char* name : {"BtnBlank1.jpg", "BtnBlank2.jpg"})
        ok = ok && QFile::copy(QStringLiteral(KALVIO_PICTURES) + name, folder + name);
    QFile uninstall(folder + "uninstall.ini");
    ok = ok && uninstall.open(QIODevice::WriteOnly);
    uninstall.write("AppName=Kalvio\r\nAppVersion=4.11\r\nUpdateURL=" +
                    (server->Origin() + "/updates/kalvio.txt").toUtf8() + "\r\n");
    return ok;
}

// A start of the terminal up to one of its windows painted; minus is taken off the time
// (the logon timer's second).
kalvio_bench::TTimed KalvioUntil(const char* window, Clock::duration minus = {}) {
    TStarted kalvio(KalvioProgram(), KalvioEnvironment());
    const auto painted = kalvio.Until(QByteArray("name=\"") + window + '"');
    return {painted.has_value(), painted.value_or(Clock::duration{}) - minus};
}

kalvio_bench::TTimed HelloPainted() {
    TStarted hello(QStringLiteral(HELLO_PROGRAM), {QString::fromLatin1(PaintLog)});
    const auto painted = hello.Until("name=\"HelloWindow\"");
    return {painted.has_value(), painted.value_or(Clock::duration{})};
}

void BM_MainWindowPainted(benchmark::State& state) {
    kalvio_bench::TakeInTurns(
        state, "kalvio_ms", [] { return KalvioUntil("F_Kalvio400Main"); }, "hello_ms",
        [] { return HelloPainted(); });
}
BENCHMARK(BM_MainWindowPainted)->Unit(benchmark::kMillisecond)->Iterations(6);

// The logon dialog opens one second after the start-up, as the agent expects: that second is
// taken off its time, and what is left is judged against the hello-world.
void BM_LogonDialogPainted(benchmark::State& state) {
    kalvio_bench::TakeInTurns(
        state, "kalvio_less_1s_ms",
        [] { return KalvioUntil("F_LogonHttps", std::chrono::seconds(1)); }, "hello_ms",
        [] { return HelloPainted(); });
}
BENCHMARK(BM_LogonDialogPainted)->Unit(benchmark::kMillisecond)->Iterations(4);

// Resident memory as the machine shares it out: PSS (shared pages split between their users)
// where the kernel tells it, else RSS; in kB.
double ResidentKb(pid_t pid) {
    for (const auto& [file, key] :
         {std::pair{"smaps_rollup", "Pss:"}, std::pair{"status", "VmRSS:"}}) {
        QFile status(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(key))
                return line.mid(qsizetype(strlen(key))).trimmed().split(' ').first().toDouble();
    }
    return 0;
}

// Of the resident memory (PSS) the part of the files whose path holds the text, in kB.
double MappedKb(pid_t pid, const QByteArray& part) {
    QFile maps(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return 0;
    double kb = 0;
    bool counted = false;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        // A mapping's first line is "start-end perms offset dev inode [path]", then "Key: n kB".
        const QByteArray first = line.left(line.indexOf(' '));
        if (first.contains('-') && !first.endsWith(':'))
            counted = line.contains(part);
        else if (counted && line.startsWith("Pss:"))
            kb += line.mid(4).trimmed().split(' ').first().toDouble();
    }
    return kb;
}

// The processes a process started, and theirs.
QList<pid_t> Descendants(pid_t parent) {
    QList<pid_t> found{parent};
    for (qsizetype i = 0; i < found.size(); ++i) {
        QDirIterator entries(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
        while (entries.hasNext()) {
            bool number = false;
            const pid_t pid = entries.next().section(u'/', -1).toInt(&number);
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!number || found.contains(pid) || !stat.open(QIODevice::ReadOnly))
                continue;
            // "pid (name) state ppid ...": the name may hold spaces, the rest does not.
            const QByteArray text = stat.readAll();
            const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1 && fields[1].toInt() == found[i])
                found.append(pid);
        }
    }
    found.removeFirst();
    return found;
}

// The terminal's memory after a logon with the main page shown, and the hello-world's beside it.
struct TMemory {
    bool Measured = false;
    double TerminalKb = 0;
    double EngineKb = 0; // of the terminal's, Qt WebEngine's libraries
    double HelpersKb = 0;
    double HelloKb = 0;
};

// Each program alone, one after the other: run side by side, each would split the pages of
// the libraries they share (Qt's above all) with the other, and the hello-world, which is
// little else, would look smaller than it is.
TMemory MemoryAfterLogon(const QTemporaryDir& folder) {
    TMemory memory;
    {
        TStarted hello(QStringLiteral(HELLO_PROGRAM), {QString::fromLatin1(PaintLog)});
        if (!hello.Until("name=\"HelloWindow\""))
            return memory;
        // Settled as the terminal is given time to settle.
        QThread::sleep(1);
        memory.HelloKb = ResidentKb(hello.Pid());
    }
    QStringList environment = KalvioEnvironment();
    environment << QStringLiteral("QT_PLUGIN_PATH=" AGENT_PLUGINS)
                << QStringLiteral("QT_QPA_GENERIC_PLUGINS=kalviologonagent");
    TStarted kalvio(KalvioProgram(folder), environment);
    if (!kalvio.Until("kalvio-bench: logged on", false))
        return memory;
    // The main page loads in the browser program and its helpers; memory settles in seconds.
    for (int second = 0; second < 6; ++second) {
        QThread::sleep(1);
        memory.TerminalKb = ResidentKb(kalvio.Pid());
        memory.HelpersKb = 0;
        for (const pid_t helper : Descendants(kalvio.Pid()))
            memory.HelpersKb += ResidentKb(helper);
    }
    memory.EngineKb = MappedKb(kalvio.Pid(), "WebEngine");
    memory.Measured = memory.HelloKb > 0;
    // Logged out, so that the next logon of the demo agent is not one "active elsewhere".
    kalvio.Stop();
    return memory;
}

void PrintMemoryRatio() {
    const char* what = "memory after logon, main page shown";
    const TMemory memory = MemoryAfterLogon(*terminal);
    if (!memory.Measured) {
        std::printf("RATIO %-40s not measured\n", what);
        return;
    }
    const double ratio = memory.TerminalKb / memory.HelloKb;
    std::printf("RATIO %-40s %6.2fx the hello-world's %.0f MB (target <= 3.0x) %s\n", what, ratio,
                memory.HelloKb / 1024, ratio <= 3.0 ? "ok" : "MISSED");
    std::printf("      the terminal %.0f MB (Qt WebEngine's libraries %.0f MB of it), its browser "
                "helpers %.0f MB more\n",
                memory.TerminalKb / 1024, memory.EngineKb / 1024, memory.HelpersKb / 1024);
    // What the terminal holds of its own, as on a machine without Qt WebEngine.
    const TMemory bare = MemoryAfterLogon(*bareTerminal);
    if (bare.Measured)
        std::printf("      without the browser program the terminal %.0f MB, %.2fx the "
                    "hello-world's %.0f MB\n",
                    bare.TerminalKb / 1024, bare.TerminalKb / bare.HelloKb, bare.HelloKb / 1024);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    server = new TDemoServer({QStringLiteral("--test-endpoints")});
    terminal = new QTemporaryDir;
    bareTerminal = new QTemporaryDir;
    if (!server->IsRunning() || !MakeTerminal(*terminal, true) ||
        !MakeTerminal(*bareTerminal, false)) {
        std::fprintf(stderr, "the demo server or the terminal's folder could not be made\n");
        return 1;
    }
    // The first start downloads the interface texts; the measured ones are the later starts.
    if (!KalvioUntil("F_LogonHttps").Ok) {
        std::fprintf(stderr, "the terminal did not reach its logon dialog\n");
        return 1;
    }
    PrintMemoryRatio();
    const int result = kalvio_bench::RunWithRatios(
        argc, argv,
        {{"BM_MainWindowPainted#kalvio_ms", "BM_MainWindowPainted#hello_ms", 1.5,
          "main window painted vs hello-world"},
         {"BM_LogonDialogPainted#kalvio_less_1s_ms", "BM_LogonDialogPainted#hello_ms", 1.5,
          "logon dialog painted less 1 s vs hello"}});
    delete bareTerminal;
    delete terminal;
    delete server;
    return result;
}
