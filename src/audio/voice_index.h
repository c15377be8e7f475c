#pragma once
// The voice index "speech.dat": which recorded variants of each voice line
// exist for each character, and how often each line was said.
//
// Little-endian: u32 140 (voice lines), u32 3 (format version), then
// 21 x 140 entries of 28 bytes, cast index 0-20 outer and voice line 0-139
// inner. Cast 0 and line 0 stay empty.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/voice_lines.h"

constexpr int32_t VOICE_VARIANTS_MAX = 26;  // a-z; 0 is the file without a letter
constexpr int32_t VOICE_PLAY_COUNT_MAX = 250;
constexpr uint32_t VOICE_INDEX_VERSION = 3;
constexpr size_t VOICE_INDEX_FILE_BYTES = 8 + size_t{VOICED_CAST_COUNT} * VOICE_LINE_COUNT * 28;
constexpr const char* VOICE_INDEX_FILE = "speech.dat";

struct VoiceIndexEntry {
    uint8_t variantCount = 0;  // 0: the line was not recorded for the character
    uint8_t playCount = 0;     // counted up to 250
    uint8_t variants[VOICE_VARIANTS_MAX] = {};  // ascending: 0 no letter, 1-26 a-z
};
static_assert(sizeof(VoiceIndexEntry) == 28);

struct VoiceIndex {
    VoiceIndexEntry entries[VOICED_CAST_COUNT][VOICE_LINE_COUNT];
};

enum class VoiceIndexError : int32_t {
    None = 0,
    WrongSize,    // not exactly the bytes of the format
    WrongHeader,  // other row count or format version
    BadEntry,     // a count or variant outside the format, or variants out of order
};

const char* voiceIndexErrorText(VoiceIndexError error);

// Reads and checks a whole file; *out is changed only when every entry
// holds together.
VoiceIndexError readVoiceIndex(const uint8_t* bytes, size_t size, VoiceIndex* out);
std::vector<uint8_t> writeVoiceIndex(const VoiceIndex& index);
