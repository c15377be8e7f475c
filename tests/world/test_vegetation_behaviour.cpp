// What each kind does on its tick: growth and the seed regimes, the
// swarms, the pods and the veronica's burst, the pyrocyn's blast, and the
// map editor's exemptions.
#include <functional>

#include "flies/fly_pool.h"
#include "flies/fly_record.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "screens/in_game_interface.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "support/test_structure_types.h"
#include "vegetation_fixture.h"

namespace {

using vegtest::VegetationWorldTest;

constexpr int32_t COLONIST = 1;
constexpr int32_t SILICON_ROBOT = 46;

// A table seeded so that its next main value mod `m` is `r`.
void seedSoNextModIs(int32_t m, int32_t r) {
    // Each try refills the global table and draws from a copy, so the global table is left just
    // before the wanted draw. r has to be a remainder that next() % m can give, or the search
    // finds nothing. Whatever draws between this call and the code under test spoils the setup.
    for (uint32_t seed = 1;; ++seed) {
        gRandomTable.fill(seed);
        RandomTable copy = gRandomTable;
        if (copy.next() % m == r) return;
    }
}

// The flies of a type in the pool.
std::vector<const FlyRecord*> fliesOfType(int32_t type) {
    // The result holds pointers and no copies, so it has to be gathered anew after
    // gFlyPool.reset(). Slot 0 is skipped, as in the other slot loops here.
    std::vector<const FlyRecord*> out;
    for (int32_t s = 1; s < FLY_SLOTS; ++s)
        if (const FlyRecord* f = gFlyPool.flyInSlot(s); f != nullptr && f->type() == type) out.push_back(f);
    return out;
}

TEST_F(VegetationWorldTest, AnUnseenHydromorphusGrowsEveryTickASeenOneEveryThreeHundredSeenTicks) {
    const int32_t item = VegetationManager::itemIdOfKind(VEG_HYDROMORPHUS);
    // The tile is out of sight at this point, since sight is stamped only later and around another
    // tile. spawnVegetation() returns the record's slot, or 0 when nothing was planted.
    const int32_t unseen = gMapGrid.spawnVegetation(200, 250, item);
    ASSERT_NE(unseen, 0);
    // Its creation's update already took the first step.
    EXPECT_EQ(m().records[unseen].growthStage, 1);
    // This tick only changes the state and adds no growth: the stage is still 1 before the first
    // pass of the loop, which brings it to 2.
    m().tick();  // new -> alive
    // One stage per tick up to 3, where growth stops.
    for (int32_t expected : {2, 3, 3, 3}) {
        m().tick();
        EXPECT_EQ(m().records[unseen].growthStage, expected);
    }
    // Several ticks have passed and the count is still one, so it tells how many plants there are
    // and does not add up over ticks.
    EXPECT_EQ(gGameSession.vegetationCounters.unseenHydromorphus, 1u);

    // Sight is stamped before planting so that the creation's update already finds the plant seen.
    // It then counts one seen tick on the timer and leaves the stage at 0.
    world().stampSight(1, 300, 250, 10);
    const int32_t seen = gMapGrid.spawnVegetation(300, 250, item);
    ASSERT_NE(seen, 0);
    EXPECT_EQ(m().records[seen].growthStage, 0);
    EXPECT_EQ(m().records[seen].timer, 1);
    m().tick();  // new -> alive
    // The timer stands at 1 after planting and the tick to alive does not move it. These 298 ticks
    // bring it to 299, one short of the growth interval, and the next tick reaches 300 and grows
    // the plant.
    for (int32_t t = 2; t < 300; ++t) m().tick();
    EXPECT_EQ(m().records[seen].growthStage, 0);
    m().tick();
    EXPECT_EQ(m().records[seen].timer, 300);
    EXPECT_EQ(m().records[seen].growthStage, 1);
    EXPECT_EQ(m().records[seen].spreadWait, 0);
    EXPECT_NE(gMapGrid.tileFlags[slot(300, 250)] & TILE_PLANT_AREA, 0u);
}

TEST_F(VegetationWorldTest, TheRegulatedHydromorphusRegimeSwitchesAtFourAndThirteen) {
    world().seeAll();
    // A reference into the session's option words: the update switches the regime by writing here,
    // so the test both sets and reads it through this name.
    uint32_t& mode = gGameSession.tail.gameOptionWords[GAME_OPTION_HYDROMORPHUS_MODE];
    mode = 2;
    std::vector<VegRecord*> plants;
    // Two rows of seven, ten tiles apart, so that the three-tile footprints do not touch.
    for (int32_t k = 0; k < 14; ++k) {
        VegRecord& r = plant(VEG_HYDROMORPHUS, 150 + 10 * (k % 7), 230 + 10 * (k / 7), 3);
        r.variant = 1;  // the spreading variant
        plants.push_back(&r);
    }
    VegRecord& a = *plants[0];
    // The first n plants live and the rest are dying, which changes the number of living ones
    // without planting again. n is at least 4 in the steps, so plants[0], the one being updated,
    // stays alive.
    const auto keepAlive = [&](int32_t n) {
        for (int32_t k = 0; k < 14; ++k) plants[k]->state = k < n ? OBJECT_LIVE : OBJECT_DYING;
    };
    struct Step {
        int32_t alive;
        int32_t modeBefore;
        int32_t modeAfter;
        bool spreads;  // a wait was kept for a seed
    } steps[] = {
        {5, 2, 2, false},   // more than four: no seed
        {4, 2, 3, true},    // four or fewer: the faster regime
        {13, 3, 3, true},   // up to thirteen it goes on
        {14, 3, 2, false},  // more than thirteen: back, and no seed
    };
    for (const Step& s : steps) {
        keepAlive(s.alive);
        mode = static_cast<uint32_t>(s.modeBefore);
        // Each step has to begin without a wait, since the result of the step before would
        // otherwise still stand in the field.
        a.spreadWait = 0;
        // The draw is foretold on a copy, so the real table is still untouched when the update
        // runs.
        RandomTable expected = gRandomTable;
        const int32_t drawn = expected.next() % 1200 + 2400;
        m().runKindUpdate(a);
        EXPECT_EQ(mode, static_cast<uint32_t>(s.modeAfter)) << s.alive;
        // Both steps that spread end in mode 3, where the wait is a third of the draw. A draw of
        // 2400 gives 800 and the largest, 3599, gives 1199.
        EXPECT_EQ(a.spreadWait, s.spreads ? drawn / 3 : 0) << s.alive;
        // One number is drawn even when no seed comes of it. The cursor would differ if the
        // refusal came before the draw, and later random results would shift with it.
        EXPECT_EQ(gRandomTable.mainCursor, expected.mainCursor) << s.alive;
    }
}

TEST_F(VegetationWorldTest, SpineweedSpreadingOntoAStructureDemolishesItAndGrowsThere) {
    support::ScopedStructureTypes types;
    // The type has to be registered before putStructure() names it. The scoped object has to
    // outlive the structure's use in this test.
    types.add(support::TEST_TYPE_A, support::testStructureType(1));
    world().seeAll();
    // A diagonal corridor from the plant is the only ground the seed's walk
    // takes, and a robot on the structure two steps out leaves the walk only
    // the structure's tile to seed.
    for (int32_t y = 240; y <= 260; ++y)
        for (int32_t x = 240; x <= 260; ++x)
            if (x != y || x < 250 || x > 256) world().flagSquare(x, y, 1, TILE_EDGE_OUTER);
    world().putStructure(5, support::TEST_TYPE_A, 1, 252, 252);
    ASSERT_NE(support::SmallWorld::placeRobot(SILICON_ROBOT, 252, 252), 0);
    VegRecord& weed = plant(VEG_SPINEWEED, 250, 250, 7);
    // With one tick of waiting left, this single update runs the wait out and throws the seed.
    weed.spreadWait = 1;
    m().runKindUpdate(weed);
    EXPECT_EQ(weed.spreadCount, 1);
    // The structure has to be gone from both places: its record is no longer live and the tile's
    // structure index is zero. Checking the record alone would miss a tile that still points to
    // it.
    EXPECT_FALSE(isLiveState(gStructureManager.records[5].state));
    EXPECT_EQ(gMapGrid.structureIndex[slot(252, 252)], 0);
    // The tile's plant index leads to the new record. It is a fresh plant at stage 0, not a copy
    // of its parent at stage 7.
    const VegRecord* seedling = m().recordInSlot(gMapGrid.vegIndex[slot(252, 252)]);
    ASSERT_NE(seedling, nullptr);
    EXPECT_EQ(seedling->kind, VEG_SPINEWEED);
    EXPECT_EQ(seedling->state, OBJECT_NEW);
    EXPECT_EQ(seedling->growthStage, 0);
}

TEST_F(VegetationWorldTest, AVeronicaAtDifficultyZeroClearsItsSeedTilesButGrowsOnAboutAQuarter) {
    world().seeAll();
    gMissionManager.difficulty = 0;
    VegRecord& v = plant(VEG_POISONOUS_VERONICA, 250, 250, 3);
    // Stones a seed may land on cover the seeds' band.
    constexpr int32_t STONE = 5;
    // Counts the stones on the whole map. The difference before and after a burst is the number of
    // tiles its seeds cleared, whether or not a plant grew there.
    const auto stones = [] {
        int32_t n = 0;
        for (const GroundItem& g : m().groundItems) n += g.state != OBJECT_FREE && g.kind == STONE;
        return n;
    };
    int32_t seeds = 0;
    int32_t cleared = 0;
    int32_t grown = 0;
    // The share that grows is random, so it is measured over many bursts. At one or two seeds
    // each, 300 bursts give roughly 450 seeds.
    for (int32_t cycle = 0; cycle < 300; ++cycle) {
        // Puts back the stones that earlier bursts took, on the 13 by 13 tiles around the plant.
        // The plant's own tile and tiles with other plants are left out.
        for (int32_t y = 244; y <= 256; ++y)
            for (int32_t x = 244; x <= 256; ++x)
                if ((x != 250 || y != 250) && gMapGrid.vegIndex[slot(x, y)] == 0)
                    gMapGrid.placeGroundItem(x, y, STONE, 0);
        // Taken after the refill, or the stones just put back would hide those that the burst
        // clears.
        const int32_t before = stones();
        // The burst needs all three: stage 3, a timer that has run far enough and a finished
        // animation. The last burst moved the plant to stage 4, so they are set anew in each
        // cycle.
        v.growthStage = 3;
        v.timer = 10000;
        v.sprite.finished = 1;
        // The first draw of the burst decides between one and two seeds. It is read from a copy,
        // so that the update draws the same number.
        RandomTable expected = gRandomTable;
        seeds += expected.next() % 2 + 1;
        m().runKindUpdate(v);
        ASSERT_EQ(v.growthStage, 4);
        cleared += before - stones();
        // Seedlings are counted and removed at once. One left standing would be counted again in
        // the next cycle, and its tile would get no stone.
        for (int32_t i = 1; i < VEG_RECORD_SLOTS; ++i) {
            VegRecord& r = m().records[i];
            if (&r == &v || r.state != OBJECT_NEW || r.kind != VEG_POISONOUS_VERONICA) continue;
            ++grown;
            m().removeRecord(i);
        }
    }
    // Two seeds of one burst may pick the same tile, which the first has
    // cleared; no seed grows without clearing its tile.
    EXPECT_GE(seeds, cleared);
    // The bounds are wide enough for chance. With 440 tiles cleared, between 67 and 153 plants may
    // have grown, around the expected 110.
    EXPECT_GT(cleared, seeds * 8 / 10);
    EXPECT_GT(grown, cleared * 15 / 100);
    EXPECT_LT(grown, cleared * 35 / 100);
}

TEST_F(VegetationWorldTest, TheVeronicasBurstReleasesACreatureAndItsWasps) {
    world().seeAll();
    VegRecord& v = plant(VEG_POISONOUS_VERONICA, 250, 250, 3);
    // The wasp count comes from this value divided by 16, added to 20: 112 / 16 = 7, so 27 wasps.
    v.tileVariantCopy() = 16 * 7;  // 20 + 7 wasps
    v.timer = 10000;
    v.sprite.finished = 1;
    m().runKindUpdate(v);
    int32_t creature = 0;
    for (int32_t s = 1; s < PEEP_SLOTS; ++s)
        if (const PeepRecord* p = gPeepManager.peepInSlot(s); p != nullptr && p->kind == 51) creature = s;
    ASSERT_NE(creature, 0);
    const PeepRecord& c = *gPeepManager.peepInSlot(creature);
    EXPECT_EQ(c.owner, 0);
    EXPECT_EQ(c.activity, 0);
    // Tiles are 8 pixels wide and the creature appears at the middle of the plant's tile: 250 * 8
    // + 4 = 2004.
    EXPECT_EQ(c.pixelX, 250 * 8 + 4);
    const std::vector<const FlyRecord*> wasps = fliesOfType(21);
    ASSERT_EQ(wasps.size(), 27u);
    for (const FlyRecord* w : wasps) {
        // A wasp names its parent by slot and serial together. A slot can be used again, and the
        // serial then tells the new occupant from the old.
        EXPECT_EQ(w->typeI16(FLY_WORD_PARENT_SLOT), creature);
        EXPECT_EQ(w->typeU32(FLY_WORD_PARENT_SERIAL), c.serial);
        // Targets lie in a band 60 pixels wide, from 1974 up to but not including 2034, which
        // surrounds the creature's 2004.
        EXPECT_GE(w->destX, 250 * 8 - 26);
        EXPECT_LT(w->destX, 250 * 8 - 26 + 60);
    }
    // Too many wasps about: its ripening timer stands still.
    gGameSession.liveWaspCount = 60;
    const int32_t timer = v.timer;
    m().runKindUpdate(v);
    EXPECT_EQ(v.timer, timer);
}

TEST_F(VegetationWorldTest, ASwarmFliesAwayFromItsUnitFromTheTileItIsReleasedAt) {
    // The unit stands on one side of the release tile, and the course has to point to the other: a
    // colonist at x 245, west of 250, sends the swarm east with dirX 1.
    struct Case {
        const char* name;
        int32_t pick;  // the first draw mod 4: the unit chosen
        int32_t ux, uy;
        int32_t dirX, dirY;  // the expected course
    } cases[] = {
        {"a colonist five tiles west", 1, 245, 250, 1, 0},
        {"a robot five tiles north", 0, 250, 245, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Flies and units of the first case have to go, or the counts below would include them and
        // the swarm could aim from the wrong unit.
        gFlyPool.reset();
        clearPeeps();
        if (c.pick == 1) {
            PeepRecord* p = gPeepManager.peepInSlot(support::SmallWorld::placePeep(COLONIST, c.ux, c.uy));
            ASSERT_NE(p, nullptr);
            // The unit is made live by hand, since no tick runs here that could do it.
            p->state = PEEP_LIVE;
            p->walking = 1;
        } else {
            RobotRecord* r = gPeepManager.robotInSlot(support::SmallWorld::placeRobot(SILICON_ROBOT, c.ux, c.uy));
            ASSERT_NE(r, nullptr);
            r->state = PEEP_LIVE;
        }
        // A mission drop: the record cursor is stale and names another tile.
        gVegRecordCursor = indexOf(plant(VEG_IRON, 100, 250));
        // Seeding follows the placing and planting, so that nothing else draws from the table
        // before the release does.
        seedSoNextModIs(4, c.pick);
        RandomTable expected = gRandomTable;
        // The first draw picks the unit and the second the distance, so the copy has to skip one.
        // The distance is 17 to 22 tiles.
        expected.next();
        const int32_t k = expected.next() % 6 + 17;
        m().releaseBurnflySwarm(250, 250);
        const std::vector<const FlyRecord*> leaders = fliesOfType(27);
        ASSERT_EQ(leaders.size(), 1u);
        // Counted from the release tile. For k = 17 going east this is (250 + 17) * 8 + 4 = 2140,
        // while starting from the stale cursor's tile at x 100 would give 940.
        EXPECT_EQ(leaders[0]->destX, (250 + k * c.dirX) * 8 + 4);
        EXPECT_EQ(leaders[0]->destY, (250 + k * c.dirY) * 8 + 4);
        const std::vector<const FlyRecord*> burnflies = fliesOfType(11);
        // One leader and 80 followers. The followers share its target and refer to it by slot and
        // serial, so the leader has to exist before they are linked.
        ASSERT_EQ(burnflies.size(), 80u);
        for (const FlyRecord* f : burnflies) {
            EXPECT_EQ(f->destX, leaders[0]->destX);
            EXPECT_EQ(f->typeI16(FLY_WORD_PARENT_SLOT), leaders[0]->slot);
            EXPECT_EQ(f->typeU32(FLY_WORD_PARENT_SERIAL), leaders[0]->serial);
        }
    }
}

TEST_F(VegetationWorldTest, ASwarmsDestinationStaysInThePlayableArea) {
    ASSERT_TRUE(gMapGrid.setPlayableSize(300));
    const int32_t margin = 100;
    // The course is left to chance here, so many seeds are tried to send the swarm in different
    // directions.
    for (int32_t seed = 1; seed <= 40; ++seed) {
        gFlyPool.reset();
        gRandomTable.fill(static_cast<uint32_t>(seed));
        // By the playable area's top corner, with nothing near to aim from.
        m().releaseBurnflySwarm(249, margin + 2);
        const std::vector<const FlyRecord*> leaders = fliesOfType(27);
        ASSERT_EQ(leaders.size(), 1u);
        // Targets are in pixels, and dividing by 8 gives the tile for comparison with the borders.
        const int32_t x = leaders[0]->destX / 8;
        const int32_t y = leaders[0]->destY / 8;
        EXPECT_GE(y, margin) << seed;
        // The length of a row depends on y, so the limits for x are worked out from the row the
        // target ended up in. The right limit mirrors the left one.
        EXPECT_GE(x, MapView::firstXOfRow(y) + margin) << seed;
        EXPECT_LE(x, MAP_SIZE - 1 - MapView::firstXOfRow(y) - margin) << seed;
    }
}

TEST_F(VegetationWorldTest, APodHatchesOnTheFirstFreeNeighbourAndMovesOnWithoutOne) {
    // Blocking more and more neighbours reveals the order of search: 4 comes first, then 3, and 7
    // is left when the other seven are taken.
    struct Case {
        std::vector<int32_t> blocked;  // directions
        int32_t hatchDirection;        // -1: none
    } cases[] = {
        {{}, 4},
        {{4}, 3},
        {{4, 3, 5, 2}, 6},
        {{4, 3, 5, 2, 6, 1, 0}, 7},
        {{0, 1, 2, 3, 4, 5, 6, 7}, -1},
    };
    world().seeAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hatchDirection);
        // A hatchling from the case before would be found by the search below, and protoraptors
        // nearby also keep a pod from hatching.
        clearPeeps();
        const int32_t x = 250;
        const int32_t y = 250;
        // Flags set for the last case are still on the map, so all eight neighbours are cleared
        // before this case blocks its own.
        for (int32_t d = 0; d < 8; ++d) gMapGrid.tileFlags[slot(x + TILE_DIRECTION_DX[d], y + TILE_DIRECTION_DY[d])] = 0;
        for (int32_t d : c.blocked)
            gMapGrid.tileFlags[slot(x + TILE_DIRECTION_DX[d], y + TILE_DIRECTION_DY[d])] |= TILE_BLOCKING;
        VegRecord& pod = plant(VEG_PROTORAPTOR_POD, x, y, 1);
        pod.timer = 2400;
        m().runKindUpdate(pod);
        // The pod leaves stage 1 and restarts its timer even when no neighbour was free. The hatch
        // is then lost and not put off.
        EXPECT_EQ(pod.growthStage, 2);
        EXPECT_EQ(pod.timer, 0);
        EXPECT_EQ(pod.sprite.action, 6);
        int32_t hatched = 0;
        for (int32_t s = 1; s < PEEP_SLOTS; ++s)
            if (gPeepManager.peepInSlot(s) != nullptr) hatched = s;
        if (c.hatchDirection < 0) {
            EXPECT_EQ(hatched, 0);
        } else {
            ASSERT_NE(hatched, 0);
            const PeepRecord& p = *gPeepManager.peepInSlot(hatched);
            EXPECT_EQ(p.kind, 47);
            EXPECT_EQ(p.owner, 0);
            EXPECT_EQ(p.tileX, x + TILE_DIRECTION_DX[c.hatchDirection]);
            EXPECT_EQ(p.tileY, y + TILE_DIRECTION_DY[c.hatchDirection]);
            // The hatchling stands on the neighbouring tile but wanders around the pod's own cell.
            EXPECT_EQ(p.wanderCentre, pod.cell);
        }
        // The next case plants on the same tile, so this pod has to make room.
        m().removeRecord(indexOf(pod));
    }
}

