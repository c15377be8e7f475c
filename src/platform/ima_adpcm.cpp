/*
 * Turns 4-bit IMA ADPCM nibbles into 16-bit samples, one block at a time. decodeImaAdpcm splits
 * the data into blocks, grows the output once and hands each block to decodeImaAdpcmBlock, which
 * seeds a state per channel from the headers and feeds the nibbles to imaAdpcmExpand. A block
 * reseeds its states, so nothing carries over from the block before. The frame-count functions
 * hold the size arithmetic, and decodeImaAdpcm stops on a zero from them before any block is read.
 */
#include "platform/ima_adpcm.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

const int8_t kIndexStep[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

const int16_t kStepSize[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

constexpr size_t HEADER_BYTES = 4;
constexpr size_t GROUP_BYTES = 4;  // eight nibbles of one channel

}  // namespace

// The caller must pass a stepIndex within 0 to 88; the clamp at the end keeps it there for the
// next call. From predictor 0 and index 0, nibble 7 gives step 7, diff 0 + 1 + 3 + 7 = 11,
// predictor 11 and index 8.
int16_t imaAdpcmExpand(ImaAdpcmState& state, uint8_t nibble) {
    int32_t step = kStepSize[state.stepIndex];
    // Each shift drops its own fraction, so one multiplication would not give the same samples: 7
    // * 15 / 8 is 13, not 11.
    int32_t diff = step >> 3;
    if (nibble & 1) diff += step >> 2;
    if (nibble & 2) diff += step >> 1;
    if (nibble & 4) diff += step;
    int32_t predictor = (nibble & 8) ? state.predictor - diff : state.predictor + diff;
    state.predictor = std::clamp(predictor, -32768, 32767);
    state.stepIndex = std::clamp(state.stepIndex + kIndexStep[nibble & 15], 0, 88);
    return static_cast<int16_t>(state.predictor);
}

int32_t imaAdpcmStepSize(int32_t stepIndex) { return kStepSize[std::clamp(stepIndex, 0, 88)]; }

size_t imaAdpcmFramesPerBlock(size_t blockBytes, int32_t channels) {
    if (channels < 1 || channels > 2) return 0;
    size_t ch = static_cast<size_t>(channels);
    size_t header = HEADER_BYTES * ch;
    // The first test also keeps the unsigned subtraction from wrapping. A mono block of 36 bytes
    // has 32 / 4 = 8 groups and so 1 + 64 = 65 frames.
    if (blockBytes <= header || (blockBytes - header) % (GROUP_BYTES * ch) != 0) return 0;
    return 1 + (blockBytes - header) / (GROUP_BYTES * ch) * 8;
}

size_t imaAdpcmFramesInPart(size_t bytes, size_t blockBytes, int32_t channels) {
    if (imaAdpcmFramesPerBlock(blockBytes, channels) == 0) return 0;
    size_t ch = static_cast<size_t>(channels);
    bytes = std::min(bytes, blockBytes);
    if (bytes < HEADER_BYTES * ch) return 0;
    // The division drops an unfinished group: 11 mono bytes hold one whole group, so 9 frames.
    return 1 + (bytes - HEADER_BYTES * ch) / (GROUP_BYTES * ch) * 8;
}

void decodeImaAdpcmBlock(const uint8_t* block, size_t blockBytes, int32_t channels, int16_t* out) {
    size_t ch = static_cast<size_t>(channels);
    ImaAdpcmState state[2];
    for (size_t c = 0; c < ch; ++c) {
        const uint8_t* h = block + HEADER_BYTES * c;
        state[c].predictor = static_cast<int16_t>(h[0] | (h[1] << 8));
        // A step index beyond the table comes only from a damaged file.
        state[c].stepIndex = std::min<int32_t>(h[2], 88);
        out[c] = static_cast<int16_t>(state[c].predictor);
    }
    size_t groups = (blockBytes - HEADER_BYTES * ch) / (GROUP_BYTES * ch);
    const uint8_t* p = block + HEADER_BYTES * ch;
    int16_t* frames = out + ch;  // after the header frame
    for (size_t g = 0; g < groups; ++g) {
        for (size_t c = 0; c < ch; ++c) {
            // Output is interleaved, so a channel writes every ch-th sample from its own offset.
            int16_t* o = frames + g * 8 * ch + c;
            for (size_t b = 0; b < GROUP_BYTES; ++b) {
                uint8_t byte = *p++;
                o[(2 * b) * ch] = imaAdpcmExpand(state[c], byte & 15);
                o[(2 * b + 1) * ch] = imaAdpcmExpand(state[c], byte >> 4);
            }
        }
    }
}

bool decodeImaAdpcm(const uint8_t* data, size_t bytes, int32_t channels, size_t blockBytes,
                    std::vector<int16_t>& out) {
    size_t perBlock = imaAdpcmFramesPerBlock(blockBytes, channels);
    if (perBlock == 0) return false;
    size_t ch = static_cast<size_t>(channels);
    size_t whole = bytes / blockBytes;
    size_t tail = bytes % blockBytes;
    size_t tailFrames = imaAdpcmFramesInPart(tail, blockBytes, channels);
    size_t start = out.size();
    // Resizing may move the storage, so the write pointer is taken only afterwards.
    out.resize(start + (whole * perBlock + tailFrames) * ch);
    int16_t* o = out.data() + start;
    for (size_t b = 0; b < whole; ++b) {
        decodeImaAdpcmBlock(data + b * blockBytes, blockBytes, channels, o);
        o += perBlock * ch;
    }
    if (tailFrames != 0) {
        // The block decoder reads a full block, so the tail is padded with zeros and decoded
        // aside; only the frames its own bytes hold are copied out.
        std::vector<uint8_t> padded(blockBytes, 0);
        std::memcpy(padded.data(), data + whole * blockBytes, tail);
        std::vector<int16_t> frames(perBlock * ch);
        decodeImaAdpcmBlock(padded.data(), blockBytes, channels, frames.data());
        std::memcpy(o, frames.data(), tailFrames * ch * sizeof(int16_t));
    }
    return true;
}

}  // namespace platform
