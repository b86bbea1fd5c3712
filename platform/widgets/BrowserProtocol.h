#pragma once

// What the terminal and its browser program (kalvio-browser) say to each other over the
// browser's standard input and output: one JSON object a line, each naming the view it is for.
//
// terminal -> browser                          browser -> terminal
//   {"view":n,"make":true[,"embed":true]}        {"ready":true}       the browser runs
//   {"view":n,"show":true}                       {"view":n,"window":native window}
//   {"view":n,"size":[width,height]}             {"view":n,"loaded":bool}
//   {"view":n,"go":"http(s) address"}            {"view":n,"ran":k,"value":...}
//   {"view":n,"run":k,"script":"..."}
//   {"view":n,"drop":true}
//
// Where the display can embed one program's window in another's, a view made to be embedded
// names its native window and waits, unshown, until the terminal has taken it into its own
// window and asks it to show; otherwise the view is a window of its own, shown at once.

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <optional>

namespace platform::browser {

inline constexpr QLatin1StringView View{"view"};
inline constexpr QLatin1StringView Make{"make"};
inline constexpr QLatin1StringView Embed{"embed"};
inline constexpr QLatin1StringView Window{"window"};
inline constexpr QLatin1StringView Show{"show"};
inline constexpr QLatin1StringView Size{"size"};
inline constexpr QLatin1StringView Go{"go"};
inline constexpr QLatin1StringView Run{"run"};
inline constexpr QLatin1StringView Script{"script"};
inline constexpr QLatin1StringView Drop{"drop"};
inline constexpr QLatin1StringView Ready{"ready"};
inline constexpr QLatin1StringView Loaded{"loaded"};
inline constexpr QLatin1StringView Ran{"ran"};
inline constexpr QLatin1StringView Value{"value"};

inline QByteArray Line(const QJsonObject& message) {
    return QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n';
}

// A line that is not one JSON object (anything else a library writes) is no message.
inline std::optional<QJsonObject> Read(const QByteArray& line) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// Only web pages are shown: never a file, a script address or anything else a link may name.
inline bool IsWebAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

} // namespace platform::browser
