// The peep workers: the scavenger robot's fetch and delivery, the fribulan
// harvester's swing and tallies, one orge a player and its volley, the
// cleaning droid at its cleaner's litter and the companion at its
// colonist's bed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "colonist_fixture.h"
#include "app/geometry.h"
#include "flies/fly_pool.h"
#include "flies/fly_record.h"
#include "flies/settlement_flies.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/veg_kinds.h"
#include "world/vegetation_manager.h"

namespace {

using support::SmallWorld;

constexpr int32_t SCAVENGER = 44;
constexpr int32_t HARVESTER = 53;
constexpr int32_t ORGE = 54;
constexpr int32_t DROID = 66;
constexpr int32_t COMPANION = 68;

// The tests put a worker straight into some activity, advance it with step() or stepUntil() and
// check the numbers of the activities it passes through. Most of them run a single peep without
// the manager's pass, so step() has to do the pass's clearing itself.
class WorkerTest : public support::ColonistTest {
protected:
    PeepRecord& worker(int32_t kind, int32_t x, int32_t y, int32_t owner) { return colonist(kind, x, y, owner); }
    // The index and the serial belong together: the serial tells whether the slot still holds the
    // same structure. It is read from the record, so the structure has to be built before this
    // call.
    static void home(PeepRecord& p, int32_t structure) {
        p.assignedStructure = static_cast<int16_t>(structure);
        p.assignedStructureSerial = gStructureManager.records[structure].serial;
    }
    // One update step of the peep as the pass runs it (its tallies of the
    // tick cleared first), walking a pixel a step without the move delays.
    static void step(PeepRecord& p, int32_t times = 1) {
        // The loop ends as soon as the peep is no longer live. A peep that dies or is removed
        // halfway therefore keeps that state for the checks, however many steps were asked for.
        for (int32_t k = 0; k < times && p.state == PEEP_LIVE; ++k) {
            // Without this clearing the counts would grow from step to step, and a lone orge would
            // be counted as its player's second one and be removed.
            std::fill(std::begin(gGameSession.harvesterCount), std::end(gGameSession.harvesterCount), 0);
            std::fill(std::begin(gGameSession.orgeCount), std::end(gGameSession.orgeCount), 0);
            p.sprite.tick();
            p.updateByKind(p.slot);
            // A sprite that is still turning does not move in this step. It walks once it faces
            // the way it should.
            if (p.sprite.facing != p.sprite.targetFacing) continue;
            p.walking = static_cast<uint16_t>(p.stepAlongPath(p.stepPixels));
        }
    }
    // The walk alone of a peep whose own behaviour the test leaves out.
    static void walkOnly(PeepRecord& p) { p.walking = static_cast<uint16_t>(p.stepAlongPath(p.stepPixels)); }
    // Steps until the activity is `activity`; false when it never was.
    static bool stepUntil(PeepRecord& p, int32_t activity, int32_t most) {
        // The activity is tested before each step, so the peep is left exactly as it was on
        // entering it, and no step is run if it is already there. The test after the loop catches
        // an activity that the last permitted step reached.
        for (int32_t k = 0; k < most; ++k) {
            if (p.activity == activity) return true;
            step(p);
        }
        return p.activity == activity;
    }
    // A plant or deposit placed and grown up (the vegetation pass would
    // make it live).
    static int32_t plant(int32_t kind, int32_t x, int32_t y) {
        const int32_t index = SmallWorld::placePlant(kind, x, y);
        // Index 0 means that nothing was placed. This is a non-fatal check because the helper
        // returns a value, which a fatal assertion does not allow.
        EXPECT_NE(index, 0) << kind;
        gVegetationManager.records[index].state = OBJECT_LIVE;
        return index;
    }
    static std::vector<int32_t> liveFliesOfType(int32_t type) {
        std::vector<int32_t> out;
        // Slot 0 is skipped, as it stands for no fly. The slots are returned in rising order.
        for (int32_t s = 1; s < FLY_SLOTS; ++s) {
            const FlyRecord& f = gFlyPool.records[s];
            if (f.state != FLY_FREE && f.state != FLY_REMOVED && f.typeCopy() == type) out.push_back(s);
        }
        return out;
    }
};

// ---- Scavenger robot ------------------------------------------------------------------

TEST_F(WorkerTest, APlacedBunkerLeavesItsBottomRowOpenForItsScavenger) {
    world().seeAll(1);
    const int32_t slot = SmallWorld::build(27, 1, X - 12, Y - 12);
    ASSERT_NE(slot, 0);
    const StructureRecord& bunker = gStructureManager.records[slot];
    // The footprint is eight tiles wide. Row 6 has to stay solid over its full width while row 7,
    // the bottom one, has to be open, since the robot's home tile at column 4 lies in it.
    for (int32_t dx = 0; dx < 8; ++dx) {
        EXPECT_NE(SmallWorld::flags(bunker.tileX + dx, bunker.tileY + 6) & TILE_STRUCTURE_SOLID, 0u) << dx;
        EXPECT_EQ(SmallWorld::flags(bunker.tileX + dx, bunker.tileY + 7) & TILE_STRUCTURE_SOLID, 0u) << dx;
    }
    // Its robot at the home tile the bunker gives it walks out and back.
    PeepRecord& robot = worker(SCAVENGER, bunker.tileX + 4, bunker.tileY + 7, 1);
    EXPECT_NE(robot.walkTo(X + 6, Y + 4), 0) << "out";
    // A second robot tests the way in, so that the result does not depend on the first one having
    // finished its walk. walkTo returns zero when it finds no way.
    PeepRecord& other = worker(SCAVENGER, X + 6, Y + 4, 1);
    EXPECT_NE(other.walkTo(bunker.tileX + 4, bunker.tileY + 7), 0) << "in";
}

// The robot goes through the activities 1010, 1022, 1011, 1013, 1023 and 100: it waits inside,
// comes out, walks to the crystals, carries them home, delivers them and is back inside.
TEST_F(WorkerTest, AScavengerFetchesCrystalsHomeAndGoesBackIn) {
    world().seeAll(1);
    StructureRecord& bunker = structure(5, 27, X - 12, Y - 12);
    openFootprint(bunker);
    ASSERT_GT(bunker.getFreeCapacity(), 0);
    const int32_t hx = bunker.tileX + 4;
    const int32_t hy = bunker.tileY + 7;
    PeepRecord& robot = worker(SCAVENGER, hx, hy, 1);
    home(robot, 5);
    robot.homeTileX = static_cast<int16_t>(hx);
    robot.homeTileY = static_cast<int16_t>(hy);
    // The robot starts off the map, as if inside its bunker. The check below that hidden is 0
    // after one step then shows that it really came out.
    robot.takeOffMap();
    robot.activity = 1010;
    ASSERT_NE(plant(VEG_IRIDIUM_CRYSTALS, X + 6, Y + 4), 0);
    const int32_t crystalCell = SmallWorld::slot(X + 6, Y + 4);

    step(robot);
    EXPECT_EQ(robot.activity, 1022) << "it comes out of its bunker";
    EXPECT_EQ(robot.hidden, 0);
    // The step that sends it out also stores the cell of the crystals as its goal.
    EXPECT_EQ(robot.wanderCentre, crystalCell);
    ASSERT_TRUE(stepUntil(robot, 1011, 40));
    ASSERT_TRUE(stepUntil(robot, 1013, 400)) << robot.activity;
    EXPECT_EQ(robot.scavengerCargo(), 1);
    EXPECT_EQ(robot.cargoSpriteSet, 378);
    EXPECT_EQ(gMapGrid.vegIndex[crystalCell], 0) << "the crystals are taken";
    // The larger of the two tile distances has to be 1, so the robot stands on one of the eight
    // tiles around the crystals and not on their own tile.
    EXPECT_EQ(std::max(std::abs(robot.tileX - (X + 6)), std::abs(robot.tileY - (Y + 4))), 1)
        << "from beside them";
    ASSERT_TRUE(stepUntil(robot, 1023, 400)) << robot.activity;
    EXPECT_EQ(robot.tileX, hx);
    EXPECT_EQ(robot.tileY, hy);
    EXPECT_EQ(bunker.cycle, 1000) << "the delivery waits at the bunker";
    EXPECT_EQ(bunker.deliveredGoodsKind, 8);
    EXPECT_EQ(robot.cargoSpriteSet, 0);
    ASSERT_TRUE(stepUntil(robot, 100, 40));
    EXPECT_NE(robot.hidden, 0) << "back inside";
    // Inside it waits for its bunker to send it out again.
    step(robot, 200);
    EXPECT_EQ(robot.activity, 100);
}

TEST_F(WorkerTest, AScavengerTakesAPodOnlyWhenAnAlienStorageHasRoom) {
    struct Case {
        bool storage;
        bool full;
        bool oneLeft;  // room for this pod alone, which the robot's own plan must not take away
    };
    for (const Case c : {Case{true, false, false}, Case{true, false, true}, Case{true, true, false},
                         Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "storage " << c.storage << " full " << c.full << " one left " << c.oneLeft);
        world().seeAll(1);
        StructureRecord& bunker = structure(5, 27, X - 30, Y - 30);
        openFootprint(bunker);
        StructureRecord* storage = nullptr;
        if (c.storage) {
            storage = &structure(6, 28, X + 10, Y - 20);
            openFootprint(*storage);
            const int32_t capacity = storage->def()->goodsCapacity;
            if (c.full) storage->goods[9] = static_cast<uint16_t>(capacity);
            // This leaves room for exactly one unit. If the robot counted its own planned delivery
            // as already stored, it would find the storage full and turn away.
            if (c.oneLeft) storage->goods[9] = static_cast<uint16_t>(capacity - 1);
        }
        // The cases use the rows Y + 6, Y + 10, Y + 8 and Y in turn, so a pod left lying by one
        // case is not in the place of the next.
        const int32_t row = Y + 6 * (c.storage ? 1 : 0) + 2 * (c.full ? 1 : 0) + 4 * (c.oneLeft ? 1 : 0);
        const int32_t pod = plant(VEG_PROTORAPTOR_POD, X + 3, row);
        const int32_t podCell = SmallWorld::slot(X + 3, row);
        PeepRecord& robot = worker(SCAVENGER, X + 2, row, 1);
        home(robot, 5);
        robot.homeTileX = static_cast<int16_t>(bunker.tileX + 4);
        robot.homeTileY = static_cast<int16_t>(bunker.tileY + 7);
        // The robot starts beside the pod with the pod's cell as its goal, so the first step
        // already decides whether it picks the pod up.
        robot.activity = 1011;
        robot.wanderCentre = podCell;

        step(robot);
        if (!c.storage || c.full) {
            EXPECT_EQ(robot.activity, 1013) << "it drops its plan and goes home";
            EXPECT_EQ(robot.scavengerCargo(), 0);
            EXPECT_EQ(robot.cargoSpriteSet, 0);
            EXPECT_EQ(gMapGrid.vegIndex[podCell], pod) << "the pod stays where it lies";
        } else {
            EXPECT_EQ(robot.activity, 1024);
            EXPECT_EQ(robot.scavengerCargo(), 2);
            EXPECT_EQ(robot.cargoSpriteSet, 379);
            // While it carries a pod, this field holds the index of the storage it is heading for,
            // here structure 6.
            EXPECT_EQ(robot.attackTargetIndex, 6);
            EXPECT_EQ(gMapGrid.vegIndex[podCell], 0);
            ASSERT_TRUE(stepUntil(robot, 1023, 400)) << robot.activity;
            EXPECT_EQ(robot.tileX, storage->tileX + 4);
            EXPECT_EQ(robot.tileY, storage->tileY + 7);
            EXPECT_EQ(storage->cycle, 1000);
            EXPECT_EQ(storage->deliveredGoodsKind, 9);
            // The delivery must start the storage's cycle and leave the bunker's alone.
            EXPECT_EQ(bunker.cycle, 0);
        }
        // The robot and both structures are released before the next case. Structure 6 matters
        // most, because the last case expects that there is no storage at all.
        robot.state = PEEP_FREE;
        robot.unlinkFromCell();
        for (int32_t s : {5, 6}) gStructureManager.records[s].state = STRUCTURE_FREE;
    }
}

TEST_F(WorkerTest, AHaltedScavengerStopsItsWalkAndWaitsOnTheGround) {
    world().seeAll(1);
    StructureRecord& bunker = structure(5, 27, X - 12, Y - 12);
    openFootprint(bunker);
    PeepRecord& robot = worker(SCAVENGER, X, Y, 1);
    home(robot, 5);
    robot.homeTileX = static_cast<int16_t>(bunker.tileX + 4);
    robot.homeTileY = static_cast<int16_t>(bunker.tileY + 7);
    robot.activity = 1013;
    // These steps bring the robot from 1013, going home, to 1014 with a path under way. The halt
    // then has a walk to interrupt.
    step(robot, 3);
    ASSERT_EQ(robot.activity, 1014);
    ASSERT_NE(robot.walking, 0);
    robot.haltFlag = 1;
    step(robot, 12);
    EXPECT_EQ(robot.walking, 0) << "the path is dropped";
    EXPECT_NE(robot.tileX, robot.homeTileX);
    EXPECT_EQ(robot.activity, 1013) << "back to going home, held";
    // Clearing the flag has to be enough: the robot plans its way again from 1013 and still
    // reaches the delivery.
    robot.haltFlag = 0;
    EXPECT_TRUE(stepUntil(robot, 1023, 400));
}

// ---- Fribulan harvester -----------------------------------------------------------------

class HarvesterTest : public WorkerTest {
protected:
    static constexpr int32_t OWNER = 3;
    // The harvester's home and a drop-off tile at level 4 of its owner's
    // base-distance map near the home's centre.
    PeepRecord& harvester(int32_t x, int32_t y) {
        StructureRecord& mother = structure(7, 31, X - 20, Y - 20, OWNER);
        dropX = mother.tileX + 9;
        dropY = mother.tileY + 7;
        // The tile is marked in the distance map of the owner alone. It is the tile on which the
        // iron test expects the harvester to finish its delivery.
        gMapGrid.baseDistance[OWNER][SmallWorld::slot(dropX, dropY)] = 4;
        PeepRecord& h = worker(HARVESTER, x, y, OWNER);
        home(h, 7);
        return h;
    }
    int32_t dropX = 0;
    int32_t dropY = 0;
};

// The harvester goes through the activities 3, 8, 10 and 1: it walks to the claimed deposit,
// swings, carries the load home and is free again.
TEST_F(HarvesterTest, AHarvesterClaimsSwingsFromFourTilesAndBringsTheIronHome) {
    PeepRecord& h = harvester(X, Y);
    const int32_t iron = plant(VEG_IRON, X + 12, Y + 2);
    VegRecord& deposit = gVegetationManager.records[iron];
    // The wait is set as already served, so the first step claims the deposit. With a fresh count
    // the claim would come later.
    h.harvestWait = 100;
    step(h);
    EXPECT_EQ(h.activity, 3) << "claimed at once after its pause";
    EXPECT_EQ(h.targetIndex, iron);
    // The claim shows on the deposit itself as a rest countdown, not just in the harvester's
    // target fields.
    EXPECT_EQ(deposit.restCountdown, 1000);
    ASSERT_TRUE(stepUntil(h, 8, 400));
    // The swing is made from a distance: the larger of the two tile offsets has to be at least 3
    // when activity 8 begins.
    EXPECT_GE(std::max(std::abs(h.tileX - (X + 12)), std::abs(h.tileY - (Y + 2))), 3) << "a reach from it";
    EXPECT_EQ(h.facing8(), gGeometry.direction8(h.tileX, h.tileY, X + 12, Y + 2)) << "facing the deposit";
    ASSERT_TRUE(stepUntil(h, 10, 100));
    EXPECT_EQ(h.carriedVegKind(), VEG_IRON);
    EXPECT_EQ(deposit.state, OBJECT_DYING) << "the deposit is used up";
    const std::vector<int32_t> loads = liveFliesOfType(35);
    ASSERT_EQ(loads.size(), 1u) << "one load thrown";
    const FlyRecord& load = gFlyPool.records[loads[0]];
    // The thrown load names its harvester by slot and serial, which tells it from a later peep in
    // the same slot.
    EXPECT_EQ(load.typeI16(FLY_WORD_PARENT_SLOT), h.slot);
    EXPECT_EQ(load.typeU32(FLY_WORD_PARENT_SERIAL), h.serial);
    EXPECT_EQ(load.typeI16(settlement_flies::WORD_GOODS_KIND), VEG_IRON);
    EXPECT_EQ(load.owner, OWNER);
    ASSERT_TRUE(stepUntil(h, 1, 400));
    EXPECT_EQ(h.tileX, dropX);
    EXPECT_EQ(h.tileY, dropY);
    EXPECT_EQ(h.carriedVegKind(), 0);
    EXPECT_EQ(gGameSession.players[OWNER].playerNotes[5], 1) << "iron counts where the cargo ship lifts it";
}

TEST_F(HarvesterTest, AClaimTakenBeforeTheSwingTakesIsCarriedByNobody) {
    for (const bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "taken" : "still there");
        PeepRecord& h = harvester(X, Y);
        // The second case uses another row, because the first one has used up its deposit on row
        // Y.
        const int32_t row = taken ? Y + 5 : Y;
        const int32_t silicon = plant(VEG_SILICON, X + 4, row);
        // The claim is written by hand and the activity set to 8, so the test begins directly with
        // the swing and leaves out the search and the walk.
        h.targetIndex = static_cast<int16_t>(silicon);
        h.targetSerial = gVegetationManager.records[silicon].serial;
        h.activity = 8;
        // Another harvester got there first.
        if (taken) gVegetationManager.exhaustDeposit(silicon, h.targetSerial);
        int32_t swung = 0;
        // The limit of 100 steps keeps a swing that never ends from hanging the test.
        while (h.activity == 8 && swung < 100) {
            step(h);
            ++swung;
        }
        EXPECT_GT(swung, 36) << "the whole swing";
        EXPECT_EQ(h.carriedVegKind(), taken ? 0 : VEG_SILICON);
        EXPECT_EQ(liveFliesOfType(35).size(), taken ? 0u : 1u);
        // With a load the harvester goes on to 10 to bring it home. Without one it goes back to 1
        // at once.
        EXPECT_EQ(h.activity, taken ? 1 : 10);
        // The load of the first case has to go, or the second case would count one load where it
        // expects none.
        for (int32_t f : liveFliesOfType(35)) gFlyPool.records[f].state = FLY_FREE;
        h.state = PEEP_FREE;
        h.unlinkFromCell();
    }
}

