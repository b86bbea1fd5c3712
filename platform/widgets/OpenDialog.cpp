/*
 * Asks for a file through the runner in force, either Qt's dialog or a scripted queue. Execute
 * passes itself as the description and reads an empty path as a cancel; QtFilter turns the "|"
 * pairs into Qt's form for the real dialog.
 */
#include "platform/widgets/OpenDialog.h"

#include <QFileDialog>
#include <QRegularExpression>
#include <QStringList>

namespace platform {

TOpenDialogRunner& OpenDialogRunner() {
    return InForce<TOpenDialogRunner, TQtOpenDialogRunner>();
}

bool TOpenDialog::Execute(QWidget* owner) {
    const QString chosen = OpenDialogRunner().Run(owner, *this);
    if (chosen.isEmpty())
        return false;
    FileName = chosen;
    return true;
}

// "Pictures (*.jpg;*.bmp)|*.jpg;*.bmp|Rest" gives "Pictures (*.jpg *.bmp)": the description loses
// its own patterns, and the last part, having no partner, is left out.
QString TOpenDialog::QtFilter(const QString& filter) {
    // Qt reads the patterns from the last parentheses of each entry, separated by blanks, so a
    // description's own "(*.jpg;*.bmp)" gives way to the pair's patterns.
    static const QRegularExpression ownPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = QString(parts.at(i)).remove(ownPatterns).trimmed();
        const QStringList patterns = parts.at(i + 1).split(u';', Qt::SkipEmptyParts);
        if (patterns.isEmpty())
            continue;
        // Both texts are filled in by one arg call, so a "%2" inside a description is not
        // replaced.
        entries.append(QStringLiteral("%1 (%2)").arg(description, patterns.join(u' ')));
    }
    return entries.join(QStringLiteral(";;"));
}

QString TQtOpenDialogRunner::Run(QWidget* owner, const TOpenDialog& dialog) {
    QFileDialog box(owner, dialog.Title, dialog.InitialDir, TOpenDialog::QtFilter(dialog.Filter));
    box.setAcceptMode(QFileDialog::AcceptOpen);
    box.setFileMode(dialog.FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (box.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = box.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

QString TScriptedOpenDialogs::Run(QWidget*, const TOpenDialog& dialog) {
    // A copy taken before Execute stores the answer, so its FileName is still the one from before
    // this run.
    Shown.push_back(dialog);
    if (answers.empty())
        return QString();
    const QString answer = answers.front();
    answers.pop_front();
    return answer;
}

} // namespace platform
