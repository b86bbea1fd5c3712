/*
 * Shows the modal logon dialog and keeps it open until a logon is accepted, the program proves
 * outdated or the agent leaves. Each attempt goes through btnLogonClick to TLogonAttempt, whose
 * result decides what happens next. AgentData.LogonRefused links two attempts: once set and
 * confirmed by the agent, it makes the next attempt a forced one. All endings pass through done,
 * which runs FormClose once.
 */
#include "shell/LogonHttps.h"

#include "comms/HttpConnection.h"
#include "comms/WebSession.h"
#include "controls/DesignControls.h"
#include "controls/TerminalButton.h"
#include "platform/widgets/Messages.h"
#include "settings/AppTextStrings.h"
#include "settings/RegistryTermApp.h"
#include "settings/TextIds.h"
#include "settings/windows/PictureButton.h"
#include "shell/LogonAttempt.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int LoginTag = 52;
// A label and its field carry the same tag, so a click on either one finds the field to focus.
constexpr int UserNameTag = 1;
constexpr int PasswordTag = 2;
constexpr int MaxLength = 25;

} // namespace

TF_LogonHttps::TF_LogonHttps(QWidget* owner, const QString& versionText)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      labName(NewLabel(QStringLiteral("User Name:"), QRect(70, 70, 105, 22), this)),
      labPassw(NewLabel(QStringLiteral("Password:"), QRect(70, 108, 105, 22), this)),
      labInfotext(NewLabel(QStringLiteral("Please Log in"), QRect(0, 20, 490, 22), this)),
      labLoginWelcome(NewLabel(QString(), QRect(70, 176, 350, 18), this)),
      edUserName(NewEdit(QRect(180, 68, 230, 26), this)),
      edPassw(NewEdit(QRect(180, 106, 230, 26), this)),
      cbShowLastLogin(new QCheckBox(QStringLiteral("Show Last Login"), this)),
      btnLogon(NewButton(QStringLiteral("Login"), QRect(95, 214, 130, 35), this)),
      btnExit(NewButton(QStringLiteral("E&xit"), QRect(265, 214, 130, 35), this)),
      VersionText(versionText) {
    setObjectName(QStringLiteral("F_LogonHttps"));
    setWindowTitle(QStringLiteral("Terminal Logon"));
    setFixedSize(490, 279);
    labInfotext->setAlignment(Qt::AlignCenter);
    SetTag(labName, UserNameTag);
    SetTag(labPassw, PasswordTag);
    SetTag(edUserName, UserNameTag);
    SetTag(edPassw, PasswordTag);
    edUserName->setMaxLength(MaxLength);
    edPassw->setMaxLength(MaxLength);
    edPassw->setEchoMode(QLineEdit::Password);
    cbShowLastLogin->setGeometry(180, 142, 220, 24);
    cbShowLastLogin->setChecked(true);
    btnLogon->setEnabled(false);

    // The filter gives the labels mouse clicks and the two fields their own Tab and Enter
    // handling.
    for (QWidget* control : {static_cast<QWidget*>(labName), static_cast<QWidget*>(labPassw),
                             static_cast<QWidget*>(edUserName), static_cast<QWidget*>(edPassw)})
        control->installEventFilter(this);
    connect(edUserName, &QLineEdit::textChanged, this, &TF_LogonHttps::edUserNameChange);
    connect(edPassw, &QLineEdit::textChanged, this, &TF_LogonHttps::edUserNameChange);
    connect(cbShowLastLogin, &QCheckBox::clicked, this, &TF_LogonHttps::cbShowLastLoginClick);
    connect(btnLogon, &QPushButton::clicked, this, &TF_LogonHttps::btnLogonClick);
    connect(btnExit, &QPushButton::clicked, this, &TF_LogonHttps::btnExitClick);
}

TF_LogonHttps::~TF_LogonHttps() = default;

void TF_LogonHttps::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown)
        return;
    shown = true;
    FormShow();
}

void TF_LogonHttps::FormShow() {
    LoggedOnFlag = false;
    btnLogon->setText(InterfaceText(TextIds::Login));
    SetTag(btnLogon, LoginTag);
    // From here on the code works with the picture button; until it exists, and after FormClose,
    // LogonButton is null and its users skip it.
    LogonButton = NewPictureButton(btnLogon, LoginTag);
    btnExit->setText(InterfaceText(TextIds::Exit));
    ExitButton = NewPictureButton(btnExit);

    labName->setText(InterfaceText(TextIds::UserName));
    labPassw->setText(InterfaceText(TextIds::Password));
    labInfotext->setText(InterfaceText(TextIds::LogonInfo));
    setWindowTitle(InterfaceText(TextIds::LogonTitle) + QStringLiteral(", Ver. ") + VersionText);
    edPassw->clear();

    cbShowLastLogin->setChecked(RegTermApp().GetShowLastLogin());

    QString user = RegTermApp().GetUserName();
    if (!user.isEmpty()) {
        // With a stored name only the password is left to type, so the focus goes there.
        edPassw->setFocus();
    } else {
        user = QStringLiteral("Username");
        edUserName->setFocus();
        RegTermApp().SetUserName(user);
    }
    edUserName->setText(user);
    // Called directly because setText sends no signal when the text doesn't change, and the new
    // picture button needs its state in that case too.
    edUserNameChange();
}