TEST_F(HarvesterTest, TheHarvestCountsForTheCargoShipByItsGoods) {
    struct Case {
        int16_t vegKind;
        int32_t note;  // -1 none
    };
    const Case cases[] = {{VEG_HYDROMORPHUS, 3},     {VEG_SILICON, 4}, {VEG_IRON, 5},
                          {VEG_TITANIUM, 6},         {VEG_IRIDIUM_CRYSTALS, 8}, {VEG_BAMBOO, -1}};
    for (const Case& c : cases) {
        PlayerRecord& owner = gGameSession.players[OWNER];
        // The notes are cleared for each case, since the check below expects a single 1 among them
        // and the counts would otherwise add up.
        std::fill(std::begin(owner.playerNotes), std::end(owner.playerNotes), 0);
        PeepRecord& h = harvester(X, Y);
        h.activity = 10;
        // carriedVegKind() gives access to the stored value itself, so the load can be assigned
        // through it. With activity 10 and no walk under way, one step is enough to deliver.
        h.carriedVegKind() = c.vegKind;
        step(h);
        EXPECT_EQ(h.activity, 1);
        // All 25 notes are compared, so a count in a wrong place is found too. For bamboo the note
        // is -1, which no n equals, and every note has to stay 0.
        for (int32_t n = 0; n < 25; ++n) EXPECT_EQ(owner.playerNotes[n], n == c.note ? 1 : 0) << c.vegKind << " " << n;
        h.state = PEEP_FREE;
        h.unlinkFromCell();
    }
}

