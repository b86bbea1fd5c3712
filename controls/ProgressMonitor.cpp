/*
 * Shows one shared progress window around a blocking fetch and runs pending events by hand so that
 * it gets painted. TShownProgress shows the window, then sets its text; its destructor closes the
 * window, which puts the default text back for the next use. Most of these event passes also
 * deliver clicks, keys and timers, so other code can run inside them. TProgressThrottle and
 * RestartTimer share no state with the window.
 */
#include "controls/ProgressMonitor.h"

#include "platform/AppObject.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

const QString TF_ProgressMonitor::DefaultText = QStringLiteral("Loading data...");

TF_ProgressMonitor::TF_ProgressMonitor(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowContextHelpButtonHint),
      panLog(new QLabel(this)) {
    setObjectName(QStringLiteral("F_ProgressMonitor"));
    setWindowTitle(QStringLiteral("Loading in Progress, please wait..."));
    setFixedSize(244, 69);
    // It only tells what is loading: the keys stay with the window the agent works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    panLog->setObjectName(QStringLiteral("panLog"));
    panLog->setTextFormat(Qt::PlainText);
    panLog->setAlignment(Qt::AlignCenter);
    panLog->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panLog->setAutoFillBackground(true);
    QPalette colors = panLog->palette();
    colors.setColor(QPalette::Window, Qt::white);
    colors.setColor(QPalette::WindowText, Qt::black);
    panLog->setPalette(colors);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(panLog);
    FormCreate();
}

void TF_ProgressMonitor::FormCreate() {
    panLog->setText(DefaultText);
}

void TF_ProgressMonitor::FormShow() {
    // A text set before the window is shown stays; only an empty label gets the default.
    if (panLog->text().isEmpty())
        panLog->setText(DefaultText);
    QCoreApplication::processEvents();
}

void TF_ProgressMonitor::FormActivate() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void TF_ProgressMonitor::FormClose() {
    panLog->setText(DefaultText);
}

void TF_ProgressMonitor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TF_ProgressMonitor::closeEvent(QCloseEvent* event) {
    FormClose();
    QDialog::closeEvent(event);
}

bool TF_ProgressMonitor::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return handled;
}

TF_ProgressMonitor& F_ProgressMonitor() {
    TF_ProgressMonitor* monitor = platform::AppObject<TF_ProgressMonitor>::Get();
    // qFatal does not return, so the reference below is never made from a null pointer.
    if (!monitor)
        qFatal("F_ProgressMonitor used before the program entry created it");
    return *monitor;
}

// The active window is noted before show() can change it. show() runs FormShow first, so the text
// set here comes last.
TShownProgress::TShownProgress(const QString& text) : working(QApplication::activeWindow()) {
    TF_ProgressMonitor& monitor = F_ProgressMonitor();
    monitor.show();
    monitor.panLog->setText(text);
    for (int pass = 0; pass < 10; ++pass)
        QCoreApplication::processEvents();
}

TShownProgress::~TShownProgress() {
    F_ProgressMonitor().close();
    // A window system that activated the progress window may leave none active when it goes.
    if (working && working->isVisible() && !QApplication::activeWindow()) {
        working->activateWindow();
        // Lets the activation take effect while clicks and keys wait in the queue.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

TProgressThrottle::TProgressThrottle(TShow show, int intervalMs)
    : show(std::move(show)), intervalMs(intervalMs) {}

// A call within the interval is dropped, not kept for later: at 50 ms, calls at 0, 30 and 60 ms
// show the first and the third.
void TProgressThrottle::operator()(int read, int count) {
    if (sinceShown.isValid() && sinceShown.elapsed() < intervalMs)
        return;
    // Started before show, so the time show takes counts towards the interval.
    sinceShown.start();
    show(read, count);
}

// Whether the timer fires once or repeatedly stays as the caller set it.
void RestartTimer(QTimer& timer) {
    timer.stop();
    timer.setInterval(500);
    timer.start();
    QCoreApplication::processEvents();
}
