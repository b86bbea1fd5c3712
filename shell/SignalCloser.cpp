#include "shell/SignalCloser.h"

#include "comms/HttpConnection.h"
#include "platform/AppObject.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// One pair per process: signal dispositions are process-wide too.
int pipeEnds[2] = {-1, -1};

extern "C" void WriteSignal(int number) {
    const unsigned char byte = static_cast<unsigned char>(number);
    // write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[0], &byte, 1);
    errno = saved;
}

} // namespace

TSignalCloser::TSignalCloser(std::function<void(int)> close, QObject* parent)
    : QObject(parent), closeWindow(std::move(close)) {
    static_assert(SIGTERM == 15 && SIGINT == 2 && SIGHUP == 1);
    // A later closer reuses the pair. If none can be made, no handler is installed.
    if (pipeEnds[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeEnds) != 0)
        return;
    ::fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    notifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TSignalCloser::Arrived);
    struct sigaction action = {};
    action.sa_handler = WriteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : Signals)
        ::sigaction(number, &action, nullptr);
}

TSignalCloser::~TSignalCloser() {
    for (const int number : Signals)
        ::signal(number, SIG_DFL);
}

void TSignalCloser::Arrived() {
    unsigned char byte = 0;
    if (::read(pipeEnds[1], &byte, 1) == 1 && closeWindow)
        closeWindow(byte);
}

void CloseProgram(QWidget& mainWindow) {
    // A request under way (a money command above all) finishes within its own bound and its
    // answer is recorded before anything closes; cutting it off would leave the agent untold.
    const THttpBaseConnection* connection = platform::AppObject<THttpBaseConnection>::Get();
    if (connection && connection->Busy()) {
        QTimer::singleShot(100, &mainWindow, [&mainWindow] { CloseProgram(mainWindow); });
        return;
    }
    // Dialogs first, the innermost first: each returns from its own modal loop.
    for (QPointer<QWidget> modal = QApplication::activeModalWidget(); modal && modal != &mainWindow;
         modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal.data()))
            dialog->reject();
        else
            modal->close();
        if (modal && modal->isVisible())
            break; // it refused to close; the main window's closing still runs
    }
    mainWindow.close();
}
