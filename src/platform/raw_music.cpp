/*
 * Turns a headerless music file into one shared clip of decoded samples, zero-filling its last
 * block.
 */
#include "platform/raw_music.h"

#include <cstring>
#include <vector>

#include "platform/ima_adpcm.h"

namespace platform {

std::shared_ptr<const PcmClip> decodeRawMusic(const uint8_t* bytes, size_t size) {
    if (bytes == nullptr || size == 0) return nullptr;
    // 1500 bytes give a 2048-byte buffer: the copy fills the first 1500, the last 548 stay zero.
    std::vector<uint8_t> padded(rawMusicPaddedBytes(size), 0);
    std::memcpy(padded.data(), bytes, size);
    auto clip = std::make_shared<PcmClip>();
    clip->channels = RAW_MUSIC_CHANNELS;
    clip->rate = RAW_MUSIC_RATE;
    decodeImaAdpcm(padded.data(), padded.size(), RAW_MUSIC_CHANNELS, RAW_MUSIC_BLOCK_BYTES, clip->samples);
    return clip;
}

}  // namespace platform
