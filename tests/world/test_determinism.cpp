// The shared determinism scenario: a small world runs a few hundred ticks
// twice from the same start, and once more with a save and a load in the
// middle; at the end every block of the game-state list must be the same
// byte for byte in the three runs. Each simulation subsystem adds its
// records and its behaviour to the scenario's start and tick.
//
// So far: the map search core. Blocking terrain painted and cleared at
// tiles the random table picks, with the zones marked dirty and relabelled
// (throttled) every tick; the save and the load fall inside a relabel
// period while the zones are dirty.
#include <gtest/gtest.h>

#include <vector>

#include "app/game_state_blocks.h"
#include "app/random_table.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "net/multiplayer_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t TICKS = 420;
// Inside the second relabel period, after the map has changed in it.
constexpr int32_t SAVE_AT = 260;

void startScenario() {
    support::SmallWorld world(300);
    world.flagSquare(240, 240, 12, TILE_STRUCTURE_FLOOR).flagSquare(270, 230, 4, TILE_BLOCKING);
    gRandomTable.fill(1234);
    gPathFinder.rebuildAllPassability();
    gPathFinder.relabelZones(1);
}

// A random tile of the playable area.
int32_t pickTile(int32_t* x, int32_t* y) {
    *x = 150 + gRandomTable.next() % 200;
    *y = 150 + gRandomTable.next() % 200;
    return MapView::tileToSlot(*x, *y);
}

// Returns 1 when the zones were relabelled this tick.
int32_t tickScenario(int32_t tick) {
    // Map search: walls put down and taken away, a line of them now and
    // then, up to the save; after it only the relabel it left due.
    if (tick % 7 == 3 && tick < SAVE_AT) {
        int32_t x = 0, y = 0;
        const int32_t slot = pickTile(&x, &y);
        const int32_t length = 1 + gRandomTable.next() % 30;
        const bool clear = (gMapGrid.tileFlags[slot] & TILE_BLOCKING) != 0;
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
    const int32_t relabelled = gPathFinder.relabelZones(0);
    gGameSession.worldTick();
    return relabelled;
}

Bytes saveToBytes() {
    SaveBlockList list;
    buildGameStateBlockList(list);
    Bytes file;
    EXPECT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));
    return file;
}

void loadFromBytes(const Bytes& file) {
    SaveBlockList list;
    buildGameStateBlockList(list);
    const int32_t localPlayer = gMultiplayerManager.localPlayer;
    support::resetGame();
    gMultiplayerManager.localPlayer = localPlayer;
    EXPECT_TRUE(gSaveDataFile.readFromBytes(list.entries(), file.data(), file.size(), true));
}

// Every block of the game-state list as it lies in memory.
std::vector<Bytes> allBlocks() {
    SaveBlockList list;
    buildGameStateBlockList(list);
    std::vector<Bytes> out;
    for (int i = 0; i < list.count(); ++i) {
        const SaveBlockEntry& e = list.entries()[i];
        const auto* p = static_cast<const uint8_t*>(e.data);
        out.emplace_back(p, p + e.size);
    }
    return out;
}

// The local player is the machine's own, not the simulation's: it is kept
// across the resets.
std::vector<Bytes> runScenario(int32_t saveAt, int32_t localPlayer = 1) {
    support::resetGame();
    gMultiplayerManager.localPlayer = localPlayer;
    startScenario();
    for (int32_t tick = 0; tick < TICKS; ++tick) {
        if (tick == saveAt) loadFromBytes(saveToBytes());
        tickScenario(tick);
    }
    return allBlocks();
}

void expectSameBlocks(const std::vector<Bytes>& a, const std::vector<Bytes>& b) {
    SaveBlockList list;
    buildGameStateBlockList(list);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i] == b[i]) << "block " << list.entries()[i].blockId;
}

TEST(Determinism, ThreeRunsEndInTheSameBlocks) {
    const std::vector<Bytes> first = runScenario(-1);
    const std::vector<Bytes> second = runScenario(-1);
    const std::vector<Bytes> withLoad = runScenario(SAVE_AT);
    expectSameBlocks(first, second);
    expectSameBlocks(first, withLoad);
}

// The scenario does what it is there for: the save falls inside a relabel
// period while the zones are dirty, and a relabel is served after it.
TEST(Determinism, TheSaveFallsInsideADirtyRelabelPeriod) {
    support::resetGame();
    startScenario();
    int32_t servedAfterSave = 0;
    for (int32_t tick = 0; tick < TICKS; ++tick) {
        if (tick == SAVE_AT) {
            EXPECT_EQ(gPathFinder.zonesDirty, 1);
            EXPECT_GT(gGameSession.tail.zoneRelabelCountdown, 1);
        }
        if (tickScenario(tick) != 0 && tick > SAVE_AT) ++servedAfterSave;
    }
    EXPECT_EQ(servedAfterSave, 1);
}

TEST(Determinism, TheLocalPlayerChangesNothing) {
    const std::vector<Bytes> first = runScenario(SAVE_AT);
    const std::vector<Bytes> asPlayer2 = runScenario(SAVE_AT, 2);
    expectSameBlocks(first, asPlayer2);
    gMultiplayerManager.localPlayer = 1;
}

}  // namespace
