// The tile effects and the map's periodic upkeep: damage landing on a tile
// with its group and corridor rules and the local player's warnings, light
// around a lamp, the heights of a tile, the interface phase and the animated
// cursors, the decay sweep, the emitters of field A, and where the world
// tick runs them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "app/random_table.h"
#include "audio/speech_manager.h"
#include "flies/fly_pool.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "platform/clock.h"
#include "screens/in_game_interface.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/call_log.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using support::SmallWorld;

// The slot numbers the tests index the map arrays with; the file's coordinates are tile x and y,
// so each array access goes through this.
int32_t slotOf(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }

// The trace a fired emitter at tile (x, y) leaves.
std::string scatterAt(int32_t x, int32_t y) {
    // The trace argument packs the tile's centre in pixels, x in the upper 16 bits and y in the
    // lower: a tile is 8 pixels wide and its middle is at +4. Tile (250, 250) gives 250 * 8 + 4 =
    // 2004 for both halves, so the number is 2004 * 65536 + 2004 = 131336148.
    char text[64];
    std::snprintf(text, sizeof text, "FlyPool::scatterFragments(%d)", (x * 8 + 4) << 16 | (y * 8 + 4));
    return text;
}

// Base of all the tests here. The game's managers are globals, so each test starts by resetting
// them and building the definitions; a fixture that overrides SetUp has to call this one first.
class TileEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        buildDefinitions();
    }
};

// ---- Damage on a tile ----------------------------------------------------------

class TileDamageTest : public TileEffectsTest {
protected:
    // Player 1's industrial robotics plant (20,000 hit points) at (200, 200).
    static constexpr int32_t PLANT = 10;
    // The fixture's own world_ is constructed before SetUp runs, so the plant is placed here,
    // after the reset and the definitions, and not in a constructor.
    void SetUp() override {
        TileEffectsTest::SetUp();
        world_.putStructure(PLANT, 33, 1, 200, 200);
        // The tile that is hit lies inside the plant's footprint, 3 right and 4 down from its
        // origin, so the tests also show that a hit away from the origin finds the structure.
        hit_ = slotOf(203, 204);
    }
    StructureRecord& plant() { return gStructureManager.records[PLANT]; }
    // Hits the plant's tile and passes the result on: 1 when the structure is destroyed by the hit
    // or counted as destroyed already, 0 otherwise. With force at 0 the rules that spare friends
    // apply; with 1 they do not.
    int32_t damage(int32_t amount, int32_t attacker, int32_t force = 0) {
        return gMapGrid.damageStructureAtTile(hit_, 203, 204, amount, 0, attacker, 0, force);
    }
    // Flattens the speech queue into one list, in queue order. Zero entries are unused places in
    // an announcement and are left out, so one announcement reads as {name, 194}.
    std::vector<int32_t> queuedPhrases() const {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < gSpeechManager.queueCount; ++i) {
            for (int16_t p : gSpeechManager.queue[i].phrase) {
                if (p != 0) out.push_back(p);
            }
        }
        return out;
    }
    SmallWorld world_;
    int32_t hit_ = 0;
};

// With 20,000 hit points the marks are 10,000 and 2,000. A warning needs the hit to cross a mark:
// the value before is at or above it and the value after is below. So 10,000 to 9,999 is
// announced, while 9,500 to 9,000 is silent because the half was passed earlier. Exactly 2,000 is
// not yet below a tenth, as the row from 2,000 to 1,999 shows.
TEST_F(TileDamageTest, TheLocalPlayersStructureIsAnnouncedAsItFalls) {
    const int32_t name = structureTypeDef(33)->nameTextId;
    ASSERT_EQ(plant().maxHitPoints, 20000);
    struct Case {
        int32_t before, amount, after, result;
        std::vector<int32_t> phrases;
    };
    const Case cases[] = {
        {10500, 1000, 9500, 0, {name, 194}},  // below half
        {2100, 200, 1900, 0, {name, 195}},    // below a tenth
        {9500, 500, 9000, 0, {}},             // already below half
        {10000, 1, 9999, 0, {name, 194}},     // from exactly half
        {2000, 1, 1999, 0, {name, 195}},
        {12000, 10000, 2000, 0, {name, 194}},  // both at once: the half
        {20000, 0, 20000, 0, {}},              // no damage, no mark
        {800, 900, 0, 1, {name, 196}},         // destroyed
    };
    for (const Case& c : cases) {
        // The rows share one plant, so its hit points, the speech queue, the damage mark and the
        // owner's dirty flag are all set afresh; otherwise a row could pass on what the row before
        // it left.
        plant().hitPoints = c.before;
        gSpeechManager.clearQueue();
        gMapGrid.damageMark[hit_] = 0;
        gStructureManager.statsDirty[1] = 0;
        EXPECT_EQ(damage(c.amount, 2), c.result) << c.before << " - " << c.amount;
        // Hit points stop at 0: 800 less 900 leaves 0, not -100.
        EXPECT_EQ(plant().hitPoints, c.after) << c.before;
        EXPECT_EQ(queuedPhrases(), c.phrases) << c.before;
        // A hit of 0 must leave both the tile's mark and the owner's statistics flag untouched;
        // any other amount in the table sets both to 1.
        const int32_t marked = c.amount != 0 ? 1 : 0;
        EXPECT_EQ(gMapGrid.damageMark[hit_], marked) << c.before;
        EXPECT_EQ(gStructureManager.statsDirty[1], static_cast<uint32_t>(marked)) << c.before;
        // A plant marked dead takes no more damage, so the mark is cleared in case a row follows
        // one that destroyed it.
        plant().dead = 0;
    }
}

