#pragma once
// RIFF WAVE files: 8- and 16-bit PCM and IMA ADPCM, mono or stereo. The
// reader checks every chunk against the bytes that are there and refuses
// anything it would have to guess about.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/audio_clip.h"

namespace platform {

enum class WavError : int32_t {
    None = 0,
    NotRiffWave,      // no "RIFF" ... "WAVE" header
    Truncated,        // a chunk claims more bytes than the file has
    NoFormat,         // no usable "fmt " chunk before the end
    NoData,           // no "data" chunk, or one without a single frame
    UnsupportedFormat,
    BadFormat,        // the format's numbers do not agree with each other
    TooLong,
};

const char* wavErrorText(WavError error);

enum class WavEncoding : int32_t { Pcm8, Pcm16, ImaAdpcm };

struct WavInfo {
    WavEncoding encoding = WavEncoding::Pcm16;
    int32_t channels = 0;
    int32_t rate = 0;
    size_t blockBytes = 0;  // bytes per frame (PCM) or per block (ADPCM)
    const uint8_t* data = nullptr;
    size_t dataBytes = 0;
    size_t frames = 0;
};

// Longest sound the game takes: ten minutes at 48 kHz.
constexpr size_t WAV_MAX_FRAMES = 48000u * 600u;

WavError parseWav(const uint8_t* bytes, size_t size, WavInfo* info);

// Parses and decodes; nullptr with the reason in *error when the file is
// refused.
std::shared_ptr<const PcmClip> decodeWav(const uint8_t* bytes, size_t size, WavError* error = nullptr);

}  // namespace platform