TEST_F(VegetationWorldTest, APodWaitsWhileTheRoomIsTakenAndThenRests) {
    world().seeAll();
    VegRecord& pod = plant(VEG_PROTORAPTOR_POD, 250, 250, 0);
    // The threshold depends on this value, so it is fixed at zero to make 2400 exact.
    pod.tileVariantCopy() = 0;
    pod.timer = 2400;  // the threshold: 0 mod 1200 + 2400
    m().runKindUpdate(pod);
    ASSERT_EQ(pod.growthStage, 1);
    EXPECT_EQ(pod.timer, 0);
    EXPECT_EQ(pod.sprite.action, pod.variant + 1);
    // Phase 2 rests 201 seen ticks, phase 3 until its look has run.
    pod.growthStage = 2;
    // The update adds one before it compares, so 200 becomes 201 and the rest is over.
    pod.timer = 200;
    m().runKindUpdate(pod);
    EXPECT_EQ(pod.growthStage, 3);
    EXPECT_EQ(pod.sprite.action, 5);
    // Phase 3 goes by the animation and not by the timer, so setting the finished mark is what
    // brings the pod back to phase 0.
    pod.sprite.finished = 1;
    m().runKindUpdate(pod);
    EXPECT_EQ(pod.growthStage, 0);
    // Protoraptors about: the pod tries again 200 ticks later.
    for (int32_t k = 0; k < 4; ++k) ASSERT_NE(support::SmallWorld::placePeep(47, 252 + k, 250, 0), 0);
    pod.timer = 2400;
    m().runKindUpdate(pod);
    EXPECT_EQ(pod.growthStage, 0);
    // The timer goes from 2400 to 2401 and then loses 200, which leaves 2201. Setting it back to
    // zero would cost the pod a full wait.
    EXPECT_EQ(pod.timer, 2401 - 200);
}

