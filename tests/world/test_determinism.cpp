// The shared determinism test: a scripted scenario of a few hundred ticks
// runs twice from the same start, and once more with a save and a load in
// the middle; at the end every block of the game-state list must be byte
// for byte the same in the three runs. Each simulation subsystem adds its
// records and its upkeep to the scenario.
//
// Until the world tick exists the scenario drives each manager's own upkeep
// in the world tick's order, with one step of both random cursors a tick.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/random_table.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"

namespace {

constexpr int32_t TICKS = 300;
constexpr int32_t SAVE_AT = 150;

struct Block {
    int16_t id;
    std::vector<uint8_t> bytes;
};

// A fresh game on the whole map with one placement of every structure type.
void startScenario() {
    support::resetGame();
    buildDefinitions();
    gRandomTable.reset(4711);
    const support::SmallWorld world;
    support::SmallWorld::buildEveryType([](int32_t type) { return 1 + type % 4; });
}

// What the scenario does at tick t before the upkeep: structures created,
// condemned, demolished with their links and released while it runs.
void scriptedEvents(int32_t t) {
    StructureManager& m = gStructureManager;
    auto nth = [&](int32_t type, int32_t n) {
        for (int32_t slot = 1; slot < m.slotBound; ++slot) {
            const StructureRecord& r = m.records[slot];
            if (isLiveState(r.state) && r.type() == type && n-- == 0) return slot;
        }
        return 0;
    };
    switch (t) {
    case 10: support::SmallWorld::build(93, 1, 248, 420); break;          // a corridor group
    case 20: support::SmallWorld::build(2, 2, 230, 440); break;           // an extractor and its annex
    case 40: m.condemnWithLinks(nth(9, 0)); break;                        // the shuttle pad complex
    case 60: m.demolish(nth(93, 0), 0); break;                            // a corridor alone
    case 80: m.demolish(nth(2, 0), 1); break;                             // the extractor with its annex
    case 100: m.releaseStructure(nth(129, 0)); break;
    case 120: m.records[nth(123, 0)].deleteNow() = 1; break;              // a dome
    case 170: support::SmallWorld::build(33, 3, 200, 440); break;
    case 200: m.condemnAllOfOwner(4); break;
    case 230: m.removeStructure(nth(4, 0)); break;
    case 260: support::SmallWorld::build(86, 1, 260, 440); break;         // a cluster bomb with its cells
    default: break;
    }
}

void upkeep() {
    gRandomTable.skip();
    gRandomTable.skipSecondary();
    gStructureManager.updateReserves();
    gStructureManager.tick();
    gStructureManager.tickAnimObjects();
    gStructureManager.runLateTypePass();
    ++gGameMode.gameTick;
}

void runTicks(int32_t from, int32_t to) {
    for (int32_t t = from; t < to; ++t) {
        scriptedEvents(t);
        upkeep();
    }
}

// Every block of the game-state list as the writer would take it.
std::vector<Block> allBlocks(SaveBlockList& list) {
    std::vector<Block> out;
    for (int i = 0; i < list.count(); ++i) {
        const SaveBlockEntry& e = list.entries()[i];
        if (e.beforeSave != nullptr) e.beforeSave();
    }
    for (int i = 0; i < list.count(); ++i) {
        const SaveBlockEntry& e = list.entries()[i];
        const auto* p = static_cast<const uint8_t*>(e.data);
        out.push_back({e.blockId, std::vector<uint8_t>(p, p + e.size)});
    }
    return out;
}

std::vector<Block> runScenario(bool saveAndLoad) {
    SaveBlockList list;
    buildGameStateBlockList(list);
    startScenario();
    runTicks(0, SAVE_AT);
    if (saveAndLoad) {
        std::vector<uint8_t> file;
        EXPECT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file)) << gSaveDataFile.lastErrorText;
        // The load lands in a world that has nothing of the first half.
        const int32_t tick = gGameMode.gameTick;
        support::resetGame();
        buildDefinitions();
        const support::SmallWorld world;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(gSaveDataFile.readFromBytes(list.entries(), file.data(), file.size(), false))
            << gSaveDataFile.lastErrorText;
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(gGameMode.gameTick, tick);
    }
    runTicks(SAVE_AT, TICKS);
    return allBlocks(list);
}

TEST(Determinism, TwoRunsAndARunWithASaveAndLoadEndInTheSameBlocks) {
    const std::vector<Block> first = runScenario(false);
    const std::vector<Block> second = runScenario(false);
    const std::vector<Block> reloaded = runScenario(true);
    ASSERT_EQ(first.size(), second.size());
    ASSERT_EQ(first.size(), reloaded.size());
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(first[i].id);
        EXPECT_TRUE(first[i].bytes == second[i].bytes) << "two runs differ";
        EXPECT_TRUE(first[i].bytes == reloaded[i].bytes) << "the save and load changed something";
    }
    // The scenario is not empty: structures stand at the end, of every kind.
    int32_t live = 0;
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) live += isLiveState(gStructureManager.records[slot].state);
    EXPECT_GT(live, 100);
}

}  // namespace
