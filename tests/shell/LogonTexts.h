#pragma once

#include <QString>

// Text 13 as the demo server and the tests' own text tables word it.
inline const QString Failed13 =
    QStringLiteral("Login failed. Please check your user name and password.");
