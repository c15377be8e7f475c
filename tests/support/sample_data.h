#pragma once
// Deterministic sample bytes of the shapes stored blocks have, for the
// compression tests, fuzz seeds and benchmarks.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace support {

enum class SampleShape {
    Zeros,
    Text,      // words and line ends
    Noise,     // bytes that do not repeat
    SaveLike,  // runs of one value, small counted records, text and noise mixed
};

std::vector<uint8_t> sampleBytes(SampleShape shape, size_t size, uint32_t seed);
const char* sampleShapeName(SampleShape shape);

}  // namespace support
