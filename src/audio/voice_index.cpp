/*
 * Converts the voice index between its table in memory and the fixed-size bytes of its file: two
 * 32-bit header words, then for each cast row and line a variant count, a play count and the
 * variant list. Reading refuses a wrong size, header or entry, while writing checks nothing. Both
 * walk the fields in the same order, so a change to one needs the same change in the other.
 */
#include "audio/voice_index.h"

#include <memory>

#include "platform/bytes.h"

namespace {

bool entryHoldsTogether(const VoiceIndexEntry& entry, bool mustBeEmpty) {
    if (mustBeEmpty) return entry.variantCount == 0 && entry.playCount == 0;
    // The count is checked first because it bounds the loop below.
    if (entry.variantCount > VOICE_VARIANTS_MAX || entry.playCount > VOICE_PLAY_COUNT_MAX) return false;
    for (int32_t i = 0; i < entry.variantCount; ++i) {
        if (entry.variants[i] > VOICE_VARIANTS_MAX) return false;
        // Variants must rise strictly, which also rules out duplicates: 2, 3 passes, while 3, 3
        // and 3, 2 fail. Values beyond variantCount are not looked at.
        if (i > 0 && entry.variants[i] <= entry.variants[i - 1]) return false;
    }
    return true;
}

}  // namespace

const char* voiceIndexErrorText(VoiceIndexError error) {
    switch (error) {
    case VoiceIndexError::None: return "no error";
    case VoiceIndexError::WrongSize: return "not the size of a voice index";
    case VoiceIndexError::WrongHeader: return "other line count or version";
    case VoiceIndexError::BadEntry: return "an entry out of range";
    }
    return "unknown error";
}

VoiceIndexError readVoiceIndex(const uint8_t* bytes, size_t size, VoiceIndex* out) {
    if (bytes == nullptr || size != VOICE_INDEX_FILE_BYTES) return VoiceIndexError::WrongSize;
    platform::ByteReader in(bytes, size);
    uint32_t rows = in.u32();
    uint32_t version = in.u32();
    if (rows != static_cast<uint32_t>(VOICE_LINE_COUNT) || version != VOICE_INDEX_VERSION) {
        return VoiceIndexError::WrongHeader;
    }
    // Entries go into a scratch index that is copied out only after the last one passes, so on an
    // error the caller's index is unchanged.
    auto read = std::make_unique<VoiceIndex>();
    for (int32_t cast = 0; cast < VOICED_CAST_COUNT; ++cast) {
        for (int32_t line = 0; line < VOICE_LINE_COUNT; ++line) {
            VoiceIndexEntry& entry = read->entries[cast][line];
            entry.variantCount = in.u8();
            entry.playCount = in.u8();
            in.bytes(entry.variants, sizeof entry.variants);
            if (!in.ok()) return VoiceIndexError::WrongSize;
            if (!entryHoldsTogether(entry, cast == 0 || line == 0)) return VoiceIndexError::BadEntry;
        }
    }
    *out = *read;
    return VoiceIndexError::None;
}

std::vector<uint8_t> writeVoiceIndex(const VoiceIndex& index) {
    platform::ByteWriter out;
    out.buffer().reserve(VOICE_INDEX_FILE_BYTES);
    out.u32(static_cast<uint32_t>(VOICE_LINE_COUNT));
    out.u32(VOICE_INDEX_VERSION);
    for (const auto& row : index.entries) {
        for (const VoiceIndexEntry& entry : row) {
            out.u8(entry.variantCount);
            out.u8(entry.playCount);
            for (uint8_t variant : entry.variants) out.u8(variant);
        }
    }
    // buffer() gives a reference, so without the move the bytes would be copied.
    return std::move(out.buffer());
}
