#pragma once

#include <QHostAddress>
#include <QTcpServer>

// A loopback port that was free a moment ago and has nobody listening: a refused connection.
inline quint16 ClosedLoopbackPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return 1; // port 1 is never served on a test machine
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
