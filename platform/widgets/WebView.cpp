/*
 * Chooses how a window shows a web page and puts off the costly part of it. CreateWebView asks the
 * maker in force, and the standard one returns a lazy wrapper; its first Prepare or accepted
 * Navigate builds the inner view, a browser when the browser program is executable, else a label
 * with the address. Navigate filters and stores the address before handing it to the virtual Show,
 * so each view implements only the display. Loaded travels back from the inner view through the
 * wrapper.
 */
#include "platform/widgets/WebView.h"

#include "platform/AppObject.h"
#include "platform/widgets/BrowserProtocol.h"
#include "platform/widgets/BrowserView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace platform {
namespace {

QString ProgramFolder() {
    // Read from the system, not from QCoreApplication: asked before the application exists.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

// Waits for the first paint of the widget it watches, then hands the work to the event loop:
// it runs once the painted window has been flushed to the screen.
class TFirstPaintWatch : public QObject {
public:
    // The watched widget is the parent, so it owns the watch and takes it along when destroyed.
    TFirstPaintWatch(QWidget& widget, std::function<void()> done)
        : QObject(&widget), widget(widget), done(std::move(done)) {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &widget && event->type() == QEvent::Paint) {
            // Detaching first keeps a second paint, arriving before deleteLater takes effect, from
            // queueing the work again with a function already moved from. The widget is the
            // timer's context, so destroying it in between cancels the work.
            widget.removeEventFilter(this);
            QTimer::singleShot(0, &widget, std::move(done));
            deleteLater();
        }
        return false;
    }

private:
    QWidget& widget;
    std::function<void()> done;
};

class TRecordingView : public TWebView {
public:
    TRecordingView(QWidget* parent, TRecordingWebViews& record)
        : TWebView(parent), record(record) {}
    void Prepare() override { ++record.Prepared; }

protected:
    void Show(const QString& address) override { record.Navigated.append(address); }

private:
    TRecordingWebViews& record;
};

} // namespace

bool TWebView::IsWebAddress(const QString& address) {
    return browser::IsWebAddress(address);
}

bool TWebView::Navigate(const QString& address) {
    if (!IsWebAddress(address))
        return false;
    // Stored before Show, so an implementation already reads the new Address(); a refused address
    // changes nothing.
    this->address = address;
    Show(address);
    return true;
}

void TWebView::RunScript(const QString&, std::function<void(const QVariant&)>) {}

TWebView* TStandardWebViews::Create(QWidget* parent) {
    // The browser starts only when the first page is about to show.
    return new TLazyWebView(parent, [](QWidget* inside) -> TWebView* {
        // Asked when the inner view is built, not when the wrapper is: a browser program added in
        // between counts.
        if (HasWebEngine())
            return new TBrowserView(inside, TBrowserProcess::Program());
        return new TAddressView(inside);
    });
}

TWebViewMaker& WebViewMaker() {
    return InForce<TWebViewMaker, TStandardWebViews>();
}

TWebView* CreateWebView(QWidget* parent) {
    return WebViewMaker().Create(parent);
}

QString BrowserProgramPath() {
    return ProgramFolder() + QStringLiteral("/plugins/kalvio-browser");
}

bool HasWebEngine() {
    return QFileInfo(BrowserProgramPath()).isExecutable();
}

QString PrepareWebEngine(bool runningAsRoot) {
    // The browser program inherits the setting.
    if (!HasWebEngine() || !runningAsRoot)
        return {};
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    const QString warning = QStringLiteral(
        "kalvio: running as root, so the embedded browser runs without its sandbox. Run the "
        "terminal as an ordinary user.");
    std::fprintf(stderr, "%s\n", qPrintable(warning));
    return warning;
}

TAddressView::TAddressView(QWidget* parent, QString why)
    : TWebView(parent), why(std::move(why)), label(new QLabel(this)) {
    // Plain text keeps markup characters in an address visible instead of having them rendered.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
}

void TAddressView::Tell(const QString& address) {
    label->setText(address.isEmpty() ? why : why + QStringLiteral("\nThe page is at:\n") + address);
}

TLazyWebView::TLazyWebView(QWidget* parent, TMake make) : TWebView(parent), make(std::move(make)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void TLazyWebView::Prepare() {
    if (started)
        return;
    started = make(this);
    layout()->addWidget(started);
    // Connected before Show navigates, so the first page's Loaded also reaches those listening to
    // the wrapper.
    connect(started, &TWebView::Loaded, this, &TWebView::Loaded);
}

void TLazyWebView::RunScript(const QString& script, std::function<void(const QVariant&)> done) {
    // Dropped, not queued: a script sent before the inner view exists is lost and done is never
    // called.
    if (started)
        started->RunScript(script, std::move(done));
}

void TLazyWebView::Show(const QString& address) {
    Prepare();
    // Goes through Navigate rather than Show, so the inner view stores the address too.
    started->Navigate(address);
}

void AfterFirstPaint(QWidget& widget, std::function<void()> done) {
    new TFirstPaintWatch(widget, std::move(done));
}

TWebView* TRecordingWebViews::Create(QWidget* parent) {
    return new TRecordingView(parent, *this);
}

} // namespace platform
