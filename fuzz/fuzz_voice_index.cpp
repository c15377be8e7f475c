// The voice index reader against damaged and hostile files.
#include <cstring>

#include "audio/voice_index.h"
#include "fuzz_target.h"

// An input the reader refuses ends the run quietly. An accepted one must keep its counts and
// variant numbers within the limits and come back from the writer unchanged; a trap stops the
// process otherwise.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static VoiceIndex index;
    if (readVoiceIndex(data, size, &index) != VoiceIndexError::None) return 0;
    // What is accepted holds together and writes back byte for byte.
    for (const auto& row : index.entries) {
        for (const VoiceIndexEntry& entry : row) {
            if (entry.variantCount > VOICE_VARIANTS_MAX || entry.playCount > VOICE_PLAY_COUNT_MAX) __builtin_trap();
            for (int32_t i = 0; i < entry.variantCount; ++i) {
                if (entry.variants[i] > VOICE_VARIANTS_MAX) __builtin_trap();
            }
        }
    }
    std::vector<uint8_t> again = writeVoiceIndex(index);
    // The sizes are compared first, so memcmp runs only when both buffers hold size bytes.
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0) __builtin_trap();
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    static VoiceIndex index;
    seeds.push_back(writeVoiceIndex(index));
    // Three variants are in use here: the first keeps its initial value, the others are 1 and 26.
    index.entries[1][33].variantCount = 3;
    index.entries[1][33].variants[1] = 1;
    index.entries[1][33].variants[2] = 26;
    index.entries[20][139].playCount = 250;
    index.entries[20][139].variantCount = 1;
    seeds.push_back(writeVoiceIndex(index));
    std::vector<uint8_t> shortFile = seeds.back();
    shortFile.resize(100);
    seeds.push_back(shortFile);
}
