#pragma once

#include "platform/widgets/WebView.h"

#include <QHash>
#include <QPointer>
#include <QProcess>

class QStackedLayout;

namespace platform {

class TBrowserView;

// The browser program the terminal's web views are shown by: one process for all of them,
// started with the first and restarted with the next view made after it ended.
class TBrowserProcess : public QObject {
    Q_OBJECT
public:
    // The program by its absolute path; it is started without a shell.
    explicit TBrowserProcess(QString program, QObject* parent = nullptr);
    ~TBrowserProcess() override;

    // The view's number in the browser; 0 when the browser could not be started. An embedded
    // view is handed its window to take in (TBrowserView::Embed), then shown.
    int Make(TBrowserView& view, bool embedded);
    void Show(int view);
    void Resize(int view, QSize size);
    void Go(int view, const QString& address);
    void Run(int view, const QString& script, std::function<void(const QVariant&)> done);
    void Drop(int view);

    // The browser that is used by the program's views, beside the program.
    static TBrowserProcess& Program();

private:
    void Start();
    void Send(const QJsonObject& message);
    void ReadOutput();
    void Ended();

    QString program;
    QProcess process;
    QByteArray pending;
    bool ready = false;
    // Set when the program could not be started at all: it is not tried again this run.
    bool unavailable = false;
    int lastView = 0;
    int lastRun = 0;
    QHash<int, QPointer<TBrowserView>> views;
    QHash<int, std::function<void(const QVariant&)>> runs;
};

// A web view whose page is shown by the browser program, in its place in the window.
class TBrowserView : public TWebView {
    Q_OBJECT
public:
    TBrowserView(QWidget* parent, TBrowserProcess& browser);
    ~TBrowserView() override;

    void RunScript(const QString& script, std::function<void(const QVariant&)> done) override;

    // Told by the browser: its page finished loading, or it went.
    void PageLoaded(bool ok) { emit Loaded(ok); }
    void BrowserEnded();
    // Takes the browser's window for the page into its place.
    void Embed(qint64 window);

protected:
    void Show(const QString& address) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Makes the view in the browser, starting the browser when it is not running; false, with
    // the address told instead, when it cannot be started.
    bool Start();

private:
    TBrowserProcess& browser;
    QWidget* place;
    QPointer<QWidget> embedded;
    TAddressView* notice;
    QStackedLayout* layers;
    int id = 0;
};

} // namespace platform
