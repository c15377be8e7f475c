// The shared determinism scenario: a scripted few hundred ticks of the
// world run twice from the same start, once more with a save and a load in
// the middle, and once as the second player; every saved block the
// simulation writes must come out byte for byte the same in all of them.
// Each simulation subsystem adds its records and behaviour to the script.
//
// The map search: walls painted and taken away at tiles the random table
// picks, with the zones marked dirty and relabelled (throttled) every tick;
// the save falls inside a relabel period while the zones are dirty, and the
// map keeps still after it, so only the relabel it left due follows.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/random_table.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "flies/flies_save_blocks.h"
#include "flies/fly_pool.h"
#include "flies/fly_types.h"
#include "net/multiplayer_manager.h"
#include "search/path_finder.h"
#include "search/search_save_blocks.h"
#include "session/game_session.h"
#include "session/session_save_blocks.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t TICKS = 300;
// The pool's header is not saved: a load starts the free-slot hint at 1. The
// save comes after a tick whose pass sent it back to 1 (cycle step 150) and
// in which nothing took an ordinary slot after that, as in a running game
// at such a tick.
constexpr int32_t SAVE_AT = 150;
constexpr uint32_t SEED = 4242;

// The first fly at or above a slot drawn from the main cursor, in the
// range of the draw; 0 when there is none.
int32_t pickFly(int32_t from, int32_t to) {
    const int32_t start = from + gRandomTable.next() % (to - from);
    for (int32_t k = 0; k < to - from; ++k) {
        const int32_t s = from + (start - from + k) % (to - from);
        if (gFlyPool.records[s].state == FLY_LIVE) return s;
    }
    return 0;
}

// One tick of the flies' part of the script: flies of both ranges are
// created, killed, frozen into trail copies, faded and killed by damage,
// and the pass runs.
void fliesTick(int32_t t) {
    static const int32_t ORDINARY[] = {21, 52, 25, 42, 44, 5, 75, 68, 56, 11};
    static const int32_t EFFECTS[] = {13, 1, 2, 29, 66, 18, 70};
    const int32_t x = 240 * 8 + gRandomTable.next() % 160;
    const int32_t y = 240 * 8 + gRandomTable.next() % 160;
    if (t % 3 == 0) {
        const int32_t slot = gFlyPool.createFly(1 + t % 4, x, y, 30, x + 80, y - 40, 8, ORDINARY[t % 10], t % 3);
        // The archangels as if in flight leave frozen copies behind them.
        if (slot != 0 && gFlyPool.records[slot].typeCopy() == 52) gFlyPool.records[slot].flightTime = 1.0f;
    }
    if (t % 2 == 0) gFlyPool.createFlyAt(0, x, y, 12, EFFECTS[t % 7], t % 5);
    if (t % 7 == 0) gFlyPool.killFly(pickFly(1, 2000));
    if (t % 13 == 0) {
        const int32_t s = pickFly(1, 2000);
        if (s != 0) gFlyPool.records[s].state = FLY_FADING_MOVING;
    }
    if (t % 17 == 0) gFlyPool.damageFly(pickFly(1, 2000), 400);
    if (t % 19 == 0) gFlyPool.makeTrailCopy(pickFly(2000, 6000), t % 32);
    if (t % 23 == 0) {
        const int32_t s = pickFly(1, 2000);
        gFlyPool.routeOwners[1 + t % 99] = {s, s != 0 ? gFlyPool.records[s].serial : 0};
        gFlyPool.routes[1 + t % 99].waypoints[t % 200] = {static_cast<uint16_t>(x / 8), static_cast<uint16_t>(y / 8)};
    }
    if (t == 40) gFlyPool.meteorShower = {4800, 12, 3, 2, 4, x, y, 1};
    gFlyPool.updateAll();
}

// The map search's part of the start: a dome and a block of walls, their
// passability and zones.
void searchStart() {
    for (int32_t y = 240; y < 252; ++y) {
        for (int32_t x = 240; x < 252; ++x) gMapGrid.tileFlags[MapView::tileToSlot(x, y)] |= TILE_STRUCTURE_FLOOR;
    }
    for (int32_t y = 230; y < 234; ++y) {
        for (int32_t x = 270; x < 274; ++x) gMapGrid.tileFlags[MapView::tileToSlot(x, y)] |= TILE_BLOCKING;
    }
    gPathFinder.rebuildAllPassability();
    gPathFinder.relabelZones(1);
}

// Relabels served after the save, counted for the test's own check.
int32_t gRelabelsAfterSave = 0;