TEST_F(TileDamageTest, AnotherLocalPlayerHearsNothingButTheDamageIsTheSame) {
    // The plant still belongs to player 1. Only the listener changes, so the hit points must fall
    // as before, 10,500 to 9,500 across the half, with no phrase queued.
    gMultiplayerManager.localPlayer = 2;
    plant().hitPoints = 10500;
    EXPECT_EQ(damage(1000, 3), 0);
    EXPECT_EQ(plant().hitPoints, 9500);
    EXPECT_TRUE(queuedPhrases().empty());
    // The destroying hit returns 1 for this listener too, and the phrase for a destroyed structure
    // stays unqueued.
    plant().hitPoints = 500;
    EXPECT_EQ(damage(1000, 3), 1);
    EXPECT_TRUE(queuedPhrases().empty());
}

TEST_F(TileDamageTest, WhatTakesNoDamage) {
    // A friend does no harm unless forced.
    EXPECT_EQ(damage(1000, 1), 0);
    EXPECT_EQ(plant().hitPoints, 20000);
    // Same attacker and amount as the call before, with force set: the hit now counts and 20,000
    // falls to 19,000. The hit points carry on from one check to the next through the rest of this
    // test.
    EXPECT_EQ(damage(1000, 1, 1), 0);
    EXPECT_EQ(plant().hitPoints, 19000);
    // The alien hive's players spare one another, but no one else.
    gGameSession.players[1].playerKind = 2;
    // Players 1 and 3 now share kind 2, so a hit by 3 is dropped, while player 2, whose kind was
    // not set, takes 1,000 off.
    gGameSession.players[3].playerKind = 2;
    EXPECT_EQ(damage(1000, 3), 0);
    EXPECT_EQ(plant().hitPoints, 19000);
    EXPECT_EQ(damage(1000, 2), 0);
    EXPECT_EQ(plant().hitPoints, 18000);
    // Player 3 keeps kind 2 and player 1 loses it: one side alone does not spare the structure,
    // and 18,000 falls to 17,000.
    gGameSession.players[1].playerKind = 0;
    EXPECT_EQ(damage(1000, 3), 0);
    EXPECT_EQ(plant().hitPoints, 17000);
    plant().hitPoints = 19000;
    // A free or dying structure counts as destroyed and is left alone.
    for (uint16_t state : {OBJECT_FREE, OBJECT_DYING}) {
        // The result is 1 although no hit points are lost, so a caller can't take 1 to mean that
        // this very hit destroyed the structure.
        plant().state = state;
        EXPECT_EQ(damage(1000, 2), 1) << state;
        EXPECT_EQ(plant().hitPoints, 19000) << state;
    }
    // Back to a live state, so that the next result of 1 comes from the hit points being 0 and not
    // from the state.
    plant().state = OBJECT_LIVE;
    // Already without hit points: destroyed.
    plant().hitPoints = 0;
    EXPECT_EQ(damage(1000, 2), 1);
    // A tile without a structure, and slots off the map.
    EXPECT_EQ(gMapGrid.damageStructureAtTile(slotOf(100, 250), 100, 250, 1000, 0, 2, 0, 1), 0);
    // -1 and MAP_TILE_COUNT are the nearest slots outside the valid range 0 to MAP_TILE_COUNT - 1.
    // Both must give 0 before any map array is read. Force is set so that the friend rules can't
    // be the reason for the 0.
    EXPECT_EQ(gMapGrid.damageStructureAtTile(-1, 0, 0, 1000, 0, 2, 0, 1), 0);
    EXPECT_EQ(gMapGrid.damageStructureAtTile(MAP_TILE_COUNT, 0, 0, 1000, 0, 2, 0, 1), 0);
}