TEST_F(HarvesterTest, ADeadHarvesterLeavesItsTileForItsOwner) {
    PeepRecord& h = harvester(X + 3, Y - 2);
    h.dead = 1;
    // A dead harvester first plays its dying and fades out some steps later, so the loop waits for
    // the state to change, for 20 steps at most.
    for (int32_t k = 0; k < 20 && h.state == PEEP_LIVE; ++k) step(h);
    EXPECT_EQ(h.state, PEEP_FADING_OUT);
    EXPECT_EQ(h.sprite.action, 6);
    EXPECT_EQ(gGameSession.lastHarvesterDeathX[OWNER], X + 3);
    EXPECT_EQ(gGameSession.lastHarvesterDeathY[OWNER], Y - 2);
}

// ---- Fribulan orge -------------------------------------------------------------------------

TEST_F(WorkerTest, OnePlayerKeepsOneOrgeAndAnyNumberOfHarvesters) {
    const int32_t first = worker(ORGE, X, Y, 3).slot;
    const int32_t second = worker(ORGE, X + 2, Y, 3).slot;
    const int32_t other = worker(ORGE, X + 4, Y, 4).slot;
    const int32_t h1 = worker(HARVESTER, X, Y + 3, 3).slot;
    const int32_t h2 = worker(HARVESTER, X + 2, Y + 3, 3).slot;
    // The full pass is used here instead of step(), because step() clears the counts for every
    // peep and each would then be ranked first.
    gPeepManager.updatePeeps();
    EXPECT_EQ(peep(first).state, PEEP_LIVE);
    // Both the second orge and the second harvester get rank 2, but the rank costs just the orge
    // its place. Rank is counted for each owner and kind separately, so player 4's orge is a first
    // one again.
    EXPECT_EQ(peep(second).state, PEEP_FADING_OUT) << "removed in the same tick";
    EXPECT_EQ(peep(other).state, PEEP_LIVE) << "another player's orge";
    EXPECT_EQ(peep(first).fribulanRank, 1);
    EXPECT_EQ(peep(other).fribulanRank, 1);
    EXPECT_EQ(peep(h1).fribulanRank, 1);
    EXPECT_EQ(peep(h2).fribulanRank, 2);
    EXPECT_EQ(peep(h2).state, PEEP_LIVE);
    // The counts start again every tick: the first stays the first.
    gPeepManager.updatePeeps();
    EXPECT_EQ(peep(first).state, PEEP_LIVE);
    EXPECT_EQ(peep(first).fribulanRank, 1);
    EXPECT_EQ(peep(h2).fribulanRank, 2);
}

