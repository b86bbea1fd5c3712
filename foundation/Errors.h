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
