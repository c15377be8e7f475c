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
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "app/definitions.h"
#include "app/display.h"
#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/geometry.h"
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
#include "search/path_finder.h"
#include "session/game_session.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"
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
        // The cluster bombs and the route's bike are left to their script.
        const int32_t type = gFlyPool.records[s].typeCopy();
        if (gFlyPool.records[s].state == FLY_LIVE && type != 46 && type != 47 && type != 72) return s;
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

// Flights and impacts: arcs of every movement mode in every arc style,
// straight lines, headings and a craft's climb, all in the air across the
// save; bolts at a creature and at a wasp; a cluster bomb that splits twice
// as it sinks; and a bike following a planned ground route.
int32_t gRouteBike = 0;
// The most bomblets alive at once, to tell that the bomb split twice.
int32_t gMostBomblets = 0;

void flightsTick(int32_t t) {
    // A fly of each arc style 0-5: litter, golf ball, repair craft, meteor,
    // fragment and bolt.
    static const int32_t STYLE_TYPES[] = {75, 62, 8, 7, 6, 42};
    if (t >= 100 && t < 118) {
        const int32_t mode = t - 100;
        const int32_t type = STYLE_TYPES[mode % 6];
        const int32_t x = (CX - 40 + mode * 3) * 8;
        const int32_t y = (CY - 40) * 8;
        const int32_t s = gFlyPool.createFly(1 + mode % 4, x, y, 40, x + 160, y + 90, 30, type, mode % 6);
        if (s != 0) {
            FlyRecord& f = gFlyPool.records[s];
            f.movementMode = static_cast<int16_t>(mode);
            f.liftFlag = static_cast<int16_t>(type == 8 && mode % 2 == 1);
            f.heading = 20.0f * static_cast<float>(mode);
            f.headingSpeed = 0.7f;
            if (type == 8 && mode % 2 == 0) {
                f.launchWithApproach(x, y, 40, x, y, 140, 0.0f, 0.3f);
            } else {
                f.launch(x, y, 40, x + 160, y + 90, 30);
            }
        }
    }
    // Bolts of player 1 at the wild creature and at a wasp of player 2.
    if (t == 125 || t == 175) {
        // The wild chicken (peep 8).
        const PeepRecord& chicken = gPeepManager.peeps[8];
        const int32_t px = chicken.pixelX;
        const int32_t py = chicken.pixelY;
        gFlyPool.createFly(1, px - 20, py, 20, px, py, 20, 42, 1);
        gFlyPool.createFlyAt(2, (CX + 30) * 8, CY * 8, 40, 21, 0);
        gFlyPool.createFly(1, (CX + 27) * 8, CY * 8, 40, (CX + 30) * 8, CY * 8, 40, 42, 1);
    }
    if (t == 130) {
        const int32_t bomb = gFlyPool.createFlyAt(1, (CX - 20) * 8, (CY + 20) * 8, 12, 46, 0);
        if (bomb != 0) {
            gFlyPool.records[bomb].heading = 350.0f;
            gFlyPool.records[bomb].headingSpeed = 0.5f;
        }
    }
    // The bombs and bomblets sink as their behaviour would sink them.
    int32_t bomblets = 0;
    for (int32_t s = 1; s < FLY_FIRST_EFFECT_SLOT; ++s) {
        FlyRecord& f = gFlyPool.records[s];
        if (f.state == FLY_FREE || (f.typeCopy() != 46 && f.typeCopy() != 47)) continue;
        if (t % 3 == 0) f.floatZ -= 1.0f;
        bomblets += f.typeCopy() == 47 && f.state != FLY_REMOVED ? 1 : 0;
    }
    if (bomblets > gMostBomblets) gMostBomblets = bomblets;
    // A route along a searched corridor west of the people, read back into
    // a buffer the bike claims, then followed at a walk.
    if (t == 60) {
        constexpr int32_t Y = CY - 20;
        for (int32_t x = CX - 50; x <= CX - 10; ++x) {
            const int32_t cell = support::SmallWorld::slot(x, Y);
            gMapGrid.generationStamps[cell] = 31000;
            gMapGrid.distanceField[cell] = static_cast<int16_t>(x - (CX - 50) + 1);
            gMapGrid.passability[cell] = static_cast<uint8_t>(1u << DIRECTION_LEFT);
        }
        gRouteBike = gFlyPool.createFlyAt(1, (CX - 50) * 8, Y * 8, 8, 72, 0);
        FlyRecord& bike = gFlyPool.records[gRouteBike];
        bike.destX = static_cast<int16_t>((CX - 10) * 8);
        bike.destY = static_cast<int16_t>(Y * 8);
        const int32_t b = gFlyPool.claimRoute(gRouteBike);
        gPathFinder.traceRouteToFlyBuffer(CX - 50, Y, CX - 10, Y, b);
        bike.routeBuffer = static_cast<int16_t>(b);
        bike.routeCount = static_cast<int16_t>(gPathFinder.pathCodeCount);
        bike.routeIndex = static_cast<int16_t>(bike.routeCount - 1);
    }
    if (t > 60 && gRouteBike != 0 && gFlyPool.records[gRouteBike].typeCopy() == 72) {
        FlyRecord& bike = gFlyPool.records[gRouteBike];
        gFlyPool.followRoute(gRouteBike);
        bike.heading = static_cast<float>(
            Geometry::bearingBetweenPoints(bike.pixelX, bike.pixelY, bike.waypointX, bike.waypointY));
        bike.headingSpeed = 1.0f;
    }
}

void tick(int32_t t) {
    gGameSession.cycleStep = (t + 1) % 200;
    gGameMode.gameTick = t;
    gRandomTable.skip();
    // The people come before the flies.
    peopleTick(t);
    flightsTick(t);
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
    gRouteBike = 0;
    gMostBomblets = 0;
    // The route buffers outlive a world reset, as they do between maps.
    gFlyPool.clearRoutes();
    buildDefinitions();
    support::SmallWorld world(500);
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
    int32_t people = 0;
    int32_t moved = 0;
    for (const PeepRecord& p : gPeepManager.peeps) {
        if (p.state == PEEP_FREE) continue;
        ++people;
        moved += p.tileX != CX || p.tileY != CY ? 1 : 0;
    }
    EXPECT_GE(people, 9);
    EXPECT_GT(moved, 5);
    EXPECT_LT(gPeepManager.peeps[8].hitPoints, gPeepManager.peeps[8].maxHitPoints) << "a bolt struck the chicken";
    EXPECT_EQ(gMostBomblets, 9) << "the bomb split, and its bomblets split once more";
    const FlyRecord& bike = gFlyPool.records[gRouteBike];
    EXPECT_EQ(bike.typeCopy(), 72);
    EXPECT_GT(bike.routeCount, 10);
    EXPECT_LT(bike.routeIndex, bike.routeCount - 5) << "it followed its route";
    EXPECT_GT(bike.pixelX, (CX - 40) * 8);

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
    for (int16_t id : {3038, 3084, 3113, 3114, 3089, 3090, 3091, 3119, 3120}) EXPECT_EQ(first.count(id), 1u) << id;
}

}  // namespace
