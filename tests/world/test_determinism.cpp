// The shared determinism test: one scripted scenario of a few hundred world
// ticks, run twice from the same start, once more with a save and a load in
// the middle (into a game as a fresh process has it), and once with another
// local player. At the end every block of the game-state list must hold the
// same bytes in every run. Each simulation subsystem adds its records and
// behaviour to the scenario.
//
// So far: field-A emitters of several phases, some seen by one player only
// and some by nobody, firing fragments that draw from the shared table;
// sight stamped for players 1, 2 and 0 at moving places; force-field marks
// laid now and then and the decay sweep running.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/random_table.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "support/call_log.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t SCENARIO_TICKS = 400;
constexpr int32_t SAVE_AT_TICK = 170;

using Blocks = std::map<int16_t, std::vector<uint8_t>>;

// What a game in progress needs besides its saved blocks.
void enterGame() {
    gGameMode.state = 14;
    gGameMode.gameRunning = 1;
}

void startScenario(int32_t localPlayer) {
    support::resetGame();
    gMultiplayerManager.localPlayer = localPlayer;
    gRandomTable.fill(20240611);
    support::SmallWorld world(400);
    // Emitters of four phases; the last group lies where nobody looks.
    world.paintFieldA(180, 180, 30)
        .paintEmitters(185, 185, 3, 35)
        .paintEmitters(195, 190, 2, 6)
        .paintEmitters(205, 200, 4, 100)
        .paintEmitters(320, 320, 3, 0);
    world.stampSight(1, 186, 186, 4).stampSight(2, 206, 201, 9).stampSight(0, 196, 191, 15);
    for (int32_t s = 60000; s < 64000; s += 3) gMapGrid.forceField[s] = static_cast<int8_t>(s % 7 - 3);
    enterGame();
}

// The scenario's own doings on each tick, by the game tick (which the
// saved game carries).
void scriptTick() {
    const int32_t t = gGameMode.gameTick;
    // A unit of player 2 walking east, a creature (player 0) walking south,
    // and a lamp post of player 1 now and then.
    if (t % 4 == 0) gPathFinder.applySightStamp(150 + t / 8, 250, 12, 2);
    if (t % 5 == 0) gPathFinder.applySightStamp(250, 120 + t / 10, 14, 0);
    if (t % 60 == 0) gPathFinder.applySightStamp(300, 300, 7, 1);
    // A force-field beam marking tiles.
    if (t % 37 == 0) {
        for (int32_t k = 0; k < 20; ++k) gMapGrid.forceField[MapView::tileToSlot(200 + k, 220)] = 9;
    }
    // Player 1's fog is put back over a corner every hundred ticks.
    if (t % 100 == 50) gMapGrid.refogSquare(1, 180, 180, 190, 190);
}

void runTicks(int32_t until) {
    while (gGameMode.gameTick < until) {
        scriptTick();
        gGameSession.worldTick();
    }
}

// Every block as a save writes it (its before-save hooks run).
Blocks snapshotBlocks() {
    SaveBlockList list;
    buildGameStateBlockList(list);
    std::vector<uint8_t> file;
    EXPECT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));
    Blocks out;
    for (int i = 0; i < list.count(); ++i) {
        const SaveBlockEntry& e = list.entries()[i];
        const auto* p = static_cast<const uint8_t*>(e.data);
        out[e.blockId] = std::vector<uint8_t>(p, p + e.size);
    }
    return out;
}

struct ScenarioRun {
    Blocks blocks;
    int32_t fragments = 0;  // emitter firings of a run without a load
};

ScenarioRun runScenario(int32_t localPlayer, bool saveAndLoad) {
    platform::FakeClock clock;
    clock.msStepPerRead = 7;
    platform::ScopedClock scoped(clock.source());
    startScenario(localPlayer);
    // Counts the firings of an uninterrupted run (a load's reset ends it).
    support::CallLog log;
    if (saveAndLoad) {
        runTicks(SAVE_AT_TICK);
        SaveBlockList list;
        buildGameStateBlockList(list);
        std::vector<uint8_t> file;
        EXPECT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));
        // A fresh process loads it: nothing of the first half is left.
        support::resetGame();
        gMultiplayerManager.localPlayer = localPlayer;
        buildGameStateBlockList(list);
        EXPECT_TRUE(gSaveDataFile.readFromBytes(list.entries(), file.data(), file.size(), false));
        // The after-load fix-ups of a map start: the view's on-map tiles
        // follow the flags that came in.
        gMapView.buildSlotRowTable();
        enterGame();
    }
    runTicks(SCENARIO_TICKS);
    ScenarioRun run;
    run.blocks = snapshotBlocks();
    run.fragments = static_cast<int32_t>(log.startingWith("FlyPool::scatterFragments").size());
    return run;
}

void expectSameBlocks(const Blocks& a, const Blocks& b, const char* what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (const auto& [id, bytes] : a) {
        const auto other = b.find(id);
        ASSERT_NE(other, b.end()) << what << ": block " << id;
        EXPECT_TRUE(bytes == other->second) << what << ": block " << id;
    }
}

TEST(DeterminismTest, EveryBlockIsTheSameInEveryRun) {
    const ScenarioRun first = runScenario(1, false);
    // The scenario does what it is there for.
    EXPECT_GT(first.fragments, 50);
    EXPECT_EQ(first.blocks.at(3049), (std::vector<uint8_t>{144, 1, 0, 0}));  // 400 ticks
    EXPECT_NE(first.blocks.at(3062), (std::vector<uint8_t>{0, 0, 0, 0}));
    const auto& fog1 = first.blocks.at(3031);
    const auto& fog234 = first.blocks.at(3200);
    EXPECT_FALSE(fog1 == std::vector<uint8_t>(fog1.size(), 255));
    EXPECT_FALSE(std::vector<uint8_t>(fog234.begin(), fog234.begin() + MAP_TILE_COUNT) == fog1);

    expectSameBlocks(first.blocks, runScenario(1, false).blocks, "a second run");
    const ScenarioRun loaded = runScenario(1, true);
    expectSameBlocks(first.blocks, loaded.blocks, "a run with a save and a load");
    const ScenarioRun other = runScenario(2, false);
    expectSameBlocks(first.blocks, other.blocks, "local player 2");
    EXPECT_EQ(other.fragments, first.fragments);
}

}  // namespace
