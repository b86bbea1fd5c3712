#pragma once

#include <QByteArray>
#include <QString>

// Limits that keep a dead or stalled server from freezing the counter.
struct THttpLimits {
    int ConnectSeconds = 15; // a connection that cannot be made in this time fails
    int StallSeconds = 60;   // a transfer that receives nothing for this long fails
    int TotalSeconds = 0;    // limit of a whole request; 0 = none
};

struct THttpOutcome {
    bool Ok = false;
    QString Body;         // decoded with the charset the server declares (UTF-8 when none)
    QString ErrorMessage; // the client's failure text when !Ok
};

// One synchronous HTTP(S) request through libcurl, on a fresh connection that is closed
// afterwards. TLS 1.2 or newer with certificate chain and host name checks; redirects
// followed (http and https only); no cookies; an HTTP error status is a failure.
class THttpTransport {
public:
    THttpTransport();
    THttpOutcome Get(const QString& url, const THttpLimits& limits) const;
    THttpOutcome PostForm(const QString& url, const QByteArray& body,
                          const THttpLimits& limits) const;

    static QString DecodeBody(const QByteArray& bytes, const QString& contentType);

private:
    THttpOutcome Perform(const QString& url, const QByteArray* postBody,
                         const THttpLimits& limits) const;
};
