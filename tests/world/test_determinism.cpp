// The shared determinism scenario: a scripted few hundred ticks of the
// world run twice from the same start, once more with a save and a load in
// the middle, and once as the second player; every saved block the
// simulation writes must come out byte for byte the same in all of them.
// Each simulation subsystem adds its records and behaviour to the script.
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
#include "app/display.h"
#include "app/input.h"
#include "gfx/gfx_manager.h"
#include "session/game_session.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/small_world.h"
#include "world/map_view.h"
#include "world/world_save_blocks.h"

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

void tick(int32_t t) {
    gGameSession.cycleStep = (t + 1) % 200;
    gGameMode.gameTick = t;
    gRandomTable.skip();
    fliesTick(t);
}

// What the simulation's saved blocks hold now, by block id.
std::map<int16_t, std::vector<uint8_t>> simulationBlocks() {
    SaveBlockList list;
    addFliesSaveBlocks(list);
    addWorldSaveBlocks(list);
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
    // The world drawn into memory and picked under a moving mouse every
    // frame, one tick a frame, as the frame loop does.
    bool draw = false;
};

// What only the view writes: the light map, stamped in a frame's last tick
// and reset by the view, and the view's own scroll.
bool viewBlock(int16_t id) { return id == 3101 || id == 3044 || id == 3045; }

void startDrawing() {
    static support::TestSurface display{800, 600, 800, 0, 0};
    static support::TestSurface back{BACK_BUFFER_WIDTH, BACK_BUFFER_ROWS, BACK_BUFFER_WIDTH, 1, 1};
    gGfxManager.useSurfaces(display.view(), back.view());
    gDisplay.modeWidth = 800;
    gDisplay.modeHeight = 600;
    gMapView.setViewArea(0, 0, 800, 600);
    gMapView.centreOnTile(262, 232);
}

void drawFrame(int32_t t) {
    gMapView.drawWorld();
    gMouseInput.x = 37 * t % 800;
    gMouseInput.y = 23 * t % 600;
    gMapView.pickAtScreen(gMouseInput.x, gMouseInput.y);
}

std::map<int16_t, std::vector<uint8_t>> play(const Run& run) {
    support::resetGame();
    buildFlyTypeDefinitions();
    support::SmallWorld world(500);
    gRandomTable.reset(SEED);
    gMultiplayerManager.localPlayer = run.localPlayer;
    if (run.draw) startDrawing();
    for (int32_t t = 0; t < TICKS; ++t) {
        if (run.saveAndLoad && t == SAVE_AT) {
            SaveBlockList all;
            buildGameStateBlockList(all);
            std::vector<uint8_t> file;
            const auto saved = simulationBlocks();
            EXPECT_TRUE(gSaveDataFile.writeToBytes(all.entries(), file));
            gFlyPool.reset();
            gRandomTable.reset(1);
            testing::internal::CaptureStderr();
            EXPECT_TRUE(gSaveDataFile.readFromBytes(all.entries(), file.data(), file.size(), false));
            testing::internal::GetCapturedStderr();
            EXPECT_EQ(simulationBlocks(), saved) << "the load brings back what was saved";
        }
        if (run.draw) gMapView.resetVisibleLightAndMarks();
        gMapView.lastTickOfFrame = run.draw ? 1 : 0;
        tick(t);
        gMapView.lastTickOfFrame = 0;
        if (run.draw) drawFrame(t);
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

    const auto second = play({});
    const auto reloaded = play({true, 1});
    const auto otherPlayer = play({false, 2});
    const auto drawn = play({false, 2, true});
    for (const auto& [id, bytes] : first) {
        EXPECT_EQ(second.at(id), bytes) << "block " << id;
        EXPECT_EQ(reloaded.at(id), bytes) << "block " << id << " after a save and a load";
        EXPECT_EQ(otherPlayer.at(id), bytes) << "block " << id << " as player 2";
        if (!viewBlock(id)) {
            EXPECT_EQ(drawn.at(id), bytes) << "block " << id << " with the world drawn";
        }
    }
    for (int16_t id : {3038, 3084, 3113, 3114}) EXPECT_EQ(first.count(id), 1u) << id;
}

}  // namespace
