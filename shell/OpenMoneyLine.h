#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The status line's word on money requests whose outcome is unknown: the oldest one with a
// "Check again" button, which sends the very same request once more. Hidden when none is open.
class TOpenMoneyLine : public QWidget {
    Q_OBJECT
public:
    explicit TOpenMoneyLine(QWidget* parent);

    // Reads the ledger again; true when an entry is open.
    bool Refresh();
    void btnCheckAgainClick();
    // Checks every open entry of the terminal, as after a logon.
    void CheckAll();

    QLabel* labOpen;
    QPushButton* btnCheckAgain;

signals:
    void OpenChanged(bool open);
};
