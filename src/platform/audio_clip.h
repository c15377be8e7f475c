#pragma once
// Decoded sound: interleaved signed 16-bit frames at their own rate.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct PcmClip {
    int32_t channels = 0;  // 1 or 2
    int32_t rate = 0;      // frames per second
    std::vector<int16_t> samples;

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

}  // namespace platform
