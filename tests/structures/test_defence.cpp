// The defence structures: the target record's range and aim, the barrel
// elevation bands, the weapon cells' supply and refill requests, the auto
// laser firing through a unit, force-field networks, the shield's reach, the
// missile silo and the alien hive.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "flies/fly_pool.h"
#include "gfx/anim_object.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structure_test.h"
#include "structures/defence.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// Structure type codes, as World::build takes them and StructureRecord::type() returns them.
// BEAM_FLY at the end of the list is a fly type from a separate numbering, so it may only be
// compared with FlyRecord::type().
constexpr int32_t AUTO_LASER = 83;
constexpr int32_t HI_POWER_LASER = 84;
constexpr int32_t CLUSTER_BOMB = 86;
constexpr int32_t WEAPON_CELL = 113;
constexpr int32_t FORCE_FIELD = 81;
constexpr int32_t HIGH_POWER_FIELD = 82;
constexpr int32_t MISSILE_SILO = 87;
constexpr int32_t BEAM_FLY = 38;

// The cases here call one structure's update method at a time instead of running a whole game
// tick. Game time, part animations and the late pass therefore advance only where a case moves
// them itself.
class DefenceTest : public StructureTest {
protected:
    // The base set-up comes first so that the mode, tick and local player chosen here are laid
    // over it. Player 1 is the local player and owns most of the guns below.
    void SetUp() override {
        StructureTest::SetUp();
        gGameMode.state = 14;
        gGameMode.gameTick = 0;
        gMultiplayerManager.localPlayer = 1;
    }
    // Slot 0 stands for a failed build. EXPECT is used because a gtest ASSERT cannot stand in a
    // function that returns a value, so after a failure the caller goes on with slot 0. The
    // operating flag is set by hand, which lets a structure work without a power supply being
    // arranged.
    int32_t place(int32_t type, int32_t owner, int32_t x, int32_t y) {
        const int32_t slot = World::build(type, owner, x, y);
        EXPECT_NE(slot, 0) << type;
        World::structure(slot).operating = 1;
        return slot;
    }
    // An unowned creature with hit points that last; its slot.
    int32_t creature(int32_t x, int32_t y) {
        // The hit points are set far beyond what thousands of ticks of fire can take, so a gun
        // keeps its target for the whole run unless a case lowers them or marks the creature dead.
        const int32_t peep = World::placePeep(PEEP_KIND_PROTORAPTOR, x, y, 0);
        EXPECT_NE(peep, 0);
        PeepRecord& p = gPeepManager.peeps[peep];
        p.hitPoints = p.maxHitPoints = 1000000000;
        return peep;
    }
    // Target kind 2 makes targetSlot an index into the peep table, while kind 4 makes it a
    // structure slot. The serial has to be copied with the slot, because trackTarget compares it
    // to notice that the slot now holds somebody else.
    static void aimAtPeep(StructureRecord& gun, int32_t peep) {
        gun.targetKind = 2;
        gun.targetSlot = static_cast<int16_t>(peep);
        gun.targetSerial = gPeepManager.peeps[peep].serial;
    }
    // The gun's weapon cells (its link entries 1 on), each holding a unit.
    std::vector<int32_t> cellsOf(int32_t gun, int32_t count) {
        // The count must not exceed the number of cells linked to the gun. Units are kept under
        // goods kind 7, and the assignment leaves exactly one in each cell whatever it held
        // before.
        std::vector<int32_t> cells;
        for (int32_t k = 1; k <= count; ++k) {
            const int32_t c = World::member(gun, k);
            EXPECT_EQ(World::structure(c).type(), WEAPON_CELL);
            World::structure(c).goods[7] = 1;
            cells.push_back(c);
        }
        return cells;
    }
    // Open requests of the player for a structure: (goods kind, priority).
    static std::vector<std::pair<int32_t, int32_t>> requestsFor(int32_t player, int32_t structure) {
        // Entries with state 0 are free and may still hold old values, so they are skipped. The
        // result follows the order of the request table, which need not be the order of asking.
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const DroidRequest& q : gGameSession.players[player].droidRequests)
            if (q.state != 0 && q.structure == structure) out.emplace_back(q.goodsKind, q.priority);
        return out;
    }
    // New flies count as well as live ones, so a fly made by the update just called is seen before
    // its own first tick. The scan stops at the effect slots, which keeps effects out of the
    // count.
    static int32_t liveFliesOfType(int32_t type) {
        int32_t n = 0;
        for (int32_t s = 1; s < FLY_FIRST_EFFECT_SLOT; ++s) {
            const FlyRecord& f = gFlyPool.records[s];
            if ((f.state == FLY_NEW || f.state == FLY_LIVE) && f.type() == type) ++n;
        }
        return n;
    }
};

// ---- Aiming -----------------------------------------------------------------

TEST(DefenceAim, ElevationBandsAreDecidedInWholeNumbers) {
    // Most cases come in pairs one pixel apart on either side of a band's edge. With z 31 and d
    // 100 the auto laser's tangent is -25 * 5 / 1400 = -0.0893, below tan(-5) = -0.0875, which
    // gives step 0. With z 32 it is -0.0857, which gives step 1. The auto laser's step rises with
    // the target's height, and so does the hi-power's, from 0 at its steepest downward angle to 2.
    struct Case {
        int32_t z, d, autoStep, hiStep;
    };
    // The auto laser's tangent is (z - 56) * 5 / (14 d), the hi-power's
    // (180 - z) * 5 / (14 d); d 0 is straight above, below or level.
    const Case cases[] = {
        {100, 0, 8, 0},   // above both muzzles' reference heights
        {20, 0, 0, 0},    // below the auto laser, above the hi-power's 180
        {56, 0, 1, 0},    // level for the auto laser
        {180, 0, 8, 2},   // level for the hi-power laser: 0 degrees, below 5
        {200, 0, 8, 2},   // below the hi-power reference
        // Auto laser at d 100: tan(-5) * 1400 / 5 = -24.5 -> z 31.5; tan(5) -> z 80.5.
        {31, 100, 0, 0},
        {32, 100, 1, 0},
        {80, 100, 1, 1},
        {81, 100, 2, 1},
        // 45 degrees exactly: (z - 56) * 5 == 14 d -> z 336 at d 100.
        {335, 100, 5, 2},
        {336, 100, 6, 2},
        // 65 degrees: z - 56 = 280 * tan 65 = 600.46.
        {656, 100, 7, 2},
        {657, 100, 8, 2},
        {30000, 1, 8, 2},
        // Hi-power at d 100: 25 degrees at 180 - z = 130.57, 5 degrees at 24.5.
        {49, 100, 1, 0},
        {50, 100, 1, 1},
        {155, 100, 3, 1},
        {156, 100, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "z " << c.z << " d " << c.d);
        EXPECT_EQ(defence::autoLaserElevation(c.z, c.d), c.autoStep);
        EXPECT_EQ(defence::hiPowerElevation(c.z, c.d), c.hiStep);
    }
}

