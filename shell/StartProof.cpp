#include "shell/StartProof.h"

#include <QFile>

void TStartProof::Reached() {
    const QString mark = qEnvironmentVariable("KALVIO_START_MARK");
    if (mark.isEmpty())
        return;
    // Only ever made, never written into: a file of that name already there proves as much.
    QFile file(mark);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        file.close();
}

QString TStartProof::Notice() {
    return qEnvironmentVariable("KALVIO_NOTICE").trimmed();
}
