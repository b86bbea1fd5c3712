#pragma once

#include <QDialog>

class QLabel;
class QTimer;

// The small "loading" window that long server fetches show. One exists for the whole run,
// created with the main window; the windows that load lists show it, put their own text into
// panLog and close it.
class TF_ProgressMonitor : public QDialog {
    Q_OBJECT
public:
    explicit TF_ProgressMonitor(QWidget* owner = nullptr);

    static const QString DefaultText;

    QLabel* panLog;

    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
};

// The progress window of the run (installed by the program entry, or by a test).
TF_ProgressMonitor& F_ProgressMonitor();

// The progress window with a text of its own while a fetch runs: shown (with ten passes of
// pending events so it is drawn before the request blocks) for the life of this object and
// closed again however the fetch ends.
class TShownProgress {
public:
    explicit TShownProgress(const QString& text);
    ~TShownProgress();
    TShownProgress(const TShownProgress&) = delete;
    TShownProgress& operator=(const TShownProgress&) = delete;
};

// Starts the timer afresh with 500 ms and lets the interface breathe: a window closes itself
// half a second after a failure this way.
void RestartTimer(QTimer& timer);
