/*
 * Relays the requests of web views to one child process as JSON lines, and hands its answers back
 * to them. A view gets a number from Make, which starts the process when it is not running; later
 * requests carry that number, and answers find their view by it in views, or their callback by run
 * number in runs. When the process ends, Ended empties both tables and turns the views still
 * living to their notice. The next Show of such a view makes it anew under a fresh number.
 */
#include "platform/widgets/BrowserView.h"

#include "platform/widgets/BrowserProtocol.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QWindow>

namespace platform {

namespace {

// Only X11 lets one program's window live inside another's; elsewhere (offscreen among them)
// the browser's view is a window of its own, kept at the place's size.
bool CanEmbed() {
    // "xcb" is Qt's name for its X11 platform; under Wayland the name differs and views stay
    // separate windows.
    return QGuiApplication::platformName() == u"xcb";
}

} // namespace

TBrowserProcess::TBrowserProcess(QString program, QObject* parent)
    : QObject(parent), program(std::move(program)) {
    // Errors go to the terminal's own error stream, so standard output carries the protocol lines
    // apart from them.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(&process, &QProcess::readyReadStandardOutput, this, &TBrowserProcess::ReadOutput);
    connect(&process, &QProcess::finished, this, &TBrowserProcess::Ended);
    // QProcess does not emit finished for a program that failed to start, so that case is passed
    // on here. A crash does emit finished, and letting it through here too would run Ended twice.
    connect(&process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            Ended();
    });
}

// Disconnected first, so that the process ending during destruction does not call Ended. The waits
// hold the caller up for about three seconds at worst: two for a willing exit, one after the kill.
TBrowserProcess::~TBrowserProcess() {
    disconnect(&process, nullptr, this, nullptr);
    // Its input closed, the browser ends by itself; it is stopped if it does not.
    process.closeWriteChannel();
    if (!process.waitForFinished(2000))
        process.kill();
    process.waitForFinished(1000);
}

// The first call must come after the application object exists, because that object becomes the
// parent that deletes the browser.
TBrowserProcess& TBrowserProcess::Program() {
    // Ends with the application, before the windows' library does.
    static TBrowserProcess* browser =
        new TBrowserProcess(BrowserProgramPath(), QCoreApplication::instance());
    return *browser;
}

// Half a line left over from an earlier run would spoil the first message of the new one, so
// pending is emptied.
void TBrowserProcess::Start() {
    ready = false;
    pending.clear();
    process.start(program, {}, QIODevice::ReadWrite | QIODevice::Unbuffered);
}

// Numbers start at 1, which leaves 0 free to mean "no view", and they go on counting across
// restarts, so a number is not reused for another view. The second test of unavailable catches a
// failure that Ended reports while Start is still running.
int TBrowserProcess::Make(TBrowserView& view, bool embedded) {
    if (unavailable)
        return 0;
    if (process.state() == QProcess::NotRunning)
        Start();
    if (unavailable)
        return 0;
    const int id = ++lastView;
    views.insert(id, &view);
    QJsonObject make{{browser::View, id}, {browser::Make, true}};
    if (embedded)
        make.insert(browser::Embed, true);
    Send(make);
    return id;
}

void TBrowserProcess::Show(int view) {
    Send({{browser::View, view}, {browser::Show, true}});
}

void TBrowserProcess::Resize(int view, QSize size) {
    Send({{browser::View, view}, {browser::Size, QJsonArray{size.width(), size.height()}}});
}

void TBrowserProcess::Go(int view, const QString& address) {
    Send({{browser::View, view}, {browser::Go, address}});
}

void TBrowserProcess::Run(int view, const QString& script,
                          std::function<void(const QVariant&)> done) {
    const int run = ++lastRun;
    runs.insert(run, std::move(done));
    Send({{browser::View, view}, {browser::Run, run}, {browser::Script, script}});
}

// After Ended has emptied the table, or on a second call, the number is unknown and nothing is
// sent.
void TBrowserProcess::Drop(int view) {
    if (!views.remove(view))
        return;
    Send({{browser::View, view}, {browser::Drop, true}});
}

void TBrowserProcess::Send(const QJsonObject& message) {
    // Written before the process has started, it waits in the process's buffer.
    if (process.state() != QProcess::NotRunning)
        process.write(browser::Line(message));
}

