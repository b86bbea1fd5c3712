// The terminal on a bare X server with no window manager, as a kiosk counter runs it, driven
// by real key presses alone: each window must take the keyboard by itself, even with the
// pointer left on the main page, whose window is the browser program's.

#include "tests/common/DemoServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const QString Xvfb = QStringLiteral("/usr/bin/Xvfb");
const QString PictureSource = QStringLiteral(KALVIO_SOURCE_DIR "/controls/resources/");

// A child process, asked to stop (and then ended) when the test is done.
class TChild {
public:
    TChild(const QString& program, const QStringList& arguments, const QStringList& environment,
           int outputFd = -1) {
        std::vector<QByteArray> argumentBytes{program.toLocal8Bit()};
        for (const QString& argument : arguments)
            argumentBytes.push_back(argument.toLocal8Bit());
        // The test's own environment, less what the child is given instead.
        std::vector<QByteArray> environmentBytes;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const QByteArray inherited(*entry);
            const QByteArray name = inherited.left(inherited.indexOf('=') + 1);
            if (!std::any_of(environment.begin(), environment.end(), [&](const QString& given) {
                    return given.startsWith(QString::fromLocal8Bit(name));
                }))
                environmentBytes.push_back(inherited);
        }
        for (const QString& entry : environment)
            environmentBytes.push_back(entry.toLocal8Bit());
        std::vector<char*> argv, envp;
        for (QByteArray& argument : argumentBytes)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        for (QByteArray& entry : environmentBytes)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (outputFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~TChild() {
        if (pid <= 0)
            return;
        kill(pid, SIGTERM);
        for (int i = 0; i < 250 && waitpid(pid, nullptr, WNOHANG) != pid; ++i)
            usleep(20000);
        if (waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;

    bool Running() const { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }

private:
    pid_t pid = -1;
};

// The few calls of Xlib and its test extension the test needs, loaded at run time, so the
// suite builds without their development files and skips where they are missing.
class TXClient {
public:
    using Display = void;
    using Window = unsigned long;

    TXClient() {
        x11 = dlopen("libX11.so.6", RTLD_NOW);
        xtst = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x11 || !xtst)
            return;
        Load(x11, "XOpenDisplay", openDisplay);
        Load(x11, "XCloseDisplay", closeDisplay);
        Load(x11, "XGetInputFocus", getInputFocus);
        Load(x11, "XFetchName", fetchName);
        Load(x11, "XFree", xFree);
        Load(x11, "XQueryTree", queryTree);
        Load(x11, "XStringToKeysym", stringToKeysym);
        Load(x11, "XKeysymToKeycode", keysymToKeycode);
        Load(x11, "XWarpPointer", warpPointer);
        Load(x11, "XQueryPointer", queryPointer);
        Load(x11, "XDefaultRootWindow", defaultRoot);
        Load(x11, "XSync", sync);
        Load(x11, "XSetErrorHandler", setErrorHandler);
        Load(xtst, "XTestFakeKeyEvent", fakeKey);
        Load(xtst, "XTestFakeButtonEvent", fakeButton);
    }
    ~TXClient() {
        if (display)
            closeDisplay(display);
        if (xtst)
            dlclose(xtst);
        if (x11)
            dlclose(x11);
    }
    TXClient(const TXClient&) = delete;
    TXClient& operator=(const TXClient&) = delete;

    bool Loaded() const {
        return fakeKey != nullptr && fakeButton != nullptr && queryPointer != nullptr &&
               setErrorHandler != nullptr;
    }

    bool Open(const QString& name) {
        // A window that goes while it is looked at is no failure of the test.
        setErrorHandler([](Display*, void*) { return 0; });
        display = openDisplay(name.toLocal8Bit().constData());
        return display != nullptr;
    }

    // The pointer off every window: with no focus set, keys would go to the window under it.
    void PointerToCorner(int x, int y) {
        warpPointer(display, 0, defaultRoot(display), 0, 0, 0, 0, x, y);
        sync(display, 0);
    }

    // A click of the first button at a place on the screen; the pointer stays there.
    void Click(int x, int y) {
        PointerToCorner(x, y);
        fakeButton(display, 1, 1, 0);
        fakeButton(display, 1, 0, 0);
        sync(display, 0);
        usleep(30000);
    }

    // The name of the innermost named window under the pointer; empty when none has one.
    QString UnderPointer() {
        QString innermost;
        for (Window window = defaultRoot(display); window != 0;) {
            char* name = nullptr;
            if (fetchName(display, window, &name) && name) {
                if (*name != '\0')
                    innermost = QString::fromLocal8Bit(name);
                xFree(name);
            }
            Window rootOf = 0, child = 0;
            int rootX = 0, rootY = 0, x = 0, y = 0;
            unsigned mask = 0;
            if (!queryPointer(display, window, &rootOf, &child, &rootX, &rootY, &x, &y, &mask))
                break;
            window = child;
        }
        return innermost;
    }

    // The title of the window that has the keyboard; empty when none of ours has it.
    QString FocusTitle() {
        Window focus = 0;
        int revert = 0;
        getInputFocus(display, &focus, &revert);
        const Window root = defaultRoot(display);
        for (Window window = focus; window > 1 && window != root;) {
            char* name = nullptr;
            if (fetchName(display, window, &name) && name) {
                const QString title = QString::fromLocal8Bit(name);
                xFree(name);
                return title;
            }
            Window rootOf = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!queryTree(display, window, &rootOf, &parent, &children, &count))
                break;
            if (children)
                xFree(children);
            window = parent;
        }
        return {};
    }

    // Presses and lets go of a key given by its X name ("F1", "Return", "d").
    void Key(const char* name) {
        const unsigned code = keysymToKeycode(display, stringToKeysym(name));
        fakeKey(display, code, 1, 0);
        fakeKey(display, code, 0, 0);
        sync(display, 0);
        usleep(30000);
    }
    void Type(const QString& text) {
        for (const QChar c : text)
            Key(QByteArray(1, char(c.toLatin1())).constData());
    }

private:
    template <class F> void Load(void* library, const char* name, F& function) {
        function = reinterpret_cast<F>(dlsym(library, name));
    }

    void* x11 = nullptr;
    void* xtst = nullptr;
    Display* display = nullptr;
    Display* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(Display*) = nullptr;
    int (*getInputFocus)(Display*, Window*, int*) = nullptr;
    int (*fetchName)(Display*, Window, char**) = nullptr;
    int (*xFree)(void*) = nullptr;
    int (*queryTree)(Display*, Window, Window*, Window*, Window**, unsigned*) = nullptr;
    unsigned long (*stringToKeysym)(const char*) = nullptr;
    unsigned char (*keysymToKeycode)(Display*, unsigned long) = nullptr;
    int (*warpPointer)(Display*, Window, Window, int, int, unsigned, unsigned, int, int) = nullptr;
    int (*queryPointer)(Display*, Window, Window*, Window*, int*, int*, int*, int*,
                        unsigned*) = nullptr;
    Window (*defaultRoot)(Display*) = nullptr;
    int (*sync)(Display*, int) = nullptr;
    void* (*setErrorHandler)(int (*)(Display*, void*)) = nullptr;
    int (*fakeKey)(Display*, unsigned, int, unsigned long) = nullptr;
    int (*fakeButton)(Display*, unsigned, int, unsigned long) = nullptr;
};

// Waits until the keyboard is with a window whose title passes the check; that title.
QString WaitForFocus(TXClient& x, const std::function<bool(const QString&)>& check,
                     int milliseconds = 20000) {
    QElapsedTimer clock;
    clock.start();
    QString title;
    do {
        title = x.FocusTitle();
        if (check(title))
            return title;
        usleep(50000);
    } while (clock.elapsed() < milliseconds);
    return QStringLiteral("(still: \"%1\")").arg(title);
}

// A display of its own on a bare X server: the number Xvfb chose, or -1.
int StartDisplay(std::unique_ptr<TChild>& server) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    server = std::make_unique<TChild>(
        Xvfb, QStringList{"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1600x1200x24"},
        QStringList{}, ends[1]);
    close(ends[1]);
    QByteArray number;
    char c = 0;
    pollfd ready{ends[0], POLLIN, 0};
    while (poll(&ready, 1, 15000) > 0 && read(ends[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(ends[0]);
    bool ok = false;
    const int display = number.trimmed().toInt(&ok);
    return ok ? display : -1;
}

class KioskTest : public TWithDemoServer<KioskTest> {};

TEST_F(KioskTest, EveryFunctionKeyWindowTakesTheKeyboardWithoutAWindowManager) {
    if (!QFile::exists(Xvfb))
        GTEST_SKIP() << "Xvfb is not installed (package xvfb): the kiosk run is left out";
    // Ended in this order: the terminal, the test's connection, the X server.
    std::unique_ptr<TChild> xvfb;
    TXClient x;
    if (!x.Loaded())
        GTEST_SKIP() << "libX11 or libXtst is missing: the kiosk run is left out";
    ASSERT_TRUE(server->IsRunning());
    const int display = StartDisplay(xvfb);
    ASSERT_GE(display, 0) << "Xvfb did not start";
    const QString displayName = QStringLiteral(":%1").arg(display);
    ASSERT_TRUE(x.Open(displayName));
    x.PointerToCorner(1599, 1199);

    // The terminal's folder, as a shop installs it: program, pictures, configuration.
    QTemporaryDir work;
    const QString folder = work.path() + QStringLiteral("/terminal/");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KALVIO_PROGRAM), folder + "kalvio"));
    for (const char* name : {"BtnBlank1.jpg", "BtnBlank2.jpg"})
        ASSERT_TRUE(QFile::copy(PictureSource + name, folder + name));
    // With the browser program, when it is built: its window sits in the page's place.
    const QString browser = QFileInfo(QStringLiteral(KALVIO_PROGRAM)).absolutePath() +
                            QStringLiteral("/plugins/kalvio-browser");
    const bool pages = QFile::exists(browser);
    if (pages) {
        ASSERT_TRUE(QDir().mkpath(folder + "plugins"));
        ASSERT_TRUE(QFile::copy(browser, folder + "plugins/kalvio-browser"));
    }
    for (const char* name : {"Kalvio40.ini", "MerrowParams.ini"})
        ASSERT_TRUE(QFile::copy(server->TerminalFolder() + name, folder + name));
    QFile package(folder + "uninstall.ini");
    ASSERT_TRUE(package.open(QIODevice::WriteOnly));
    package.write("AppName=Kalvio\r\nAppVersion=4.11\r\nUpdateURL=" +
                  (server->Origin() + "/updates/kalvio.txt").toUtf8() + "\r\n");
    package.close();
    const TChild kalvio(folder + "kalvio", {},
                        {"DISPLAY=" + displayName, "QT_QPA_PLATFORM=xcb",
                         "KALVIO_SETTINGS_STORE=" + work.path() + "/registry.sqlite",
                         "KALVIO_PRINT_TO_PDF=1", "XDG_CONFIG_HOME=" + work.path(),
                         "XDG_DATA_HOME=" + work.path(), "XDG_CACHE_HOME=" + work.path()});
    ASSERT_TRUE(kalvio.Running());

