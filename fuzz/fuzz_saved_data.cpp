// The saved-data reader on any bytes: a file it refuses leaves every entry
// as it was, one it accepts fills them within their sizes, and the header
// read for the map lists stays inside the file.
#include <cstdlib>
#include <cstring>

#include "app/game_mode.h"
#include "app/save_data_file.h"
#include "fuzz_target.h"
#include "support/sample_data.h"
#include "support/saved_data_writer.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// Destinations for four saved blocks, prefilled with 0xEE so that a write shows. The list gets raw
// pointers into the vectors, so these must not be resized, nor the struct copied, while the list
// is in use.
struct Blocks {
    std::vector<uint8_t> tiles = std::vector<uint8_t>(6000, 0xEE);
    std::vector<uint8_t> word = std::vector<uint8_t>(4, 0xEE);
    std::vector<uint8_t> records = std::vector<uint8_t>(1500, 0xEE);
    std::vector<uint8_t> mission = std::vector<uint8_t>(700, 0xEE);
    SaveBlockList list;
    Blocks() {
        // Ids, sizes and flags match the blocks in fuzzSeeds, so change both together.
        list.add(3001, tiles.data(), static_cast<uint32_t>(tiles.size()), true);
        list.add(3049, word.data(), 4, false);
        list.add(3090, records.data(), static_cast<uint32_t>(records.size()), true);
        list.add(4017, mission.data(), static_cast<uint32_t>(mission.size()), true);
    }
    bool untouched() const {
        for (const auto* b : {&tiles, &word, &records, &mission}) {
            for (uint8_t v : *b) {
                if (v != 0xEE) return false;
            }
        }
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact copy on the heap, so that reading past the file is caught.
    const std::vector<uint8_t> file(data, data + size);
    {
        Blocks b;
        // A marker outside the block list: a refused file must leave this word alone as well.
        gGameMode.descriptionWordA = 0x5EED;
        // The parity of the size picks the last argument, so both cases are reached without
        // spending an input byte.
        const bool ok = gSaveDataFile.readFromBytes(b.list.entries(), file.data(), file.size(), (size & 1) != 0);
        if (!ok) {
            check(b.untouched());
            check(gGameMode.descriptionWordA == 0x5EED);
        }
        // Checked after success and refusal alike: the name's last byte must be 0.
        check(gGameMode.gameName[sizeof gGameMode.gameName - 1] == 0);
    }
    {
        // Fresh destinations, since the first read may have filled its own.
        Blocks b;
        if (!gSaveDataFile.readBlocksOnlyFromBytes(b.list.entries(), 4017, file.data(), file.size())) check(b.untouched());
    }
    gSaveDataFile.readHeaderSectionsFromBytes(1, file.data(), file.size());
    check(gSaveDataFile.listingName[sizeof gSaveDataFile.listingName - 1] == 0);
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    using support::SampleShape;
    const std::vector<support::SavedBlock> blocks = {
        {3001, support::sampleBytes(SampleShape::SaveLike, 6000, 1), true},
        {3049, {1, 2, 3, 4}, false},
        {3090, support::sampleBytes(SampleShape::Text, 1500, 2), true},
        {4017, support::sampleBytes(SampleShape::SaveLike, 700, 3), true},
    };
    support::SavedDataOptions options;
    options.name = "Seed";
    options.description = "A map for the fuzzer";
    seeds.push_back(support::writeSavedData(blocks, options));
    // Options build up from seed to seed: the third keeps the old directory and version 200 and
    // also turns sections off.
    options.oldDirectory = true;
    options.version = 200;
    seeds.push_back(support::writeSavedData(blocks, options));
    options.sections = false;
    seeds.push_back(support::writeSavedData(blocks, options));
    // Back to the defaults, which drops the name and description too.
    options = support::SavedDataOptions{};
    options.section5Length = 10;
    options.section6Length = 5;
    // Only the four-byte block 3049 is written, so three of the list's entries have no block in
    // this file.
    seeds.push_back(support::writeSavedData({blocks[1]}, options));
}
