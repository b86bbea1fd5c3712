#pragma once

#include "platform/AppObject.h"

#include <QString>
#include <deque>
#include <vector>

class QWidget;

namespace platform {

// A file open dialog as a window describes it: title, filter, starting folder and the rule
// that the file must exist. Execute asks the agent through the seam in force.
class TOpenDialog {
public:
    QString Title;
    // Pairs of description and patterns, all joined with "|"; patterns within a pair are
    // joined with ";" ("Bitmaps (*.bmp)|*.bmp|All|*.jpg;*.bmp").
    QString Filter;
    QString InitialDir;
    bool FileMustExist = false;
    // The file chosen by the last confirmed Execute.
    QString FileName;

    // True, with FileName set, when the agent chose a file; false leaves FileName as it was.
    bool Execute(QWidget* owner = nullptr);

    // The filter as Qt's file dialog takes it: "Bitmaps (*.bmp);;All (*.jpg *.bmp)".
    static QString QtFilter(const QString& filter);
};

// Shows an open dialog and gives the path chosen; empty when the agent cancelled.
class TOpenDialogRunner {
public:
    virtual ~TOpenDialogRunner() = default;
    virtual QString Run(QWidget* owner, const TOpenDialog& dialog) = 0;
};

// The runner in force: Qt's file dialog unless a test installed a script.
TOpenDialogRunner& OpenDialogRunner();

class TQtOpenDialogRunner : public TOpenDialogRunner {
public:
    QString Run(QWidget* owner, const TOpenDialog& dialog) override;
};

// For tests: installs itself while it lives, answers from a queue (cancelled when the queue is
// empty, the safe choice) and records every dialog shown.
class TScriptedOpenDialogs : public TOpenDialogRunner {
public:
    // An empty path answers as a cancelled dialog.
    void QueueAnswer(const QString& path) { answers.push_back(path); }
    QString Run(QWidget* owner, const TOpenDialog& dialog) override;

    std::vector<TOpenDialog> Shown;

private:
    std::deque<QString> answers;
    ScopedAppObject<TOpenDialogRunner> installed{*this};
};

} // namespace platform
