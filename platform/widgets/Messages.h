#pragma once

#include "platform/AppObject.h"
#include "platform/Notices.h"

#include <QString>
#include <QStringList>
#include <deque>

namespace platform {

enum class TAnswer { Yes, No, Cancel };

// Every window talks to the agent through this seam: an OK box, two kinds of question and a
// beep. Texts are always shown as plain text, so a server's message cannot inject markup.
class TMessages {
public:
    virtual ~TMessages() = default;
    virtual void ShowMessage(const QString& text) = 0;
    // Yes or No.
    virtual TAnswer AskYesNo(const QString& text) = 0;
    // Yes or Cancel.
    virtual TAnswer AskYesCancel(const QString& text) = 0;
    virtual void Beep() = 0;
};

// The seam in force: Qt message boxes unless a test installed a script.
TMessages& Messages();
void ShowMessage(const QString& text);
// Shows text unless it is empty: what code below the windows returns as "nothing to tell".
void ShowMessageIfAny(const QString& text);
void Beep();
// The refusal of a typed entry: a beep, then the text.
void BeepAndShow(const QString& text);

// Qt message boxes, always with Qt::PlainText.
class TQtMessages : public TMessages {
public:
    void ShowMessage(const QString& text) override;
    TAnswer AskYesNo(const QString& text) override;
    TAnswer AskYesCancel(const QString& text) override;
    void Beep() override;
};

// Tells the notices of the code below the windows in OK boxes of the messages seam in force.
class TMessageNotices : public TNotices {
public:
    void Tell(const QString& text) override { Messages().ShowMessage(text); }
};

// For tests: installs itself while it lives, answers questions from a queue (No or Cancel when
// the queue is empty, the safe choice) and records every text shown and every beep.
class TScriptedMessages : public TMessages {
public:
    void QueueAnswer(TAnswer answer) { answers.push_back(answer); }

    void ShowMessage(const QString& text) override { Shown.append(text); }
    TAnswer AskYesNo(const QString& text) override;
    TAnswer AskYesCancel(const QString& text) override;
    void Beep() override { ++Beeps; }

    QStringList Shown;     // OK boxes, in order
    QStringList Questions; // questions asked, in order
    int Beeps = 0;

private:
    TAnswer Next(const QString& question, TAnswer whenEmpty);

    std::deque<TAnswer> answers;
    ScopedAppObject<TMessages> installed{*this};
    // Notices too reach the script, as they reach the agent in the program.
    TMessageNotices notices;
    ScopedAppObject<TNotices> noticesInstalled{notices};
};

} // namespace platform