TEST_F(VegetationWorldTest, APyrocynWithARobotTwoTilesAwayExplodesAndDamagesItsSquare) {
    VegRecord& pyro = plant(VEG_PYROCYN, 250, 250);
    // Nobody about: nothing happens.
    m().runKindUpdate(pyro);
    EXPECT_EQ(pyro.state, OBJECT_LIVE);
    // Two tiles east and one north, still inside the five by five square around the pyrocyn.
    RobotRecord* robot = gPeepManager.robotInSlot(support::SmallWorld::placeRobot(SILICON_ROBOT, 252, 249));
    ASSERT_NE(robot, nullptr);
    // Three tiles east is one beyond the square, so this colonist has to keep its hit points.
    PeepRecord* far = gPeepManager.peepInSlot(support::SmallWorld::placePeep(COLONIST, 253, 250));
    ASSERT_NE(far, nullptr);
    // Hit points are noted before the blast, so that the test relies on the loss of 50 and not on
    // what a unit starts with.
    const int32_t robotHp = robot->hitPoints;
    const int32_t farHp = far->hitPoints;
    // Every tile of the square takes the blast, its corners too.
    std::vector<VegRecord*> corners;
    for (int32_t dy : {-2, 2})
        for (int32_t dx : {-2, 2}) corners.push_back(&plant(VEG_MOON_GRASS, 250 + dx, 250 + dy));
    // One row beyond the square on its south side, to match the colonist on the east.
    VegRecord& outside = plant(VEG_MOON_GRASS, 250, 253);
    m().runKindUpdate(pyro);
    EXPECT_EQ(pyro.state, OBJECT_DYING);
    EXPECT_EQ(robot->hitPoints, robotHp - 50);
    EXPECT_EQ(far->hitPoints, farHp);
    for (const VegRecord* c : corners) EXPECT_EQ(c->hitPoints, 1000 - 50);
    EXPECT_EQ(outside.hitPoints, 1000);
}

