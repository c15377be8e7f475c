#pragma once
// Word sums of several buffers at once. A sum's steps each wait for the one
// before (Geometry::checksumWords), but the sums of different items do not
// wait for each other: four of them taken side by side go nearly four times
// as fast, each equal to the sum taken alone.
#include <cstdint>

constexpr int32_t SIDE_BY_SIDE_SUMS = 4;

struct SumSource {
    const uint8_t* data = nullptr;
    int32_t bytes = 0;
    uint32_t mask = 0xFFFFFFFFu;
};

// out[i] = Geometry::checksumWordsMasked(sources[i].bytes, sources[i].data,
// sources[i].mask) for i below count (at most SIDE_BY_SIDE_SUMS).
void sumSideBySide(const SumSource* sources, int32_t count, uint32_t* out);