TEST_F(TileDamageTest, AGroupTakesDamageInItsMainStructureAndACorridorInItself) {
    // Structure 11 belongs to the plant's group; the plant takes its hits.
    world_.putStructure(11, 111, 1, 210, 200);
    // Link 0 names the main structure of the group, and the serial stored beside it must equal
    // that structure's own. A slot number alone would not do, since a slot can come to hold a
    // different structure.
    gStructureManager.records[11].linkSlots[0] = PLANT;
    gStructureManager.records[11].linkSerials[0] = plant().serial;
    EXPECT_EQ(gMapGrid.damageStructureAtTile(slotOf(210, 200), 210, 200, 700, 0, 2, 0, 0), 0);
    // The hit on structure 11 lands on the plant, 20,000 - 700 = 19,300, and structure 11 keeps
    // its full hit points.
    EXPECT_EQ(plant().hitPoints, 19300);
    EXPECT_EQ(gStructureManager.records[11].hitPoints, gStructureManager.records[11].maxHitPoints);
    // Its main structure gone (the serial no longer matches): nothing takes it.
    gStructureManager.records[11].linkSerials[0] = plant().serial + 100;
    // With a stale link the hit returns 1, as for a destroyed structure, and neither the plant nor
    // structure 11 is charged for it.
    EXPECT_EQ(gMapGrid.damageStructureAtTile(slotOf(210, 200), 210, 200, 700, 0, 2, 0, 0), 1);
    EXPECT_EQ(plant().hitPoints, 19300);

    // A corridor whose main link is dead stands for itself, and so does one
    // whose main structure is a corridor.
    world_.putStructure(20, 93, 1, 150, 250).putStructure(21, 93, 1, 151, 250);
    StructureRecord& lone = gStructureManager.records[20];
    // No structure was placed in slot 25, so this link leads nowhere. For structure 11 a broken
    // link meant that nothing took the hit; a corridor takes it in its own hit points.
    lone.linkSlots[0] = 25;
    lone.linkSerials[0] = 12345;
    EXPECT_EQ(gMapGrid.damageStructureAtTile(slotOf(150, 250), 150, 250, 30, 0, 2, 0, 0), 0);
    EXPECT_EQ(lone.hitPoints, lone.maxHitPoints - 30);
    StructureRecord& second = gStructureManager.records[21];
    // This link is valid, serial included, yet the hit stays with the second corridor. The first
    // must still show just the 30 it lost before.
    second.linkSlots[0] = 20;
    second.linkSerials[0] = lone.serial;
    EXPECT_EQ(gMapGrid.damageStructureAtTile(slotOf(151, 250), 151, 250, 30, 0, 2, 0, 0), 0);
    EXPECT_EQ(second.hitPoints, second.maxHitPoints - 30);
    EXPECT_EQ(lone.hitPoints, lone.maxHitPoints - 30);
}

TEST_F(TileDamageTest, TheNetworkIndexOfATileComesFirst) {
    world_.putStructure(30, 93, 3, 203, 204);
    // Both indexes of the tile are set by hand after the placement, so the tile surely holds the
    // plant in one and structure 30 in the other, and the test does not depend on what placing
    // leaves there.
    gMapGrid.structureIndex[hit_] = PLANT;
    gMapGrid.networkStructureIndex[hit_] = 30;
    EXPECT_EQ(damage(40, 2), 0);
    EXPECT_EQ(gStructureManager.records[30].hitPoints, gStructureManager.records[30].maxHitPoints - 40);
    EXPECT_EQ(plant().hitPoints, 20000);
    // The flag is raised for player 3, who owns the structure that took the hit, not for the
    // plant's owner.
    EXPECT_EQ(gStructureManager.statsDirty[3], 1u);
}

