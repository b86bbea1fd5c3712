#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <atomic>

// Limits that keep a dead or stalled server from freezing the counter.
struct THttpLimits {
    static constexpr int DefaultTotalSeconds = 120;
    static constexpr qsizetype DefaultMaxReplyBytes = 32 * 1024 * 1024;

    int ConnectSeconds = 15;                // a connection that cannot be made in this time fails
    int StallSeconds = 60;                  // a transfer that receives nothing for this long fails
    int TotalSeconds = DefaultTotalSeconds; // limit of a whole request, redirects included
    qsizetype MaxReplyBytes = DefaultMaxReplyBytes; // a longer reply is a failure
    // Set from another thread, it ends the transfer at once (the agent gave up on a read).
    const std::atomic<bool>* Cancel = nullptr;

    // The whole-request limit of the parameters file's TIMEOUT: itself when above 0, else
    // the default, so that no request can hold the counter for ever.
    static int TotalFor(int timeoutSeconds) {
        return timeoutSeconds > 0 ? timeoutSeconds : DefaultTotalSeconds;
    }
};

struct THttpOutcome {
    bool Ok = false;
    // The request may have reached the server: set once a connection was made, so a failure
    // after it leaves the server's side unknown. Never set when the connection itself failed.
    bool Sent = false;
    QString Body;         // decoded with the charset the server declares (UTF-8 when none)
    QByteArray Bytes;     // the body as it came, when asked for as bytes (Body stays empty)
    QString ContentType;  // as the server declared it
    QString ErrorMessage; // the client's failure text when !Ok
};

// Sees a reply's body while it arrives, on the transfer's thread: work on it can be done while
// the bytes are fresh in the cache and more are on their way.
class THttpBodyReader {
public:
    virtual ~THttpBodyReader() = default;
    // A body begins; one of a redirect is not the reply, so each starts afresh.
    virtual void Begin() = 0;
    // The body's length as the server announced it, before its first bytes (not called when
    // it announced none).
    virtual void Announced(qsizetype bytes) = 0;
    // The body as received so far; it may have moved since the last call.
    virtual void Arrived(QByteArrayView bodySoFar) = 0;
};

// One synchronous HTTP(S) request through libcurl, on a fresh connection that is closed
// afterwards. TLS 1.2 or newer with certificate chain and host name checks; no cookies; an
// HTTP error status is a failure. Redirects are followed only to the same scheme, host and
// port: a form may carry a password, which must never travel to another server or in clear.
class THttpTransport {
public:
    // How the reply's body is handed over: decoded into Body, or as received in Bytes (a
    // package, or a page the caller reads as UTF-8 itself).
    enum class TBody { Text, Bytes };

    THttpOutcome Get(const QString& url, const THttpLimits& limits, TBody kind = TBody::Text,
                     THttpBodyReader* reader = nullptr) const;
    THttpOutcome PostForm(const QString& url, const QByteArray& body, const THttpLimits& limits,
                          TBody kind = TBody::Text, THttpBodyReader* reader = nullptr) const;

    static QString DecodeBody(const QByteArray& bytes, const QString& contentType);
    // Whether the body reads as it is as UTF-8 (declared so or not declared, and valid), with
    // any byte-order mark removed; DecodeBody would give the same text. A body known to be
    // ASCII alone is not checked again.
    static bool AsUtf8(QByteArray& bytes, const QString& contentType, bool knownAscii = false);

    // Whether a redirect from one address to the other stays on the same origin.
    static bool SameOrigin(const QString& from, const QString& to);

private:
    static constexpr int MaxRedirects = 10;

    THttpOutcome Perform(const QString& url, const QByteArray* postBody, const THttpLimits& limits,
                         TBody kind, THttpBodyReader* reader) const;
};
