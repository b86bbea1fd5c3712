#pragma once

#include "foundation/BaseStringList.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TTerminalButton;

// The logon dialog: user name and password, the logon request, the question whether to take
// over a logon that is active elsewhere, and the last-logon message. Returns Accepted with
// AgentData filled, or Rejected (Exit, or a program that is too old).
class TF_LogonHttps : public QDialog {
    Q_OBJECT
public:
    TF_LogonHttps(QWidget* owner, const QString& versionText);
    ~TF_LogonHttps() override;

    QLabel* labName;
    QLabel* labPassw;
    QLabel* labInfotext;
    QLabel* labLoginWelcome;
    QLineEdit* edUserName;
    QLineEdit* edPassw;
    QCheckBox* cbShowLastLogin;
    QPushButton* btnLogon;
    QPushButton* btnExit;
    // The picture buttons over btnLogon and btnExit while the dialog is shown.
    TTerminalButton* LogonButton = nullptr;
    TTerminalButton* ExitButton = nullptr;

    QString VersionText;
    int LastStatus = -1;
    bool LoggedOnFlag = false;
    QString Message;
    TBaseStringList ReplyCopy;

    void FormShow();
    void btnLogonClick();
    void btnExitClick();
    void edUserNameChange();
    void edUserNameClick(QObject* sender);
    // True when the key was taken.
    bool edUserNameKeyPress(QObject* sender, int key);
    void cbShowLastLoginClick();
    void FormClose();

    // Escape ends the dialog as Exit does.
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowLastLogon();

    bool shown = false;
    bool closed = false;
};
