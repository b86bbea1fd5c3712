#pragma once

#include "platform/AppObject.h"

#include <cstdint>
#include <deque>

namespace platform {

// The pseudo-random source behind session numbers and check numbers.
class TRandomSource {
public:
    virtual ~TRandomSource() = default;
    // An integer from 0 to n - 1; 0 for n <= 0.
    virtual int Random(int n) = 0;
};

// The source in force: a linear congruential generator seeded once per run from the clock,
// unless a test installed its own.
TRandomSource& RandomSource();
inline int Random(int n) {
    return RandomSource().Random(n);
}

// A 32-bit linear congruential generator; the draw is the high part of seed * n.
class TLcgRandom : public TRandomSource {
public:
    explicit TLcgRandom(uint32_t seed) : seed(seed) {}
    int Random(int n) override;

private:
    uint32_t seed;
};

// For tests: installs itself while it lives. Queued values are returned first (reduced
// modulo n), then draws come from a generator with a fixed seed.
class TFixedRandom : public TRandomSource {
public:
    explicit TFixedRandom(uint32_t seed = 1);

    void Queue(int value) { queued.push_back(value); }
    int Random(int n) override;

private:
    std::deque<int> queued;
    TLcgRandom generator;
    ScopedAppObject<TRandomSource> installed{*this};
};

} // namespace platform
