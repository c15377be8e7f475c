// The run-length blocks of network packets on any bytes: the expansion
// stays inside its destination, and a block it accepts packs back to the
// same bytes.
#include <cstdlib>
#include <cstring>

#include "app/compressor.h"
#include "fuzz_target.h"
#include "support/sample_data.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

constexpr size_t CAPACITY = 8192;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Compressor c;
    std::vector<uint8_t> out(CAPACITY);
    const int32_t n = c.rleUnpack(data, size, out.data(), out.size());
    // -1 means the block was refused and ends the run; 0 is an accepted block that expands to
    // nothing and still goes through the round trip.
    check(n >= -1 && n <= static_cast<int32_t>(CAPACITY));
    if (n < 0) return 0;

    std::vector<uint8_t> packed(Compressor::rlePackBound(static_cast<uint32_t>(n)));
    const uint32_t p = c.rlePack(out.data(), packed.data(), static_cast<uint32_t>(n), packed.size());
    check(p >= Compressor::RLE_HEADER_SIZE);
    std::vector<uint8_t> again(static_cast<size_t>(n));
    // The destination has exactly n bytes, with no slack, so the repacked block must expand to the
    // same length and fit it.
    check(c.rleUnpack(packed.data(), p, again.data(), again.size()) == n);
    // An empty vector may hand out a null pointer, which memcmp must not get even for a length of
    // 0.
    check(n == 0 || std::memcmp(again.data(), out.data(), static_cast<size_t>(n)) == 0);
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    using support::SampleShape;
    Compressor c;
    for (SampleShape shape : {SampleShape::Text, SampleShape::SaveLike, SampleShape::Zeros, SampleShape::Noise}) {
        const std::vector<uint8_t> raw = support::sampleBytes(shape, 2000, 3);
        FuzzInput packed(Compressor::rlePackBound(2000));
        // The buffer starts at the worst-case size and is cut to the bytes rlePack reports.
        packed.resize(c.rlePack(raw.data(), packed.data(), 2000, packed.size()));
        seeds.push_back(packed);
    }
    seeds.push_back({8, 0, 0, 0, 0, 0, 0, 0});
}