// Output arrives in pieces that need not end at a line's end. With {"ready":true}, a newline and
// {"vie in pending, the newline is at 14, 15 bytes are removed, and {"vie waits for the next
// piece.
void TBrowserProcess::ReadOutput() {
    pending.append(process.readAllStandardOutput());
    for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
        const auto message = browser::Read(pending.left(end));
        // Removed before it is judged: a line skipped by continue would otherwise be found again
        // without end.
        pending.remove(0, end + 1);
        if (!message)
            continue;
        if (message->contains(browser::Ready)) {
            ready = true;
            continue;
        }
        if (message->contains(browser::Ran)) {
            // Answered once; a view dropped meanwhile has its answer dropped with it.
            const auto done = runs.take(message->value(browser::Ran).toInt());
            if (done && views.value(message->value(browser::View).toInt()))
                done(message->value(browser::Value).toVariant());
        } else if (message->contains(browser::Window)) {
            const int id = message->value(browser::View).toInt();
            if (TBrowserView* view = views.value(id)) {
                view->Embed(message->value(browser::Window).toInteger());
                Show(id);
            }
        } else if (message->contains(browser::Loaded)) {
            if (TBrowserView* view = views.value(message->value(browser::View).toInt()))
                view->PageLoaded(message->value(browser::Loaded).toBool());
        }
    }
}

// A process that ends before its ready line sets unavailable, so Make gives 0 from then on; one
// that ends after it may be started again. Callbacks still waiting in runs are discarded without
// being called.
void TBrowserProcess::Ended() {
    // Never ready: the program is missing or cannot run here (Qt WebEngine not installed).
    if (!ready)
        unavailable = true;
    ready = false;
    runs.clear();
    // Emptied before the views are told, so the loop walks a table of its own; the null test
    // passes over views already deleted.
    const auto ended = std::exchange(views, {});
    for (const QPointer<TBrowserView>& view : ended)
        if (view)
            view->BrowserEnded();
}

TBrowserView::TBrowserView(QWidget* parent, TBrowserProcess& browser)
    : TWebView(parent), browser(browser), place(new QWidget),
      notice(new TAddressView(nullptr, QStringLiteral("The embedded browser could not show the "
                                                      "page (it needs the Debian package "
                                                      "libqt6webenginewidgets6)."))),
      layers(new QStackedLayout(this)) {
    layers->setContentsMargins(0, 0, 0, 0);
    layers->addWidget(place);
    layers->addWidget(notice);
    new QVBoxLayout(place);
    place->layout()->setContentsMargins(0, 0, 0, 0);
    Start();
}

// The size is sent here because resizeEvent sends nothing while id is 0, so earlier resizes never
// reached the browser.
bool TBrowserView::Start() {
    id = browser.Make(*this, CanEmbed());
    if (id == 0) {
        BrowserEnded();
        return false;
    }
    layers->setCurrentWidget(place);
    browser.Resize(id, size());
    return true;
}

TBrowserView::~TBrowserView() {
    if (id != 0)
        browser.Drop(id);
}

// Without a view in the browser the script is dropped and done is not called.
void TBrowserView::RunScript(const QString& script, std::function<void(const QVariant&)> done) {
    if (id != 0)
        browser.Run(id, script, std::move(done));
}

void TBrowserView::Embed(qint64 window) {
    // Taken in, the window is sized and shown with its place.
    if (QWindow* foreign = QWindow::fromWinId(WId(window))) {
        delete embedded;
        embedded = QWidget::createWindowContainer(foreign, place);
        place->layout()->addWidget(embedded);
    }
}

// Also called by Start when no view could be made. With id at 0, the destructor and resizeEvent
// send nothing for the lost view; embedded is a QPointer and turns null when deleted, so a
// repeated call does no harm.
void TBrowserView::BrowserEnded() {
    id = 0;
    delete embedded;
    notice->Tell(Address());
    layers->setCurrentWidget(notice);
}

void TBrowserView::Show(const QString& address) {
    // A browser that ended is started again for the next page.
    if (id == 0 && !Start())
        return;
    browser.Go(id, address);
}

void TBrowserView::resizeEvent(QResizeEvent* event) {
    TWebView::resizeEvent(event);
    if (id != 0)
        browser.Resize(id, event->size());
}

} // namespace platform