TEST_F(WorkerTest, AnOrgeFiresEightShotsAVolleyAroundItsFacing) {
    PeepRecord& orge = worker(ORGE, X, Y, 3);
    PeepRecord& target = colonist(1, X, Y - 10, 1);
    // The orge starts in its firing activity with the target already entered by kind, slot and
    // serial, so no search for an enemy takes part in the test.
    orge.activity = 5122;
    orge.attackTargetKind = 2;
    orge.attackTargetIndex = target.slot;
    orge.attackTargetSerial = target.serial;
    int32_t steps = 0;
    // The loop ends when the orge leaves the activity, which has to happen after one volley. The
    // limit of 60 steps stops it if that never happens.
    while (orge.activity == 5122 && steps < 60) {
        step(orge);
        ++steps;
    }
    EXPECT_EQ(orge.activity, 1) << "nothing seen after the volley";
    EXPECT_EQ(orge.creatureStage, 0);
    const std::vector<int32_t> shots = liveFliesOfType(33);
    ASSERT_EQ(shots.size(), 8u) << "one volley of eight";
    std::set<int32_t> headings;
    for (int32_t s : shots) {
        const FlyRecord& f = gFlyPool.records[s];
        // Headings are degrees with north at 0, so the range wraps around. A heading of 350 is 10
        // degrees to one side and passes through the second half of the test, while 30 passes
        // through the first.
        const int32_t h = static_cast<int32_t>(f.heading);
        headings.insert(h);
        // Facing north: within 40 degrees of it either way.
        EXPECT_TRUE(h <= 40 || h > 320) << h;
        EXPECT_EQ(f.homeKind, FLY_TARGET_PEEP);
        EXPECT_EQ(f.homeSlot, orge.slot);
        EXPECT_EQ(f.homeSerial, orge.serial);
        EXPECT_EQ(f.fadeCounter, 154);
        EXPECT_EQ(f.owner, 3);
        // A tile is 8 pixels wide, so the shot's destination is the target's tile turned into
        // pixels.
        EXPECT_EQ(f.destX, target.tileX * 8);
        EXPECT_EQ(f.pixelY, orge.pixelY - 25) << "from 25 pixels in front";
        EXPECT_EQ(f.height, 88);
    }
    // Eight equal headings would also lie in the allowed range. More than one distinct value shows
    // that the shots spread.
    EXPECT_GT(headings.size(), 1u) << "each its own draw";
}

