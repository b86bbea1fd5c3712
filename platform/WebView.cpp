/*
 * Makes the widgets that show web pages, or stand in for them, through a replaceable maker.
 * CreateWebView asks the maker in force; Navigate then filters each address and passes the
 * accepted ones to the view's own Show. Whether the standard maker gives a browser or a plain
 * label is settled when the program is built.
 */
#include "platform/WebView.h"

#include "platform/AppObject.h"

#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdio>

#ifdef KALVIO_HAVE_WEBENGINE
#include <QWebEngineView>
#endif

namespace platform {
namespace {

#ifdef KALVIO_HAVE_WEBENGINE
class TEngineView : public TWebView {
public:
    explicit TEngineView(QWidget* parent) : TWebView(parent), view(new QWebEngineView(this)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
    }

protected:
    void Show(const QString& address) override { view->setUrl(QUrl(address)); }

private:
    QWebEngineView* view;
};
#endif

class TStandardMaker : public TWebViewMaker {
public:
    TWebView* Create(QWidget* parent) override {
#ifdef KALVIO_HAVE_WEBENGINE
        return new TEngineView(parent);
#else
        return new TAddressView(parent);
#endif
    }
};

class TRecordingView : public TWebView {
public:
    // The view writes into a list it does not own, so the maker holding that list has to outlive
    // the views.
    TRecordingView(QWidget* parent, QStringList& record) : TWebView(parent), record(record) {}

protected:
    void Show(const QString& address) override { record.append(address); }

private:
    QStringList& record;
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
    // A refused address has returned by now, so Address keeps the last accepted one.
    this->address = address;
    Show(address);
    return true;
}

TWebViewMaker& WebViewMaker() {
    return InForce<TWebViewMaker, TStandardMaker>();
}

TWebView* CreateWebView(QWidget* parent) {
    return WebViewMaker().Create(parent);
}

bool HasWebEngine() {
#ifdef KALVIO_HAVE_WEBENGINE
    return true;
#else
    return false;
#endif
}

QString PrepareWebEngine(bool runningAsRoot) {
    if (!runningAsRoot || !HasWebEngine())
        return {};
    // The engine reads this when it starts, so it must be set before the first view is made.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    const QString warning = QStringLiteral(
        "kalvio: running as root, so the embedded browser runs without its sandbox. Run the "
        "terminal as an ordinary user.");
    std::fprintf(stderr, "%s\n", qPrintable(warning));
    return warning;
}

TAddressView::TAddressView(QWidget* parent) : TWebView(parent), label(new QLabel(this)) {
    // Plain text keeps an address with markup characters from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
}

void TAddressView::Show(const QString& address) {
    label->setText(QStringLiteral("This build has no embedded browser.\nThe page is at:\n") +
                   address);
}

TWebView* TRecordingWebViews::Create(QWidget* parent) {
    return new TRecordingView(parent, Navigated);
}

} // namespace platform