// The step is cut down, not rounded. An offset of (100, 1) bears 90.57 degrees, 16.1 steps, and
// gives 130 + 16 = 146, while (100, -1) bears 89.43 degrees, 15.9 steps, and gives 145. The last
// code is 193, just anticlockwise of straight up, after which the codes begin again at 130.
TEST(DefenceAim, TheFacingCodeIsTheBearingInSixtyFourSteps) {
    struct Case {
        int32_t dx, dy, code;
    };
    // 130 faces up (toward smaller y), clockwise; one step is 5.625 degrees.
    const Case cases[] = {
        {0, -100, 130},   {1, -100, 130},  {-1, -100, 193}, {100, 0, 146},  {100, 1, 146},
        {100, -1, 145},   {0, 100, 162},   {-100, 0, 178},  {-100, -1, 178}, {-100, 1, 177},
        {100, -99, 138},  {99, -100, 137}, {100, -101, 137}, {10, -100, 131}, {9, -100, 130}, {100, -100, 138},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        // The offsets are laid around (800, 800) so that negative ones still give positive map
        // coordinates.
        EXPECT_EQ(defence::aimFacingCode(800, 800, 800 + c.dx, 800 + c.dy), c.code);
    }
}

TEST(DefenceAim, HitChancesAndBroodSizes) {
    // Level 0 has the same certain hit as level 6, so a first step of training lowers the chance
    // from 100 to 30. From level 1 to level 5 each level adds 15.
    const int32_t chances[] = {100, 30, 45, 60, 75, 90, 100};
    for (int32_t level = 0; level <= 6; ++level) EXPECT_EQ(defence::hitChance(level), chances[level]) << level;
    // The gas amounts stand on both sides of each threshold: 20, 100, 250 and 1000. Above the last
    // one the brood stays at 4 however much gas there is.
    const std::pair<int32_t, int32_t> brood[] = {{0, 0},   {19, 0},  {20, 1},  {99, 1},   {100, 2},
                                                 {249, 2}, {250, 3}, {999, 3}, {1000, 4}, {50000, 4}};
    for (const auto& [gas, n] : brood) EXPECT_EQ(defence::broodSize(gas), n) << gas;
}

// ---- The target record ------------------------------------------------------------

