/*
 * Carries out one GET or form POST through libcurl and reports it as a THttpOutcome. Both public
 * calls meet in Perform, which owns the handle and the clock and loops over redirects, while
 * PerformHop sets the handle up anew and runs a single request. During that request libcurl calls
 * back into AppendBody, WatchCommentary and CheckCancel, which work on the hop's TReceived and the
 * caller's cancel flag. Perform then turns the hop's result into an error text, a next address or
 * the body handed over.
 */
#include "comms/HttpTransport.h"

#include "comms/CurlLibrary.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <algorithm>
#include <memory>

namespace {

// The library's functions; called only once Perform has found it loaded.
const TCurlLibrary& CurlApi() {
    return *TCurlLibrary::Get();
}

// The reply as it arrives, refused past its limit.
struct TReceived {
    CURL* Curl = nullptr;
    QByteArray Bytes;
    // Perform must set this before a transfer: with 0, the first byte of a body is already too
    // many.
    qsizetype Limit = 0;
    bool TooLong = false;
    // More bytes came than the reply's Content-Length announced: libcurl keeps the announced
    // length and says so only in its commentary, yet such a reply cannot be told whole.
    bool Excess = false;
    THttpBodyReader* Reader = nullptr;
};

constexpr long ReceiveBufferBytes = 256 * 1024;

// libcurl's write callback, run for each piece of the body; returning anything but the piece's
// size ends the transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* target) {
    auto* received = static_cast<TReceived*>(target);
    const size_t n = size * count;
    // Tested before appending, so Bytes never grows past Limit; a body of exactly Limit bytes
    // still passes.
    if (received->Bytes.size() + qsizetype(n) > received->Limit) {
        received->TooLong = true;
        return 0; // libcurl ends the transfer with a write error
    }
    if (received->Bytes.isEmpty()) {
        // A body of megabytes is received into one buffer instead of being moved as it grows.
        curl_off_t announced = -1;
        CurlApi().EasyGetinfo(received->Curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        // The length is -1 when the server announced none. One above Limit reserves nothing, so a
        // false header cannot claim the memory.
        if (announced > 0 && announced <= received->Limit) {
            received->Bytes.reserve(qsizetype(announced));
            if (received->Reader)
                received->Reader->Announced(qsizetype(announced));
        }
    }
    received->Bytes.append(data, qsizetype(n));
    if (received->Reader)
        received->Reader->Arrived(received->Bytes);
    return n;
}

// libcurl's commentary of a transfer, read only for its note of bytes beyond the announced length.
int WatchCommentary(CURL*, curl_infotype type, char* text, size_t size, void* target) {
    // The match rests on libcurl's own wording: were the note phrased otherwise, Excess would stay
    // false. The text has no guaranteed terminator, hence the view with its size.
    static constexpr QByteArrayView ExcessNote("Excess found");
    if (type == CURLINFO_TEXT && QByteArrayView(text, qsizetype(size)).startsWith(ExcessNote))
        static_cast<TReceived*>(target)->Excess = true;
    return 0;
}

// Whether the body received is the length its Content-Length announced (when it announced one).
bool AsAnnounced(CURL* c) {
    curl_off_t announced = -1;
    curl_off_t received = 0;
    CurlApi().EasyGetinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    CurlApi().EasyGetinfo(c, CURLINFO_SIZE_DOWNLOAD_T, &received);
    // With 1000 bytes announced and 900 received this is false; without an announcement there is
    // nothing to compare and it is true.
    return announced < 0 || announced == received;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { CurlApi().EasyCleanup(curl); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { CurlApi().SlistFreeAll(list); }
};

// Failures that leave the request unsent: no connection, or no secure one, was made.
bool NeverSent(CURL* c, CURLcode result) {
    // These codes settle the matter by themselves; for the rest the handle's own figures decide.
    switch (result) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_NOTFOUND:
        return true;
    default: {
        long requestBytes = 0;
        CurlApi().EasyGetinfo(c, CURLINFO_REQUEST_SIZE, &requestBytes);
        curl_off_t connected = 0;
        CurlApi().EasyGetinfo(c, CURLINFO_PRETRANSFER_TIME_T, &connected);
        // A timeout while still connecting leaves both at 0, so nothing was sent. A timeout while
        // waiting for the answer has request bytes counted, and the request may have been acted
        // on.
        return requestBytes == 0 && connected == 0;
    }
    }
}

// A non-zero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which Perform reports as a
// cancelled request.
int CheckCancel(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

// One request of a chain of redirects.
struct THop {
    CURLcode Result = CURLE_OK;
    bool Sent = false;
    // Status, Location and ContentType are filled only when Result is CURLE_OK.
    long Status = 0;
    QString Location;
    QString ContentType;
    QString Error;
};

} // namespace

THttpOutcome THttpTransport::Get(const QString& url, const THttpLimits& limits, TBody kind,
                                 THttpBodyReader* reader) const {
    return Perform(url, nullptr, limits, kind, reader);
}

THttpOutcome THttpTransport::PostForm(const QString& url, const QByteArray& body,
                                      const THttpLimits& limits, TBody kind,
                                      THttpBodyReader* reader) const {
    // The pointer is what marks a POST, so an empty body is still posted.
    return Perform(url, &body, limits, kind, reader);
}

namespace {

// The charset a Content-Type declares, or an empty text.
QString DeclaredCharset(const QString& contentType) {
    // The value may be quoted: both charset=utf-8 and charset="utf-8" give utf-8.
    static const QRegularExpression charsetPattern(
        QStringLiteral(R"(charset\s*=\s*"?([A-Za-z0-9._:-]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = charsetPattern.match(contentType);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

// On false the bytes are left untouched, so the caller can still pass them to DecodeBody.
bool THttpTransport::AsUtf8(QByteArray& bytes, const QString& contentType, bool knownAscii) {
    const QString charset = DeclaredCharset(contentType);
    if (!charset.isEmpty() && charset.compare(u"utf-8", Qt::CaseInsensitive) != 0 &&
        charset.compare(u"utf8", Qt::CaseInsensitive) != 0)
        return false;
    if (!knownAscii && !QByteArrayView(bytes).isValidUtf8())
        return false;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return true;
}

QString THttpTransport::DecodeBody(const QByteArray& bytes, const QString& contentType) {
    const QString charset = DeclaredCharset(contentType);
    if (!charset.isEmpty()) {
        QStringDecoder declared(charset.toLatin1().constData(), QStringDecoder::Flag::Stateless);
        // A charset name that Qt does not know falls through to UTF-8.
        if (declared.isValid())
            return declared(bytes);
    }
    // Invalid sequences become U+FFFD: the reply is still read, never rejected whole.
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless)(bytes);
}

bool THttpTransport::SameOrigin(const QString& from, const QString& to) {
    const QUrl a(from), b(to);
    return a.isValid() && b.isValid() && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == QLatin1String("https") ? 443 : 80) ==
               b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

namespace {

THop PerformHop(CURL* c, const QString& url, const QByteArray* postBody, const THttpLimits& limits,
                qint64 remainingMs, TReceived& received) {
    THop hop;
    // Clears the previous hop's options; otherwise a GET that follows a redirected POST would
    // still carry the POST settings.
    CurlApi().EasyReset(c);
    const QByteArray urlBytes = url.toUtf8();
    char errorText[CURL_ERROR_SIZE] = {};

    std::unique_ptr<curl_slist, SlistDeleter> headers;
    const auto addHeader = [&headers](const char* line) {
        // SlistAppend takes the old head and returns the new one, so ownership is released to it
        // and taken back with each line.
        headers.reset(CurlApi().SlistAppend(headers.release(), line));
    };
    addHeader("Accept: text/html, */*");
    addHeader("Accept-Charset: utf-8");
    addHeader("Expect:"); // no 100-continue round trip before a body

    CurlApi().EasySetopt(c, CURLOPT_URL, urlBytes.constData());
    // Any other scheme fails with CURLE_UNSUPPORTED_PROTOCOL, which NeverSent counts as unsent.
    CurlApi().EasySetopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    CurlApi().EasySetopt(c, CURLOPT_FOLLOWLOCATION, 0L); // followed by Perform, within the origin
    CurlApi().EasySetopt(c, CURLOPT_FRESH_CONNECT, 1L);
    CurlApi().EasySetopt(c, CURLOPT_FORBID_REUSE, 1L);
    CurlApi().EasySetopt(c, CURLOPT_USERAGENT, "Mozilla/3.0 (compatible; Indy Library)");
    CurlApi().EasySetopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    CurlApi().EasySetopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    CurlApi().EasySetopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    CurlApi().EasySetopt(c, CURLOPT_PROXY, ""); // no proxy, whatever the environment says
    // Keeps libcurl from using signals for its timeouts, which would not suit a transfer on a
    // worker thread.
    CurlApi().EasySetopt(c, CURLOPT_NOSIGNAL, 1L);
    // A status of 400 or more becomes a failed Result, so Perform never takes an error page for
    // the reply.
    CurlApi().EasySetopt(c, CURLOPT_FAILONERROR, 1L);
    CurlApi().EasySetopt(c, CURLOPT_CONNECTTIMEOUT, long(limits.ConnectSeconds));
    CurlApi().EasySetopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    CurlApi().EasySetopt(c, CURLOPT_LOW_SPEED_TIME, long(limits.StallSeconds));
    // Earlier hops may have used up the time, and libcurl reads 0 as no limit at all: -50 ms left
    // becomes 1 ms, which times out at once.
    CurlApi().EasySetopt(c, CURLOPT_TIMEOUT_MS, long(std::max<qint64>(remainingMs, 1)));
    // Refuses a reply by its announced length; AppendBody catches one that grows too long
    // unannounced.
    CurlApi().EasySetopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.MaxReplyBytes));
    CurlApi().EasySetopt(c, CURLOPT_ERRORBUFFER, errorText);
    CurlApi().EasySetopt(c, CURLOPT_WRITEFUNCTION, AppendBody);
    // A reply of megabytes arrives in a few large reads instead of hundreds of 16 KB ones.
    CurlApi().EasySetopt(c, CURLOPT_BUFFERSIZE, ReceiveBufferBytes);
    CurlApi().EasySetopt(c, CURLOPT_WRITEDATA, &received);
    // The commentary goes to WatchCommentary alone, never to an output.
    CurlApi().EasySetopt(c, CURLOPT_DEBUGFUNCTION, WatchCommentary);
    CurlApi().EasySetopt(c, CURLOPT_DEBUGDATA, &received);
    // Without this libcurl never calls WatchCommentary, and excess bytes would go unnoticed.
    CurlApi().EasySetopt(c, CURLOPT_VERBOSE, 1L);
    if (limits.Cancel) {
        CurlApi().EasySetopt(c, CURLOPT_XFERINFOFUNCTION, CheckCancel);
        CurlApi().EasySetopt(c, CURLOPT_XFERINFODATA,
                             const_cast<std::atomic<bool>*>(limits.Cancel));
        // The progress callback is off by default; CheckCancel runs only with this set to 0.
        CurlApi().EasySetopt(c, CURLOPT_NOPROGRESS, 0L);
    }
    if (postBody) {
        addHeader("Content-Type: application/x-www-form-urlencoded; charset=utf-8");
        CurlApi().EasySetopt(c, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying, so the body must stay unchanged until
        // EasyPerform returns.
        CurlApi().EasySetopt(c, CURLOPT_POSTFIELDS, postBody->constData());
        CurlApi().EasySetopt(c, CURLOPT_POSTFIELDSIZE, long(postBody->size()));
    }
    // Set after the last addHeader, so that a POST's Content-Type is in the list; libcurl does not
    // copy the list, which must outlive EasyPerform.
    CurlApi().EasySetopt(c, CURLOPT_HTTPHEADER, headers.get());

    hop.Result = CurlApi().EasyPerform(c);
    // Worked out before the early returns, so that a failed hop also tells whether the server may
    // have seen it.
    hop.Sent = hop.Result == CURLE_OK || !NeverSent(c, hop.Result);
    if (hop.Result != CURLE_OK) {
        hop.Error =
            QString::fromUtf8(errorText[0] ? errorText : CurlApi().EasyStrerror(hop.Result));
        return hop;
    }
    // Both tests are needed: with 1000 bytes announced and 1010 sent, libcurl counts 1000 and
    // AsAnnounced is satisfied, so only Excess tells. Sent stays true, since the server did
    // answer.
    if (received.Excess || !AsAnnounced(c)) {
        hop.Result = CURLE_PARTIAL_FILE;
        hop.Error = QStringLiteral("The server's reply was not as long as it announced.");
        return hop;
    }
    CurlApi().EasyGetinfo(c, CURLINFO_RESPONSE_CODE, &hop.Status);
    const char* location = nullptr;
    // libcurl gives the target as an absolute address even for a relative Location, which
    // SameOrigin needs. The text belongs to the handle and is copied here before the next reset.
    CurlApi().EasyGetinfo(c, CURLINFO_REDIRECT_URL, &location);
    hop.Location = QString::fromUtf8(location ? location : "");
    const char* contentType = nullptr;
    CurlApi().EasyGetinfo(c, CURLINFO_CONTENT_TYPE, &contentType);
    hop.ContentType = QString::fromLatin1(contentType ? contentType : "");
    return hop;
}

// Rounds down to whole megabytes: 33554432 bytes give 32.
QString MegabytesText(qsizetype bytes) {
    return QString::number(bytes / (1024 * 1024));
}

} // namespace

THttpOutcome THttpTransport::Perform(const QString& url, const QByteArray* postBody,
                                     const THttpLimits& limits, TBody kind,
                                     THttpBodyReader* reader) const {
    THttpOutcome outcome;
    // Must come before the first CurlApi call, which dereferences the same pointer.
    if (!TCurlLibrary::Get()) {
        outcome.ErrorMessage =
            QStringLiteral("The HTTP client could not be started: ") + TCurlLibrary::Failure();
        return outcome;
    }
    std::unique_ptr<CURL, CurlDeleter> curl(CurlApi().EasyInit());
    if (!curl) {
        outcome.ErrorMessage = QStringLiteral("The HTTP client could not be started.");
        return outcome;
    }
    QElapsedTimer clock;
    // One clock covers the whole chain: with a limit of 120 s and 50 s spent on the first hop, the
    // second gets 70 s.
    clock.start();
    const qint64 totalMs = qint64(limits.TotalSeconds) * 1000;
    QString address = url;
    const QByteArray* body = postBody;
    for (int hops = 0;; ++hops) {
        // Fresh for each hop, so a redirect's page neither mixes with the reply nor counts towards
        // its limit.
        TReceived received;
        received.Curl = curl.get();
        received.Limit = limits.MaxReplyBytes;
        received.Reader = reader;
        if (reader)
            reader->Begin();
        const THop hop =
            PerformHop(curl.get(), address, body, limits, totalMs - clock.elapsed(), received);
        // Once true it stays true: if a redirect's target cannot be reached, the first request has
        // still been seen by the server.
        outcome.Sent = outcome.Sent || hop.Sent;
        // Tested before the general failure below, because a body stopped by AppendBody comes back
        // as a mere write error.
        if (received.TooLong || hop.Result == CURLE_FILESIZE_EXCEEDED) {
            outcome.ErrorMessage = QStringLiteral("The server's reply is longer than %1 MB.")
                                       .arg(MegabytesText(limits.MaxReplyBytes));
            return outcome;
        }
        if (hop.Result == CURLE_ABORTED_BY_CALLBACK) {
            outcome.ErrorMessage = QStringLiteral("The request was cancelled.");
            return outcome;
        }
        // libcurl's clock may fire a few milliseconds before ours reaches the limit.
        constexpr qint64 ClockSlackMs = 250;
        // With a limit of 120 s, a timeout at 119.9 s counts as the whole request's. A connection
        // or stall timeout well before that falls through and keeps libcurl's own text.
        if (hop.Result == CURLE_OPERATION_TIMEDOUT && clock.elapsed() + ClockSlackMs >= totalMs) {
            outcome.ErrorMessage = QStringLiteral("The server did not answer within %1 seconds.")
                                       .arg(limits.TotalSeconds);
            return outcome;
        }
        if (hop.Result != CURLE_OK) {
            outcome.ErrorMessage = hop.Error;
            return outcome;
        }
        if (hop.Status < 300 || hop.Status > 399) {
            outcome.Ok = true;
            outcome.ContentType = hop.ContentType;
            if (kind == TBody::Bytes)
                outcome.Bytes = std::move(received.Bytes);
            else
                outcome.Body = DecodeBody(received.Bytes, hop.ContentType);
            return outcome;
        }
        // Compared with the address of this hop; as each step must match, the chain cannot leave
        // the first origin.
        if (hop.Location.isEmpty() || !SameOrigin(address, hop.Location)) {
            outcome.ErrorMessage =
                QStringLiteral("The server sent the request on to another address (%1); it was "
                               "not followed, since only the configured server may receive it.")
                    .arg(hop.Location.isEmpty() ? QStringLiteral("none given") : hop.Location);
            return outcome;
        }
        // With MaxRedirects at 10, nine redirects are followed and the tenth request's redirect
        // ends the chain.
        if (hops + 1 >= MaxRedirects) {
            outcome.ErrorMessage = QStringLiteral("The server redirected the request too often.");
            return outcome;
        }
        // As browsers do: 307 and 308 repeat the request as it was, the others fetch the page.
        if (hop.Status != 307 && hop.Status != 308)
            body = nullptr;
        address = hop.Location;
    }
}