TEST_F(TileDamageTest, ImpactsHitTheNineTilesAroundAndMarkARebuild) {
    // Corridors of player 2 on every tile of the 3 x 3 around (150, 250)
    // and one just outside it.
    int32_t s = 40;
    // Fills slots 40 to 48 row by row; s ends at 49, which becomes the corridor at (152, 250), one
    // column beyond the square.
    for (int32_t y = 249; y <= 251; ++y) {
        for (int32_t x = 149; x <= 151; ++x) world_.putStructure(s++, 93, 2, x, y);
    }
    world_.putStructure(s, 93, 2, 152, 250);
    // Cleared after the placements, so the marks checked below come from the impact alone.
    std::memset(gMapGrid.rebuildMark, 0, sizeof gMapGrid.rebuildMark);
    gMapGrid.damageStructures3x3(slotOf(150, 250), 150, 250, 10, 1, 0);
    for (int32_t k = 40; k < 49; ++k) {
        EXPECT_EQ(gStructureManager.records[k].hitPoints, gStructureManager.records[k].maxHitPoints - 10) << k;
    }
    EXPECT_EQ(gStructureManager.records[49].hitPoints, gStructureManager.records[49].maxHitPoints);
    // The rebuild mark spreads some way around the impact, not over the map.
    EXPECT_EQ(gMapGrid.rebuildMark[slotOf(150, 250)], 2);
    // Five tiles away is marked and twelve tiles away is not. The exact edge of the spread lies
    // somewhere between and is not fixed by this test.
    EXPECT_EQ(gMapGrid.rebuildMark[slotOf(155, 250)], 2);
    EXPECT_EQ(gMapGrid.rebuildMark[slotOf(162, 250)], 0);
}

TEST_F(TileDamageTest, EverythingOnATileTakesAFiresDamage) {
    // The robot is made by writing its record and linking it as the head of the tile's robot list,
    // since that list is how the damage finds it.
    gPeepManager.robots[5].state = OBJECT_LIVE;
    gPeepManager.robots[5].hitPoints = 100;
    gMapGrid.robotCellHead[hit_] = 5;
    world_.flyLine(21, 1, 203, 204);
    const int32_t fly = world_.lastFlies()[0];
    // These assertions on the list heads matter: a fly or creature that was not linked to this
    // tile would keep its 100 hit points, and the failure would look like a damage fault.
    ASSERT_NE(fly, 0);
    ASSERT_EQ(gMapGrid.flyCellHead[hit_], fly);
    FlyRecord& f = gFlyPool.records[fly];
    f.hitPoints = 100;
    // A creature (unowned, kind 47) standing there.
    const int32_t creature = SmallWorld::placePeep(47, 203, 204, 0);
    ASSERT_NE(creature, 0);
    ASSERT_EQ(gMapGrid.peepCellHead[hit_], creature);
    PeepRecord& p = gPeepManager.peeps[creature];
    p.state = PEEP_LIVE;
    p.hitPoints = p.maxHitPoints = 100;
    // Player 1's own fire (attacker -1, forced) still burns the plant.
    gMapGrid.damageAllAtTile(hit_, 60);
    // One call charges the full 60 to each occupant and does not share it out: 100 becomes 40
    // three times, and the plant goes from 20,000 to 19,940.
    EXPECT_EQ(gPeepManager.robots[5].hitPoints, 40);
    EXPECT_EQ(f.hitPoints, 40);
    EXPECT_EQ(p.hitPoints, 40);
    EXPECT_EQ(plant().hitPoints, 19940);
    // What is being removed already is left alone.
    gPeepManager.robots[5].dead = 1;
    f.state = FLY_REMOVED;
    p.state = PEEP_TO_DELETE;
    plant().dead = 1;
    gMapGrid.damageAllAtTile(hit_, 60);
    EXPECT_EQ(gPeepManager.robots[5].hitPoints, 40);
    EXPECT_EQ(f.hitPoints, 40);
    EXPECT_EQ(p.hitPoints, 40);
    EXPECT_EQ(plant().hitPoints, 19940);
}

// ---- Light and heights -----------------------------------------------------------

