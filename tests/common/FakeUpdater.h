#pragma once

#include "comms/UpdateExit.h"
#include "platform/Process.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

// Stands in for a package's "Updater.exe" in a recording launcher: started with
// "--install VERSION" and asked to end with Installed, it does what the real one does (the
// package file beside it names the new version); changesVersion false plays an updater that
// says so without having done it.
inline auto FakeUpdater(TUpdateExit exit, bool changesVersion = true) {
    return [exit, changesVersion](const QString& program, const QStringList& arguments) {
        if (exit == TUpdateExit::Installed && changesVersion && arguments.size() == 2 &&
            arguments[0] == QLatin1String("--install")) {
            QFile ini(QFileInfo(program).absolutePath() + QStringLiteral("/uninstall.ini"));
            if (ini.open(QIODevice::ReadOnly)) {
                QString text = QString::fromUtf8(ini.readAll());
                ini.close();
                text.replace(QRegularExpression(QStringLiteral("AppVersion=[^\\r\\n]*")),
                             QStringLiteral("AppVersion=") + arguments[1]);
                if (ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    ini.write(text.toUtf8());
            }
        }
        return platform::TProcessResult{true, 0, int(exit)};
    };
}
