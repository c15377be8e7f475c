// The shared determinism scenario: a scripted few hundred ticks of the
// world run twice from the same start, once more with a save and a load in
// the middle, and once as the second player; every saved block the
// simulation writes must come out byte for byte the same in all of them.
// Each simulation subsystem adds its records and behaviour to the script.
//
// The people: colonists, creatures and robots of two players placed on the
// small world walk (stepped by stepAlongPath until the passes exist),
// settle, take damage and the hazards of their cells, and are created and
// deleted during the run.
//
// The structures: a group placed with its parts, a floor with a piece that
// is moved, a build refused by area marks inside its command, a structure
// removed with its rubble. The drawn run also has the build mode preview a
// structure every frame, as the interface does between ticks: the
// simulation must not see it.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "app/definitions.h"
#include "app/display.h"
#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/input.h"
#include "app/random_table.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "flies/flies_save_blocks.h"
#include "flies/fly_pool.h"
#include "flies/fly_types.h"
#include "gfx/gfx_manager.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "peeps/peeps_save_blocks.h"
#include "session/game_session.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/small_world.h"
#include "support/test_structure_types.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"
#include "world/world_save_blocks.h"

namespace {

constexpr int32_t TICKS = 300;
// The pool's header is not saved: a load starts the free-slot hint at 1. The
// save comes after a tick whose pass sent it back to 1 (cycle step 150) and
// in which nothing took an ordinary slot after that, as in a running game
// at such a tick. The structure records have no block yet: the structures'
// commands all come before the save.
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

constexpr int32_t CX = 250;
constexpr int32_t CY = 250;

// The people's start: open ground with harmful ground and a force field on
// it, colonists of two players, creatures and robots.
void peopleStart(support::SmallWorld& world) {
    world.walkableSquare(CX - 60, CY - 60, 121);
    world.flagSquare(CX + 4, CY - 2, 3, TILE_FIELD_B);
    gMapGrid.forceField[support::SmallWorld::slot(CX - 5, CY + 3)] = 2;
    struct Placement {
        int32_t kind, x, y, owner;
    };
    const Placement peeps[] = {
        {1, CX, CY, 1},          {2, CX + 2, CY, 1},      {3, CX - 3, CY + 1, 2}, {39, CX + 1, CY - 4, 1},
        {35, CX - 2, CY - 2, 2}, {47, CX + 6, CY + 6, 0}, {62, CX - 5, CY + 3, 0}, {48, CX, CY + 8, 0},
        {55, CX + 5, CY - 1, 1},
    };
    for (const Placement& p : peeps) {
        const int32_t s = support::SmallWorld::placePeep(p.kind, p.x, p.y, p.owner);
        PeepRecord& r = gPeepManager.peeps[s];
        r.state = PEEP_LIVE;
        r.health = 7000;
        r.cash = r.fun = 6000;
        r.stress = r.hunger = r.tiredness = 3000;
        if (r.isNamedColonist()) gGameSession.addToRoster(p.owner, s);
    }
    for (const Placement& p : {Placement{41, CX + 3, CY + 3, 1}, Placement{46, CX - 4, CY - 4, 2},
                               Placement{49, CX + 8, CY - 6, 1}}) {
        const int32_t s = support::SmallWorld::placeRobot(p.kind, p.x, p.y, p.owner);
        gPeepManager.robots[s].state = PEEP_LIVE;
    }
}

// One tick of the people's part: walks, heights, hazards and needs, some
// damage, and peeps and robots created and deleted.
void peopleTick(int32_t t) {
    PeepManager& m = gPeepManager;
    for (int32_t s = 1; s < PEEP_SLOTS; ++s) {
        PeepRecord& p = m.peeps[s];
        if (p.state == PEEP_FREE || p.dead != 0) continue;
        if (p.pathState != PATH_WALKING) {
            const int32_t r = gRandomTable.next();
            if (r % 3 == 0) {
                p.wanderNear(p.cell, 4);
            } else {
                p.walkStraight(1 + r % 4, (r >> 4) % 8);
            }
        }
        p.stepAlongPath(t % 2);
        p.settleStandingHeight();
        p.applyCellHazards();
        if (p.isNamedColonist()) p.clampNeeds();
    }
    for (int32_t s = 1; s < ROBOT_SLOTS; ++s) {
        RobotRecord& r = m.robots[s];
        if (r.state == PEEP_FREE) continue;
        if (r.pathState != PATH_WALKING) r.walkStraight(2, gRandomTable.next() % 8);
        r.stepAlongPath(0);
        r.applyCellHazards();
    }
    if (t % 37 == 5) m.peeps[1].takeDamage(150, 2);
    if (t == 60) m.createPeep(0, (CX - 8) * 8, (CY + 5) * 8, 8, 59);
    if (t == 120) m.deletePeep(6);
    if (t == 200) m.createPeep(2, (CX + 1) * 8, (CY + 1) * 8, 8, 4);
    if (t == 240) m.createRobot(2, (CX - 6) * 8, CY * 8, 8, 50);
    if (t == 270) m.deleteRobot(1);
    gGameSession.refreshRosters();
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

// The commands of the structures' part of the script, away from the
// people's open ground: a group placed with
// its parts, a floor and a piece on it, a build refused by player 1's area
// marks with a reason drawn inside the command, the piece moved, type 5
// removed with its rubble.
void structuresTick(int32_t t) {
    switch (t) {
    case 10: gScript.group = build(1, 150, 330, TEST_TYPE_A); break;
    case 12: build(2, 180, 330, TEST_TYPE_C); break;
    case 13: gScript.piece = build(2, 182, 332, TEST_TYPE_D); break;
    case 20: gScript.plant = build(1, 160, 360, 5); break;
    case 30:
        build(1, 213, 370, TEST_TYPE_A);
        gScript.refusedReason = gMapGrid.placementReason;
        break;
    case 60:
        gMapGrid.buildMoveArea(2, gScript.piece);
        if (gMapGrid.fitsMoveArea(gScript.piece, 185, 335) != 0 && gMapGrid.isFootprintClearOfUnits(gScript.piece) != 0)
            gMapGrid.moveStructure(gScript.piece, 185, 335);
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
// held on the mouse over player 1's area marks; the draw that follows
// clears what it drew of it.
void previewFrame(int32_t frame) {
    const int32_t x = 210 + frame % 7;
    gMapGrid.testStructurePlacement(1, x, 370, 0, TEST_TYPE_A, 3, 1, PLACEMENT_FOR_INTERFACE);
    gMapGrid.showPlacementPreview(x, 370, 0, 3);
    gMapGrid.previewCorridorLine(1, 180, 390, 186, 393);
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
    // The people come before the flies.
    peopleTick(t);
    fliesTick(t);
}

// What the simulation's saved blocks hold now, by block id.
std::map<int16_t, std::vector<uint8_t>> simulationBlocks() {
    SaveBlockList list;
    addFliesSaveBlocks(list);
    addWorldSaveBlocks(list);
    addPeepsSaveBlocks(list);
    std::map<int16_t, std::vector<uint8_t>> blocks;
    for (int i = 0; i < list.count(); ++i) {
        const SaveBlockEntry& e = list.entries()[i];
        if (e.beforeSave != nullptr) e.beforeSave();
        const auto* p = static_cast<const uint8_t*>(e.data);
        blocks[e.blockId] = std::vector<uint8_t>(p, p + e.size);
    }
    // The cells' occupant lists of peeps and robots (the map grid's blocks).
    const auto* peepHeads = reinterpret_cast<const uint8_t*>(gMapGrid.peepCellHead);
    blocks[3022] = std::vector<uint8_t>(peepHeads, peepHeads + sizeof gMapGrid.peepCellHead);
    blocks[3023] = std::vector<uint8_t>(gMapGrid.robotCellHead, gMapGrid.robotCellHead + MAP_TILE_COUNT);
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
    buildDefinitions();
    support::SmallWorld world(500);
    world.seeAll();
    support::ScopedStructureTypes types;
    installStructureTypes(types);
    gScript = {};
    for (int32_t dx = 0; dx < 3; ++dx) gMapGrid.areaMark[MapView::tileToSlot(214 + dx, 371)] = 2;
    gRandomTable.reset(SEED);
    peopleStart(world);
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
            gPeepManager.reset();
            gRandomTable.reset(1);
            testing::internal::CaptureStderr();
            EXPECT_TRUE(gSaveDataFile.readFromBytes(all.entries(), file.data(), file.size(), false));
            gMapGrid.startMapPlay();
            testing::internal::GetCapturedStderr();
            EXPECT_EQ(simulationBlocks(), saved) << "the load brings back what was saved";
        }
        if (run.draw) gMapView.resetVisibleLightAndMarks();
        gMapView.lastTickOfFrame = run.draw ? 1 : 0;
        tick(t);
        gMapView.lastTickOfFrame = 0;
        if (run.draw) {
            previewFrame(t);
            drawFrame(t);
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
    int32_t people = 0;
    int32_t moved = 0;
    for (const PeepRecord& p : gPeepManager.peeps) {
        if (p.state == PEEP_FREE) continue;
        ++people;
        moved += p.tileX != CX || p.tileY != CY ? 1 : 0;
    }
    EXPECT_GE(people, 9);
    EXPECT_GT(moved, 5);
    EXPECT_NE(gScript.group, 0);
    EXPECT_EQ(gStructureManager.records[gScript.piece].tileX, 185);
    EXPECT_EQ(gStructureManager.records[gScript.plant].state, STRUCTURE_FREE);
    EXPECT_TRUE(gScript.refusedReason == REASON_AREA_MARKED_1 || gScript.refusedReason == REASON_AREA_MARKED_2 ||
                gScript.refusedReason == REASON_AREA_MARKED_3)
        << gScript.refusedReason;

    const auto second = play({});
    const auto reloaded = play({true, 1});
    const auto otherPlayer = play({false, 2});
    const auto drawn = play({false, 2, true});
    for (const auto& [id, bytes] : first) {
        EXPECT_EQ(second.at(id), bytes) << "block " << id;
        EXPECT_EQ(reloaded.at(id), bytes) << "block " << id << " after a save and a load";
        EXPECT_EQ(otherPlayer.at(id), bytes) << "block " << id << " as player 2";
        if (!viewBlock(id)) {
            EXPECT_EQ(drawn.at(id), bytes) << "block " << id << " with the world drawn and a structure previewed";
        }
    }
    for (int16_t id : {3038, 3084, 3113, 3114, 3089, 3090, 3091, 3119, 3120}) EXPECT_EQ(first.count(id), 1u) << id;
}

}  // namespace
