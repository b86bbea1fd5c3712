#include "platform/Random.h"

#include <chrono>

namespace platform {
namespace {

TRandomSource* installed = nullptr;

uint32_t ClockSeed() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() ^
                       std::chrono::system_clock::now().time_since_epoch().count();
    return uint32_t(ticks) ^ uint32_t(uint64_t(ticks) >> 32);
}

} // namespace

TRandomSource& RandomSource() {
    if (installed)
        return *installed;
    static TLcgRandom perRun(ClockSeed());
    return perRun;
}

int TLcgRandom::Random(int n) {
    seed = seed * 0x08088405u + 1u;
    if (n <= 0)
        return 0;
    return int((uint64_t(seed) * uint64_t(n)) >> 32);
}

TFixedRandom::TFixedRandom(uint32_t seed) : generator(seed), previous(installed) {
    installed = this;
}

TFixedRandom::~TFixedRandom() {
    installed = previous;
}

int TFixedRandom::Random(int n) {
    if (n <= 0)
        return 0;
    if (queued.empty())
        return generator.Random(n);
    const int value = queued.front();
    queued.pop_front();
    return ((value % n) + n) % n;
}

} // namespace platform
