#include "tests/common/DemoServer.h"

#include <QFile>
#include <QRegularExpression>

namespace {

const char* ServerScript = KALVIO_SOURCE_DIR "/tools/demo-server/demo_server.py";
const char* ConfigFolder = KALVIO_SOURCE_DIR "/config/";

} // namespace

TDemoServer::TDemoServer(const QStringList& extraArguments) {
    QStringList arguments = {QString::fromUtf8(ServerScript), QStringLiteral("--port"),
                             QStringLiteral("0"), QStringLiteral("--db"),
                             folder.filePath(QStringLiteral("demo.sqlite"))};
    arguments += extraArguments;
    // To a file: an unread pipe would fill up and stall the server after many requests.
    process.setStandardErrorFile(folder.filePath(QStringLiteral("server.log")));
    process.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!process.waitForStarted(10000))
        return;
    // The first line of output names the port it listens on.
    while (!process.canReadLine() && process.waitForReadyRead(15000)) {
    }
    const QString first = QString::fromUtf8(process.readLine()).trimmed();
    const auto match = QRegularExpression(QStringLiteral("^PORT=(\\d+)$")).match(first);
    if (!match.hasMatch())
        return;
    port = match.captured(1).toInt();
    WriteConfiguration();
}

TDemoServer::~TDemoServer() {
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
    }
}

QString TDemoServer::Origin() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

QString TDemoServer::Log() const {
    QFile file(folder.filePath(QStringLiteral("server.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TDemoServer::WriteConfiguration() const {
    QFile::copy(QString::fromUtf8(ConfigFolder) + "Kalvio40.ini",
                folder.filePath(QStringLiteral("Kalvio40.ini")));
    QFile source(QString::fromUtf8(ConfigFolder) + "MerrowParams.ini");
    if (!source.open(QIODevice::ReadOnly))
        return;
    QString params = QString::fromUtf8(source.readAll());
    params.replace(QRegularExpression(QStringLiteral("SCRIPT_HOST_NAME=[^\r\n]*")),
                   QStringLiteral("SCRIPT_HOST_NAME=127.0.0.1:%1").arg(port));
    QFile target(folder.filePath(QStringLiteral("MerrowParams.ini")));
    if (target.open(QIODevice::WriteOnly))
        target.write(params.toUtf8());
}
