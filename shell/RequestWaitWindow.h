#pragma once

#include "comms/RequestWait.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

// The small window over the counter while the server is slow to answer: what is awaited and
// for how many seconds; for a read, Cancel (or Escape) gives up on it. Never modal: the
// connection holds back every other window's input while it shows.
class TF_RequestWait : public QDialog, public TRequestWaitView {
    Q_OBJECT
public:
    explicit TF_RequestWait(QWidget* owner = nullptr);

    void ShowWait(const QString& what, const std::function<void()>& cancel) override;
    void UpdateWait(int seconds) override;
    void HideWait() override;
    bool Owns(const QObject* receiver) const override;

    QLabel* labWhat;
    QLabel* labSeconds;
    QPushButton* btnCancel;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void btnCancelClick();

    std::function<void()> cancel;
};
