// Loaded into the real program by the memory benchmark (Qt's generic plugins,
// QT_QPA_GENERIC_PLUGINS=kalviologonagent): it logs on as the demo server's agent as soon as
// the logon dialog shows, and says on the error output when the main window is logged on.
#include <QApplication>
#include <QGenericPlugin>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

QWidget* TopLevel(const char* name) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->objectName() == QLatin1String(name))
            return widget;
    return nullptr;
}

class TLogonAgent : public QObject {
public:
    TLogonAgent() {
        connect(&poll, &QTimer::timeout, this, [this] { Look(); });
        poll.start(50);
    }

private:
    void Look() {
        if (!typed) {
            QWidget* dialog = TopLevel("F_LogonHttps");
            if (!dialog)
                return;
            // The dialog's two fields: the user name, and the password that echoes no text.
            QLineEdit* user = nullptr;
            QLineEdit* password = nullptr;
            for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
                (edit->echoMode() == QLineEdit::Password ? password : user) = edit;
            if (!user || !password)
                return;
            user->setText(QStringLiteral("demo"));
            password->setText(QStringLiteral("demo1234"));
            QCoreApplication::postEvent(password,
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, {}));
            QCoreApplication::postEvent(password,
                                        new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, {}));
            typed = true;
            return;
        }
        const QWidget* main = TopLevel("F_Kalvio400Main");
        if (main && main->windowTitle().contains(QStringLiteral("Logged in as"))) {
            std::fprintf(stderr, "kalvio-bench: logged on\n");
            std::fflush(stderr);
            poll.stop();
        }
    }

    QTimer poll;
    bool typed = false;
};

class TLogonAgentPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "LogonAgent.json")
public:
    QObject* create(const QString&, const QString&) override { return new TLogonAgent; }
};

} // namespace

#include "LogonAgent.moc"
