#pragma once

#include "tests/common/ChildServer.h"

#include <QByteArray>
#include <QString>
#include <QTcpSocket>

// The loopback thermal printer (escpos_printer.py): takes ESC/POS on its raw port, keeps the
// bytes, and answers status requests with the state the test sets.
class TTestPrinter {
public:
    TTestPrinter()
        : process(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(KALVIO_SOURCE_DIR "/tests/common/escpos_printer.py")}),
          port(process.Port()) {}
    TTestPrinter(const TTestPrinter&) = delete;
    TTestPrinter& operator=(const TTestPrinter&) = delete;

    bool IsRunning() const { return port > 0; }
    int Port() const { return port; }
    QString Address() const { return QStringLiteral("socket://127.0.0.1:%1").arg(port); }

    // "paper-out", "near-end,drawer-open", "ready", ...
    bool SetState(const QString& flags) const { return Ask("STATE " + flags.toLatin1()) == "OK"; }
    // Every byte received so far.
    QByteArray Bytes() const { return QByteArray::fromHex(Ask("BYTES")); }
    bool Clear() const { return Ask("CLEAR") == "OK"; }

private:
    QByteArray Ask(const QByteArray& command) const {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        if (!socket.waitForConnected(5000))
            return {};
        socket.write("KALVIO-TEST " + command + "\n");
        QByteArray answer;
        while (!answer.contains('\n') && socket.waitForReadyRead(5000))
            answer += socket.readAll();
        return answer.trimmed();
    }

    TChildServer process;
    int port = 0;
};
