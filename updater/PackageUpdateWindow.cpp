/*
 * Runs one package update on a worker thread and shows its report in a window. Start launches the
 * thread, whose report lines and outcome come back as queued calls to Say and Finish on the
 * window's own thread. Until Finish has run, closeEvent refuses to close the window.
 */
#include "updater/PackageUpdateWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

TF_PackageUpdate::TF_PackageUpdate(TPackageUpdate::TSetup setup, bool closeWhenDone,
                                   QWidget* parent)
    : QWidget(parent), memReport(new QPlainTextEdit(this)),
      btnClose(new QPushButton(QStringLiteral("&Close"), this)), setup(std::move(setup)),
      closeWhenDone(closeWhenDone) {
    setWindowTitle(QStringLiteral("Updating Kalvio"));
    resize(640, 360);
    memReport->setObjectName(QStringLiteral("memReport"));
    memReport->setReadOnly(true);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setEnabled(false);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memReport);
    layout->addLayout(buttons);
}

TF_PackageUpdate::~TF_PackageUpdate() {
    // Destroying a running QThread aborts the program, and the work uses this object's members.
    // worker is null when Start was never called.
    if (worker)
        worker->wait();
}

void TF_PackageUpdate::Start() {
    worker.reset(QThread::create([this] {
        TPackageUpdate update(setup, [this](const QString& line) {
            // Widgets may be touched only on their own thread. Calls queued from one thread to one
            // object keep their order, so Finish runs after the lines queued here.
            QMetaObject::invokeMethod(
                this, [this, line] { Say(line); }, Qt::QueuedConnection);
        });
        const TPackageUpdate::TResult outcome = update.Run(Privileges());
        QMetaObject::invokeMethod(
            this, [this, outcome] { Finish(outcome); }, Qt::QueuedConnection);
    }));
    worker->start();
}

void TF_PackageUpdate::Say(const QString& line) {
    memReport->appendPlainText(line);
    // The report also goes to the output, for whoever started the updater from a console.
    std::fprintf(stdout, "%s\n", qPrintable(line));
    std::fflush(stdout);
}

void TF_PackageUpdate::Finish(TPackageUpdate::TResult outcome) {
    worker->wait();
    // Set before close(), since closeEvent would otherwise ignore it and an unattended run would
    // stay open.
    finished = true;
    result = outcome;
    btnClose->setEnabled(true);
    btnClose->setFocus();
    emit Done();
    if (closeWhenDone)
        close();
}

void TF_PackageUpdate::closeEvent(QCloseEvent* event) {
    // An install under way is never left halfway by closing its window.
    if (!finished) {
        event->ignore();
        return;
    }
    event->accept();
}
