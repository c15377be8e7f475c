// Saved games and maps read into the real game-state block list, through the
// load's reset and finish (the landscape theme, the random table's repair):
// a file that is refused changes no block, and one that loads leaves every
// block in a state the game can go on from.
//
// Input: byte 0 bit 0 reads the file as a map; then the file.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/game_state_blocks.h"
#include "app/random_table.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "fuzz_target.h"
#include "gfx/gfx_manager.h"
#include "session/mission_manager.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/sample_data.h"
#include "support/saved_data_writer.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

struct Game {
    support::GameFolders folders;
    SaveBlockList list;
    Game() {
        support::resetGame();
        buildGameStateBlockList(list);
    }
};

Game& game() {
    static Game g;
    return g;
}

std::vector<uint8_t> snapshot(const SaveBlockList& list) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < list.count(); ++i) {
        const SaveBlockEntry& e = list.entries()[i];
        const auto* p = static_cast<const uint8_t*>(e.data);
        bytes.insert(bytes.end(), p, p + e.size);
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Game& g = game();
    const bool isMap = (data[0] & 1) != 0;
    // An exact copy on the heap, so that reading past the file is caught.
    const std::vector<uint8_t> file(data + 1, data + size);
    gRandomTable.reset(7);
    const std::vector<uint8_t> before = snapshot(g.list);
    const bool ok = gSaveDataFile.readFromBytes(g.list.entries(), file.data(), file.size(), isMap);
    if (!ok) {
        check(snapshot(g.list) == before);
        return 0;
    }
    // The table the simulation draws from: in range whatever the file held.
    check(gRandomTable.mainCursor < RANDOM_TABLE_VALUES && gRandomTable.secondaryCursor < RANDOM_TABLE_VALUES);
    for (int k = 0; k < 50; ++k) {
        const int32_t a = gRandomTable.next();
        const int32_t b = gRandomTable.nextSecondary();
        check(a >= 0 && a <= 32767 && b >= 0 && b <= 32767);
    }
    if (!isMap) check(gGfxManager.currentTheme == gMissionManager.landscapeTheme + 1);
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    // Every block of the real list with its own size: the random table as
    // a game stores it, the rest sample bytes.
    SaveBlockList list;
    buildGameStateBlockList(list);
    RandomTable table(1234);
    std::vector<support::SavedBlock> blocks;
    for (int i = 0; i < list.count(); ++i) {
        const SaveBlockEntry& e = list.entries()[i];
        support::SavedBlock b;
        b.id = e.blockId;
        b.packed = e.packFlag != 0;
        if (e.blockId == RANDOM_TABLE_BLOCK_ID) {
            const auto* p = reinterpret_cast<const uint8_t*>(&table);
            b.raw.assign(p, p + sizeof table);
        } else {
            b.raw = support::sampleBytes(support::SampleShape::SaveLike, e.size, static_cast<uint32_t>(i + 1));
            // Small words, as the game writes them (a theme of 2, a lock of 0).
            if (e.size <= 4) b.raw.assign(e.size, 0), b.raw[0] = static_cast<uint8_t>(i % 3);
        }
        blocks.push_back(b);
    }
    for (uint8_t map : {0, 1}) {
        support::SavedDataOptions options;
        options.name = "Seed";
        const std::vector<uint8_t> file = support::writeSavedData(blocks, options);
        FuzzInput in = {map};
        in.insert(in.end(), file.begin(), file.end());
        seeds.push_back(in);
    }
    // The old directory form, and blocks short of their homes.
    support::SavedDataOptions old;
    old.oldDirectory = true;
    old.version = 200;
    std::vector<support::SavedBlock> shorter = blocks;
    for (support::SavedBlock& b : shorter) b.raw.resize(b.raw.size() / 2);
    const std::vector<uint8_t> file = support::writeSavedData(shorter, old);
    FuzzInput in = {0};
    in.insert(in.end(), file.begin(), file.end());
    seeds.push_back(in);
}