    const auto isLogon = [](const QString& title) { return title.endsWith(", Ver. 4.11"); };
    const QString logon = WaitForFocus(x, isLogon);
    ASSERT_TRUE(isLogon(logon)) << logon.toStdString();
    x.Type("demo");
    x.Key("Tab");
    x.Type("demo1234");
    x.Key("Return");
    // The logon opens the agent's shift with the float in the drawer.
    const auto isFloat = [](const QString& title) { return title == "Open shift: demo"; };
    const QString floatWindow = WaitForFocus(x, isFloat);
    ASSERT_TRUE(isFloat(floatWindow)) << floatWindow.toStdString();
    x.Type("150");
    x.Key("Return");
    const auto isMain = [](const QString& title) { return title.contains(" - Logged in as: "); };
    const QString main = WaitForFocus(x, isMain);
    ASSERT_TRUE(isMain(main)) << main.toStdString();
    // The agent clicked into the main page and left the pointer there: X hands a key to the
    // window under the pointer, and the page's is the browser's, yet the keys still work the
    // counter.
    if (pages) {
        x.PointerToCorner(300, 300);
        QElapsedTimer shown;
        shown.start();
        while (x.UnderPointer() != "kalvio-browser" && shown.elapsed() < 30000)
            usleep(100000);
        ASSERT_EQ(x.UnderPointer(), "kalvio-browser") << "the page's window is not in its place";
        x.Click(300, 300);
    }

    const struct {
        const char* key;
        const char* title;
    } windows[] = {
        {"F1", "Select Fixtures"}, {"F2", "Computer Generated Bet"}, {"F3", "Enter Deposit"},
        {"F4", "Payout"},          {"F5", "Client Payout"},          {"F6", "Open Client Account"},
        {"F7", "Account Report"},  {"F8", "Receipt journal"},        {"F9", "Ledger"},
        {"F10", "Print Fixtures"}, {"F12", "Application Settings"},
    };
    for (const auto& window : windows) {
        SCOPED_TRACE(window.key);
        x.Key(window.key);
        const QString opened = WaitForFocus(
            x, [](const QString& title) { return !title.isEmpty() && !title.contains(" - "); });
        EXPECT_EQ(opened, QString::fromLatin1(window.title));
        x.Key("Escape");
        const QString back = WaitForFocus(x, isMain);
        ASSERT_TRUE(isMain(back)) << back.toStdString();
    }
}

} // namespace
