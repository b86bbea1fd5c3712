#pragma once

#include "platform/AppObject.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>

class QLabel;

namespace platform {

// The embedded browser of a window: it is only ever told to go to an address.
class TWebView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Goes to the address; only http and https addresses are followed, anything else (a file,
    // a script) leaves the view where it is and returns false.
    bool Navigate(const QString& address);
    // The address last navigated to.
    const QString& Address() const { return address; }

    static bool IsWebAddress(const QString& address);

    // Runs a script in the page shown and hands its result to done, later; a view that shows
    // no pages never calls done.
    virtual void RunScript(const QString& script, std::function<void(const QVariant&)> done);

signals:
    // The page navigated to finished loading, whole (ok) or not; only a browser tells it.
    void Loaded(bool ok);

protected:
    virtual void Show(const QString& address) = 0;

private:
    QString address;
};

// Makes the web views of windows.
class TWebViewMaker {
public:
    virtual ~TWebViewMaker() = default;
    virtual TWebView* Create(QWidget* parent) = 0;
};

// The program's maker: the browser's views when the module loads, else address views.
class TStandardWebViews : public TWebViewMaker {
public:
    TWebView* Create(QWidget* parent) override;
};

// The maker in force: Qt WebEngine when its module (plugins/libkalvio-webengine.so beside the
// program) loads, else a view that shows the address as text; a test installs a recorder.
TWebViewMaker& WebViewMaker();
TWebView* CreateWebView(QWidget* parent);

// True when pages are shown (the browser module loads); false when addresses are shown.
bool HasWebEngine();

// The embedded browser will not start as root with its sandbox on, and would end the program.
// Called before the application starts: for root (in a build with the browser) it turns the
// sandbox off and returns the warning it wrote to the error output; otherwise nothing.
QString PrepareWebEngine(bool runningAsRoot);

// Without the browser: the address as plain text, for the agent to open elsewhere.
class TAddressView : public TWebView {
    Q_OBJECT
public:
    explicit TAddressView(QWidget* parent);

protected:
    void Show(const QString& address) override;

private:
    QLabel* label;
};

// For tests: installs itself while it lives; its views show nothing and record every address
// they are sent to.
class TRecordingWebViews : public TWebViewMaker {
public:
    TWebView* Create(QWidget* parent) override;

    QStringList Navigated; // by every view made, in order

private:
    ScopedAppObject<TWebViewMaker> installed{*this};
};

} // namespace platform
