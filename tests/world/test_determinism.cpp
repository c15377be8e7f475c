// The shared determinism scenario: a scripted few hundred ticks of the
// world run twice from the same start, once more with a save and a load in
// the middle, and once as the second player; every saved block the
// simulation writes must come out byte for byte the same in all of them.
// Each simulation subsystem adds its records and behaviour to the script.
// One run also has the build mode preview a structure on its machine every
// frame, as the interface does between ticks: the simulation must not see it.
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
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "support/test_structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/world_save_blocks.h"

namespace {

constexpr int32_t TICKS = 300;
// The pool's header is not saved: a load starts the free-slot hint at 1. The
// save comes after a tick whose pass sent it back to 1 (cycle step 150) and
// in which nothing took an ordinary slot after that, as in a running game
// at such a tick.
// The structure records have no block yet: the structures' commands all
// come before the save.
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

// ---- Structures on the grid ----------------------------------------------------

using support::TEST_TYPE_A;
using support::TEST_TYPE_B;
using support::TEST_TYPE_C;
using support::TEST_TYPE_D;

// A 3 x 3 with a surround, a placement spot and two parts; a 10 x 10 floor;
// a piece for it with looks drawn at creation; a rubble-leaving type 5; the
// corridor the drag previews.
void installStructureTypes(support::ScopedStructureTypes& types) {
    StructureTypeDef group = support::testStructureType(3);
    group.hasSurround = 1;
    group.approachTiles[0] = {3, 1};
    group.groupCount = 3;
    group.group[1] = {4, 0, TEST_TYPE_B};
    group.group[2] = {0, 4, TEST_TYPE_B};
    StructureTypeDef floor = support::testStructureType(10, 1);
    floor.isFloor = 1;
    StructureTypeDef piece = support::testStructureType(2);
    piece.isInterior = 1;
    piece.variantCount = 4;
    StructureTypeDef corridor = support::testStructureType(1);
    corridor.tag1014Value = 0;
    types.add(TEST_TYPE_A, group).add(TEST_TYPE_B, support::testStructureType(1)).add(TEST_TYPE_C, floor);
    types.add(TEST_TYPE_D, piece).add(5, support::testStructureType(2)).add(93, corridor);
}

// A build command at its due tick: the test inside the command, then the
// placement when the site is free.
int32_t build(int32_t player, int32_t x, int32_t y, int32_t type) {
    const int32_t size = structureTypeDef(type)->footprint;
    gMapGrid.testStructurePlacement(player, x, y, 0, type, size, 1, PLACEMENT_IN_COMMAND);
    if (gMapGrid.placementBlocked != PLACEMENT_FREE) return 0;
    return gMapGrid.placeStructure(player, x, y, type, size, 0, 8, 0);
}

struct StructureScript {
    int32_t group = 0;
    int32_t piece = 0;
    int32_t plant = 0;
    int32_t refusedReason = 0;
};
StructureScript gScript;

// The commands of the structures' part of the script: a group placed with
// its parts, a floor and a piece on it, a build refused by player 1's area
// marks with a reason drawn inside the command, the piece moved, type 5
// removed with its rubble.
void structuresTick(int32_t t) {
    switch (t) {
    case 10: gScript.group = build(1, 200, 200, TEST_TYPE_A); break;
    case 12: build(2, 230, 200, TEST_TYPE_C); break;
    case 13: gScript.piece = build(2, 232, 202, TEST_TYPE_D); break;
    case 20: gScript.plant = build(1, 210, 230, 5); break;
    case 30:
        build(1, 263, 240, TEST_TYPE_A);
        gScript.refusedReason = gMapGrid.placementReason;
        break;
    case 60:
        gMapGrid.buildMoveArea(2, gScript.piece);
        if (gMapGrid.fitsMoveArea(gScript.piece, 235, 205) != 0 && gMapGrid.isFootprintClearOfUnits(gScript.piece) != 0)
            gMapGrid.moveStructure(gScript.piece, 235, 205);
        break;
    case 90:
        gStructureManager.records[gScript.plant].progressValue = t;
        gStructureManager.removeStructure(gScript.plant);
        break;
    case 120: gMapGrid.refreshStructureSurroundings(gScript.group); break;
    default: break;
    }
}

// What the build mode does on one machine each frame while a structure is
// held on the mouse over player 1's area marks.
void previewFrame(int32_t frame) {
    const int32_t x = 260 + frame % 7;
    gMapGrid.testStructurePlacement(1, x, 240, 0, TEST_TYPE_A, 3, 1, PLACEMENT_FOR_INTERFACE);
    gMapGrid.showPlacementPreview(x, 240, 0, 3);
    gMapGrid.previewCorridorLine(1, 230, 260, 236, 263);
    gMapView.drawWorld();
}

// The records' words the grid reads and writes, for the live slots (the
// records have no block of their own yet).
std::vector<uint8_t> structureRecords() {
    std::vector<uint8_t> out;
    auto put = [&](int64_t v) {
        for (int32_t k = 0; k < 8; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
    };
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s) {
        const StructureRecord& r = gStructureManager.records[s];
        if (r.state == STRUCTURE_FREE) continue;
        for (int64_t v : {int64_t{s}, int64_t{r.state}, int64_t{r.type()}, int64_t{r.owner}, int64_t{r.tileX},
                          int64_t{r.tileY}, int64_t{r.serial}, int64_t{r.randomValue}, int64_t{r.variantOffset},
                          int64_t{r.buildSequence}, int64_t{r.hitPoints}})
            put(v);
        for (int32_t k = 0; k < 4; ++k) put(r.linkSlots[k] * 1000000000LL + r.linkSerials[k]);
        for (uint32_t f : r.footprintSlots) put(f);
    }
    return out;
}

void tick(int32_t t) {
    gGameSession.cycleStep = (t + 1) % 200;
    gGameMode.gameTick = t;
    // The commands due at the tick, then the world tick.
    structuresTick(t);
    gRandomTable.skip();
    gRandomTable.skipSecondary();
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
    bool previewing = false;  // the build mode runs its preview between ticks
};

std::map<int16_t, std::vector<uint8_t>> play(const Run& run) {
    support::resetGame();
    buildFlyTypeDefinitions();
    support::SmallWorld world(500);
    support::ScopedStructureTypes types;
    installStructureTypes(types);
    gScript = {};
    for (int32_t dx = 0; dx < 3; ++dx) gMapGrid.areaMark[MapView::tileToSlot(264 + dx, 241)] = 2;
    gRandomTable.reset(SEED);
    gMultiplayerManager.localPlayer = run.localPlayer;
    for (int32_t t = 0; t < TICKS; ++t) {
        if (run.saveAndLoad && t == SAVE_AT) {
            SaveBlockList all;
            buildGameStateBlockList(all);
            std::vector<uint8_t> file;
            const auto saved = simulationBlocks();
            EXPECT_TRUE(gSaveDataFile.writeToBytes(all.entries(), file));
            gFlyPool.reset();
            gRandomTable.reset(1);
            gMapGrid.reset();
            gMapView.reset();
            testing::internal::CaptureStderr();
            EXPECT_TRUE(gSaveDataFile.readFromBytes(all.entries(), file.data(), file.size(), false));
            testing::internal::GetCapturedStderr();
            gMapView.buildSlotRowTable();
            EXPECT_EQ(simulationBlocks(), saved) << "the load brings back what was saved";
        }
        tick(t);
        if (run.previewing) {
            for (int32_t frame = 0; frame < 2; ++frame) previewFrame(2 * t + frame);
        }
    }
    auto blocks = simulationBlocks();
    blocks[-1] = {static_cast<uint8_t>(gRandomTable.mainCursor), static_cast<uint8_t>(gRandomTable.mainCursor >> 8)};
    blocks[-2] = {static_cast<uint8_t>(gRandomTable.secondaryCursor),
                  static_cast<uint8_t>(gRandomTable.secondaryCursor >> 8)};
    blocks[-3] = structureRecords();
    blocks[-4] = {static_cast<uint8_t>(gScript.refusedReason), static_cast<uint8_t>(gScript.refusedReason >> 8)};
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
    EXPECT_NE(gScript.group, 0);
    EXPECT_EQ(gStructureManager.records[gScript.piece].tileX, 235);
    EXPECT_EQ(gStructureManager.records[gScript.plant].state, STRUCTURE_FREE);
    EXPECT_TRUE(gScript.refusedReason == REASON_AREA_MARKED_1 || gScript.refusedReason == REASON_AREA_MARKED_2 ||
                gScript.refusedReason == REASON_AREA_MARKED_3)
        << gScript.refusedReason;

    const auto second = play({});
    const auto reloaded = play({true, 1});
    const auto otherPlayer = play({false, 2, true});
    for (const auto& [id, bytes] : first) {
        EXPECT_EQ(second.at(id), bytes) << "block " << id;
        EXPECT_EQ(reloaded.at(id), bytes) << "block " << id << " after a save and a load";
        EXPECT_EQ(otherPlayer.at(id), bytes) << "block " << id << " as player 2, previewing";
    }
    for (int16_t id : {3038, 3084, 3113, 3114}) EXPECT_EQ(first.count(id), 1u) << id;
}

}  // namespace
