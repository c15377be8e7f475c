// Saved games and maps read into the real game-state block list, through the
// load's reset and finish (the landscape theme, the random table's repair):
// a file that is refused changes no block, and one that loads leaves every
// block in a state the game can go on from: bound again as the map start
// binds them, it ticks and is drawn.
//
// Input: byte 0 bit 0 reads the file as a map; then the file. The seeds are
// a small settlement as the game writes it, once packed and then with its
// blocks stored unpacked a share at a time (as far as the data area takes
// them), so that mutations reach the records rather than a packed
// stream's check.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "after_load_tick.h"
#include "app/definitions.h"
#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/random_table.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "flies/fly_pool.h"
#include "fuzz_target.h"
#include "gfx/gfx_manager.h"
#include "peeps/peep_manager.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/saved_data_writer.h"
#include "support/small_world.h"
#include "world/vegetation_manager.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

struct Game {
    support::GameFolders folders;
    SaveBlockList list;
    Game() {
        support::resetGame();
        buildDefinitions();
        buildGameStateBlockList(list);
    }
};

Game& game() {
    static Game g;
    return g;
}

// A fingerprint of one block's bytes, by the standard library's hash (its
// code is not instrumented, and a block can be megabytes).
size_t fingerprint(const SaveBlockEntry& e) {
    return std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(e.data), e.size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Game& g = game();
    const bool isMap = (data[0] & 1) != 0;
    // An exact copy on the heap, so that reading past the file is caught.
    const std::vector<uint8_t> file(data + 1, data + size);
    gRandomTable.reset(7);
    // A refused file changes no block: one block a run, in turn, is
    // compared before and after (all of them are tens of megabytes).
    static int32_t turn = 0;
    const SaveBlockEntry& watched = g.list.entries()[turn++ % g.list.count()];
    const size_t before = fingerprint(watched);
    const bool ok = gSaveDataFile.readFromBytes(g.list.entries(), file.data(), file.size(), isMap);
    if (!ok) {
        check(fingerprint(watched) == before);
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
    // Bound as the map start binds the records the blocks' own fix-ups
    // leave, then played.
    gPeepManager.relinkAfterLoad(gSaveDataFile.loadedVersion);
    gVegetationManager.afterLoad(static_cast<int32_t>(gSaveDataFile.loadedVersion),
                                 static_cast<int32_t>(gSaveDataFile.formatVersion));
    tickAndDrawWorld(250, 250);
    return 0;
}

namespace {

constexpr int32_t X = 250;
constexpr int32_t Y = 250;
// Unpacked blocks a seed carries at most: with the packed rest a seed stays
// below the megabyte libFuzzer mutates at most.
constexpr size_t UNPACKED_SHARE = 900000;

// A settlement of every kind of record, as the game writes it.
std::vector<uint8_t> settlementFile() {
    Game& g = game();
    support::SmallWorld world(160);
    world.walkableSquare(X - 20, Y - 20, 40).seeAll();
    support::SmallWorld::build(97, 1, X + 6, Y + 6);
    support::SmallWorld::build(9, 1, X - 16, Y + 4);
    support::SmallWorld::placePeep(1, X, Y, 1);
    support::SmallWorld::placePeep(47, X + 3, Y - 2, 0);
    const int32_t robot = support::SmallWorld::placeRobot(41, X - 3, Y + 2, 1);
    const int32_t mine = support::SmallWorld::build(2, 1, X - 12, Y + 10);
    if (robot != 0) {
        gPeepManager.robots[robot].assignedStructure = static_cast<int16_t>(mine);
        gPeepManager.robots[robot].assignedStructureSerial = gStructureManager.serialOf(mine);
    }
    world.flyLine(21, 3, X - 6, Y - 6);
    support::SmallWorld::placePlant(VEG_BAMBOO, X - 10, Y - 10);
    support::SmallWorld::placeGroundItem(GROUND_ITEM_WRECK, X + 10, Y + 10, 1);
    std::vector<uint8_t> file;
    if (!gSaveDataFile.writeToBytes(g.list.entries(), file)) file.clear();
    support::resetGame();
    return file;
}

}  // namespace

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    const std::vector<uint8_t> written = settlementFile();
    const std::vector<support::StoredBlock> blocks = support::readSavedBlocks(written);
    for (uint8_t map : {0, 1}) {
        FuzzInput in = {map};
        in.insert(in.end(), written.begin(), written.end());
        seeds.push_back(in);
    }
    // The same blocks with a share of them stored as they are, in turn.
    support::SavedDataOptions options;
    options.name = "Seed";
    size_t next = 0;
    while (next < blocks.size()) {
        std::vector<support::StoredBlock> share = blocks;
        size_t unpacked = 0;
        bool any = false;
        for (; next < blocks.size(); ++next) {
            const size_t raw = blocks[next].block.raw.size();
            if (raw > UNPACKED_SHARE) continue;  // packed in every seed
            if (any && unpacked + raw > UNPACKED_SHARE) break;
            share[next].block.packed = false;
            unpacked += raw;
            any = true;
        }
        if (!any) break;
        FuzzInput in = {0};
        const std::vector<uint8_t> file = support::writeStoredBlocks(share, options);
        in.insert(in.end(), file.begin(), file.end());
        seeds.push_back(in);
    }
    // The old directory form, and blocks short of their homes.
    support::SavedDataOptions old;
    old.oldDirectory = true;
    old.version = 200;
    std::vector<support::StoredBlock> shorter;
    size_t stored = 0;
    for (const support::StoredBlock& b : blocks) {
        const size_t half = b.block.raw.size() / 2;
        if (stored + half > UNPACKED_SHARE) continue;
        support::StoredBlock cut{b.block, {}};
        cut.block.raw.resize(half);
        cut.block.packed = false;
        shorter.push_back(cut);
        stored += half;
    }
    const std::vector<uint8_t> file = support::writeStoredBlocks(shorter, old);
    FuzzInput in = {0};
    in.insert(in.end(), file.begin(), file.end());
    seeds.push_back(in);
}
