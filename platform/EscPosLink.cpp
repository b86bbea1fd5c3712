/*
 * Carries a job's bytes to a thermal printer, or asks its state, by the route its address selects.
 * A socket URL gets a fresh TCP connection for each call, with blocking waits, so the calling
 * thread is held until the work is done or times out. What does not parse as one is taken for a
 * queue name and handed to lp through a temporary file. The recording link stands in for both
 * routes in tests, one mutex guarding what it keeps.
 */
#include "platform/EscPosLink.h"

#include "platform/Process.h"

#include <QTcpSocket>
#include <QTemporaryFile>
#include <QUrl>

namespace platform {
namespace {

const QString Lp = QStringLiteral("/usr/bin/lp");
constexpr int DefaultRawPort = 9100;

// The reason a connection failed, in the printer's terms.
QString Unreachable(const TSocketAddress& at, const QTcpSocket& socket) {
    return QStringLiteral("The receipt printer at %1:%2 cannot be reached: %3")
        .arg(at.Host)
        .arg(at.Port)
        .arg(socket.errorString());
}

bool Connect(QTcpSocket& socket, const TSocketAddress& at) {
    socket.connectToHost(at.Host, at.Port);
    return socket.waitForConnected(TDirectEscPosLink::ConnectMs);
}

// write() only fills the socket's buffer, so the loop waits until it has drained. WriteMs limits
// each wait for progress, not the whole job: a long receipt may take longer while bytes keep
// moving.
bool WriteAll(QTcpSocket& socket, const QByteArray& bytes) {
    if (socket.write(bytes) != bytes.size())
        return false;
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(TDirectEscPosLink::WriteMs))
            return false;
    return true;
}

QString SendToQueue(const QString& queue, const QByteArray& bytes) {
    QTemporaryFile file;
    // lp opens the file by name, so the bytes must be flushed out of Qt's buffer first. The file
    // is deleted when this function returns, after the command's outcome is known.
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return QStringLiteral("The receipt could not be written for the print queue %1: %2")
            .arg(queue, file.errorString());
    const TCommandOutcome outcome =
        CommandRunner().Run(Lp, {QStringLiteral("-d"), queue, QStringLiteral("-o"),
                                 QStringLiteral("raw"), QStringLiteral("--"), file.fileName()});
    if (outcome.Started && outcome.ExitCode == 0)
        return QString();
    return QStringLiteral("The print queue %1 refused the receipt: %2")
        .arg(queue,
             outcome.Started ? outcome.Output.trimmed() : QStringLiteral("lp did not start"));
}

} // namespace

TEscPosLink& EscPosLink() {
    return InForce<TEscPosLink, TDirectEscPosLink>();
}

std::optional<TSocketAddress> SocketAddressOf(const QString& address) {
    const QUrl url(address.trimmed());
    if (url.scheme() != QStringLiteral("socket") || url.host().isEmpty())
        return std::nullopt;
    return TSocketAddress{url.host(), quint16(url.port(DefaultRawPort))};
}

QString TDirectEscPosLink::Send(const QString& address, const QByteArray& bytes) {
    const std::optional<TSocketAddress> at = SocketAddressOf(address);
    if (!at)
        return SendToQueue(address.trimmed(), bytes);
    QTcpSocket socket;
    if (!Connect(socket, *at) || !WriteAll(socket, bytes))
        return Unreachable(*at, socket);
    socket.disconnectFromHost();
    // The connection may already be down, and then there is nothing to wait for. A timeout here is
    // ignored: the buffer has drained by now, so the job counts as sent.
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(ConnectMs);
    return QString();
}

std::optional<TEscPosStatus> TDirectEscPosLink::AskStatus(const QString& address) {
    const std::optional<TSocketAddress> at = SocketAddressOf(address);
    if (!at)
        return std::nullopt;
    QTcpSocket socket;
    if (!Connect(socket, *at)) {
        TEscPosStatus unreachable;
        unreachable.Offline = true;
        return unreachable;
    }
    QByteArray answers;
    // Each question is answered before the next is sent, which keeps the answers in the order
    // ReadStatus expects. Silence gives no status at all, unlike a failed connection, which counts
    // as offline.
    for (const int n : EscPos::StatusRequests) {
        if (!WriteAll(socket, EscPos::StatusRequest(n)))
            return std::nullopt;
        while (socket.bytesAvailable() < 1)
            if (!socket.waitForReadyRead(AnswerMs))
                return std::nullopt;
        answers += socket.read(1);
    }
    socket.disconnectFromHost();
    return EscPos::ReadStatus(answers);
}

QString TRecordingEscPosLink::Send(const QString& address, const QByteArray& bytes) {
    const std::lock_guard guard(lock);
    // A refused job is not kept, so Sent() lists accepted ones alone.
    if (refusal.isEmpty())
        sent.append({address, bytes});
    return refusal;
}

std::optional<TEscPosStatus> TRecordingEscPosLink::AskStatus(const QString&) {
    const std::lock_guard guard(lock);
    return status;
}

QList<TRecordingEscPosLink::TSent> TRecordingEscPosLink::Sent() const {
    const std::lock_guard guard(lock);
    return sent;
}

void TRecordingEscPosLink::SetStatus(const std::optional<TEscPosStatus>& status) {
    const std::lock_guard guard(lock);
    this->status = status;
}

void TRecordingEscPosLink::SetRefusal(const QString& refusal) {
    const std::lock_guard guard(lock);
    this->refusal = refusal;
}

} // namespace platform