TEST_F(DefenceTest, TrackTargetKeepsTheRangeDropsTheGoneAndNeverAStructureForRange) {
    const int32_t gun = place(AUTO_LASER, 1, 250, 250);
    StructureRecord& r = World::structure(gun);
    const int32_t cx = r.centreX;
    const int32_t cy = r.centreY;
    struct Case {
        const char* what;
        int32_t dx;
        bool kept;
    };
    // The limits 5 and 30 are compared with the distance plus one, and both ends are inclusive.
    // Distance 4 counts as 5 and stays, 3 counts as 4 and goes, 29 counts as 30 and stays, 30
    // counts as 31 and goes.
    const Case cases[] = {{"distance 4 (d + 1 = 5)", 4, true},
                          {"distance 3", 3, false},
                          {"distance 29 (d + 1 = 30)", 29, true},
                          {"distance 30", 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t peep = creature(cx + c.dx, cy);
        aimAtPeep(r, peep);
        r.trackTarget(5, 30);
        EXPECT_EQ(r.targetKind != 0, c.kept);
        if (c.kept) {
            EXPECT_EQ(r.targetX, gPeepManager.peeps[peep].pixelX);
            EXPECT_EQ(r.targetZ, gPeepManager.peeps[peep].height +
                                     peepKindDef(PEEP_KIND_PROTORAPTOR)->value59 / 2);
        }
        // Freed so that the creature of one case is not still standing there in the next.
        gPeepManager.peeps[peep].state = PEEP_FREE;
    }

    // Six tiles lies well inside the range, so only the dead flag, and after it the changed
    // serial, can be the reason for dropping the target.
    const int32_t peep = creature(cx + 6, cy);
    aimAtPeep(r, peep);
    gPeepManager.peeps[peep].dead = 1;
    r.trackTarget(5, 30);
    EXPECT_EQ(r.targetKind, 0) << "a dead target";
    gPeepManager.peeps[peep].dead = 0;
    aimAtPeep(r, peep);
    // The serial changes after the gun has taken its copy, as happens when the slot is given to a
    // new creature.
    ++gPeepManager.peeps[peep].serial;
    r.trackTarget(5, 30);
    EXPECT_EQ(r.targetKind, 0) << "a slot taken by another";

    const int32_t near = place(4, 2, cx + 3, cy + 3);
    // At 80 tiles a creature would be dropped by the upper limit of 30, so keeping this target
    // shows that the range check passes structures by.
    const int32_t far = place(4, 2, cx + 80, cy);
    for (const int32_t s : {near, far}) {
        r.targetKind = 4;
        r.targetSlot = static_cast<int16_t>(s);
        r.targetSerial = World::structure(s).serial;
        r.trackTarget(5, 30);
        EXPECT_EQ(r.targetKind, 4) << "a structure stays at any distance";
        // Structure centres are counted in tiles and target positions in pixels, 8 to the tile.
        EXPECT_EQ(r.targetX, World::structure(s).centreX * 8);
    }
}

TEST_F(DefenceTest, AHitOnAHostileStructureIsForcedAndAKillCountsForTheGunsOwner) {
    const int32_t gun = place(AUTO_LASER, 1, 250, 250);
    StructureRecord& r = World::structure(gun);
    const int32_t enemy = place(4, 2, 262, 250);
    StructureRecord& e = World::structure(enemy);
    const int32_t before = e.hitPoints;
    r.targetKind = 4;
    r.targetSlot = static_cast<int16_t>(enemy);
    r.targetSerial = e.serial;
    // The return value tells of a kill, not of a hit: the structure loses hit points here and the
    // result is still 0.
    EXPECT_EQ(r.hitTarget(20), 0);
    EXPECT_LT(e.hitPoints, before);

    const int32_t peep = World::placePeep(PEEP_KIND_PROTORAPTOR, 262, 262, 0);
    // Exactly as many hit points as the hit below takes, so the edge case of reaching zero has to
    // count as a kill.
    gPeepManager.peeps[peep].hitPoints = 20;
    aimAtPeep(r, peep);
    const uint16_t kills = gGameSession.players[1].kills;
    EXPECT_EQ(r.hitTarget(20), 1);
    EXPECT_EQ(gGameSession.players[1].kills, kills + 1);
    EXPECT_EQ(r.hitTarget(20), 0) << "the dead are not killed again";
}

// ---- Supply -----------------------------------------------------------------------

TEST_F(DefenceTest, AGunWithoutAUsableCellLosesItsTargetAndDoesNotSearch) {
    // The gun is built with its cells linked but no unit has been put into them, so it counts as
    // unsupplied.
    const int32_t gun = place(AUTO_LASER, 1, 250, 250);
    StructureRecord& r = World::structure(gun);
    const int32_t peep = creature(r.centreX + 8, r.centreY);
    aimAtPeep(r, peep);
    // A search is made due at once, so an update that finds no new target has left the search out
    // and is not merely waiting for the timer.
    r.searchTimer = 1;
    const int32_t before = gGameSession.unsuppliedDefenceTicks[1];
    r.updateAutoLaser();
    EXPECT_EQ(r.targetKind, 0);
    // The tally is kept per owner and rises by one for each update of a gun without supply,
    // whether or not it had a target to lose.
    EXPECT_EQ(gGameSession.unsuppliedDefenceTicks[1], before + 1);
    r.updateAutoLaser();
    EXPECT_EQ(r.targetKind, 0) << "no search runs without supply, though a creature stands in range";
    EXPECT_EQ(gGameSession.unsuppliedDefenceTicks[1], before + 2);

    // With a unit the same gun finds the creature.
    cellsOf(gun, 1);
    // The search runs on a timer, so the target may be found some updates after the supply
    // arrives; 25 updates are enough for one search.
    for (int32_t t = 0; t < 25 && r.targetKind == 0; ++t) r.updateAutoLaser();
    EXPECT_EQ(r.targetKind, 2);
    EXPECT_EQ(r.targetSlot, peep);
}

// Light effects are a display setting. If making them took a value from either random table, later
// draws would shift and the outcome of the shooting would depend on that setting, so two equal
// runs that differ only in the lights must end alike.
TEST_F(DefenceTest, TheAutoLaserSpendsAUnitPer2001ShotsAndItsLightsMoveNoCursor) {
    struct Run {
        int32_t shots = 0;
        int32_t unitGoneAtShot = 0;
        uint32_t mainCursor = 0, secondCursor = 0;
        int32_t hitPoints = 0;
    };
    // Each run builds its world from nothing, because the cursors and hit points can be compared
    // only if both runs start from the same state and take the same steps.
    auto run = [&](int32_t lights) {
        support::resetGame();
        buildDefinitions();
        support::SmallWorld().seeAll();
        gGameMode.gameTick = 0;
        gMapView.lightEffects = lights;
        const int32_t gun = place(AUTO_LASER, 1, 250, 250);
        StructureRecord& r = World::structure(gun);
        // Two cells with a unit each leave the gun supplied after the first unit is gone, and the
        // loop below stops on whichever of the two is emptied.
        const std::vector<int32_t> cells = cellsOf(gun, 2);
        const int32_t peep = creature(r.centreX + 8, r.centreY + 2);
        aimAtPeep(r, peep);
        Run out;
        for (int32_t tick = 0; tick < 2300 && out.unitGoneAtShot == 0; ++tick) {
            gGameMode.gameTick = tick;
            // A changed stockCount marks a tick on which the gun fired. Ticks without a shot are
            // thus left out of the total, and the limit of 2300 ticks leaves room for 299 of them
            // beside the 2001 shots.
            const int32_t shotsBefore = r.stockCount;
            r.updateAutoLaser();
            m_.tickAnimObjects();
            if (r.stockCount != shotsBefore) ++out.shots;
            if (World::structure(cells[1]).goods[7] == 0 || World::structure(cells[0]).goods[7] == 0)
                out.unitGoneAtShot = out.shots;
        }
        out.mainCursor = gRandomTable.mainCursor;
        out.secondCursor = gRandomTable.secondaryCursor;
        out.hitPoints = gPeepManager.peeps[peep].hitPoints;
        return out;
    };
    const Run lit = run(1);
    EXPECT_EQ(lit.unitGoneAtShot, 2001);
    const Run dark = run(0);
    EXPECT_EQ(dark.unitGoneAtShot, 2001);
    EXPECT_EQ(lit.mainCursor, dark.mainCursor);
    EXPECT_EQ(lit.secondCursor, dark.secondCursor);
    EXPECT_EQ(lit.hitPoints, dark.hitPoints);
    // The dark run has left the global setting at 0, so it is put back.
    gMapView.lightEffects = 1;
}

TEST_F(DefenceTest, TheCellGaugeCountsAgainstTheShotsItsGunGaveIt) {
    const int32_t gun = place(HI_POWER_LASER, 1, 250, 250);
    const std::vector<int32_t> cells = cellsOf(gun, 1);
    StructureRecord& cell = World::structure(cells[0]);
    cell.state = STRUCTURE_ACTIVE;
    // The gun's update writes cellShotsPerUnit into its cells, so it has to run before the late
    // pass can work out the gauge from that number.
    World::structure(gun).updateHiPowerLaser();
    EXPECT_EQ(cell.cellShotsPerUnit, 2000) << "the laser tells its cells 2000 though it changes at 501";
    cell.stockCount = 1000;
    m_.runLateTypePass();
    // In whole numbers 1000 * 19 / 2000 is 9, so the gauge shows action 10. A full 2000 shots
    // would give 20 and none would give 1, the two ends of the scale.
    EXPECT_EQ(cell.sprite.getProperty(PROP_ACTION), 1000 * 19 / 2000 + 1);

    // Made on its own with World::create, the cell has no gun that could fill in its shots per
    // unit.
    const int32_t lone = World::create(WEAPON_CELL, 1, 300, 300);
    StructureRecord& l = World::structure(lone);
    l.state = STRUCTURE_ACTIVE;
    l.goods[7] = 1;
    l.stockCount = 500;
    // Zero cannot be used as the divisor of the gauge, so the cell has to fall back to the lowest
    // action although it has shots counted.
    l.cellShotsPerUnit = 0;
    m_.runLateTypePass();
    EXPECT_EQ(l.sprite.getProperty(PROP_ACTION), 1) << "no gun has said how long a unit lasts";
}

TEST_F(DefenceTest, AnEmptyCellAsksForAUnitByItsGunAndItsOwnersDanger) {
    struct Case {
        const char* what;
        int32_t gunType;
        int32_t ownHostiles;
        int32_t expected;
    };
    const Case cases[] = {
        {"a cluster bomb's cell", CLUSTER_BOMB, 0, 100},
        {"a laser's cell with hostiles near its owner's base", AUTO_LASER, 3, 10},
        {"a laser's cell in quiet", AUTO_LASER, 0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support::resetGame();
        buildDefinitions();
        support::SmallWorld().seeAll();
        // The local player's danger is no part of it.
        gMultiplayerManager.localPlayer = 2;
        // The hostile count is set for player 1, the owner, while player 2 is the local player. A
        // priority taken from the local player's entry would miss the 3 hostiles and give 50 where
        // 10 is expected.
        gGameSession.tail.tickTallyPair[0] = 50;
        gGameSession.hostileUnitsNearBase[1] = c.ownHostiles;
        const int32_t gun = place(c.gunType, 1, 250, 250);
        const int32_t cell = World::member(gun, 1);
        // The delay is set to its last tick so that the cell asks on the very next late pass.
        World::structure(cell).cellDelay = 1;
        World::structure(cell).state = STRUCTURE_ACTIVE;
        // Placing the gun may itself have left requests in the table, so they are cleared and only
        // those of the late pass are counted.
        gGameSession.resetDroidRequests();  // the first request of a new cell
        m_.runLateTypePass();
        const auto asked = requestsFor(1, cell);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].first, 7);
        EXPECT_EQ(asked[0].second, c.expected);
        // The cell is still empty on the second pass, but its request is open, so it must not add
        // a duplicate.
        m_.runLateTypePass();
        EXPECT_EQ(requestsFor(1, cell).size(), 1u) << "asked once";
    }
}

