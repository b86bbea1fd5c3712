#include "updater/AppUpdater.h"

#include "comms/HttpConnection.h"
#include "comms/UpdateClass.h"
#include "platform/AppObject.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TF_AppUpdater::TF_AppUpdater(const QString& folder, QWidget* parent)
    : QWidget(parent), Memo1(new QPlainTextEdit(QStringLiteral("Memo1"), this)), folder(folder) {
    setWindowTitle(QStringLiteral("Checking for updates"));
    resize(520, 368);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &TF_AppUpdater::Timer1Timer);
}

TF_AppUpdater::~TF_AppUpdater() {
    FormClose();
}

void TF_AppUpdater::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown)
        return;
    shown = true;
    // After the first paint, so the window is on screen while the check blocks.
    QTimer::singleShot(0, this, &TF_AppUpdater::FormShow);
}

void TF_AppUpdater::FormShow() {
    httpConnection = std::make_unique<THttpBaseConnection>();
    installedConnection =
        std::make_unique<platform::ScopedAppObject<THttpBaseConnection>>(*httpConnection);
    {
        TUpdateClass update(folder);
        AppName = update.AppName;
        const bool installed = update.CheckAndRun();
        Outcome = update.Outcome;
        if (installed) {
            // The first run has installed; the second one, not awaited, lets the installer
            // finish what needs the updater itself to be gone.
            TExecProcess(update.UpdaterPath()).Start();
            close();
        }
    }
    if (AutoClose)
        Timer1.start();
}

void TF_AppUpdater::Timer1Timer() {
    Timer1.stop();
    close();
}

void TF_AppUpdater::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TF_AppUpdater::FormClose() {
    installedConnection.reset();
    httpConnection.reset();
}