// ---- Cleaning droid --------------------------------------------------------------------------

class DroidTest : public WorkerTest {
protected:
    void SetUp() override {
        WorkerTest::SetUp();
        post = &structure(5, 126, X - 10, Y);
        openFootprint(*post);
        droid = &worker(DROID, post->tileX + 1, post->tileY + 1, 1);
        home(*droid, 5);
        cleaner = &colonist(1, X + 5, Y);
        post->workerIndex = static_cast<uint16_t>(cleaner->slot);
        post->workerSerial = cleaner->serial;
    }
    StructureRecord* post = nullptr;
    PeepRecord* droid = nullptr;
    PeepRecord* cleaner = nullptr;
};

TEST_F(DroidTest, TheDroidWalksToItsCleanersLitterCellAndSweepsWhileItCleans) {
    const int32_t litterCell = SmallWorld::slot(X + 6, Y + 3);
    cleaner->litterTargetCell = litterCell;
    // The cleaner tracks its litter fly by serial; that number is no cell to go to.
    cleaner->litterTargetSerial = static_cast<uint32_t>(SmallWorld::slot(X - 20, Y - 20));
    // Being in the cell is not enough, as the last steps of the walk may still be under way. The
    // loop goes on until the walk has ended too.
    for (int32_t k = 0; k < 200 && (droid->cell != litterCell || droid->walking != 0); ++k) step(*droid);
    ASSERT_EQ(droid->cell, litterCell);
    step(*droid, 3);
    EXPECT_EQ(droid->cell, litterCell) << "it stays at the litter";
    // The cleaner's action 76 is what sets the droid sweeping. Until now it had just been standing
    // at the litter.
    cleaner->sprite.action = 76;
    step(*droid);

    EXPECT_EQ(droid->sprite.action, 1) << "no litter left on its tile";
    // The fly is placed in pixels, so the tile coordinates are multiplied by 8. It lands on the
    // tile where the droid stands.
    FlyRecord* litter = gFlyPool.flyInSlot(gFlyPool.createFlyAt(1, (X + 6) * 8, (Y + 3) * 8, 8, 75, 0));
    ASSERT_NE(litter, nullptr);
    // The new fly is made live by hand, because no fly pass runs in this test.
    litter->state = FLY_LIVE;
    step(*droid);
    EXPECT_EQ(droid->sprite.action, 0) << "litter lies on its tile";
}

