#pragma once
// IMA ADPCM in the block layout of WAV files and of the music ".raw" files:
// each block starts with one header per channel (16-bit predictor, step
// index, a spare byte) whose predictor is the block's first frame; then the
// channels take turns with four bytes (eight nibbles, low nibble first) each.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Frames one block of blockBytes decodes to; 0 when the size cannot be a
// block for that many channels.
size_t imaAdpcmFramesPerBlock(size_t blockBytes, int32_t channels);

// Frames that the first `bytes` bytes of a block hold (the header frame and
// every whole group of nibbles); for a full block this is the block's count.
size_t imaAdpcmFramesInPart(size_t bytes, size_t blockBytes, int32_t channels);

// Decodes whole and partial blocks: a short last block gives only the
// frames its bytes hold. Appends interleaved frames to out. False when the
// block size does not suit the channel count.
bool decodeImaAdpcm(const uint8_t* data, size_t bytes, int32_t channels, size_t blockBytes,
                    std::vector<int16_t>& out);

// Decodes exactly one block (blockBytes long) into out, which has room for
// imaAdpcmFramesPerBlock frames.
void decodeImaAdpcmBlock(const uint8_t* block, size_t blockBytes, int32_t channels, int16_t* out);

// The encoder's side of one nibble: new predictor and step index. Shared
// with the fixture writers so both sides quantise alike.
struct ImaAdpcmState {
    int32_t predictor = 0;
    int32_t stepIndex = 0;
};
int16_t imaAdpcmExpand(ImaAdpcmState& state, uint8_t nibble);
int32_t imaAdpcmStepSize(int32_t stepIndex);

}  // namespace platform
