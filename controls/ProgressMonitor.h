#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <functional>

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

private:
    // The window the agent works in: it has the keys again once the progress window goes.
    QPointer<QWidget> working;
};

// Passes a long read's progress on at most once per interval: repainting for every item would
// take longer than the read itself.
class TProgressThrottle {
public:
    using TShow = std::function<void(int read, int count)>;

    explicit TProgressThrottle(TShow show, int intervalMs = 50);

    // Shown at once the first time, then when the interval has passed since the last shown.
    void operator()(int read, int count);

private:
    TShow show;
    const int intervalMs;
    QElapsedTimer sinceShown;
};

// Starts the timer afresh with 500 ms and lets the interface breathe: a window closes itself
// half a second after a failure this way.
void RestartTimer(QTimer& timer);
