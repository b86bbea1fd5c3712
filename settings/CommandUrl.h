#pragma once

#include <QString>

// The URL of a server command, from the server addresses the main window installed.
QString CommandUrl(const QString& command);