TEST_F(TileEffectsTest, LightIsStampedInAFramesLastTickOnTheMapsRows6To493) {
    SmallWorld world;
    // Outside a frame's last tick the call does nothing, so the tile keeps 255, the value of an
    // unlit tile.
    gMapView.lastTickOfFrame = 0;
    gMapGrid.stampLight(slotOf(250, 250));
    EXPECT_EQ(gMapGrid.light[slotOf(250, 250)], 255);

    gMapView.lastTickOfFrame = 1;
    struct Case {
        int32_t x, y;
        bool lit;
    };
    // Rows 5 and 494 stay dark; rows 6 and 493 light; the ends of rows
    // (149 is the first tile of row 100, 350 the last) light only their own.
    const Case cases[] = {{250, 250, true},  {247, 5, false},  {247, 6, true},   {250, 493, true},
                          {250, 494, false}, {149, 100, true}, {350, 100, true}, {0, 249, true}};
    // The expected map is built from scratch for each lamp: 168 at the lamp and 12 more for each
    // step across or down, up to two each way, with smaller values being brighter.
    for (const Case& c : cases) {
        std::memset(gMapGrid.light, 255, sizeof gMapGrid.light);
        gMapGrid.stampLight(slotOf(c.x, c.y), 0);
        std::vector<uint8_t> expected(MAP_TILE_COUNT, 255);
        if (c.lit) {
            for (int32_t dy = -2; dy <= 2; ++dy) {
                for (int32_t dx = -2; dx <= 2; ++dx) {
                    // Near the end of a row part of the 5 x 5 square lies off the map; those
                    // positions have no tile of their own to light.
                    if (!isDiamondTile(c.x + dx, c.y + dy)) continue;
                    expected[slotOf(c.x + dx, c.y + dy)] =
                        static_cast<uint8_t>(168 + 12 * (std::abs(dx) + std::abs(dy)));
                }
            }
        }
        // The whole map is compared, not just the square, so light that runs over a row's end into
        // the tiles of another row is caught too.
        EXPECT_TRUE(std::memcmp(gMapGrid.light, expected.data(), MAP_TILE_COUNT) == 0) << c.x << ", " << c.y;
    }
    // Reads what the table's last lamp, at (0, 249), left behind: two steps to the right gives 168
    // + 24 = 192. Reordering the table would break this line.
    EXPECT_EQ(gMapGrid.light[slotOf(2, 249)], 192);
    // The corners of the square are the dimmest.
    std::memset(gMapGrid.light, 255, sizeof gMapGrid.light);
    gMapGrid.stampLight(slotOf(250, 250));
    // A corner is two steps across and two down, 168 + 12 * 4 = 216; the tile beside the lamp is
    // one step, 180.
    EXPECT_EQ(gMapGrid.light[slotOf(248, 248)], 216);
    EXPECT_EQ(gMapGrid.light[slotOf(251, 250)], 180);
    // Slots just outside the map. Nothing is checked afterwards; the calls simply have to return.
    gMapGrid.stampLight(-1);
    gMapGrid.stampLight(MAP_TILE_COUNT);
}

TEST_F(TileEffectsTest, HeightsOfATile) {
    SmallWorld world;
    struct Case {
        int32_t type;
        int32_t standing;
    };
    // Standing height is one of two values, picked by the type: 23 or 8, the latter the same as
    // bare ground. Surface height instead follows the type's own height, plus the 8 of the ground.
    const Case cases[] = {{2, 23}, {33, 23}, {34, 23}, {103, 23}, {111, 23}, {112, 23}, {91, 8}, {93, 8}, {104, 8}};
    int32_t slot = 1;
    for (const Case& c : cases) {
        // A new world for each type, so that slot 1 and tile (200, 200) can be used again without
        // the structure of the row before.
        SmallWorld fresh;
        fresh.putStructure(slot, c.type, 1, 200, 200);
        EXPECT_EQ(gMapGrid.getStandingHeight(slotOf(200, 200)), c.standing) << c.type;
        EXPECT_EQ(gMapGrid.getSurfaceHeight(slotOf(200, 200)), structureTypeDef(c.type)->height + 8) << c.type;
    }
    SmallWorld bare;
    EXPECT_EQ(gMapGrid.getStandingHeight(slotOf(200, 200)), 8);
    EXPECT_EQ(gMapGrid.getSurfaceHeight(slotOf(200, 200)), 8);
    // A slot off the map reads as bare ground, 8, at either end of the range.
    EXPECT_EQ(gMapGrid.getStandingHeight(-5), 8);
    EXPECT_EQ(gMapGrid.getSurfaceHeight(MAP_TILE_COUNT), 8);
}

// ---- The interface phase -----------------------------------------------------------

