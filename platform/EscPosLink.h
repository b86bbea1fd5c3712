#pragma once

#include "platform/AppObject.h"
#include "platform/EscPosPrinter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <mutex>
#include <optional>

namespace platform {

// The way to a thermal printer spoken to directly: bytes sent, and its state asked where it
// answers. An address is "socket://host:port" (a network printer's raw port, usually 9100) or
// the name of a CUPS raw queue.
class TEscPosLink {
public:
    virtual ~TEscPosLink() = default;
    // The reason the bytes could not be handed to the printer; empty when they were.
    virtual QString Send(const QString& address, const QByteArray& bytes) = 0;
    // What the printer says of itself, offline when it cannot be reached; none when it does
    // not answer (a CUPS queue never does, nor a printer without the real-time status).
    virtual std::optional<TEscPosStatus> AskStatus(const QString& address) = 0;
};

// The link in force: a test's, else the program's. Safe on any thread.
TEscPosLink& EscPosLink();

// Host and port of a "socket://" address; none for a queue name.
struct TSocketAddress {
    QString Host;
    quint16 Port = 9100;
};
std::optional<TSocketAddress> SocketAddressOf(const QString& address);

// The program's: a TCP connection of its own for each job or question, so any thread may use
// it; a queue's bytes go through /usr/bin/lp unchanged ("-o raw").
class TDirectEscPosLink : public TEscPosLink {
public:
    // How long a printer may take to accept the connection, each status answer, and the job.
    static constexpr int ConnectMs = 3000;
    static constexpr int AnswerMs = 1000;
    static constexpr int WriteMs = 10000;

    QString Send(const QString& address, const QByteArray& bytes) override;
    std::optional<TEscPosStatus> AskStatus(const QString& address) override;
};

// For tests: installs itself while it lives, keeps what is sent and answers with Status and
// Refusal. Safe on any thread.
class TRecordingEscPosLink : public TEscPosLink {
public:
    struct TSent {
        QString Address;
        QByteArray Bytes;
    };

    QString Send(const QString& address, const QByteArray& bytes) override;
    std::optional<TEscPosStatus> AskStatus(const QString& address) override;

    QList<TSent> Sent() const;
    void SetStatus(const std::optional<TEscPosStatus>& status);
    void SetRefusal(const QString& refusal);

private:
    mutable std::mutex lock;
    QList<TSent> sent;
    std::optional<TEscPosStatus> status;
    QString refusal;
    ScopedAppObject<TEscPosLink> installed{*this};
};

} // namespace platform
