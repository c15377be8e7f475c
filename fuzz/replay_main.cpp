// Stand-in for libFuzzer where it is not available: runs the target's seeds,
// any files named on the command line, and a fixed sequence of mutations of
// the seeds. The mutations are deterministic so a failure repeats.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_target.h"
#include "seed_corpus.h"

namespace {

// A xorshift generator with a fixed, nonzero start: the same draws come in each run, and the state
// cannot fall to zero, where it would stay for good.
struct Rng {
    uint64_t s = 0x9E3779B97F4A7C15ull;
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<uint32_t>(s >> 11);
    }
    // Gives 0 to n - 1. For n of 0 it returns 0 without dividing and without advancing the state.
    uint32_t below(uint32_t n) { return n == 0 ? 0 : next() % n; }
};

// Applies one to four edits in place. On an empty input the edits that need bytes do nothing; only
// the splice can make it grow again.
void mutate(FuzzInput& in, Rng& rng, const std::vector<FuzzInput>& seeds) {
    static const uint8_t kInteresting[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
    int edits = 1 + static_cast<int>(rng.below(4));
    for (int e = 0; e < edits; ++e) {
        switch (rng.below(7)) {
        case 0:  // flip a bit
            if (!in.empty()) in[rng.below(in.size())] ^= static_cast<uint8_t>(1u << rng.below(8));
            break;
        case 1:  // interesting byte
            if (!in.empty()) in[rng.below(in.size())] = kInteresting[rng.below(sizeof kInteresting)];
            break;
        case 2:  // truncate
            // The new length is below the old one, so at least one byte goes and the input may end
            // up empty.
            if (!in.empty()) in.resize(rng.below(in.size()));
            break;
        case 3: {  // interesting 32-bit word
            if (in.size() >= 4) {
                static const uint32_t kWords[] = {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0x10000u, 0xFFFFu};
                uint32_t w = kWords[rng.below(7)];
                // A word of 4 bytes has size - 3 possible starts: with 6 bytes these are 0, 1 and
                // 2, and a word at 2 ends on the last byte.
                size_t at = rng.below(in.size() - 3);
                std::memcpy(&in[at], &w, 4);
            }
            break;
        }
        case 4: {  // duplicate a slice
            // The size is tested before the slice is added, and a slice is no longer than the
            // input, so this edit leaves less than 2 MiB.
            if (!in.empty() && in.size() < (1u << 20)) {
                size_t from = rng.below(in.size());
                size_t len = 1 + rng.below(static_cast<uint32_t>(in.size() - from));
                // The slice is copied out first, since a vector may not insert a range of its own
                // elements into itself.
                FuzzInput slice(in.begin() + from, in.begin() + from + len);
                in.insert(in.begin() + rng.below(in.size() + 1), slice.begin(), slice.end());
            }
            break;
        }
        case 5:  // random byte
            if (!in.empty()) in[rng.below(in.size())] = static_cast<uint8_t>(rng.next());
            break;
        default: {  // splice with another seed
            if (!seeds.empty()) {
                const FuzzInput& other = seeds[rng.below(seeds.size())];
                if (!other.empty()) {
                    // Keeping 0 bytes replaces the input with the other seed's tail; keeping them
                    // all appends that tail.
                    size_t keep = rng.below(in.size() + 1);
                    in.resize(keep);
                    size_t from = rng.below(other.size());
                    in.insert(in.end(), other.begin() + from, other.end());
                }
            }
            break;
        }
        }
    }
}

bool readFile(const char* path, FuzzInput& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

// Runs the named files first, then the seeds, an empty input and the mutations. Only the target's
// seeds are mutated, not the named files. Returns 2 when a file cannot be read.
int main(int argc, char** argv) {
    long iterations = 1000;
    const char* corpusOut = nullptr;
    std::vector<FuzzInput> extra;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--iterations") == 0 && i + 1 < argc) {
            // Text that is not a number gives 0, which runs no mutations.
            iterations = std::strtol(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--write-corpus") == 0 && i + 1 < argc) {
            corpusOut = argv[++i];
        } else {
            FuzzInput in;
            if (!readFile(argv[i], in)) {
                std::fprintf(stderr, "cannot read %s\n", argv[i]);
                return 2;
            }
            extra.push_back(std::move(in));
        }
    }
    // This mode only writes the seeds; named files have been read by now but are not run.
    if (corpusOut) return writeSeedCorpus(corpusOut) ? 0 : 1;
    std::vector<FuzzInput> seeds;
    fuzzSeeds(seeds);
    for (const FuzzInput& in : extra) LLVMFuzzerTestOneInput(in.data(), in.size());
    for (const FuzzInput& in : seeds) LLVMFuzzerTestOneInput(in.data(), in.size());
    LLVMFuzzerTestOneInput(nullptr, 0);
    // The loop below picks from seeds by index, so it needs at least one.
    if (seeds.empty()) return 0;
    Rng rng;
    for (long i = 0; i < iterations; ++i) {
        FuzzInput in = seeds[rng.below(seeds.size())];
        mutate(in, rng, seeds);
        LLVMFuzzerTestOneInput(in.data(), in.size());
    }
    std::printf("replayed %zu seeds and %ld mutations\n", seeds.size(), iterations);
    return 0;
}
