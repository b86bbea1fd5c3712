#pragma once

#include "comms/UpdateExit.h"

#include <QTimer>
#include <QWidget>
#include <memory>

class QPlainTextEdit;
class THttpBaseConnection;
template <class T> class QList;

namespace platform {
template <class T> class ScopedAppObject;
}

// The updater's only window: shows "Checking for updates", runs the update check for its own
// package folder and closes itself about a second later.
class TF_AppUpdater : public QWidget {
    Q_OBJECT
public:
    // folder: the package folder (the program's own folder in the real program).
    explicit TF_AppUpdater(const QString& folder, QWidget* parent = nullptr);
    ~TF_AppUpdater() override;

    QPlainTextEdit* Memo1;
    QTimer Timer1;
    bool AutoClose = true;
    QString AppName;
    // What the check came to, the program's exit code.
    TUpdateExit Outcome = TUpdateExit::UpToDate;

    void FormShow();
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormClose();

    QString folder;
    bool shown = false;
    std::unique_ptr<THttpBaseConnection> httpConnection;
    std::unique_ptr<platform::ScopedAppObject<THttpBaseConnection>> installedConnection;
};
