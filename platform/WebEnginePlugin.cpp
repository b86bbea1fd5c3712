// The embedded browser, loaded by the program at run time (platform/WebView.cpp) so that the
// terminal runs, showing addresses, on a machine without Qt WebEngine.
#include <QUrl>
#include <QWebEngineView>

extern "C" {

Q_DECL_EXPORT QWidget* KalvioWebEngineCreate(QWidget* parent) {
    return new QWebEngineView(parent);
}

Q_DECL_EXPORT void KalvioWebEngineShow(QWidget* view, const QString& address) {
    static_cast<QWebEngineView*>(view)->setUrl(QUrl(address));
}
}