TEST_F(TileEffectsTest, ThePhaseAndTheAnimatedCursorsMoveOnceASecond) {
    platform::FakeClock clock;
    clock.ms = 5000;
    platform::ScopedClock scoped(clock.source());
    // The stamp is set to the clock's present time, so the first step is due exactly 1,000 ms
    // later.
    gMapGrid.phaseStamp = 5000;
    struct Case {
        int32_t mode, next;
    };
    // The modes run in closed loops, for example 166, 167, 168 and back to 166. The last rows hold
    // modes that lie outside the loops, some right beside one, such as 172 and 300, and must stay
    // as they are.
    const Case cases[] = {{160, 161}, {164, 165}, {165, 160}, {166, 167}, {167, 168}, {168, 166}, {169, 170},
                          {170, 171}, {171, 169}, {301, 302}, {303, 304}, {304, 301}, {313, 314}, {316, 317},
                          {317, 313}, {318, 319}, {319, 318}, {325, 326}, {326, 325}, {327, 328}, {328, 327},
                          {172, 172}, {300, 300}, {305, 305}, {324, 324}, {159, 159}, {329, 329}, {39, 39}};
    int32_t phase = gMapGrid.animationPhase;
    ASSERT_EQ(phase, 80);
    for (const Case& c : cases) {
        gInGameInterface.commandMode = c.mode;
        // At 999 ms nothing may move; the one further millisecond makes it 1,000 and both the
        // cursor and the phase step. That the next row again needs the full second shows that a
        // step also renews the stamp.
        clock.ms += 999;
        gMapGrid.tickAnimationPhases();
        EXPECT_EQ(gInGameInterface.commandMode, c.mode);
        EXPECT_EQ(gMapGrid.animationPhase, phase);
        clock.ms += 1;
        gMapGrid.tickAnimationPhases();
        EXPECT_EQ(gInGameInterface.commandMode, c.next) << c.mode;
        // The phase flips between 80 and 81 on each step, also in rows where the mode itself does
        // not change.
        phase = phase == 80 ? 81 : 80;
        EXPECT_EQ(gMapGrid.animationPhase, phase) << c.mode;
    }
}

// ---- Decay and emitters --------------------------------------------------------------

TEST_F(TileEffectsTest, TheDecaySweepTakes629TicksOf200Slots) {
    SmallWorld world;
    for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) {
        gMapGrid.trailMap[s] = 3;
        // Even slots start at 2 and odd ones at -2, to show that the field moves towards 0 from
        // both sides.
        gMapGrid.forceField[s] = static_cast<int8_t>(s % 2 == 0 ? 2 : -2);
    }
    for (int32_t tick = 0; tick < 629; ++tick) {
        const int32_t cursor = gMapGrid.decaySweepCursor;
        // The cursor is the first slot of the next batch. The 629th tick starts at 628 * 200 =
        // 125,600 and reaches the end of the map, after which the cursor is back at 0.
        ASSERT_EQ(cursor, tick * 200);
        gMapGrid.tickTileDecay();
        for (int32_t s : {cursor, cursor + 199}) {
            // The last batch may be cut short by the end of the map, so its slot cursor + 199 need
            // not exist.
            if (s >= MAP_TILE_COUNT) continue;
            EXPECT_EQ(gMapGrid.trailMap[s], 2) << s;
            EXPECT_EQ(gMapGrid.forceField[s], s % 2 == 0 ? 1 : -1) << s;
        }
        if (cursor + 200 < MAP_TILE_COUNT) {
            // The slot after the batch still has its starting value, so a batch is not longer than
            // 200.
            ASSERT_EQ(gMapGrid.trailMap[cursor + 200], 3) << cursor;
        }
    }
    EXPECT_EQ(gMapGrid.decaySweepCursor, 0);
    // Every slot once: the last row's tiles too.
    for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) ASSERT_EQ(gMapGrid.trailMap[s], 2) << s;
    // Values reach 0 and stay there.
    for (int32_t i = 0; i < 3 * 629; ++i) gMapGrid.tickTileDecay();
    EXPECT_EQ(gMapGrid.trailMap[MAP_TILE_COUNT - 1], 0);
    EXPECT_EQ(gMapGrid.forceField[0], 0);
    EXPECT_EQ(gMapGrid.forceField[1], 0);
}

