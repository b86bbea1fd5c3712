// kalvio-browser: the terminal's web pages in a process of their own, so that Qt WebEngine's
// libraries and heap are not the terminal's. The terminal starts it, sends it what to show
// (platform/widgets/BrowserProtocol.h) and embeds its windows where the display allows.
#include "platform/widgets/BrowserProtocol.h"

#include <QApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QSocketNotifier>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <csignal>
#include <cstdlib>
#include <map>
#include <sys/prctl.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

namespace browser = platform::browser;

// X gives a key to the window under the pointer when it lies inside the focused window: a key
// pressed over the page would go to the browser. Not asked for here, the keys go on to the
// terminal's window around it, whose function keys work the counter.
void PassKeysOn(QWidget& view) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t* connection = x11->connection();
    const auto window = xcb_window_t(view.winId());
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    if (!attributes)
        return;
    const uint32_t mask = attributes->your_event_mask &
                          ~uint32_t(XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE);
    std::free(attributes);
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

// A view of the terminal's; one to be embedded is placed once its window is final.
struct TPage {
    QWebEngineView* View = nullptr;
    bool Placed = false;
    QString Waiting; // the address sent before it was placed
};

class TBrowser : public QObject {
public:
    explicit TBrowser(int output) : output(output), input(STDIN_FILENO, QSocketNotifier::Read) {
        connect(&input, &QSocketNotifier::activated, this, &TBrowser::ReadInput);
        Send({{browser::Ready, true}});
    }
    ~TBrowser() override {
        for (auto& [id, page] : views)
            delete page.View;
    }

private:
    void ReadInput() {
        char chunk[65536];
        const ssize_t read = ::read(STDIN_FILENO, chunk, sizeof chunk);
        // The terminal closed its end, or went: nothing is left to show.
        if (read <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(chunk, read);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            if (const auto message = browser::Read(pending.left(end)))
                Handle(*message);
            pending.remove(0, end + 1);
        }
    }

    void Handle(const QJsonObject& message) {
        const int id = message.value(browser::View).toInt();
        if (message.contains(browser::Make))
            return MakeView(id, message.value(browser::Embed).toBool());
        const auto found = views.find(id);
        if (found == views.end())
            return;
        TPage& page = found->second;
        QWebEngineView* view = page.View;
        if (message.contains(browser::Show)) {
            view->show();
        } else if (message.contains(browser::Size)) {
            const QJsonArray size = message.value(browser::Size).toArray();
            view->setGeometry(0, 0, size.at(0).toInt(), size.at(1).toInt());
        } else if (message.contains(browser::Go)) {
            const QString address = message.value(browser::Go).toString();
            if (!browser::IsWebAddress(address))
                return;
            if (page.Placed)
                view->setUrl(QUrl(address));
            else
                page.Waiting = address;
        } else if (message.contains(browser::Run)) {
            const int run = message.value(browser::Run).toInt();
            view->page()->runJavaScript(
                message.value(browser::Script).toString(), [this, id, run](const QVariant& value) {
                    Send({{browser::View, id},
                          {browser::Ran, run},
                          {browser::Value, QJsonValue::fromVariant(value)}});
                });
        } else if (message.contains(browser::Drop)) {
            delete page.View;
            views.erase(found);
        }
    }

    void MakeView(int id, bool embedded) {
        if (views.contains(id))
            return;
        auto* view = new QWebEngineView;
        // The keyboard stays with the terminal's window, whose function keys work the counter
        // wherever the agent clicked: the pages are read, scrolled and clicked, not typed in.
        view->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        // Named, so that the terminal's window tree shows whose window sits in the page's place.
        view->setWindowTitle(QStringLiteral("kalvio-browser"));
        TPage& page = views[id];
        page.View = view;
        page.Placed = !embedded;
        connect(view, &QWebEngineView::loadFinished, this, [this, id](bool ok) {
            TPage& page = views[id];
            if (page.Placed)
                return Send({{browser::View, id}, {browser::Loaded, ok}});
            Place(id, page);
        });
        if (embedded) {
            // The engine's first page makes the surface it draws on, and that remakes the
            // window: the window is handed over only after it, or the terminal would hold
            // one that is gone.
            view->setUrl(QUrl(QStringLiteral("about:blank")));
        } else {
            view->show();
        }
    }

    // The view's window is ready to be taken in; it is shown once the terminal has it, so it
    // never flashes on its own.
    void Place(int id, TPage& page) {
        page.Placed = true;
        PassKeysOn(*page.View);
        Send({{browser::View, id}, {browser::Window, qint64(page.View->winId())}});
        if (!page.Waiting.isEmpty())
            page.View->setUrl(QUrl(std::exchange(page.Waiting, QString())));
    }

    void Send(const QJsonObject& message) {
        const QByteArray line = browser::Line(message);
        for (qsizetype sent = 0; sent < line.size();) {
            const ssize_t wrote = ::write(output, line.constData() + sent, line.size() - sent);
            if (wrote <= 0)
                return;
            sent += wrote;
        }
    }

    int output;
    QSocketNotifier input;
    QByteArray pending;
    std::map<int, TPage> views;
};

} // namespace

int main(int argc, char** argv) {
    // Ends with the terminal, even when the terminal is killed.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() == 1)
        return 0;
    // The messages keep the standard output for themselves; whatever a library prints goes
    // to the error output.
    const int output = dup(STDOUT_FILENO);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kalvio-browser"));
    QApplication::setQuitOnLastWindowClosed(false);
    TBrowser browser(output);
    return app.exec();
}
