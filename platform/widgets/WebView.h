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
    // Starts what showing a page takes, ahead of the first address, so that the page comes
    // sooner; a view that needs nothing ignores it.
    virtual void Prepare() {}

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

// The program's maker: views shown by the browser program when it is there, else address views.
class TStandardWebViews : public TWebViewMaker {
public:
    TWebView* Create(QWidget* parent) override;
};

// The maker in force: the browser program (plugins/kalvio-browser beside the program, Qt
// WebEngine in a process of its own) when it is there, else a view that shows the address as
// text; a test installs a recorder.
TWebViewMaker& WebViewMaker();
TWebView* CreateWebView(QWidget* parent);

// The browser program beside this program, by its absolute path.
QString BrowserProgramPath();
// True when pages are shown (the browser program is there); false when addresses are shown.
bool HasWebEngine();

// The embedded browser will not start as root with its sandbox on. Called before the
// application starts, without starting the browser: for root (in a build with the browser
// program) it turns the sandbox off for the browser and returns the warning it wrote to the
// error output; otherwise nothing.
QString PrepareWebEngine(bool runningAsRoot);

// A view whose browser is made only when it is prepared or first sent to an address: starting
// Qt WebEngine takes longer than all the rest of a start-up, so it must not delay a window's
// first paint nor take memory before a page is shown. Until then it shows an empty panel.
class TLazyWebView : public TWebView {
    Q_OBJECT
public:
    using TMake = std::function<TWebView*(QWidget* parent)>;
    TLazyWebView(QWidget* parent, TMake make);

    void Prepare() override;
    // Runs in the view made; before it is made there is no page to run it in.
    void RunScript(const QString& script, std::function<void(const QVariant&)> done) override;
    // The view that shows the pages; null until prepared.
    TWebView* Started() const { return started; }

protected:
    void Show(const QString& address) override;

private:
    TMake make;
    TWebView* started = nullptr;
};

// Calls done once, soon after the widget's first paint has reached the screen: work that may
// take a while then runs while the agent already sees the window.
void AfterFirstPaint(QWidget& widget, std::function<void()> done);

// Without the browser: the address as plain text, for the agent to open elsewhere.
class TAddressView : public TWebView {
    Q_OBJECT
public:
    // why: the first line, saying why no page is shown.
    explicit TAddressView(QWidget* parent, QString why = NotInstalled);

    // Shows why, and the address when there is one.
    void Tell(const QString& address);

    static inline const QString NotInstalled = QStringLiteral(
        "The embedded browser is not installed here (Debian package libqt6webenginewidgets6).");

protected:
    void Show(const QString& address) override { Tell(address); }

private:
    QString why;
    QLabel* label;
};

// For tests: installs itself while it lives; its views show nothing and record every address
// they are sent to and every Prepare.
class TRecordingWebViews : public TWebViewMaker {
public:
    TWebView* Create(QWidget* parent) override;

    QStringList Navigated; // by every view made, in order
    int Prepared = 0;      // calls of Prepare on every view made

private:
    ScopedAppObject<TWebViewMaker> installed{*this};
};

} // namespace platform
