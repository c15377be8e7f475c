// The implode stream decoder on any bytes: it stays inside its buffers, and
// whatever it expands our encoder packs and expands back unchanged.
#include <cstdlib>
#include <cstring>

#include "fuzz_target.h"
#include "platform/dcl.h"
#include "support/sample_data.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

constexpr size_t CAPACITY = 1u << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exact-size buffers, so that any write past them is caught. The small
    // one makes the decoder stop at a full destination.
    std::vector<uint8_t> out(CAPACITY);
    const platform::dcl::Result r = platform::dcl::explode(data, size, out.data(), out.size());
    check(r.produced <= CAPACITY);
    // Half the input, rounded down: 9 bytes give a destination of 4, and 0 or 1 byte gives one
    // with no room at all.
    const size_t small = size / 2;
    std::vector<uint8_t> shortOut(small);
    const platform::dcl::Result s = platform::dcl::explode(data, size, shortOut.data(), shortOut.size());
    check(s.produced <= small);
    // Streams that fail stop here, after both runs have had their output counts checked; what
    // follows needs a complete expansion.
    if (r.status != platform::dcl::Status::Ok) return 0;
    check(r.consumed <= size);
    // For an input of 100 bytes, a stream that expands to 50 must also succeed in the small
    // buffer, while one that expands to 51 only has to stay within it.
    if (r.produced <= small) check(s.status == platform::dcl::Status::Ok && s.produced == r.produced);

    for (size_t dict : {1024u, 4096u}) {
        // The 16 extra bytes leave room for a stream even when nothing was produced. The encoder
        // has to fit in this size, since any status but Ok aborts.
        std::vector<uint8_t> packed(r.produced * 2 + 16);
        const auto p = platform::dcl::implode(out.data(), r.produced, packed.data(), packed.size(),
                                              platform::dcl::LiteralMode::Binary, dict);
        check(p.status == platform::dcl::Status::Ok);
        // Exactly the expected length, so the decoder must finish with Ok although its destination
        // is full.
        std::vector<uint8_t> again(r.produced);
        const auto e = platform::dcl::explode(packed.data(), p.produced, again.data(), again.size());
        check(e.status == platform::dcl::Status::Ok && e.produced == r.produced);
        // An empty vector may return a null pointer, which memcmp must not be given even for a
        // length of 0.
        check(r.produced == 0 || std::memcmp(again.data(), out.data(), r.produced) == 0);
    }
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    seeds.push_back({0x00, 0x04, 0x82, 0x24, 0x25, 0x8F, 0x80, 0x7F});
    using support::SampleShape;
    for (SampleShape shape : {SampleShape::Text, SampleShape::SaveLike, SampleShape::Zeros}) {
        const std::vector<uint8_t> raw = support::sampleBytes(shape, 3000, 1);
        for (size_t dict : {1024u, 2048u, 4096u}) {
            for (auto mode : {platform::dcl::LiteralMode::Binary, platform::dcl::LiteralMode::Coded}) {
                FuzzInput packed(raw.size() * 2 + 16);
                const auto r = platform::dcl::implode(raw.data(), raw.size(), packed.data(), packed.size(), mode, dict);
                // Cut to the bytes written, or the seed would end in the unused zeros of the
                // buffer.
                packed.resize(r.produced);
                seeds.push_back(packed);
            }
        }
    }
}