// ---- The hi-power laser ----------------------------------------------------------

class HiPowerTest : public DefenceTest {
protected:
    // The hi-power laser needs a worker at its controls. Gun and worker refer to each other by
    // slot and serial, and the gun's part 0 also lists its occupant, so all of these links are set
    // together; a stale serial on either side would break the tie.
    void SetUp() override {
        DefenceTest::SetUp();
        gun_ = place(HI_POWER_LASER, 1, 250, 250);
        cells_ = cellsOf(gun_, 3);
        const int32_t peep = World::placePeep(1, 249, 249, 1);
        ASSERT_NE(peep, 0);
        worker_ = &gPeepManager.peeps[peep];
        StructureRecord& r = gun();
        r.workerIndex = static_cast<uint16_t>(peep);
        r.workerSerial = worker_->serial;
        worker_->activity = 226;
        worker_->walking = 0;
        worker_->fadeLevel = 0;
        worker_->partObject = static_cast<int16_t>(r.partIndex[0]);
        worker_->partObjectSerial = World::part(gun_, 0).serial;
        World::setPartOccupants(gun_, 0, peep);
        target_ = creature(r.centreX + 14, r.centreY + 3);
        aimAtPeep(r, target_);
    }
    // Looks the record up by slot on each call, so the fixture keeps only the slot number.
    StructureRecord& gun() { return World::structure(gun_); }
    // The training array begins at FIRST_TRAINING_CODE, so code 149 has to be shifted by it to
    // give an index.
    void train(int32_t level) { worker_->training[149 - FIRST_TRAINING_CODE] = level; }
    // One tick of the gun with the main cursor's next value scripted.
    void tick(int32_t scripted = -1) {
        if (scripted >= 0) gRandomTable.mainValue = static_cast<int16_t>(scripted);
        gun().updateHiPowerLaser();
        m_.tickAnimObjects();
        ++gGameMode.gameTick;
    }
    // Ticks until the charge cycle starts; false when it never does.
    bool untilCharging(int32_t scripted) {
        for (int32_t t = 0; t < 400; ++t) {
            tick(scripted);
            if (gun().chargeTicks == 1) return true;
        }
        return false;
    }
    int32_t gun_ = 0;
    std::vector<int32_t> cells_;
    PeepRecord* worker_ = nullptr;
    int32_t target_ = 0;
};

TEST_F(HiPowerTest, TheBeamHitsByTheWorkersTrainingAndTheUntrainedNeverMiss) {
    struct Case {
        int32_t level, drawn;
        bool hits;
    };
    // A hit needs the drawn value's remainder by 100 to be below the chance of the level. At level
    // 1 the chance is 30, so 29 hits and 30 misses. At level 5 it is 90, and 189 leaves 89, which
    // hits. Level 0 has a chance of 100, so even 99 hits.
    const Case cases[] = {{0, 99, true},  {1, 29, true}, {1, 30, false}, {3, 59, true},
                          {3, 60, false}, {5, 89, true}, {5, 90, false}, {5, 189, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " drawn " << c.drawn);
        train(c.level);
        // Ends the cycle of the previous case, so the next one starts afresh and makes its own
        // draw with the new training level.
        gun().chargeTicks = 0;
        ASSERT_TRUE(untilCharging(c.drawn));
        EXPECT_EQ(gun().willHit, c.hits ? 1 : 0);
    }
}

TEST_F(HiPowerTest, ATargetAbove190PixelsIsDropped) {
    // Charging is begun first, which shows that the height is checked again during the cycle and
    // not only when the target is chosen.
    ASSERT_TRUE(untilCharging(0));
    gPeepManager.peeps[target_].height = 190;
    tick();
    EXPECT_EQ(gun().targetKind, 0);
}

TEST_F(HiPowerTest, AQuickKillLeavesTheGlowAndAUnitLastsFor501FiringTicks) {
    train(0);
    // Enough to outlast the first beam but not the second, so the kill falls early in the firing
    // part of the cycle.
    gPeepManager.peeps[target_].hitPoints = 300;
    ASSERT_TRUE(untilCharging(0));
    while (gun().chargeTicks != 0) tick();
    EXPECT_EQ(gPeepManager.peeps[target_].dead, 1u);
    // 200 - 161 leaves 39 ticks: the charge cycle is back at 0 while the glow still has time to
    // run.
    EXPECT_EQ(gun().glowTicks, 200 - 161) << "killed by the second beam";
    EXPECT_EQ(gun().stockCount, 2);

    // A miss every cycle: the shots add up over the cycles.
    train(1);
    const int32_t peep = creature(gun().centreX + 12, gun().centreY - 4);
    aimAtPeep(gun(), peep);
    // The two shots of the kill are wiped from the gun, and the cells' counts are cleared too, so
    // the 501 ticks are counted from zero and no cell passes for one already begun.
    gun().stockCount = 0;
    for (int32_t c : cells_) World::structure(c).stockCount = 0;
    int32_t firing = 0;
    for (int32_t t = 0; t < 3000; ++t) {
        const int16_t before = gun().stockCount;
        tick(99);
        // Only ticks that change the gun's count are firing ticks; turning, charging and glowing
        // pass without being counted.
        if (gun().stockCount != before) ++firing;
        // With three full cells and none begun, the last one is used, so it is the one to watch.
        if (World::structure(cells_[2]).goods[7] == 0) break;
    }
    EXPECT_EQ(firing, 501);
    // A gun that has begun no cell takes the last one holding a unit.
    EXPECT_EQ(World::structure(cells_[0]).goods[7], 1);
    EXPECT_EQ(World::structure(cells_[1]).goods[7], 1);
}

// ---- Cluster bomb and hover mines ------------------------------------------------------

TEST_F(DefenceTest, TheClusterBombSpendsAUnitPerShell) {
    const int32_t gun = place(CLUSTER_BOMB, 1, 250, 250);
    const std::vector<int32_t> cells = cellsOf(gun, 3);
    StructureRecord& r = World::structure(gun);
    const int32_t peep = creature(r.centreX + 22, r.centreY + 5);
    aimAtPeep(r, peep);
    // Adds up the units over the gun's cells, so the check below holds whichever cell the shell
    // was paid from.
    auto unitsLeft = [&] {
        int32_t n = 0;
        for (int32_t c : cells) n += World::structure(c).goods[7];
        return n;
    };
    int32_t shells = 0;
    for (int32_t t = 0; t < 1500; ++t) {
        gGameMode.gameTick = t;
        const int32_t before = liveFliesOfType(46);
        const int32_t unitsBefore = unitsLeft();
        if (r.targetKind == 0) aimAtPeep(r, peep);  // as a search would find it again
        r.updateClusterBomb();
        m_.tickAnimObjects();
        const int32_t made = liveFliesOfType(46) - before;
        shells += made;
        // Checked on each tick and not just at the end: the unit must leave its cell in the same
        // update that makes the shell, and ticks without a shell must cost nothing.
        EXPECT_EQ(unitsBefore - unitsLeft(), made) << "tick " << t;
    }
    EXPECT_EQ(shells, 3) << "three cells of one unit each";
    EXPECT_EQ(World::structure(cells[0]).goods[7], 0) << "the first usable cell first";
}

