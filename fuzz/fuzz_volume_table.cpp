// The "fx\volume.txt" parser against damaged and hostile text.
#include <string>
#include <string_view>

#include "audio/volume_table.h"
#include "fuzz_target.h"

// The text is passed with its length and has no terminating zero, so the parser has to stop at
// size. Whatever it makes of the text, the entry count and each volume must stay within the
// table's limits.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VolumeTable table;
    table.parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (table.entryCount() > VOLUME_TABLE_ENTRIES) __builtin_trap();
    for (int32_t i = 0; i < table.entryCount(); ++i) {
        int32_t volume = table.volumeAt(i);
        if (volume < 0 || volume > VOLUME_MAX) __builtin_trap();
        // Every stored name finds an entry (its own or an earlier twin).
        int32_t found = table.volumeFor(table.nameAt(i));
        if (found < 0 || found > VOLUME_MAX) __builtin_trap();
    }
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    const char* texts[] = {
        "-- 1 -20\r\n\"fx\\a.wav\" 80\r\n\"fx\\b.wav\" 10\r\n",
        "- 1 50\n\"fx\\Music\\Track.raw\"\t100\n\"x\" 5 trailing \"y\" 3\n",
        "\"unterminated 40\n- 5\n\"b\" 99999999999999999999\r",
    };
    // The length is counted up to the literal's terminating zero, so that zero is not part of the
    // seed.
    for (const char* text : texts) seeds.emplace_back(text, text + std::string(text).size());
}
