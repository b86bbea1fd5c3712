#pragma once

#include "platform/AppObject.h"

#include <QDateTime>

namespace platform {

// The time of day as the terminal sees it: the daily update check measures a day with it.
class TClock {
public:
    virtual ~TClock() = default;
    virtual QDateTime Now() = 0;
};

// The clock in force: the system's, unless a test installed a fixed one.
TClock& Clock();
inline QDateTime Now() {
    return Clock().Now();
}

class TSystemClock : public TClock {
public:
    QDateTime Now() override { return QDateTime::currentDateTime(); }
};

// For tests: installs itself while it lives and shows the time it is set to, so a test can
// let a day pass in no time.
class TFixedClock : public TClock {
public:
    explicit TFixedClock(const QDateTime& time = QDateTime(QDate(2024, 3, 1), QTime(9, 0)));

    QDateTime Now() override { return time; }
    void Set(const QDateTime& now) { time = now; }
    void AdvanceSeconds(qint64 seconds) { time = time.addSecs(seconds); }

private:
    QDateTime time;
    ScopedAppObject<TClock> installed{*this};
};

} // namespace platform
