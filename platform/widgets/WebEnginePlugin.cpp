// The embedded browser, loaded by the program at run time (platform/WebView.cpp) so that the
// terminal runs, showing addresses, on a machine without Qt WebEngine.
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>

extern "C" {

Q_DECL_EXPORT QWidget* KalvioWebEngineCreate(QWidget* parent) {
    return new QWebEngineView(parent);
}

Q_DECL_EXPORT void KalvioWebEngineShow(QWidget* view, const QString& address) {
    static_cast<QWebEngineView*>(view)->setUrl(QUrl(address));
}

Q_DECL_EXPORT void KalvioWebEngineWatch(QWidget* view, const std::function<void(bool)>& loaded) {
    QObject::connect(static_cast<QWebEngineView*>(view), &QWebEngineView::loadFinished, view,
                     loaded);
}

Q_DECL_EXPORT void KalvioWebEngineRun(QWidget* view, const QString& script,
                                      const std::function<void(const QVariant&)>& done) {
    static_cast<QWebEngineView*>(view)->page()->runJavaScript(script, done);
}
}