// One tick of the map search's part: a line of walls put down or taken
// away now and then up to the save, and the throttled relabel every tick.
void searchTick(int32_t t) {
    if (t % 7 == 3 && t < SAVE_AT) {
        const int32_t x = 150 + gRandomTable.next() % 200;
        const int32_t y = 150 + gRandomTable.next() % 200;
        const int32_t length = 1 + gRandomTable.next() % 30;
        const bool clear = (gMapGrid.tileFlags[MapView::tileToSlot(x, y)] & TILE_BLOCKING) != 0;
        for (int32_t k = 0; k < length && x + k < 350; ++k) {
            const int32_t s = MapView::tileToSlot(x + k, y);
            if (clear) {
                gMapGrid.tileFlags[s] &= ~TILE_BLOCKING;
            } else {
                gMapGrid.tileFlags[s] |= TILE_BLOCKING;
            }
            gPathFinder.updatePassabilityAround(y, s);
        }
        gPathFinder.zonesDirty = 1;
    }
    if (gPathFinder.relabelZones(0) != 0 && t >= SAVE_AT) ++gRelabelsAfterSave;
}

void tick(int32_t t) {
    gGameSession.cycleStep = (t + 1) % 200;
    gGameMode.gameTick = t;
    gRandomTable.skip();
    fliesTick(t);
    searchTick(t);
}

// What the simulation's saved blocks hold now, by block id.
std::map<int16_t, std::vector<uint8_t>> simulationBlocks() {
    SaveBlockList list;
    addFliesSaveBlocks(list);
    addSearchSaveBlocks(list);
    addSessionSaveBlocks(list);
    std::map<int16_t, std::vector<uint8_t>> blocks;
    for (int i = 0; i < list.count(); ++i) {
        const SaveBlockEntry& e = list.entries()[i];
        if (e.beforeSave != nullptr) e.beforeSave();
        const auto* p = static_cast<const uint8_t*>(e.data);
        blocks[e.blockId] = std::vector<uint8_t>(p, p + e.size);
    }
    return blocks;
}

struct Run {
    bool saveAndLoad = false;
    int32_t localPlayer = 1;
};

std::map<int16_t, std::vector<uint8_t>> play(const Run& run) {
    support::resetGame();
    buildFlyTypeDefinitions();
    support::SmallWorld world(500);
    gRandomTable.reset(SEED);
    gMultiplayerManager.localPlayer = run.localPlayer;
    searchStart();
    gRelabelsAfterSave = 0;
    for (int32_t t = 0; t < TICKS; ++t) {
        if (t == SAVE_AT) {
            // Inside a relabel period, with the zones dirty.
            EXPECT_EQ(gPathFinder.zonesDirty, 1);
            EXPECT_GT(gGameSession.tail.zoneRelabelCountdown, 1);
        }
        if (run.saveAndLoad && t == SAVE_AT) {
            SaveBlockList all;
            buildGameStateBlockList(all);
            std::vector<uint8_t> file;
            const auto saved = simulationBlocks();
            EXPECT_TRUE(gSaveDataFile.writeToBytes(all.entries(), file));
            gFlyPool.reset();
            gRandomTable.reset(1);
            // Nothing of the search survives but what the file holds.
            gPathFinder.reset();
            testing::internal::CaptureStderr();
            EXPECT_TRUE(gSaveDataFile.readFromBytes(all.entries(), file.data(), file.size(), false));
            testing::internal::GetCapturedStderr();
            EXPECT_EQ(simulationBlocks(), saved) << "the load brings back what was saved";
        }
        tick(t);
    }
    auto blocks = simulationBlocks();
    blocks[-1] = {static_cast<uint8_t>(gRandomTable.mainCursor), static_cast<uint8_t>(gRandomTable.mainCursor >> 8)};
    return blocks;
}

TEST(Determinism, TheSameStartGivesTheSameBlocksThroughASaveAndForEitherPlayer) {
    const auto first = play({});
    // The scenario does what it is there for.
    int32_t ordinary = 0;
    int32_t effects = 0;
    int32_t copies = 0;
    for (const FlyRecord& f : gFlyPool.records) {
        if (f.state == FLY_FREE) continue;
        (f.slot < FLY_FIRST_EFFECT_SLOT ? ordinary : effects) += 1;
        copies += f.typeCopy() == 9 ? 1 : 0;
    }
    EXPECT_GT(ordinary, 10);
    EXPECT_GT(effects, 10);
    EXPECT_GT(copies, 0);
    EXPECT_EQ(gRelabelsAfterSave, 1);

    const auto second = play({});
    const auto reloaded = play({true, 1});
    const auto otherPlayer = play({false, 2});
    for (const auto& [id, bytes] : first) {
        EXPECT_EQ(second.at(id), bytes) << "block " << id;
        EXPECT_EQ(reloaded.at(id), bytes) << "block " << id << " after a save and a load";
        EXPECT_EQ(otherPlayer.at(id), bytes) << "block " << id << " as player 2";
    }
    for (int16_t id : {3038, 3084, 3113, 3114, 3024, 3027, 3092, 3042}) EXPECT_EQ(first.count(id), 1u) << id;
}

}  // namespace
