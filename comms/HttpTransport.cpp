#include "comms/HttpTransport.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace {

size_t AppendBody(char* data, size_t size, size_t count, void* target) {
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

} // namespace

THttpTransport::THttpTransport() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

THttpOutcome THttpTransport::Get(const QString& url, const THttpLimits& limits) const {
    return Perform(url, nullptr, limits);
}

THttpOutcome THttpTransport::PostForm(const QString& url, const QByteArray& body,
                                      const THttpLimits& limits) const {
    return Perform(url, &body, limits);
}

QString THttpTransport::DecodeBody(const QByteArray& bytes, const QString& contentType) {
    static const QRegularExpression charsetPattern(
        QStringLiteral(R"(charset\s*=\s*"?([A-Za-z0-9._:-]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = charsetPattern.match(contentType);
    if (match.hasMatch()) {
        QStringDecoder declared(match.captured(1).toLatin1().constData(),
                                QStringDecoder::Flag::Stateless);
        if (declared.isValid())
            return declared(bytes);
    }
    // Invalid sequences become U+FFFD: the reply is still read, never rejected whole.
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless)(bytes);
}

THttpOutcome THttpTransport::Perform(const QString& url, const QByteArray* postBody,
                                     const THttpLimits& limits) const {
    THttpOutcome outcome;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        outcome.ErrorMessage = QStringLiteral("The HTTP client could not be started.");
        return outcome;
    }
    CURL* c = curl.get();
    const QByteArray urlBytes = url.toUtf8();
    QByteArray received;
    char errorText[CURL_ERROR_SIZE] = {};

    std::unique_ptr<curl_slist, SlistDeleter> headers;
    const auto addHeader = [&headers](const char* line) {
        headers.reset(curl_slist_append(headers.release(), line));
    };
    addHeader("Accept: text/html, */*");
    addHeader("Accept-Charset: utf-8");
    addHeader("Expect:"); // no 100-continue round trip before a body

    curl_easy_setopt(c, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Mozilla/3.0 (compatible; Indy Library)");
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_PROXY, ""); // no proxy, whatever the environment says
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(limits.ConnectSeconds));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(limits.StallSeconds));
    if (limits.TotalSeconds > 0)
        curl_easy_setopt(c, CURLOPT_TIMEOUT, long(limits.TotalSeconds));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &received);
    if (postBody) {
        addHeader("Content-Type: application/x-www-form-urlencoded; charset=utf-8");
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, postBody->constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(postBody->size()));
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    const CURLcode result = curl_easy_perform(c);
    if (result != CURLE_OK) {
        outcome.ErrorMessage =
            QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(result));
        return outcome;
    }
    const char* contentType = nullptr;
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &contentType);
    outcome.Ok = true;
    outcome.Body = DecodeBody(received, QString::fromLatin1(contentType ? contentType : ""));
    return outcome;
}
