/*
 * Sends messages, questions and beeps to whichever TMessages is in force. The free functions look
 * it up on each call, so a script installed later takes effect at once. TQtMessages opens modal
 * boxes, while TScriptedMessages answers from its queue without opening a window.
 */
#include "platform/widgets/Messages.h"

#include "platform/AppObject.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {
namespace {

// Blocks until the box is closed. Its callers compare the result with Yes alone, so any other way
// of closing counts as No or Cancel.
QMessageBox::StandardButton Ask(const QString& text, QMessageBox::StandardButtons buttons) {
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text, buttons,
                    QApplication::activeWindow());
    // Left at its default, the box would guess the format and could render text that looks like
    // HTML.
    box.setTextFormat(Qt::PlainText);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

TMessages& Messages() {
    return InForce<TMessages, TQtMessages>();
}

void ShowMessage(const QString& text) {
    Messages().ShowMessage(text);
}

void ShowMessageIfAny(const QString& text) {
    if (!text.isEmpty())
        Messages().ShowMessage(text);
}

void Beep() {
    Messages().Beep();
}

void BeepAndShow(const QString& text) {
    Beep();
    ShowMessage(text);
}

void TQtMessages::ShowMessage(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

TAnswer TQtMessages::AskYesNo(const QString& text) {
    return Ask(text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes ? TAnswer::Yes
                                                                             : TAnswer::No;
}

TAnswer TQtMessages::AskYesCancel(const QString& text) {
    return Ask(text, QMessageBox::Yes | QMessageBox::Cancel) == QMessageBox::Yes ? TAnswer::Yes
                                                                                 : TAnswer::Cancel;
}

void TQtMessages::Beep() {
    QApplication::beep();
}

TAnswer TScriptedMessages::AskYesNo(const QString& text) {
    return Next(text, TAnswer::No);
}

TAnswer TScriptedMessages::AskYesCancel(const QString& text) {
    return Next(text, TAnswer::Cancel);
}

// The question is recorded even when no answer is queued. With only Yes queued, the first AskYesNo
// gives Yes and the second No.
TAnswer TScriptedMessages::Next(const QString& question, TAnswer whenEmpty) {
    Questions.append(question);
    if (answers.empty())
        return whenEmpty;
    const TAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

} // namespace platform
