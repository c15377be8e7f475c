#pragma once
// The music ".raw" files: no header, IMA ADPCM in 1024-byte blocks, 16-bit
// stereo at 22,050 frames per second.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/audio_clip.h"

namespace platform {

constexpr int32_t RAW_MUSIC_RATE = 22050;
constexpr int32_t RAW_MUSIC_CHANNELS = 2;
constexpr size_t RAW_MUSIC_BLOCK_BYTES = 1024;

// Bytes rounded up to whole blocks, as the music feed hands them over.
inline size_t rawMusicPaddedBytes(size_t bytes) {
    return (bytes + RAW_MUSIC_BLOCK_BYTES - 1) / RAW_MUSIC_BLOCK_BYTES * RAW_MUSIC_BLOCK_BYTES;
}

// The whole file as the music feed plays it: a short last block is filled
// with zeros to a whole block. nullptr for an empty file.
std::shared_ptr<const PcmClip> decodeRawMusic(const uint8_t* bytes, size_t size);

}  // namespace platform
