#pragma once

#include <QString>
#include <stdexcept>

// Configuration and platform errors are the only failures raised as exceptions; start-up
// catches them, shows Message and closes the program.
class EKalvioError : public std::runtime_error {
public:
    explicit EKalvioError(const QString& message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

// The text of any failure: an EKalvioError's message, else what() read as UTF-8.
inline QString MessageOf(const std::exception& error) {
    if (const auto* own = dynamic_cast<const EKalvioError*>(&error))
        return own->Message;
    return QString::fromUtf8(error.what());
}