TEST_F(DefenceTest, TheAttractorBuildsThreeMinesAndSendsAWaitingOne) {
    const int32_t attractor = place(78, 1, 250, 250);
    StructureRecord& r = World::structure(attractor);
    // Finds the mines by their home slot, so mines of another attractor would not be counted. The
    // slots come out in rising order, which the checks on place numbers and on the mine sent first
    // rely on.
    auto mines = [&] {
        std::vector<int32_t> out;
        for (int32_t s = 1; s < FLY_FIRST_EFFECT_SLOT; ++s) {
            const FlyRecord& f = gFlyPool.records[s];
            if (f.state != FLY_FREE && f.type() == 39 && f.homeSlot == attractor) out.push_back(s);
        }
        return out;
    };
    for (int32_t s : mines()) gFlyPool.freeFly(s);  // the three its placement made
    // One mine takes 2401 ticks, so three need 7203, and 500 more show that no fourth is begun.
    for (int32_t t = 0; t < 3 * 2401 + 500; ++t) {
        // The update copies mineCount to mineCountShown and clears it for the next count, which is
        // why the total has to be supplied again before each call and why it reads 0 after the
        // loop.
        r.mineCount = static_cast<int16_t>(mines().size());  // as the mines count themselves
        r.cycle = 5;  // no target search in this part
        r.updateHoverMineAttractor();
    }
    const std::vector<int32_t> made = mines();
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(r.mineCountShown, 3);
    EXPECT_EQ(r.mineCount, 0);
    for (int32_t i = 0; i < 3; ++i) {
        const FlyRecord& f = gFlyPool.records[made[static_cast<size_t>(i)]];
        EXPECT_EQ(f.subState(), 1);
        // Each mine takes its own place, 0, 1 and 2, and its phase is a tenth of that number, so
        // the three do not move in step.
        EXPECT_EQ(f.typeI16(FLY_WORD_PLACE_NUMBER), i);
        EXPECT_FLOAT_EQ(f.typeF32(FLY_WORD_MINE_PHASE), static_cast<float>(i) * 0.1f);
        EXPECT_EQ(f.fadeCounter, 31);
        EXPECT_EQ(f.height, 178);
    }

    // The mines' own behaviour is not run here, so they are moved from new to live by hand before
    // one can be sent.
    for (int32_t s : made) gFlyPool.records[s].state = FLY_LIVE;
    const int32_t peep = creature(r.centreX + 6, r.centreY + 6);
    // The last update cleared the count, so the three mines are reported once more. With cycle at
    // 0 the search is due on this call, and it then sets the wait for the next one to 120.
    r.mineCount = 3;
    r.cycle = 0;
    r.updateHoverMineAttractor();
    ASSERT_EQ(r.targetKind, 2);
    EXPECT_EQ(r.targetSlot, peep);
    EXPECT_EQ(r.cycle, 120);
    const FlyRecord& sent = gFlyPool.records[made[0]];
    EXPECT_EQ(sent.subState(), 2);
    EXPECT_EQ(sent.targetKind, 2);
    EXPECT_EQ(sent.targetSlot, peep);
    EXPECT_EQ(sent.targetSerial, gPeepManager.peeps[peep].serial);
}

// ---- Force fields -----------------------------------------------------------------

TEST_F(DefenceTest, ForceFieldsLinkWithinTheirReachAndBeamBothWays) {
    struct Case {
        int32_t type, apart;
        bool linked;
    };
    // The reach is a strict limit, 16 tiles for the plain field and 24 for the high-power one, so
    // 15 and 23 are the last distances that link.
    const Case cases[] = {{FORCE_FIELD, 15, true},
                          {FORCE_FIELD, 16, false},
                          {HIGH_POWER_FIELD, 23, true},
                          {HIGH_POWER_FIELD, 24, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.apart);
        support::resetGame();
        buildDefinitions();
        support::SmallWorld().seeAll();
        const int32_t a = place(c.type, 1, 240, 250);
        const int32_t b = place(c.type, 1, 240 + c.apart, 250);
        // The flag is raised by hand because no field's own update runs here, and the rebuild has
        // to lower it again.
        m_.fieldsDirty = 1;
        m_.rebuildForceFieldNetwork();
        EXPECT_EQ(m_.fieldsDirty, 0u);
        // Each end of a link makes its own beam toward the other, hence the factor 2 below. A
        // high-power field makes a lower and an upper beam, so a linked pair has 2 * 2 = 4.
        const int32_t perLink = c.type == HIGH_POWER_FIELD ? 2 : 1;
        EXPECT_EQ(liveFliesOfType(BEAM_FLY), c.linked ? 2 * perLink : 0);
        EXPECT_EQ(World::structure(a).fieldNear, c.linked ? b : 0);
        EXPECT_EQ(World::structure(b).fieldNear, c.linked ? a : 0);
        if (c.linked) {
            const FlyRecord* beam = gFlyPool.flyInSlot(World::structure(a).beamNear);
            ASSERT_NE(beam, nullptr);
            // The single beam's height of 48 lies halfway between the high-power field's two, 38
            // and 58.
            EXPECT_EQ(beam->height, c.type == HIGH_POWER_FIELD ? 38 : 48);
            if (c.type == HIGH_POWER_FIELD) {
                const FlyRecord* upper = gFlyPool.flyInSlot(World::structure(a).beamNearUpper);
                ASSERT_NE(upper, nullptr);
                EXPECT_EQ(upper->height, 58);
            }
        }
    }
}