TEST_F(TileEffectsTest, AnEmitterFiresEvery16TicksAtItsPhase) {
    SmallWorld world;
    // Variant 35: 35 / 2 = 17, 17 mod 16 = 1.
    world.paintEmitters(250, 250, 1, 35).stampSight(1, 250, 250, 0);
    support::CallLog log;
    std::vector<int32_t> fired;
    for (int32_t t = 0; t < 40; ++t) {
        // Emptied before each tick, so a trace found afterwards belongs to that tick alone.
        log.clear();
        gMapGrid.tickAmbientEvents();
        if (log.has(scatterAt(250, 250))) fired.push_back(gMapGrid.emitterTickCounter);
    }
    // The counter is read after the tick has raised it. The emitter fires where the counter mod 16
    // equals its phase 1: 1, 17 and 33, with the next, 49, beyond the 40 ticks run.
    EXPECT_EQ(fired, (std::vector<int32_t>{1, 17, 33}));
}

TEST_F(TileEffectsTest, OnlyTheFirstThousandEmittersInSlotOrderFire) {
    SmallWorld world;
    // 1,001 emitters of phase 0 along rows 250-252, all seen by player 4.
    std::vector<int32_t> slots;
    // Walks the slots upwards from row 250 and passes over those flagged off the map, until 1,001
    // real tiles are taken. The list is therefore in slot order, and its last entry is the one
    // over the limit.
    for (int32_t s = MapView::firstSlotOfRow(250); static_cast<int32_t>(slots.size()) < 1001; ++s) {
        if ((gMapGrid.tileFlags[s] & TILE_OFF_MAP) != 0) continue;
        gMapGrid.tileFlags[s] |= TILE_FIELD_A | TILE_EMITTER;
        gMapGrid.fogOf(4)[s] = 0;
        slots.push_back(s);
    }
    // The flags were written straight into the map, so the emitter list has to be collected again
    // before the tick; it stops at 1,000.
    gMapGrid.collectEmitterTiles();
    ASSERT_EQ(gMapGrid.emitterCount, 1000);
    // The tick raises the counter first, so 15 becomes 16, and 16 mod 16 = 0 is the phase of these
    // emitters. The tests below set 15 for the same reason.
    gMapGrid.emitterTickCounter = 15;
    support::CallLog log;
    gMapGrid.tickAmbientEvents();
    EXPECT_EQ(log.startingWith("FlyPool::scatterFragments").size(), 1000u);
    const int32_t last = slots.back();
    const int32_t y = MapView::rowOfSlot(last);
    // Slot order decides who is left out: the 1,001st tile stays silent although it is flagged and
    // seen like the others.
    EXPECT_FALSE(log.has(scatterAt(MapView::xOfSlot(last, y), y)));
    const int32_t first = slots.front();
    EXPECT_TRUE(log.has(scatterAt(MapView::xOfSlot(first, 250), 250)));
}

TEST_F(TileEffectsTest, AnEmitterFiresWhileAnyoneSeesItAndNoStructureStandsOnIt) {
    struct Case {
        const char* what;
        int32_t player;  // whose fog is lowered, 0 none
        uint8_t fog;
        bool structure;
        bool fires;
    };
    // Lower fog means better sight, and the limit is 180: a tile at 179 counts as seen, one at 180
    // does not. One player below it is enough, whichever of the four it is.
    const Case cases[] = {
        {"unseen", 0, 0, false, false},
        {"seen by player 2 only", 2, 0, false, true},
        {"seen by player 4 at 179", 4, 179, false, true},
        {"seen at 180", 3, 180, false, false},
        {"seen, under a structure", 1, 0, true, false},
    };
    for (const Case& c : cases) {
        // A new world for each row, so fog lowered for one player or a structure from an earlier
        // row can't decide a later one.
        SmallWorld world;
        world.paintEmitters(230, 240, 1, 0);
        if (c.player != 0) gMapGrid.fogOf(c.player)[slotOf(230, 240)] = c.fog;
        if (c.structure) world.putStructure(9, 93, 1, 230, 240);
        gMapGrid.emitterTickCounter = 15;
        support::CallLog log;
        gMapGrid.tickAmbientEvents();
        EXPECT_EQ(log.has(scatterAt(230, 240)), c.fires) << c.what;
    }
    // Nobody's view decides: player 2's stamp fires it for every local player.
    for (int32_t local : {1, 2, 3}) {
        SmallWorld world;
        gMultiplayerManager.localPlayer = local;
        // Player 2's sight is stamped two tiles to the right of the emitter and reaches it. The
        // result has to be the same for each local player, or machines in one network game would
        // part ways.
        world.paintEmitters(230, 240, 1, 0).stampSight(2, 232, 240, 5);
        gMapGrid.emitterTickCounter = 15;
        support::CallLog log;
        gMapGrid.tickAmbientEvents();
        EXPECT_TRUE(log.has(scatterAt(230, 240))) << local;
    }
}