TEST_F(DroidTest, WithoutACleanerTheDroidGoesBackToItsPostAndAFailedWalkWaits) {
    // The droid is moved away first, so that finding it at its post later proves a walk.
    droid->placeOutside((X + 2) * 8, (Y + 2) * 8, 8);
    post->workerSerial = cleaner->serial + 1;  // the worker left; the slot holds another
    step(*droid, 200);
    EXPECT_EQ(droid->tileX, post->tileX + 1);
    EXPECT_EQ(droid->tileY, post->tileY + 1);
    EXPECT_EQ(droid->sprite.getProperty(PROP_FACING_8), 4);

    // A litter cell off the open ground cannot be walked to.
    post->workerSerial = cleaner->serial;
    cleaner->litterTargetCell = SmallWorld::slot(X + 60, Y);
    step(*droid);
    // A walk that cannot be planned sets a wait of 20. The wait falls by one a step, so after five
    // more steps it is 15, and no new walk is tried meanwhile.
    EXPECT_EQ(droid->waitTicks, 20);
    step(*droid, 5);
    EXPECT_EQ(droid->waitTicks, 15) << "it only waits";
    EXPECT_EQ(droid->walking, 0);
}

TEST_F(DroidTest, TheDroidGoesWithItsPost) {
    // The first step shows that the droid stays while its post stands, so its removal below is due
    // to the doomed post.
    step(*droid);
    EXPECT_EQ(droid->state, PEEP_LIVE);
    post->state = STRUCTURE_DOOMED;
    step(*droid);
    EXPECT_EQ(droid->state, PEEP_FADING_OUT);
}

