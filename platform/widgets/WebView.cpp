#include "platform/widgets/WebView.h"

#include "platform/AppObject.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdio>

namespace platform {
namespace {

// The browser module's entry points; the last two may be missing from an older module.
using TCreateEngine = QWidget* (*)(QWidget* parent);
using TShowEngine = void (*)(QWidget* view, const QString& address);
using TWatchEngine = void (*)(QWidget* view, const std::function<void(bool)>& loaded);
using TRunEngine = void (*)(QWidget* view, const QString& script,
                            const std::function<void(const QVariant&)>& done);

struct TEngineModule {
    TCreateEngine Create = nullptr;
    TShowEngine Show = nullptr;
    TWatchEngine Watch = nullptr;
    TRunEngine Run = nullptr;
};

QString ProgramFolder() {
    // Read from the system, not from QCoreApplication: asked before the application exists.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString ModulePath() {
    return ProgramFolder() + QStringLiteral("/plugins/libkalvio-webengine.so");
}

const TEngineModule& EngineModule() {
    static const TEngineModule module = [] {
        TEngineModule loaded;
        QLibrary library(ModulePath());
        // Missing or not loadable (Qt WebEngine not installed): pages show as addresses.
        if (!library.load())
            return loaded;
        loaded.Create = reinterpret_cast<TCreateEngine>(library.resolve("KalvioWebEngineCreate"));
        loaded.Show = reinterpret_cast<TShowEngine>(library.resolve("KalvioWebEngineShow"));
        loaded.Watch = reinterpret_cast<TWatchEngine>(library.resolve("KalvioWebEngineWatch"));
        loaded.Run = reinterpret_cast<TRunEngine>(library.resolve("KalvioWebEngineRun"));
        if (!loaded.Show)
            loaded.Create = nullptr;
        return loaded;
    }();
    return module;
}

class TEngineView : public TWebView {
public:
    explicit TEngineView(QWidget* parent) : TWebView(parent), view(EngineModule().Create(this)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        // The browser is a child of this view and goes with it: the handler never outlives it.
        if (EngineModule().Watch)
            EngineModule().Watch(view, [this](bool ok) { emit Loaded(ok); });
    }

    void RunScript(const QString& script, std::function<void(const QVariant&)> done) override {
        if (EngineModule().Run)
            EngineModule().Run(view, script, done);
    }

protected:
    void Show(const QString& address) override { EngineModule().Show(view, address); }

private:
    QWidget* view;
};

// Waits for the first paint of the widget it watches, then hands the work to the event loop:
// it runs once the painted window has been flushed to the screen.
class TFirstPaintWatch : public QObject {
public:
    TFirstPaintWatch(QWidget& widget, std::function<void()> done)
        : QObject(&widget), widget(widget), done(std::move(done)) {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &widget && event->type() == QEvent::Paint) {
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
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

bool TWebView::Navigate(const QString& address) {
    if (!IsWebAddress(address))
        return false;
    this->address = address;
    Show(address);
    return true;
}

void TWebView::RunScript(const QString&, std::function<void(const QVariant&)>) {}

TWebView* TStandardWebViews::Create(QWidget* parent) {
    // The module loads only when the first page is about to show.
    return new TLazyWebView(parent, [](QWidget* inside) -> TWebView* {
        if (HasWebEngine())
            return new TEngineView(inside);
        return new TAddressView(inside);
    });
}

TWebViewMaker& WebViewMaker() {
    return InForce<TWebViewMaker, TStandardWebViews>();
}

TWebView* CreateWebView(QWidget* parent) {
    return WebViewMaker().Create(parent);
}

bool HasWebEngine() {
    return EngineModule().Create != nullptr;
}

QString PrepareWebEngine(bool runningAsRoot) {
    // The module is not loaded here: that is what makes the first paint wait.
    if (!QFileInfo::exists(ModulePath()))
        return {};
    // Qt WebEngine loaded from a module needs the application's contexts shared.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (!runningAsRoot)
        return {};
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    const QString warning = QStringLiteral(
        "kalvio: running as root, so the embedded browser runs without its sandbox. Run the "
        "terminal as an ordinary user.");
    std::fprintf(stderr, "%s\n", qPrintable(warning));
    return warning;
}

TAddressView::TAddressView(QWidget* parent) : TWebView(parent), label(new QLabel(this)) {
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
}

void TAddressView::Show(const QString& address) {
    label->setText(QStringLiteral("The embedded browser is not installed here (Debian package "
                                  "libqt6webenginewidgets6).\nThe page is at:\n") +
                   address);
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
    connect(started, &TWebView::Loaded, this, &TWebView::Loaded);
}

void TLazyWebView::RunScript(const QString& script, std::function<void(const QVariant&)> done) {
    if (started)
        started->RunScript(script, std::move(done));
}

void TLazyWebView::Show(const QString& address) {
    Prepare();
    started->Navigate(address);
}

void AfterFirstPaint(QWidget& widget, std::function<void()> done) {
    new TFirstPaintWatch(widget, std::move(done));
}

TWebView* TRecordingWebViews::Create(QWidget* parent) {
    return new TRecordingView(parent, *this);
}

} // namespace platform