TEST_F(DefenceTest, ALoneFieldHasNoBeamAndOneSwitchedOffRebuildsEveryNetwork) {
    const int32_t lone = place(FORCE_FIELD, 2, 100, 250);
    const int32_t a = place(FORCE_FIELD, 1, 240, 250);
    const int32_t b = place(FORCE_FIELD, 1, 247, 250);
    const int32_t c = place(FORCE_FIELD, 1, 254, 250);
    const int32_t p3a = place(HIGH_POWER_FIELD, 3, 240, 300);
    const int32_t p3b = place(HIGH_POWER_FIELD, 3, 250, 300);
    // The update of a field that has come into operation raises fieldsDirty; the beams themselves
    // are made only by the rebuild.
    for (int32_t s : {lone, a, b, c, p3a, p3b}) World::structure(s).updateForceField();
    EXPECT_EQ(m_.fieldsDirty, 1u);
    m_.rebuildForceFieldNetwork();
    EXPECT_EQ(World::structure(lone).beamNear, 0);
    // Each of the three links the other two (a and c lie 14 apart); 3's
    // pair has two beams each way.
    EXPECT_EQ(World::structure(b).fieldNear, a) << "of equal distances the earlier slot";
    EXPECT_EQ(World::structure(b).fieldNext, c);
    EXPECT_EQ(liveFliesOfType(BEAM_FLY), 6 + 4);

    // Coverage the beams marked around b, then b goes down.
    const int32_t near = MapView::tileToSlot(247 + 15, 250 - 15);
    const int32_t beyond = MapView::tileToSlot(247 + 16, 250);
    gMapGrid.forceField[near] = 1;
    gMapGrid.forceField[beyond] = 1;
    World::structure(b).operating = 0;
    // Going down clears the coverage marks at once, but the beams stay until the next rebuild.
    World::structure(b).updateForceField();
    EXPECT_EQ(gMapGrid.forceField[near], 0);
    EXPECT_EQ(gMapGrid.forceField[beyond], 1);
    // A rebuilt beam may land in the same fly slot, so the serial is kept to tell the new beam
    // from the old one.
    const uint32_t oldBeam = World::structure(p3a).beamNearSerial;
    m_.rebuildForceFieldNetwork();
    // Without b, a and c are 14 tiles apart and still within reach of each other, so each becomes
    // the other's nearest field.
    EXPECT_EQ(World::structure(a).fieldNear, c);
    EXPECT_EQ(World::structure(c).fieldNear, a);
    EXPECT_EQ(liveFliesOfType(BEAM_FLY), 2 + 4) << "every beam of every player made anew";
    EXPECT_NE(World::structure(p3a).beamNearSerial, oldBeam);
}

TEST_F(DefenceTest, ThePlacementPreviewLinksBelowTheRadius) {
    place(FORCE_FIELD, 1, 240, 250);
    // Fifteen tiles is below the radius of 16 and links, and sixteen is not. A player who has no
    // field of the type gets 1 at any place, since there is nothing to link to yet.
    EXPECT_EQ(m_.isNearTypeOrNone(1, 255, 250, 16, FORCE_FIELD), 1);
    EXPECT_EQ(m_.isNearTypeOrNone(1, 256, 250, 16, FORCE_FIELD), 0);
    EXPECT_EQ(m_.isNearTypeOrNone(2, 256, 250, 16, FORCE_FIELD), 1) << "a player without one";
}

// ---- Shield, silo, radar -------------------------------------------------------------

TEST_F(DefenceTest, AShieldCoversBelow27TilesFromItsCentre) {
    // The shield belongs to player 2, but isShielded is asked with a position only, so the cover
    // does not depend on whose tile it is.
    const int32_t shield = place(80, 2, 250, 250);
    StructureRecord& r = World::structure(shield);
    r.operating = 0;
    // 27^2 = 729; 28^2 + ... : (27, 0) is 729, (20, 18) is 724, (22, 16) is 740.
    EXPECT_EQ(m_.isShielded(r.centreX + 20, r.centreY + 18), 1) << "an unpowered shield counts";
    // A tile exactly 27 away is already outside, since the squared distance has to be below 729.
    EXPECT_EQ(m_.isShielded(r.centreX + 27, r.centreY), 0);
    EXPECT_EQ(m_.isShielded(r.centreX + 26, r.centreY + 7), 1);  // 725
    EXPECT_EQ(m_.isShielded(r.centreX + 22, r.centreY + 16), 0);
}

class SiloTest : public DefenceTest {
protected:
    void SetUp() override {
        DefenceTest::SetUp();
        silo_ = place(MISSILE_SILO, 1, 250, 250);
        silo().state = STRUCTURE_ACTIVE;
    }
    StructureRecord& silo() { return World::structure(silo_); }
    // Sets the silo's stock outright instead of adding to it. A full missile takes 20 units of
    // kind 7 and one of kind 19.
    void deliver(int32_t kind7, int32_t kind19) {
        silo().goods[7] = static_cast<uint16_t>(kind7);
        silo().goods[19] = static_cast<uint16_t>(kind19);
    }
    // Drives the launch part to a frame entered on this tick.
    void launchFrame(int32_t frame) {
        // The silo acts on the tick its launch part enters a frame, and tickCount 0 is what marks
        // that tick. Setting the frame alone could leave it looking like one already under way.
        AnimObject& p = World::part(silo_, 3);
        p.sprite.setProperty(PROP_FRAME, frame);
        p.sprite.tickCount = 0;
    }
    int32_t silo_ = 0;
};

TEST_F(SiloTest, TheMissileBuildsAsFarAsTheGoodsAllowAndThenArms) {
    // Nine and one make ten units, each good for 1000 ticks of building. The loop runs 2000 ticks
    // longer, so stopping at 10000 is due to the goods, and 21 - 10 gives the 11 units reported
    // missing.
    deliver(9, 1);
    for (int32_t t = 0; t < 12000; ++t) silo().updateMissileSilo();
    EXPECT_EQ(silo().missileProgress, 10000) << "ten units build ten thousand ticks";
    EXPECT_EQ(silo().missileMissing, 11);
    EXPECT_EQ(silo().missileLoaded, 0);
    deliver(20, 1);
    // Building goes on from 10000 and not from the start, so the 11000 ticks bring it exactly to
    // 21000, where the missile arms.
    for (int32_t t = 0; t < 11000; ++t) silo().updateMissileSilo();
    EXPECT_EQ(silo().missileProgress, 21000);
    EXPECT_EQ(silo().missileLoaded, 1);
    EXPECT_EQ(m_.countArmedMissileSilos(1), 1);
    EXPECT_EQ(m_.countArmedMissileSilos(2), 0);
}

TEST_F(SiloTest, ALaunchRequestedBeforeOrAfterCompletionFiresAtFrame43) {
    for (const bool early : {true, false}) {
        SCOPED_TRACE(early ? "requested while building" : "requested once armed");
        deliver(20, 1);
        gGameSession.resetDroidRequests();  // those of the silo's placement
        // Ten ticks short of the full 21000, so the 20 updates below complete the missile with
        // some to spare.
        silo().missileProgress = 20990;
        silo().launchCell() = static_cast<uint32_t>(MapView::tileToSlot(200, 260));
        // An early request has to be kept until the missile is complete; the later one is served
        // on the next update, as the silo is already armed.
        if (early) silo().launchRequest = 2;
        for (int32_t t = 0; t < 20; ++t) silo().updateMissileSilo();
        if (!early) {
            EXPECT_EQ(World::part(silo_, 3).sprite.getProperty(PROP_ACTION), 0) << "nothing asked yet";
            silo().launchRequest = 2;
            silo().updateMissileSilo();
        }
        EXPECT_EQ(silo().launchRequest, 0);
        ASSERT_EQ(World::part(silo_, 3).sprite.getProperty(PROP_ACTION), 1) << "launching";
        launchFrame(43);
        // Counted after the launch has begun, so the one missile gained can only come from the
        // update at frame 43.
        const int32_t missiles = liveFliesOfType(44);
        silo().updateMissileSilo();
        EXPECT_EQ(liveFliesOfType(44), missiles + 1);
        for (uint16_t g : silo().goods) EXPECT_EQ(g, 0);
        const auto asked = requestsFor(1, silo_);
        // The launch has used up all the goods, so the silo asks anew for all 21 units, one
        // request to a unit, among them the single unit of kind 19 with priority 10.
        EXPECT_EQ(asked.size(), 21u);
        EXPECT_EQ(std::count(asked.begin(), asked.end(), std::make_pair(19, 10)), 1);
        EXPECT_EQ(silo().missileProgress, 0);
        EXPECT_EQ(silo().missileLoaded, 1) << "kept: an armed silo stays counted";
        // Puts the launch part back to rest, since the second round begins by checking that
        // nothing has been launched yet.
        World::setPartAction(silo_, 3, 0);
    }
}