TEST_F(TileEffectsTest, TheCountdownsTakeTheDrawWhenItMatchesTheTick) {
    SmallWorld world;
    struct Case {
        int32_t counter;  // before the tick
        int16_t draw;
        int32_t a, b;  // after the tick
    };
    const Case cases[] = {
        {0, 1001, 100, 0},   // 1001 mod 500 = 1 = c mod 500: A = 101, less 1
        {78, 1279, 0, 78},   // c = 79 = 1279 mod 1200: B = 79, less 1; 1279 mod 500 = 279
        {200, 201, 20, 40},  // c = 201: A = 21, B = 41, each less 1
        {5, 1001, 0, 0},     // no match
    };
    // With c the counter after the tick, A starts when the draw mod 500 equals c mod 500, and B
    // when the draw mod 1200 equals c mod 1200. In the last row c is 6 while the draw 1001 gives 1
    // and 1001, so neither starts. A countdown loses 1 in the very tick that starts it.
    for (const Case& c : cases) {
        gMapGrid.emitterTickCounter = c.counter;
        gMapGrid.emitterCountdownA = 0;
        gMapGrid.emitterCountdownB = 0;
        gRandomTable.mainValue = c.draw;
        gMapGrid.tickAmbientEvents();
        EXPECT_EQ(gMapGrid.emitterTickCounter, c.counter + 1);
        EXPECT_EQ(gMapGrid.emitterCountdownA, c.a) << c.counter << " " << c.draw;
        EXPECT_EQ(gMapGrid.emitterCountdownB, c.b) << c.counter << " " << c.draw;
    }
    // One draw of the main cursor a tick, then they count down to 0.
    gMapGrid.emitterTickCounter = 1000;
    gMapGrid.emitterCountdownA = 2;
    gMapGrid.emitterCountdownB = 1;
    const uint32_t cursor = gRandomTable.mainCursor;
    // A draw of 7 matches neither countdown at counters 1001 and 1002, so the two ticks only count
    // down. It is set again before the second tick because the first one has moved the random
    // cursor on.
    gRandomTable.mainValue = 7;
    gMapGrid.tickAmbientEvents();
    gRandomTable.mainValue = 7;
    gMapGrid.tickAmbientEvents();
    // Two ticks move the cursor by exactly two, wrapping at the table's end. B reaches 0 in the
    // first tick and must still be 0 after the second.
    EXPECT_EQ(gRandomTable.mainCursor, (cursor + 2) % RANDOM_TABLE_VALUES);
    EXPECT_EQ(gMapGrid.emitterCountdownA, 0);
    EXPECT_EQ(gMapGrid.emitterCountdownB, 0);
}

// ---- The world tick ------------------------------------------------------------------

TEST_F(TileEffectsTest, TheWorldTickRunsTheUpkeepWhereTheGameRuns) {
    platform::FakeClock clock;
    platform::ScopedClock scoped(clock.source());
    struct Case {
        const char* what;
        int32_t state, paused, gameKind;
        bool decays, ambient;
    };
    const Case cases[] = {
        {"in game", 14, 0, 0, true, true},  {"the editor", 12, 0, 0, true, true},
        {"paused", 14, 1, 0, false, false}, {"outside a game", 3, 0, 0, false, false},
        {"session mode 1", 16, 0, 1, true, true},
    };
    for (const Case& c : cases) {
        SmallWorld world;
        gGameMode.state = c.state;
        gGameMode.paused = c.paused;
        gGameMode.gameKind = c.gameKind;
        // Stamped with the present time, so the 1,000 ms added below make exactly one phase step
        // due in each row.
        gMapGrid.phaseStamp = clock.ms;
        const int32_t phase = gMapGrid.animationPhase;
        clock.ms += 1000;
        gGameSession.worldTick();
        // One world tick gives one decay batch of 200 slots and one emitter tick, or none of
        // either when the game is paused or not running.
        EXPECT_EQ(gMapGrid.decaySweepCursor, c.decays ? 200 : 0) << c.what;
        EXPECT_EQ(gMapGrid.emitterTickCounter, c.ambient ? 1 : 0) << c.what;
        // The interface phase moves in every state.
        EXPECT_NE(gMapGrid.animationPhase, phase) << c.what;
    }
}

}  // namespace
