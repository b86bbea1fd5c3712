/*
 * Starts the demo server in a folder of its own and writes configuration files there that point to
 * it. The process is started first, since the port is known only once the server has named it.
 * Database, log and configuration share the folder, which therefore has to be initialised before
 * the process.
 */
#include "tests/common/DemoServer.h"

#include <QFile>
#include <QRegularExpression>

namespace {

const char* ServerScript = KALVIO_SOURCE_DIR "/tools/demo-server/demo_server.py";
const char* ConfigFolder = KALVIO_SOURCE_DIR "/config/";

} // namespace

namespace {

// Port 0 lets the system pick a free port, so several test runs can work side by side.
QStringList ServerArguments(const QString& database, const QStringList& extraArguments) {
    return QStringList{QString::fromUtf8(ServerScript), QStringLiteral("--port"),
                       QStringLiteral("0"), QStringLiteral("--db"), database} +
           extraArguments;
}

} // namespace

// Its error output to a file: one line per request, read by Log().
TDemoServer::TDemoServer(const QStringList& extraArguments)
    : process(QStringLiteral("/usr/bin/python3"),
              ServerArguments(folder.filePath(QStringLiteral("demo.sqlite")), extraArguments),
              folder.filePath(QStringLiteral("server.log"))),
      port(process.Port()) {
    if (port > 0)
        WriteConfiguration();
}

TDemoServer::~TDemoServer() = default;

QString TDemoServer::Origin() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

QString TDemoServer::Log() const {
    QFile file(folder.filePath(QStringLiteral("server.log")));
    // An unreadable log gives empty text, so a search in it finds nothing.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TDemoServer::WriteConfiguration() const {
    QFile::copy(QString::fromUtf8(ConfigFolder) + "Kalvio40.ini",
                folder.filePath(QStringLiteral("Kalvio40.ini")));
    QFile source(QString::fromUtf8(ConfigFolder) + "MerrowParams.ini");
    if (!source.open(QIODevice::ReadOnly))
        return;
    QString params = QString::fromUtf8(source.readAll());
    // The pattern stops before the line break, so the other parameters and the line endings stay
    // as they were.
    params.replace(QRegularExpression(QStringLiteral("SCRIPT_HOST_NAME=[^\r\n]*")),
                   QStringLiteral("SCRIPT_HOST_NAME=127.0.0.1:%1").arg(port));
    QFile target(folder.filePath(QStringLiteral("MerrowParams.ini")));
    if (target.open(QIODevice::WriteOnly))
        target.write(params.toUtf8());
}
