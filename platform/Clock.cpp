/*
 * Picks the clock in force, an installed one before the system's own.
 */
#include "platform/Clock.h"

#include "platform/AppObject.h"

namespace platform {
namespace {} // namespace

TClock& Clock() {
    return InForce<TClock, TSystemClock>();
}

TFixedClock::TFixedClock(const QDateTime& time) : time(time) {}

} // namespace platform
