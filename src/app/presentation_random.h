#pragma once
// Randomness for what one machine shows or plays (music choice, sound
// variants, view effects). The simulation's own table must not be drawn
// from for these: how often they draw depends on the local view, and the
// machines of a network game would drift apart.
#include <cstdint>

class PresentationRandom {
public:
    void seed(uint32_t value) { state_ = value != 0 ? value : DEFAULT_SEED; }
    // The next value, 0 to 2^31 - 1.
    uint32_t next() {
        // xorshift32: no state to share, no library to depend on.
        uint32_t x = state_;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        state_ = x;
        return x >> 1;
    }
    void reset() { state_ = DEFAULT_SEED; }

private:
    static constexpr uint32_t DEFAULT_SEED = 0x2545F491u;
    uint32_t state_ = DEFAULT_SEED;
};

extern PresentationRandom gPresentationRandom;
