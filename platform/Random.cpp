/*
 * Draws bounded pseudo-random integers from a 32-bit generator, seeded from the clocks or, for
 * tests, from a fixed seed behind a queue of chosen values.
 */
#include "platform/Random.h"

#include "platform/AppObject.h"

#include <chrono>

namespace platform {
namespace {

uint32_t ClockSeed() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() ^
                       std::chrono::system_clock::now().time_since_epoch().count();
    // Folds the high half into the low one, so both affect the seed.
    return uint32_t(ticks) ^ uint32_t(uint64_t(ticks) >> 32);
}

// The program's generator, seeded from the clock once per run.
class TPerRunRandom : public TLcgRandom {
public:
    TPerRunRandom() : TLcgRandom(ClockSeed()) {}
};

} // namespace

TRandomSource& RandomSource() {
    return InForce<TRandomSource, TPerRunRandom>();
}

int TLcgRandom::Random(int n) {
    // Unsigned arithmetic wraps modulo 2^32. The seed advances even when n is refused.
    seed = seed * 0x08088405u + 1u;
    if (n <= 0)
        return 0;
    // Scales the seed to the range: 0x80000000 with n = 10 gives 5.
    return int((uint64_t(seed) * uint64_t(n)) >> 32);
}

TFixedRandom::TFixedRandom(uint32_t seed) : generator(seed) {}

int TFixedRandom::Random(int n) {
    // Returns before the queue is touched, so a queued value is kept for the next valid draw.
    if (n <= 0)
        return 0;
    if (queued.empty())
        return generator.Random(n);
    const int value = queued.front();
    queued.pop_front();
    // Adding n brings negatives into range: -3 with n = 10 gives 7.
    return ((value % n) + n) % n;
}

} // namespace platform