TEST_F(VegetationWorldTest, APyrocynByTheMapsTopCornerTouchesOnlyTilesOnTheMap) {
    // The square reaches from row 0 to row 4 here. The rows at the top corner are short, so part
    // of it falls on tiles outside the map.
    VegRecord& pyro = plant(VEG_PYROCYN, 249, 2);
    // In the topmost row, the last one the square reaches. Its loss of 50 shows that the blast
    // still covers the edge while leaving out what lies beyond.
    RobotRecord* robot = gPeepManager.robotInSlot(support::SmallWorld::placeRobot(SILICON_ROBOT, 250, 0));
    ASSERT_NE(robot, nullptr);
    const int32_t hp = robot->hitPoints;
    m().runKindUpdate(pyro);
    EXPECT_EQ(pyro.state, OBJECT_DYING);
    EXPECT_EQ(robot->hitPoints, hp - 50);
}

TEST_F(VegetationWorldTest, InTheMapEditorNothingBreedsButTheSimpleKindsActAsInAGame) {
    // Set before any planting, so that the creation of the plants already runs under the editor's
    // rules. Sight is given nowhere in this test, and in a game an unseen hydromorphus would grow
    // on its first update.
    gGameMode.state = 12;
    support::ScopedStructureTypes types;
    types.add(support::TEST_TYPE_A, support::testStructureType(1));
    struct Case {
        const char* name;
        int32_t kind;
        int32_t stage;
        // May be null when the plant needs no more than its kind and stage.
        std::function<void(VegRecord&)> prepare;
        std::function<void(const VegRecord&)> check;
    };
    // Uses slot 9, the one that the end of the loop clears again.
    const auto structureOn = [&](VegRecord& r) { world().putStructure(9, support::TEST_TYPE_A, 1, r.tileX, r.tileY); };
    const Case cases[] = {
        {"an unseen hydromorphus does not grow", VEG_HYDROMORPHUS, 0, nullptr,
         [](const VegRecord& r) { EXPECT_EQ(r.growthStage, 0); }},
        {"an unseen spineweed does not grow", VEG_SPINEWEED, 0, nullptr,
         [](const VegRecord& r) { EXPECT_EQ(r.growthStage, 0); }},
        {"a pod does not hatch", VEG_PROTORAPTOR_POD, 1, [](VegRecord& r) { r.timer = 5000; },
         [](const VegRecord& r) { EXPECT_EQ(r.growthStage, 1); }},
        {"a ripe veronica does not burst", VEG_POISONOUS_VERONICA, 3,
         [](VegRecord& r) {
             // The same state in which the veronica bursts in a game, so only the editor can be
             // what holds it back. The pod's timer of 5000 is likewise past the threshold.
             r.timer = 10000;
             r.sprite.finished = 1;
         },
         [](const VegRecord& r) { EXPECT_EQ(r.growthStage, 3); }},
        {"an iron deposit counts", VEG_IRON, 0, nullptr,
         [](const VegRecord&) {
             EXPECT_EQ(gGameSession.vegetationCounters.iron, 1u);
             EXPECT_EQ(gGameSession.vegetationCounters.deposits, 1u);
         }},
        {"an eaten inkjet dies", VEG_XEROXIAN_INKJET, 10, nullptr,
         [](const VegRecord& r) { EXPECT_EQ(r.state, OBJECT_DYING); }},
        {"moon grass under a structure dies", VEG_MOON_GRASS, 0, structureOn,
         [](const VegRecord& r) { EXPECT_EQ(r.state, OBJECT_DYING); }},
        {"moon flowers under a structure die", VEG_MOON_FLOWERS, 0, structureOn,
         [](const VegRecord& r) { EXPECT_EQ(r.state, OBJECT_DYING); }},
        {"a photocyn under a structure dies", VEG_PHOTOCYN, 0, structureOn,
         [](const VegRecord& r) { EXPECT_EQ(r.state, OBJECT_DYING); }},
        {"a pyrocyn with a robot by it explodes", VEG_PYROCYN, 0,
         [](VegRecord& r) { support::SmallWorld::placeRobot(SILICON_ROBOT, r.tileX + 1, r.tileY); },
         [](const VegRecord& r) { EXPECT_EQ(r.state, OBJECT_DYING); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VegRecord& r = plant(c.kind, 250, 250, c.stage);
        // Comes before prepare, which may set a timer of its own.
        r.timer = 0;
        // Planting may already have counted the plant, so the counters are emptied to leave only
        // what the one update below adds.
        gGameSession.vegetationCounters = {};
        // Calling an empty std::function throws, hence the test first.
        if (c.prepare) c.prepare(r);
        m().runKindUpdate(r);
        c.check(r);
        m().removeRecord(indexOf(r));
        // The cases share one tile. A structure left behind would kill the next moon plant or
        // photocyn, and a robot left behind would set off a pyrocyn, so a later case could pass
        // for the wrong reason.
        gStructureManager.records[9] = StructureRecord{};
        gMapGrid.structureIndex[slot(250, 250)] = 0;
        clearPeeps();
    }
}

TEST_F(VegetationWorldTest, WithAlienLifeOffOrInTheTutorialNoPlantSpreads) {
    world().seeAll();
    // Each pass closes one gate and leaves the other open: first alien life is off and no tutorial
    // runs, then alien life is on in a tutorial. Either one alone has to stop the spreading.
    for (int32_t variant : {0, 1}) {
        gInGameInterface.alienLife = variant == 0 ? 0 : 1;
        gGameMode.tutorialRunning = variant == 0 ? 0 : 1;
        VegRecord& h = plant(VEG_HYDROMORPHUS, 250, 250, 3);
        // Seen, at stage 3 and of the spreading variant, so nothing in the plant itself keeps it
        // from seeding.
        h.variant = 1;
        const uint32_t cursor = gRandomTable.mainCursor;
        m().runKindUpdate(h);
        EXPECT_EQ(h.spreadWait, 0) << variant;
        // The refusal comes before any random draw. That differs from the regulated regime, which
        // draws a number even when there are too many plants.
        EXPECT_EQ(gRandomTable.mainCursor, cursor) << variant;
        m().removeRecord(indexOf(h));
    }
}

}  // namespace