// ---- Companion --------------------------------------------------------------------------------

class CompanionTest : public WorkerTest {
protected:
    // A colonist of the kind with its bed, and the companion the mission
    // makes there.
    PeepRecord& companionOf(int32_t kind, int32_t x, int32_t y) {
        // The bed and the colonist have to point at each other, by index and by serial, before the
        // creatures are made. The colonist's slot is kept for the tests, which need its record
        // later.
        bed = &structure(8, 42, X - 10, Y - 10);
        PeepRecord& c = colonist(kind, x, y);
        c.assignedStructure = 8;
        c.assignedStructureSerial = bed->serial;
        bed->unitIndex = static_cast<uint16_t>(c.slot);
        bed->unitSerial = c.serial;
        gStructureManager.spawnCreaturesAtBeds(1);
        for (int32_t s = 1; s < PEEP_SLOTS; ++s) {
            PeepRecord& p = peep(s);
            // A companion's assignedStructure holds the slot of its colonist, not the index of the
            // bed, so it is compared with c.slot.
            if (p.state != PEEP_FREE && p.kind == COMPANION && p.assignedStructure == c.slot) {
                // The companion is made live here because step() does nothing for a peep in
                // another state.
                p.state = PEEP_LIVE;
                colonistSlot = c.slot;
                return p;
            }
        }
        ADD_FAILURE() << "no companion made";
        // A reference has to be returned even after the failure has been reported. Slot 1 merely
        // fills that need.
        return peep(1);
    }
    StructureRecord* bed = nullptr;
    int32_t colonistSlot = 0;
};

