#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a normal close on the window's thread, so that a
// terminal stopped by the system or by Ctrl+C still logs out. The handler only writes a byte
// to a pipe (all a signal handler may safely do); the rest runs in the event loop.
class TSignalCloser : public QObject {
public:
    explicit TSignalCloser(std::function<void(int)> close, QObject* parent = nullptr);
    ~TSignalCloser() override;
    TSignalCloser(const TSignalCloser&) = delete;
    TSignalCloser& operator=(const TSignalCloser&) = delete;

    static constexpr int Signals[] = {15 /* SIGTERM */, 2 /* SIGINT */, 1 /* SIGHUP */};

private:
    void Arrived();

    std::function<void(int)> closeWindow;
    QSocketNotifier* notifier = nullptr;
};

// Closes every open dialog, then the main window: its own closing logs out.
void CloseProgram(QWidget& mainWindow);
