#include "platform/Clock.h"

namespace platform {
namespace {

TClock* installed = nullptr;

} // namespace

TClock& Clock() {
    if (installed)
        return *installed;
    static TSystemClock system;
    return system;
}

TFixedClock::TFixedClock(const QDateTime& time) : time(time), previous(installed) {
    installed = this;
}

TFixedClock::~TFixedClock() {
    installed = previous;
}

} // namespace platform