void TF_LogonHttps::edUserNameChange() {
    if (LogonButton)
        LogonButton->SetEnabled(!edUserName->text().isEmpty() && !edPassw->text().isEmpty());
}

void TF_LogonHttps::edUserNameClick(QObject* sender) {
    switch (TagOf(sender)) {
    case UserNameTag:
        edUserName->setFocus();
        break;
    case PasswordTag:
        edPassw->setFocus();
        break;
    default:
        break;
    }
    edUserNameChange();
}

// Returning true keeps the key from Qt. Otherwise Tab would also move the focus in Qt's own order,
// and Enter could also press the dialog's default button.
bool TF_LogonHttps::edUserNameKeyPress(QObject* sender, int key) {
    switch (key) {
    case Qt::Key_Tab:
        if (TagOf(sender) == PasswordTag) {
            if (LogonButton)
                LogonButton->setFocus();
        } else {
            edPassw->setFocus();
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        btnLogonClick();
        return true;
    default:
        return false;
    }
}

void TF_LogonHttps::cbShowLastLoginClick() {
    RegTermApp().SetShowLastLogin(cbShowLastLogin->isChecked());
}

void TF_LogonHttps::btnLogonClick() {
    if (closed)
        return;
    if (LogonButton)
        LogonButton->SetCaption(InterfaceText(TextIds::Login));
    // LogonRefused from the previous attempt serves as the force flag. The first attempt goes out
    // without force. If it is accepted with the flag set, the agent is asked: Yes leaves the flag
    // set, so the next Login press is forced, and No clears it. Either way the dialog stays open.
    const TLogonAttempt::TResult result =
        TLogonAttempt::Run(edUserName->text(), edPassw->text(), AgentData.LogonRefused);
    if (result.Sent)
        ReplyCopy.SetText(HttpConnection().ReplyText());
    // Without a readable reply LastStatus keeps the value of an earlier attempt.
    if (result.StatusRead)
        LastStatus = result.Status;
    Message = result.Message;
    if (result.ClearPassword)
        edPassw->clear();

    switch (result.Outcome) {
    case TLogonAttempt::TOutcome::LoggedOn:
        if (AgentData.LogonRefused) {
            // A logon with this account is active elsewhere: taking it over is the agent's call.
            if (platform::Messages().AskYesNo(InterfaceText(TextIds::ForceQuestion)) ==
                platform::TAnswer::Yes) {
                if (LogonButton)
                    LogonButton->SetCaption(InterfaceText(TextIds::ForceLogin));
            } else {
                AgentData.LogonRefused = false;
            }
            return;
        }
        ShowLastLogon();
        LoggedOnFlag = true;
        done(QDialog::Accepted);
        return;
    case TLogonAttempt::TOutcome::Outdated:
        done(QDialog::Rejected);
        return;
    case TLogonAttempt::TOutcome::Failed:
        LoggedOnFlag = false;
        return;
    case TLogonAttempt::TOutcome::Refused:
        return;
    }
}

void TF_LogonHttps::ShowLastLogon() {
    if (!cbShowLastLogin->isChecked())
        return;
    if (LogonButton)
        LogonButton->SetEnabled(false);
    // Lets the disabled button be painted before the message blocks the dialog.
    QCoreApplication::processEvents();
    platform::ShowMessage(InterfaceText(TextIds::Welcome) + QStringLiteral("\r\n") +
                          InterfaceText(TextIds::LastLogin) + QStringLiteral(": ") +
                          AgentData.LastLogin);
}

void TF_LogonHttps::btnExitClick() {
    if (LoggedOnFlag) {
        done(QDialog::Accepted);
        return;
    }
    // Keeps FormClose from storing the typed name, even if an earlier reply had STATUS 0.
    LastStatus = -1;
    done(QDialog::Rejected);
}

// Qt calls this for Escape, which so behaves like the Exit button.
void TF_LogonHttps::reject() {
    btnExitClick();
}

void TF_LogonHttps::done(int result) {
    // Runs before the dialog ends, while the name field can still be read.
    FormClose();
    QDialog::done(result);
}

void TF_LogonHttps::FormClose() {
    if (closed)
        return;
    closed = true;
    // Later, not now: the click that closes the dialog is still running in one of them.
    for (TTerminalButton* button : {LogonButton, ExitButton})
        if (button)
            button->deleteLater();
    LogonButton = nullptr;
    ExitButton = nullptr;
    // STATUS 0 also comes with refusal codes, so an attempt that ends as Outdated stores the name
    // as well as an accepted one.
    if (LastStatus == 0)
        RegTermApp().SetUserName(edUserName->text());
}

bool TF_LogonHttps::eventFilter(QObject* watched, QEvent* event) {
    // The click is passed on after the focus is set, so the field still places its cursor.
    if (event->type() == QEvent::MouseButtonPress)
        edUserNameClick(watched);
    else if (event->type() == QEvent::KeyPress && (watched == edUserName || watched == edPassw))
        return edUserNameKeyPress(watched, static_cast<QKeyEvent*>(event)->key());
    return QDialog::eventFilter(watched, event);
}