TEST_F(CompanionTest, TheCompanionLooksLikeItsColonistsCharacterAndLiesOnTheBed) {
    struct Case {
        int32_t kind, castId;
        // The look is the cast id less one, with 0 for no character. The looks share ten actions:
        // cast 7 has look 6 and action 7, while cast 20 has look 19, action 19 % 10 + 1 = 10 and a
        // fade of 8, which sets looks from 10 up apart from the first ten.
        int16_t look, fade, action;
    };
    // A colonist without a character takes the first look.
    const Case cases[] = {{1, 1, 0, 0, 1}, {2, 7, 6, 0, 7}, {3, 10, 9, 0, 10},
                          {4, 11, 10, 8, 1}, {5, 20, 19, 8, 10}, {6, 0, 0, 0, 1}};
    for (const Case& c : cases) {
        // Kinds count from 1 and templates from 0. The cast id has to be in place before the
        // companion's first step, which picks the look.
        gPeepManager.characterTemplates[c.kind - 1].words[TEMPLATE_PARAM_CAST_INDEX] = c.castId;
        PeepRecord& companion = companionOf(c.kind, X, Y);
        step(companion);
        EXPECT_EQ(companion.companionLook, c.look) << c.castId;
        EXPECT_EQ(companion.fadeLevel, c.fade) << c.castId;
        EXPECT_EQ(companion.sprite.action, c.action) << c.castId;
        EXPECT_EQ(companion.activity, 2);
        EXPECT_EQ(companion.tileX, bed->tileX + 3);
        EXPECT_EQ(companion.tileY, bed->tileY + 3);
        EXPECT_EQ(companion.height, 36);
        // Dying, it plays the dying of its own look.
        companion.dead = 1;
        step(companion);
        // The dying actions follow the ten lying ones, so a companion lying in action 7 dies in
        // action 17.
        EXPECT_EQ(companion.sprite.action, c.action + 10) << c.castId;
        // Both peeps are released, so that the next case's search by kind and colonist slot cannot
        // find this companion again.
        companion.state = PEEP_FREE;
        companion.unlinkFromCell();
        peep(colonistSlot).state = PEEP_FREE;
        peep(colonistSlot).unlinkFromCell();
    }
}

TEST_F(CompanionTest, TheCompanionKeepsItsColonistCompanyAndGoesWithTheBed) {
    PeepRecord& companion = companionOf(1, X - 6, Y - 6);
    PeepRecord& c = peep(colonistSlot);
    step(companion);
    EXPECT_EQ(c.hasCompanion, 1);
    // While the colonist is near, its count is filled up to 400. Once it is moved away the count
    // falls by one a step, to 395 after five.
    EXPECT_EQ(c.companyTicks, 400) << "within three tiles";
    c.placeOutside((X + 10) * 8, Y * 8, 8);
    step(companion, 5);
    EXPECT_EQ(c.companyTicks, 395);
    EXPECT_EQ(companion.state, PEEP_LIVE);
    // Dooming the bed removes the companion although its colonist is still alive.
    bed->state = STRUCTURE_DOOMED;
    step(companion);
    EXPECT_EQ(companion.state, PEEP_FADING_OUT) << "removed on its next tick";
}

TEST_F(CompanionTest, TheCompanionFollowsItsColonistOutAShortWayAndComesBack) {
    PeepRecord& companion = companionOf(1, X - 6, Y - 6);
    PeepRecord& c = peep(colonistSlot);
    step(companion);
    ASSERT_EQ(companion.activity, 2);
    // The colonist sets out past its shift, on a long walk.
    c.workClock = 500;
    c.shiftLength = 100;
    ASSERT_NE(c.walkTo(X + 30, Y - 6), 0);
    // The colonist's path has to be longer than 10, or the companion's limit of 10 below could be
    // met without any cut.
    ASSERT_GE(c.pathLength, 11);
    step(companion);
    EXPECT_EQ(companion.activity, 3);
    EXPECT_LE(companion.pathLength, 10) << "a cut path";
    // It keeps up while its colonist walks, and goes back once it stops.
    for (int32_t k = 0; k < 40; ++k) {
        step(companion);
        walkOnly(c);
    }
    // The path is dropped and the walking flag cleared as well, so the colonist counts as standing
    // still. The companion then has to return to activity 2 on the bed.
    c.clearPath();
    c.walking = 0;
    EXPECT_TRUE(stepUntil(companion, 2, 400)) << companion.activity;
    EXPECT_EQ(companion.tileX, bed->tileX + 3);
    EXPECT_EQ(companion.tileY, bed->tileY + 3);
}

}  // namespace