TEST_F(SiloTest, ALaunchAtATileOffTheMapIsRefused) {
    deliver(20, 1);
    silo().missileProgress = 21000;
    // MAP_TILE_COUNT is the first number past the last tile. 4000000000 does not fit a signed
    // 32-bit integer and would turn negative there, passing a check against the upper limit alone,
    // so the cell has to be compared as unsigned.
    for (const uint32_t cell : {static_cast<uint32_t>(MAP_TILE_COUNT), 4000000000u}) {
        silo().launchCell() = cell;
        silo().launchRequest = 2;
        silo().updateMissileSilo();
        // The refused request is cleared, not kept, so the silo does not try it again on each
        // tick.
        EXPECT_EQ(silo().launchRequest, 0) << cell;
        EXPECT_EQ(World::part(silo_, 3).sprite.getProperty(PROP_ACTION), 0) << cell;
    }
}

TEST_F(DefenceTest, ARadarMarksItsOwner) {
    const int32_t radar = place(120, 3, 250, 250);
    // Cleared after the placement, so the mark found below was set by the radar's own update.
    gGameSession.players[3].radarPresent = 0;
    World::structure(radar).updateRadar();
    EXPECT_EQ(gGameSession.players[3].radarPresent, 1u);
    EXPECT_EQ(gGameSession.players[1].radarPresent, 0u);
}

// ---- The alien hive ----------------------------------------------------------------

class HiveTest : public DefenceTest {
protected:
    // The hive's behaviour depends on three things set here: a player of kind 2, the game option
    // and a mission that has started. The cases below take one of them away to show that it is
    // needed.
    void SetUp() override {
        DefenceTest::SetUp();
        gGameSession.players[4].playerKind = 2;
        gGameSession.tail.gameOptionWords[GAME_OPTION_HIVE_PLAYER] = 1;
        gMissionManager.missionStarted = 1;
    }
};

TEST_F(HiveTest, WithTheHiveSwitchOffNothingOfTheHiveChanges) {
    gGameSession.tail.gameOptionWords[GAME_OPTION_HIVE_PLAYER] = 0;
    std::vector<int32_t> hive;
    int32_t x = 200;
    for (const int32_t type : {88, 89, 90, 91, 92, 110}) {
        hive.push_back(place(type, 4, x, 250));
        x += 12;
    }
    // Each of these would give the hive something to do if the switch were on: 500 gas is enough
    // for a brood of 3, and 54 is a kind the mother bears.
    gGameSession.players[4].gas = 500;
    World::structure(hive[0]).birthKind = 54;
    creature(262, 262);  // a target the spitter would take
    std::vector<std::vector<uint8_t>> before;
    for (int32_t s : hive) {
        // The whole record is compared byte by byte, so even a timer that counted down by one
        // would be noticed. The gas, the random cursor and the number of flies are checked apart,
        // as they live outside the record.
        const auto* bytes = reinterpret_cast<const uint8_t*>(&World::structure(s));
        before.emplace_back(bytes, bytes + sizeof(StructureRecord));
    }
    const uint32_t cursor = gRandomTable.mainCursor;
    const int32_t flies = gFlyPool.liveCount;
    for (int32_t t = 0; t < 300; ++t)
        for (int32_t s : hive) World::structure(s).runBehaviour();
    for (size_t i = 0; i < hive.size(); ++i) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&World::structure(hive[i]));
        EXPECT_EQ(std::memcmp(bytes, before[i].data(), sizeof(StructureRecord)), 0) << "type " << World::structure(hive[i]).type();
    }
    EXPECT_EQ(gGameSession.players[4].gas, 500);
    EXPECT_EQ(gRandomTable.mainCursor, cursor);
    EXPECT_EQ(gFlyPool.liveCount, flies);
}

TEST_F(HiveTest, BreathersEarnGasAndTheHatcherHatchesItsBroodWithoutSpendingIt) {
    const int32_t breather = place(91, 4, 200, 250);
    gGameSession.players[4].gas = 0;
    gMissionManager.missionStarted = 0;
    World::structure(breather).updateBreather();
    EXPECT_EQ(gGameSession.players[4].gas, 0) << "not before the mission has started";
    gMissionManager.missionStarted = 1;
    // One breather adds one gas on each update, so five updates give 5.
    for (int32_t t = 0; t < 5; ++t) World::structure(breather).updateBreather();
    EXPECT_EQ(gGameSession.players[4].gas, 5);

    const int32_t hatcher = place(90, 4, 230, 250);
    StructureRecord& h = World::structure(hatcher);
    // The amounts give no brood, a middle one and the largest: 19 is just under the first
    // threshold, 250 is the first to give 3, and 1000 the first to give 4.
    for (const auto& [gas, brood] : std::vector<std::pair<int32_t, int32_t>>{{19, 0}, {250, 3}, {1000, 4}}) {
        SCOPED_TRACE(gas);
        gGameSession.players[4].gas = gas;
        h.activity = 0;
        // Brings the hatcher to the point where a hatch is due, so a single update either starts
        // it or finds the gas too low.
        h.elevationTimer = 200;
        h.updateHatcher();
        if (brood == 0) {
            EXPECT_EQ(h.activity, 0) << "nothing to hatch";
            continue;
        }
        ASSERT_EQ(h.activity, 1);
        // The brood comes out at frame 23. The part is held there for two updates to show that the
        // second one does not hatch another.
        World::setPartFrame(hatcher, 0, 23);
        const int32_t fairies = liveFliesOfType(32);
        h.updateHatcher();
        h.updateHatcher();
        EXPECT_EQ(liveFliesOfType(32), fairies + brood) << "once per hatch";
        EXPECT_EQ(gGameSession.players[4].gas, gas);
        World::setPartEnded(hatcher, 0);
        h.updateHatcher();
        EXPECT_EQ(h.activity, 0);
        EXPECT_EQ(h.searchTimer, 0);
    }
}

