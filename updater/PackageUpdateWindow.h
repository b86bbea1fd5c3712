#pragma once

#include "updater/PackageUpdate.h"

#include <QThread>
#include <QWidget>
#include <functional>
#include <memory>

class QPlainTextEdit;
class QPushButton;

// The updater's window: the report of one update, line by line, while the work runs on a
// thread of its own so the window never freezes during a download or an install.
class TF_PackageUpdate : public QWidget {
    Q_OBJECT
public:
    // closeWhenDone: nobody is there to read the report (an unattended run).
    TF_PackageUpdate(TPackageUpdate::TSetup setup, bool closeWhenDone, QWidget* parent = nullptr);
    ~TF_PackageUpdate() override;

    // Runs the update; the window shows its report and, unless unattended, waits for Close.
    void Start();
    bool Finished() const { return finished; }
    TPackageUpdate::TResult Result() const { return result; }

    // How root may be had; probed on the worker, since asking sudo takes a moment.
    std::function<TPrivileges()> Privileges = &TPrivileges::OfThisProcess;

    QPlainTextEdit* memReport;
    QPushButton* btnClose;

signals:
    void Done();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Say(const QString& line);
    void Finish(TPackageUpdate::TResult outcome);

    TPackageUpdate::TSetup setup;
    bool closeWhenDone;
    bool finished = false;
    TPackageUpdate::TResult result = TPackageUpdate::TResult::Failed;
    std::unique_ptr<QThread> worker;
};
