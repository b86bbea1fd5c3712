#pragma once

#include "comms/HttpTransport.h"
#include "tests/common/ChildServer.h"

#include <QRegularExpression>
#include <QString>
#include <QUrl>

// The fault proxy (fault_proxy.py) in front of a server on this machine: requests pass
// through unchanged until a fault is armed for the next request to a path.
class TFaultProxy {
public:
    explicit TFaultProxy(int upstreamPort)
        : process(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(KALVIO_SOURCE_DIR "/tests/common/fault_proxy.py"),
                   QStringLiteral("--upstream"), QString::number(upstreamPort)}),
          port(process.Port()) {}
    TFaultProxy(const TFaultProxy&) = delete;
    TFaultProxy& operator=(const TFaultProxy&) = delete;

    bool IsRunning() const { return port > 0; }
    QString Origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port); }

    // The next request whose path contains pathPart meets the fault, once.
    bool Arm(const QString& kind, const QString& pathPart, const QString& to = {}) const {
        QString url = Origin() + QStringLiteral("/__fault?kind=") + kind +
                      QStringLiteral("&path=") +
                      QString::fromLatin1(QUrl::toPercentEncoding(pathPart));
        if (!to.isEmpty())
            url += QStringLiteral("&to=") + QString::fromLatin1(QUrl::toPercentEncoding(to));
        return THttpTransport().Get(url, THttpLimits()).Body.contains(QStringLiteral("ARMED=1"));
    }
    // How many requests with pathPart in their path reached the server behind.
    int Forwarded(const QString& pathPart) const {
        const QString body = THttpTransport()
                                 .Get(Origin() + QStringLiteral("/__fault/count?path=") +
                                          QString::fromLatin1(QUrl::toPercentEncoding(pathPart)),
                                      THttpLimits())
                                 .Body;
        const auto match = QRegularExpression(QStringLiteral("COUNT=(\\d+)")).match(body);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }

private:
    TChildServer process;
    int port = 0;
};