TEST_F(HiveTest, TheMotherBearsOnlyItsKindsAndKeepsItsAura) {
    const int32_t mother = place(88, 4, 240, 250);
    StructureRecord& r = World::structure(mother);
    // Kind 47 is not borne by the mother, so she stays in activity 1 each time her animation ends,
    // while the aura is made on the first update all the same.
    r.birthKind = 47;
    r.updateMother();
    EXPECT_EQ(r.activity, 1);
    ASSERT_NE(r.auraFly, 0);
    const FlyRecord* aura = gFlyPool.flyInSlot(r.auraFly);
    ASSERT_NE(aura, nullptr);
    // Made at height 408; the aura is an alien cargo ship, whose own
    // behaviour takes its first step as it is made.
    EXPECT_EQ(aura->type(), 34);
    EXPECT_LE(std::abs(aura->height - 408), 1);
    for (int32_t t = 0; t < 3; ++t) {
        World::setPartEnded(mother, 0);
        r.updateMother();
        EXPECT_EQ(r.activity, 1) << "kind 47 is none of the mother's";
    }
    const int32_t oldAura = r.auraFly;
    // The aura is removed behind the mother's back. She has to notice that the slot no longer
    // holds it, and she must store the new serial too, because the new aura may be given the same
    // slot.
    gFlyPool.freeFly(oldAura);
    r.updateMother();
    ASSERT_NE(gFlyPool.flyInSlot(r.auraFly), nullptr) << "made again when missing";
    EXPECT_EQ(gFlyPool.flyInSlot(r.auraFly)->serial, r.auraFlySerial);

    for (const auto& [kind, state] : std::vector<std::pair<int32_t, int32_t>>{{54, 2}, {53, 3}, {40, 4}}) {
        // The previous round left the mother in a birth state. She goes back to activity 1, from
        // which she picks the next state by the birth kind once her part's animation has ended.
        r.activity = 1;
        r.birthKind = static_cast<int16_t>(kind);
        World::setPartEnded(mother, 0);
        r.updateMother();
        EXPECT_EQ(r.activity, state) << kind;
        EXPECT_EQ(World::part(mother, 1).shadeLevel, 32);
    }
}

TEST_F(HiveTest, TheEyeDrawsOneValuePerBlink) {
    const int32_t eye = place(110, 4, 240, 250);
    StructureRecord& r = World::structure(eye);
    // A short wait of three updates, after which the blink begins without a draw. The draw comes
    // at the end of the blink and sets the next wait to between 400 and 599 ticks.
    r.elevationTimer = 3;
    const uint32_t cursor = gRandomTable.mainCursor;
    for (int32_t t = 0; t < 3; ++t) r.updateEye();
    EXPECT_EQ(r.activity, 1);
    EXPECT_EQ(gRandomTable.mainCursor, cursor) << "no draw while waiting";
    World::setPartEnded(eye, 0);
    r.updateEye();
    EXPECT_EQ(r.activity, 0);
    // The cursor runs around a table of 20000 values, so after 19999 it returns to 0 and the sum
    // has to be reduced the same way.
    EXPECT_EQ(gRandomTable.mainCursor, (cursor + 1) % 20000);
    EXPECT_GE(r.elevationTimer, 400);
    EXPECT_LT(r.elevationTimer, 600);
    EXPECT_EQ(World::part(eye, 0).sprite.getProperty(PROP_ACTION), 0);
}

TEST_F(HiveTest, TheSpitterSearchesEvery20TicksAndSpitsAtWhatItFound) {
    const int32_t spitter = place(89, 4, 240, 250);
    StructureRecord& r = World::structure(spitter);
    const int32_t peep = creature(r.centreX + 6, r.centreY + 2);
    // The creature stands in range from the start, so the first 19 updates pass without a target
    // only because the search is not yet due.
    for (int32_t t = 0; t < 19; ++t) r.updateSpitter();
    EXPECT_EQ(r.activity, 0);
    r.updateSpitter();
    ASSERT_EQ(r.activity, 1) << "found on the 20th tick";
    EXPECT_EQ(r.targetSlot, peep);
    const int32_t spits = liveFliesOfType(33);
    // The spit does not appear with the target but some updates later in the spitter's animation,
    // and 20 updates cover one spit and no second.
    for (int32_t t = 0; t < 20; ++t) r.updateSpitter();
    ASSERT_EQ(liveFliesOfType(33), spits + 1);
    for (int32_t s = 1; s < FLY_FIRST_EFFECT_SLOT; ++s) {
        const FlyRecord& f = gFlyPool.records[s];
        if (f.state == FLY_FREE || f.type() != 33) continue;
        EXPECT_EQ(f.homeSlot, spitter);
        // A home kind of 4 marks the home slot as a structure slot, the same code that target
        // records use.
        EXPECT_EQ(f.homeKind, 4);
        EXPECT_GE(f.heading, 0.0f);
        // A full turn has to be written as 0, so 360 itself is not a valid heading.
        EXPECT_LT(f.heading, 360.0f);
    }
}

TEST_F(DefenceTest, TheShieldComesUpWaitsAndPulsesWithThreeDraws) {
    const int32_t shield = place(80, 1, 250, 250);
    StructureRecord& r = World::structure(shield);
    r.updateDefenceShield();
    EXPECT_EQ(World::part(shield, 0).sprite.getProperty(PROP_ACTION), 1) << "coming up";
    World::setPartEnded(shield, 0);
    const uint32_t cursor = gRandomTable.mainCursor;
    r.updateDefenceShield();
    // The first draw sets the wait before the next pulse, from 50 to 199 ticks.
    EXPECT_EQ(gRandomTable.mainCursor, (cursor + 1) % 20000);
    EXPECT_GE(r.cycle, 50);
    EXPECT_LT(r.cycle, 200);
    // The part is put into its waiting action by hand. The loop then counts the wait down to its
    // last tick without a draw, so the two draws that follow belong to the pulse.
    World::setPartAction(shield, 0, 3);
    while (r.cycle > 1) r.updateDefenceShield();
    r.updateDefenceShield();
    EXPECT_EQ(gRandomTable.mainCursor, (cursor + 3) % 20000) << "the pulse's length and kind";
    const int32_t pulse = World::part(shield, 0).sprite.getProperty(PROP_ACTION);
    EXPECT_GE(pulse, 4);
    EXPECT_LE(pulse, 7);
    // The shield's second part plays along with the pulse under its own numbers, 1 to 4 for the
    // first part's 4 to 7, so a pulse of 6 goes with action 3.
    EXPECT_EQ(World::part(shield, 1).sprite.getProperty(PROP_ACTION), pulse - 3);
    // Switching off takes effect when the running animation has ended: the first part then plays
    // the way down and the second goes back to rest.
    r.operating = 0;
    World::setPartEnded(shield, 0);
    r.updateDefenceShield();
    EXPECT_EQ(World::part(shield, 0).sprite.getProperty(PROP_ACTION), 2) << "going down";
    EXPECT_EQ(World::part(shield, 1).sprite.getProperty(PROP_ACTION), 0);
}

}  // namespace
