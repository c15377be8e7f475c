// Tile entry: the area hit test, what struck flies and strikers do, the
// ground impact by type and the cases in which a flight stops.
#include "fly_test_support.h"

#include <algorithm>

#include "platform/clock.h"

#include "net/multiplayer_manager.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"
#include "world/vegetation_manager.h"

namespace {

using flytest::FlyTest;
using flytest::MID;

// Puts targets near the middle of a small map, makes a fly there, moves it onto its tile again and
// reads from hit points, states and counters what the entry did. Making a fly strikes nothing in
// most cases, so the tests provoke the strike themselves; the blast of type 45 is the exception
// and goes off as it is made. The pools, the map grid, the random table and the local player are
// globals, so loops over cases free or reset what the last case left, or it would be struck in the
// next. Targets must be set live before the strike, because a new fly is passed over. Later tests
// do the same with structures, plants and the launcher that a shot must not hit.
class FlyImpacts : public FlyTest {
protected:
    // googletest runs this once before the first test of the suite, so the peep kinds are built
    // before a helper places a raptor.
    static void SetUpTestSuite() { buildPeepKindDefinitions(); }
};

// Tiles are 8 pixels wide, so a fly made at pixel MID stands on this tile, and a peep or structure
// placed at TILE shares the cell with it.
constexpr int32_t TILE = MID / 8;
// A protoraptor: 8000 hit points, body 30.
constexpr int32_t RAPTOR = 47;
constexpr int32_t NUTRIENT_ROBOT = 41;

// A live creature or robot of an owner standing on a tile near the middle.
PeepRecord& livePeep(int32_t owner, int32_t dx = 0, int32_t dy = 0) {
    // The result is a reference into the manager's pool, so tests can change the peep in place. It
    // is a raptor whoever owns it, which is why they compare with plain numbers such as 8000 and
    // 7900.
    PeepRecord& p = gPeepManager.peeps[support::SmallWorld::placePeep(RAPTOR, TILE + dx, TILE + dy, owner)];
    p.state = OBJECT_LIVE;
    return p;
}

RobotRecord& liveRobot(int32_t owner, int32_t dx = 0, int32_t dy = 0) {
    // Unlike the raptor, the robot's hit points are not written as a number in the tests; they
    // compare with its own maxHitPoints.
    RobotRecord& r = gPeepManager.robots[support::SmallWorld::placeRobot(NUTRIENT_ROBOT, TILE + dx, TILE + dy, owner)];
    r.state = OBJECT_LIVE;
    return r;
}

// Enters the fly's tile again, as a move does.
int32_t reenter(FlyRecord& f) {
    // The fly must leave its tile's list first, since enterTile links it in again at the head. The
    // result is enterTile's: 0 for a hidden fly, an edge tile or a meteor that came down, 1 where
    // a flight passes and also for the common ground impacts, even those that remove the fly.
    f.unlinkFromTile();
    return f.enterTile();
}

// A blast strikes when its behaviour says; the others when they enter.
void strike(FlyRecord& f) {
    // A blast is tested straight from its current cell and is not linked again, so its strike does
    // not depend on a tile entry.
    if (f.typeCopy() == 45) {
        f.hitTestAround(f.cell);
    } else {
        reenter(f);
    }
}

// Counts slots that are not free, so flies already fading or removed still count until the pool is
// reset. Slot 0 is left out by the default start; passing FLY_FIRST_EFFECT_SLOT limits the count
// to the effects.
int32_t countLive(int32_t type, int32_t from = 1, int32_t to = FLY_SLOTS) {
    int32_t n = 0;
    for (int32_t s = from; s < to; ++s) {
        const FlyRecord& f = gFlyPool.records[s];
        n += f.state != FLY_FREE && f.typeCopy() == type ? 1 : 0;
    }
    return n;
}

// Slots come in rising order and include removed flies, which keep their type. Callers who want
// only the ones still in flight must filter by state.
std::vector<int32_t> slotsOf(int32_t type) {
    std::vector<int32_t> slots;
    for (int32_t s = 1; s < FLY_SLOTS; ++s)
        if (gFlyPool.records[s].state != FLY_FREE && gFlyPool.records[s].typeCopy() == type) slots.push_back(s);
    return slots;
}

// A live wasp of player 2 (500 hit points, body 30) as the thing to be
// struck; a fly is live from its first pass on.
int32_t target(int32_t z, int32_t owner = 2, int32_t dx = 0, int32_t dy = 0) {
    // The offsets dx and dy are in tiles, 8 pixels each, while z is a height in pixels.
    const int32_t s = gFlyPool.createFlyAt(owner, MID + 8 * dx, MID + 8 * dy, z, 21, 0);
    gFlyPool.records[s].state = FLY_LIVE;
    return s;
}

// Both wasps are on one tile at one height from the start, so only the second entry can explain
// the loss of 50 from 500.
TEST_F(FlyImpacts, ANewFlyStrikesNothingWhereItIsPutButDoesOnItsFirstMove) {
    const int32_t t = target(40);
    const int32_t wasp = gFlyPool.createFlyAt(1, MID, MID, 40, 21, 0);
    EXPECT_EQ(rec(t).hitPoints, 500);
    EXPECT_EQ(rec(wasp).dying(), 0);
    reenter(rec(wasp));
    EXPECT_EQ(rec(t).hitPoints, 450) << "its damage, 50";
    EXPECT_EQ(rec(wasp).dying(), 1) << "a wasp dies of its sting";
    EXPECT_EQ(rec(wasp).sprite.action, 1);
}

// Two strict comparisons decide: the target's feet lie below the fly's height plus the margin, and
// its top, feet plus 30, lies above the height minus the margin. For the blast at 40 that is feet
// below 140 and top above -60, so -89 (top -59) is struck and -90 is not. The line bolt uses 30 in
// place of its own 300, with a margin of 10: feet below 40, top above 20.
TEST_F(FlyImpacts, ReachByHeightWithTheMarginsOfEachType) {
    const struct {
        int32_t type, z, targetZ;
        bool struck;
    } cases[] = {
        // Margin 10 around the wasp's height 40: the target's body (30) must
        // reach above 30 and its feet stay below 50.
        {21, 40, 49, true}, {21, 40, 50, false}, {21, 40, 1, true}, {21, 40, 0, false},
        // The missile blast reaches 100 up and down.
        {45, 40, 139, true}, {45, 40, 140, false}, {45, 40, -89, true}, {45, 40, -90, false},
        // The line bolt tests at height 30 wherever it is.
        {48, 300, 39, true}, {48, 300, 40, false}, {48, 300, -9, true}, {48, 300, -10, false},
    };
    for (const auto& c : cases) {
        const int32_t t = target(c.targetZ);
        const int32_t s = gFlyPool.createFlyAt(1, MID, MID, c.z, c.type, 0);
        strike(rec(s));
        EXPECT_EQ(rec(t).hitPoints < 500, c.struck) << c.type << " at " << c.z << " over " << c.targetZ;
        // The target of this case would otherwise stay on the tile and could take the next case's
        // strike.
        gFlyPool.reset();
    }
}

TEST_F(FlyImpacts, TheCellFirstThenTheNeighboursInDirectionOrderAndOnlyOneStrike) {
    // Targets on the neighbours up (0) and left (6); the cell itself empty.
    const int32_t left = target(40, 2, -1, 0);
    // Made after the left one, so being struck first comes from its direction and not from the
    // order in which the two were made.
    const int32_t up = target(40, 2, 0, -1);
    const int32_t far = target(40, 2, 2, 0);
    const int32_t bolt = gFlyPool.createFlyAt(1, MID, MID, 40, 42, 0);
    reenter(rec(bolt));
    EXPECT_EQ(rec(up).hitPoints, 400) << "a bolt deals 100 to the first in order";
    EXPECT_EQ(rec(left).hitPoints, 500);
    EXPECT_EQ(rec(far).hitPoints, 500) << "two tiles away is out of reach";
    // A struck bolt is dying and strikes nothing more.
    reenter(rec(bolt));
    EXPECT_EQ(rec(left).hitPoints, 500);
    // With a target on the bolt's own cell the neighbours are not reached: this one falls to 400
    // and the upper one keeps the 400 it had from the first bolt.
    const int32_t here = target(40);
    const int32_t second = gFlyPool.createFlyAt(1, MID, MID, 40, 42, 0);
    reenter(rec(second));
    EXPECT_EQ(rec(here).hitPoints, 400);
    EXPECT_EQ(rec(up).hitPoints, 400);
}

// Owner 0 is nobody. Players 2 and 3 are made hives and 4 a computer settlement, so the cases can
// tell a shared kind from a shared owner: 2 spares 3 although they are different players, but
// strikes 4.
TEST_F(FlyImpacts, WhoIsHostileToWhom) {
    gGameSession.players[2].playerKind = PLAYER_KIND_ALIEN_HIVE;
    gGameSession.players[3].playerKind = PLAYER_KIND_ALIEN_HIVE;
    gGameSession.players[4].playerKind = PLAYER_KIND_COMPUTER;
    const struct {
        int32_t type, owner, targetOwner;
        bool struck;
        const char* why;
    } cases[] = {
        {42, 1, 1, false, "a player's own"},
        {42, 1, 0, true, "nobody's"},
        {42, 0, 0, false, "nobody's against nobody's"},
        {42, 2, 3, false, "two alien hives"},
        {42, 2, 4, true, "a hive against a settlement"},
        {42, 4, 4, false, "a settlement's own"},
        {45, 1, 1, true, "a blast strikes every owned object"},
        {45, 1, 3, true, "an enemy's"},
        {45, 0, 0, false, "a blast of nobody's against nobody's"},
    };
    for (const auto& c : cases) {
        const int32_t t = target(40, c.targetOwner);
        const int32_t s = gFlyPool.createFlyAt(c.owner, MID, MID, 40, c.type, 0);
        strike(rec(s));
        // Any loss of hit points counts as a strike, since the blast and the bolt need not deal
        // the same damage.
        EXPECT_EQ(rec(t).hitPoints < 500, c.struck) << c.why;
        gFlyPool.reset();
    }
    // With the third argument set, hostility is forced: player 1 against itself and hive 2 against
    // hive 3 both count, the pairs an ordinary bolt spares in the cases above.
    EXPECT_EQ(gSkirmishPlayers.areHostileOrForced(1, 1, 1), 1);
    EXPECT_EQ(gSkirmishPlayers.areHostileOrForced(2, 3, 1), 1);
    EXPECT_EQ(gSkirmishPlayers.areHostile(-1, 2), 1) << "no player at all is nobody's friend";
}

// Four flies of an enemy share the bolt's cell and height, and each is passed over for a reason of
// its own: busy, without hit points, not yet live, or already dying.
TEST_F(FlyImpacts, WhatCannotBeStruck) {
    const int32_t bike = gFlyPool.createFlyAt(2, MID, MID, 40, 72, 0);
    const int32_t puff = gFlyPool.createFlyAt(2, MID, MID, 40, 13, 0);  // no hit points
    const int32_t fresh = gFlyPool.createFlyAt(2, MID, MID, 40, 21, 0);  // not yet live
    rec(bike).state = FLY_LIVE;
    rec(puff).state = FLY_LIVE;
    const int32_t dying = target(40);
    rec(dying).dying() = 1;
    // A busy value of 2 stands for a bike with its rider aboard and takes it out of reach.
    rec(bike).busy = 2;
    const int32_t bolt = gFlyPool.createFlyAt(1, MID, MID, 40, 42, 0);
    reenter(rec(bolt));
    EXPECT_EQ(rec(bike).hitPoints, 10000) << "a bike carrying its rider";
    EXPECT_EQ(rec(dying).hitPoints, 500);
    EXPECT_EQ(rec(puff).hitPoints, 0);
    EXPECT_EQ(rec(fresh).hitPoints, 500);
    EXPECT_EQ(rec(bolt).dying(), 0) << "nothing struck";
    // The bolt struck nothing and so is not spent. The same one can be sent in again, and now
    // takes 100 of the bike's 10000, while the other three are still passed over.
    rec(bike).busy = 0;
    reenter(rec(bolt));
    EXPECT_EQ(rec(bike).hitPoints, 9900);
}

// A bolt is used up by one strike, so each step needs a new one. The candidates stay on the tile
// and are ruled out one after another, which shows who is next in order.
TEST_F(FlyImpacts, PeepsThenTheRobotThenFliesOfACellWithTheirHeightRule) {
    // On one tile a fly, a robot and a peep, all hostile: the peep first.
    const int32_t wasp = target(40);
    RobotRecord& robot = liveRobot(2);
    PeepRecord& raptor = livePeep(2);
    const int32_t bolt = gFlyPool.createFlyAt(1, MID, MID, 40, 42, 0);
    reenter(rec(bolt));
    EXPECT_EQ(raptor.hitPoints, 7900);
    EXPECT_EQ(robot.hitPoints, robot.maxHitPoints);
    EXPECT_EQ(rec(wasp).hitPoints, 500);
    // Inside something, or dying: passed over, the robot is next.
    raptor.placementMode = 1;
    const int32_t second = gFlyPool.createFlyAt(1, MID, MID, 40, 42, 0);
    reenter(rec(second));
    EXPECT_EQ(raptor.hitPoints, 7900);
    EXPECT_EQ(robot.hitPoints, robot.maxHitPoints - 100);
    // Both the raptor, by its placement mode, and the robot, by dying, are now passed over, which
    // leaves the wasp: 500 - 100 = 400.
    robot.dying = 1;
    const int32_t third = gFlyPool.createFlyAt(1, MID, MID, 40, 42, 0);
    reenter(rec(third));
    EXPECT_EQ(rec(wasp).hitPoints, 400);
}

// The upper limit is the body of 30 plus 18, so 48 still strikes and 49 does not. No lower limit
// shows even at -100. Owner 2 is the raptor's own player, and a bolt of nobody's strikes it.
TEST_F(FlyImpacts, APeepIsReachedUpToEighteenAboveItsBodyAndOnlyByAnEnemy) {
    PeepRecord& raptor = livePeep(2);
    const struct {
        int32_t owner, z;
        bool struck;
    } cases[] = {{1, 48, true}, {1, 49, false}, {1, -100, true}, {2, 40, false}, {0, 40, true}};
    for (const auto& c : cases) {
        // The raptor lives through all cases and keeps its damage, so its hit points are read anew
        // each time and not compared with 8000.
        const int32_t before = raptor.hitPoints;
        const int32_t bolt = gFlyPool.createFlyAt(c.owner, MID, MID, c.z, 42, 0);
        // Below the ground it also meets that; the strike comes first.
        reenter(rec(bolt));
        EXPECT_EQ(raptor.hitPoints < before, c.struck) << c.owner << " at " << c.z;
        gFlyPool.freeFly(bolt);
    }
}

// The home fields name the launcher by kind, slot and serial. Shooter and enemy stand on one tile,
// so passing over the launcher also spares the enemy next to it.
TEST_F(FlyImpacts, AShotLeavesThePeepThatFiredIt) {
    PeepRecord& shooter = livePeep(1);
    PeepRecord& enemy = livePeep(2);
    const int32_t shot = gFlyPool.createFlyAt(1, MID, MID, 30, 31, 0);
    FlyRecord& g = rec(shot);
    g.homeKind = FLY_TARGET_PEEP;
    g.homeSlot = shooter.slot;
    g.homeSerial = shooter.serial;
    reenter(g);
    EXPECT_EQ(enemy.hitPoints, 8000) << "over its launcher it strikes nothing";
    // Kind is part of the match: the same slot and serial under another kind no longer name the
    // shooter, and the shot deals its 200, from 8000 to 7800.
    g.homeKind = FLY_TARGET_ROBOT;
    reenter(g);
    EXPECT_EQ(enemy.hitPoints, 7800) << "a robot of that slot did not fire it";
}

// trackTarget returns 1 and sets the destination while the target holds; otherwise it returns 0
// and clears the target's kind. Its first two arguments are the nearest and farthest distance in
// tiles at which a peep is kept.
TEST_F(FlyImpacts, TrackingFollowsALiveTargetAndLetsGoOfAStaleOne) {
    PeepRecord& raptor = livePeep(2, 3, 0);
    const int32_t hunter = gFlyPool.createFlyAt(1, MID, MID, 60, 21, 0);
    FlyRecord& h = rec(hunter);
    h.targetKind = FLY_TARGET_PEEP;
    h.targetSlot = raptor.slot;
    h.targetSerial = raptor.serial;
    EXPECT_EQ(h.trackTarget(0, 25, 0), 1);
    // A peep is aimed at by its tile times 8, unlike a fly, whose exact pixels are used further
    // down.
    EXPECT_EQ(h.destX, (TILE + 3) * 8);
    EXPECT_EQ(h.destY, TILE * 8);
    EXPECT_EQ(h.destZ, raptor.height + 15) << "half its body of 30";
    // Four tiles apart counts as 4: outside 5-25 the peep is dropped.
    EXPECT_EQ(h.trackTarget(5, 25, 0), 0);
    EXPECT_EQ(h.targetKind, FLY_TARGET_NONE);
    // Letting go cleared the kind, so it is set again before each new attempt; without that the
    // next call would return 0 for lack of a target and show nothing.
    h.targetKind = FLY_TARGET_PEEP;
    // The raptor stands three columns east but counts as 4 away, so a band of 0 to 3 drops it just
    // as 5 to 25 did.
    EXPECT_EQ(h.trackTarget(0, 3, 0), 0);
    EXPECT_EQ(h.targetKind, FLY_TARGET_NONE);
    // A dying target, a stale serial.
    h.targetKind = FLY_TARGET_PEEP;
    raptor.dying = 1;
    EXPECT_EQ(h.trackTarget(0, 25, 0), 0);
    EXPECT_EQ(h.targetKind, FLY_TARGET_NONE);
    raptor.dying = 0;
    h.targetKind = FLY_TARGET_PEEP;
    // A serial one off stands for a slot that now holds someone else. The slot number alone is not
    // enough to keep the target.
    h.targetSerial = raptor.serial + 1;
    EXPECT_EQ(h.trackTarget(0, 25, 0), 0);
    EXPECT_EQ(h.targetKind, FLY_TARGET_NONE);
    // A fly is aimed at by its pixels and half its body's height.
    const int32_t archangel = gFlyPool.createFlyAt(2, MID + 13, MID - 5, 100, 52, 0);
    // The archangel is left as createFlyAt made it. Tracking accepts it like that, although a
    // strike would pass over a fly not yet live.
    h.targetKind = FLY_TARGET_FLY;
    h.targetSlot = static_cast<int16_t>(archangel);
    h.targetSerial = rec(archangel).serial;
    EXPECT_EQ(h.trackTarget(0, 25, 0), 1);
    EXPECT_EQ(h.destX, MID + 13);
    EXPECT_EQ(h.destY, MID - 5);
    EXPECT_EQ(h.destZ, 100 + flyTypeDef(52)->bodyHeight / 2);
    rec(archangel).dying() = 1;
    EXPECT_EQ(h.trackTarget(0, 25, 0), 0);
    EXPECT_EQ(h.targetKind, FLY_TARGET_NONE);
}

// Sentinel, enemy and bolt share a tile at height 5, below the 8 at which the ground begins. The
// bolt would both strike and hit the ground there, and its launcher being on the tile holds back
// both.
TEST_F(FlyImpacts, AProjectileOverWhatLaunchedItPassesWithoutImpact) {
    // A sentinel's bolt below the ground of its tile, an enemy beside it.
    const int32_t sentinel = gFlyPool.createFlyAt(1, MID, MID, 5, 43, 0);
    const int32_t enemy = target(5);
    const int32_t bolt = gFlyPool.createFlyAt(1, MID, MID, 5, 42, 1);
    FlyRecord& b = rec(bolt);
    b.homeKind = FLY_TARGET_FLY;
    b.homeSlot = static_cast<int16_t>(sentinel);
    b.homeSerial = rec(sentinel).serial;
    EXPECT_EQ(reenter(b), 1);
    EXPECT_EQ(rec(enemy).hitPoints, 500);
    EXPECT_EQ(b.state, FLY_NEW) << "no ground impact either";
    EXPECT_EQ(gMapGrid.flyCellHead[b.cell], bolt) << "but linked";
    // Its launcher elsewhere, or gone: the same entry strikes.
    b.homeSerial = rec(sentinel).serial + 1;
    reenter(b);
    EXPECT_EQ(rec(enemy).hitPoints, 400);
    EXPECT_EQ(b.dying(), 1);
    EXPECT_EQ(b.state, FLY_FADING) << "and below the ground it meets it";
}

// The second pass runs with every effect slot taken, to show that bomblets do not come from that
// range: their numbers stay 3 and 9, and only the puffs fail to appear.
TEST_F(FlyImpacts, AClusterBombSplitsIntoThreeAndEachOfThoseIntoThreeThatDoNot) {
    for (bool effectsFull : {false, true}) {
        if (effectsFull) {
            // Marking the slots as live is enough to make them count as taken; nothing is created
            // in them.
            for (int32_t s = FLY_FIRST_EFFECT_SLOT; s < FLY_SLOTS; ++s) gFlyPool.records[s].state = FLY_LIVE;
        }
        const int32_t bomb = gFlyPool.createFlyAt(1, MID, MID, 60, 46, 0);
        FlyRecord& b = rec(bomb);
        b.heading = 10.0f;
        // The bomb is made at 60 and then set below the ground's 8, so that the next entry is its
        // impact.
        b.height = 5;
        reenter(b);
        EXPECT_EQ(b.state, FLY_REMOVED);
        EXPECT_EQ(b.arrived, 1);
        EXPECT_EQ(b.holdCounter, 1);
        const std::vector<int32_t> first = slotsOf(47);
        ASSERT_EQ(first.size(), 3u) << (effectsFull ? "with the effect slots full" : "");
        std::vector<float> headings;
        for (int32_t s : first) {
            const FlyRecord& m = rec(s);
            headings.push_back(m.heading);
            // The parameter carries the generation: 0 for bomblets that split once more, 1 for
            // those that do not.
            EXPECT_EQ(m.parameter, 0);
            // The bomb belonged to player 1, but its bomblets belong to nobody.
            EXPECT_EQ(m.owner, 0);
            EXPECT_EQ(m.height, 10);
            // A bomblet starts at 10, above the ground, so it does not burst where it is made; its
            // destination height is the bomb's own 5.
            EXPECT_EQ(m.destZ, 5);
            EXPECT_EQ(m.targetKind, FLY_TARGET_FLY);
            EXPECT_EQ(m.targetSlot, bomb);
            EXPECT_EQ(m.targetSerial, b.serial);
        }
        // The middle one keeps the bomb's 10 degrees and the others turn 22.5 to each side: 10 -
        // 22.5 = -12.5, which becomes 347.5, and 10 + 22.5 = 32.5.
        EXPECT_EQ(headings, (std::vector<float>{10.0f, 347.5f, 32.5f})) << "the left one wraps";
        EXPECT_EQ(countLive(17, FLY_FIRST_EFFECT_SLOT), effectsFull ? 0 : 1) << "a full range makes no puff";

        for (int32_t s : first) {
            rec(s).height = 5;
            reenter(rec(s));
            EXPECT_EQ(rec(s).state, FLY_REMOVED);
        }
        std::vector<int32_t> second;
        // The three burst parents are removed but not yet free, so slotsOf still lists them, and
        // the nine new ones have to be picked out by state.
        for (int32_t s : slotsOf(47))
            if (rec(s).state != FLY_REMOVED) second.push_back(s);
        ASSERT_EQ(second.size(), 9u);
        for (int32_t s : second) {
            EXPECT_EQ(rec(s).parameter, 1);
            rec(s).height = 5;
            reenter(rec(s));
        }
        int32_t bomblets = 0;
        for (int32_t s : slotsOf(47)) bomblets += rec(s).state != FLY_REMOVED ? 1 : 0;
        EXPECT_EQ(bomblets, 0) << "the second generation does not split";
        // One puff for each burst: 1 for the bomb, 3 for the first bomblets and 9 for the second
        // make 13.
        EXPECT_EQ(countLive(17, FLY_FIRST_EFFECT_SLOT), effectsFull ? 0 : 13);
        gFlyPool.reset();
    }
}

// The target is on the diagonal neighbour, 95 pixels above the bomb's 5. The 4000 against its 500
// hit points leaves 0, so hit points stop there and do not go negative.
TEST_F(FlyImpacts, ABombBurstStrikesAroundWithItsWideMargin) {
    const int32_t high = target(100, 2, 1, 1);
    const int32_t bomb = gFlyPool.createFlyAt(1, MID, MID, 60, 46, 0);
    rec(bomb).height = 5;
    reenter(rec(bomb));
    EXPECT_EQ(rec(high).hitPoints, 0) << "4000 to a wasp 95 pixels up, on the neighbour";
}

// A meteor that comes down returns 0 in all three cases, and what it leaves depends on its tile:
// sparks and a hold of 250 on open ground, or a hold of 1 without sparks.
TEST_F(FlyImpacts, MeteorsOnOpenGroundOnBlockedGroundAndOnAStructure) {
    // Open ground: 5-12 sparks by the random value and a long hold.
    for (int32_t r : {0, 7, 13}) {
        const int32_t m = gFlyPool.createFly(0, MID, MID, 300, MID, MID, 0, 7, 0);
        rec(m).randomValue = r;
        rec(m).height = 4;
        const int32_t before = countLive(2);
        EXPECT_EQ(reenter(rec(m)), 0);
        // The random value modulo 8 plus 5: 0 gives 5 sparks, 7 gives 12, and 13 gives 5 + 5 = 10.
        EXPECT_EQ(countLive(2) - before, r % 8 + 5);
        EXPECT_EQ(rec(m).holdCounter, 250);
        EXPECT_EQ(rec(m).state, FLY_NEW);
        EXPECT_EQ(gMapGrid.flyCellHead[rec(m).cell], m) << "it lies there";
        gFlyPool.reset();
    }
    // Blocked ground: it fades where it lies.
    world().flagSquare(TILE, TILE, 1, TILE_BLOCKING);
    const int32_t m = gFlyPool.createFly(0, MID, MID, 300, MID, MID, 0, 7, 0);
    rec(m).height = 4;
    EXPECT_EQ(reenter(rec(m)), 0);
    EXPECT_EQ(rec(m).state, FLY_FADING);
    EXPECT_EQ(rec(m).arrived, 1);
    EXPECT_EQ(rec(m).holdCounter, 1);
    EXPECT_EQ(countLive(2), 0);
    // On a structure's tile: one explosion of types 13-20, no sparks.
    world().flagSquare(TILE + 3, TILE, 1, TILE_STRUCTURE_SOLID);
    // The tile carries only the flag and no structure was put there, so the flag alone selects the
    // explosion.
    const int32_t hit = gFlyPool.createFly(0, MID + 24, MID, 300, MID, MID, 0, 7, 0);
    rec(hit).height = 4;
    EXPECT_EQ(reenter(rec(hit)), 0);
    EXPECT_EQ(rec(hit).holdCounter, 1);
    int32_t explosions = 0;
    for (int32_t type = 13; type <= 20; ++type) explosions += countLive(type);
    EXPECT_EQ(explosions, 1);
    EXPECT_EQ(countLive(2), 0);
    // A meteor above the ground only passes.
    const int32_t above = gFlyPool.createFly(0, MID, MID, 300, MID, MID, 0, 7, 0);
    // Left at 300 over the tile that was blocked above, it passes: the state of the ground matters
    // only once the meteor is below the surface.
    EXPECT_EQ(reenter(rec(above)), 1);
}

// Height 7 is below the surface and 8 is not, which the last two rows show for a bolt and a spark.
// The other columns are what each type is left with. Even the types that are removed return 1,
// unlike the meteor.
TEST_F(FlyImpacts, GroundImpactsByType) {
    const struct {
        int32_t type, z;
        uint16_t state;
        int16_t hold, arrived;
        uint16_t dying;
    } cases[] = {
        {2, 7, FLY_NEW, 1, 0, 0},     {29, 7, FLY_NEW, 1, 0, 0},    {25, 7, FLY_FADING, 0, 1, 0},
        {42, 7, FLY_FADING, 0, 1, 0}, {31, 7, FLY_FADING, 0, 1, 0}, {33, 7, FLY_FADING, 0, 1, 0},
        {59, 7, FLY_FADING, 0, 1, 0}, {40, 7, FLY_NEW, 0, 0, 1},    {44, 7, FLY_REMOVED, 1, 1, 0},
        {61, 7, FLY_REMOVED, 0, 0, 0}, {75, 7, FLY_NEW, 0, 0, 0},
        // The cargo droid's idle step on its creation tick marks it arrived.
        {5, 7, FLY_NEW, 0, 1, 0},
        // Above the surface nothing happens.
        {42, 8, FLY_NEW, 0, 0, 0},    {2, 8, FLY_NEW, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Litter keeps only where the ground holds something.
        gMapGrid.vegIndex[MapView::tileToSlot(MID / 8, MID / 8)] =
            c.type == 75 ? static_cast<uint16_t>(GROUND_ITEM_INDEX_BASE) : 0;
        const int32_t s = gFlyPool.createFlyAt(1, MID, MID, c.z, c.type, 0);
        FlyRecord& f = rec(s);
        // The counter may be set when the fly is made, so it is cleared here and the hold column
        // shows only what the impact sets.
        f.holdCounter = 0;
        EXPECT_EQ(reenter(f), 1) << c.type;
        EXPECT_EQ(f.state, c.state) << c.type;
        EXPECT_EQ(f.holdCounter, c.hold) << c.type;
        EXPECT_EQ(f.arrived, c.arrived) << c.type;
        EXPECT_EQ(f.dying(), c.dying) << c.type;
        gFlyPool.reset();
    }
}

TEST_F(FlyImpacts, AMissileLeavesABlastOfItsOwnerAtLeastAtHeightEight) {
    for (int32_t z : {7, 3}) {
        const int32_t s = gFlyPool.createFlyAt(3, MID, MID, 100, 44, 0);
        rec(s).height = static_cast<int16_t>(z);
        reenter(rec(s));
        const std::vector<int32_t> blasts = slotsOf(45);
        ASSERT_EQ(blasts.size(), 1u);
        EXPECT_EQ(rec(blasts[0]).owner, 3);
        // Both 7 and 3 are raised to 8, the lowest height that does not count as below the ground,
        // so the blast does not start under the surface.
        EXPECT_EQ(rec(blasts[0]).height, 8);
        EXPECT_EQ(rec(blasts[0]).trailCopyLevel, 101);
        gFlyPool.reset();
    }
}

// A bounce counts only when the ball is below 8 and its pitch is negative. Sub-states 0, 2 and 4
// then go up by one, and the odd 1 stays. At 5 the ball goes to 100 if its aim is still its first
// target, and otherwise stays at 5.
TEST_F(FlyImpacts, AGolfBallFallingOnTheGroundCountsItsBounces) {
    const struct {
        int16_t subState, pitch;
        int32_t z;
        bool aimed;
        int16_t after;
        uint16_t state;
    } cases[] = {
        {0, -5, 7, false, 1, FLY_NEW},   {2, -5, 7, false, 3, FLY_NEW}, {4, -1, 7, false, 5, FLY_NEW},
        {1, -5, 7, false, 1, FLY_NEW},   {0, 5, 7, false, 0, FLY_NEW},  {5, -5, 7, true, 100, FLY_NEW},
        {5, -5, 7, false, 5, FLY_NEW},   {0, -5, 8, false, 0, FLY_NEW},
    };
    for (const auto& c : cases) {
        const int32_t s = gFlyPool.createFly(1, MID, MID, 40, MID + 100, MID, 8, 62, 0);
        FlyRecord& f = rec(s);
        f.subState() = c.subState;
        f.pitch = c.pitch;
        f.height = static_cast<int16_t>(c.z);
        if (c.aimed) {
            f.typeI16(FLY_WORD_GOLF_AIM_X) = f.typeI16(FLY_WORD_GOLF_FIRST_TARGET_X);
            f.typeI16(FLY_WORD_GOLF_AIM_Y) = f.typeI16(FLY_WORD_GOLF_FIRST_TARGET_Y);
        } else {
            // Moving one coordinate by 3 pixels is enough to make the aim differ from the first
            // target.
            f.typeI16(FLY_WORD_GOLF_AIM_X) = static_cast<int16_t>(f.typeI16(FLY_WORD_GOLF_FIRST_TARGET_X) + 3);
        }
        reenter(f);
        EXPECT_EQ(f.subState(), c.after) << c.subState << " " << c.pitch;
        EXPECT_EQ(f.state, c.state);
        gFlyPool.reset();
    }
}

// Each strike takes one from the countdown, and at 0 the next strike on a thing of nobody's makes
// a spark and sets it to 20 again. Reaching 0 on an owned wasp makes no spark.
TEST_F(FlyImpacts, ABeamSparksOverNobodysThingsEveryTwentyStrikes) {
    const int32_t beam = gFlyPool.createFlyAt(1, MID, MID, 40, 38, 0);
    const int32_t owned = target(40, 2);
    rec(owned).hitPoints = 1000000;
    rec(beam).typeI16(FLY_WORD_SPARK_COUNTDOWN) = 2;
    reenter(rec(beam));
    reenter(rec(beam));
    EXPECT_EQ(rec(beam).typeI16(FLY_WORD_SPARK_COUNTDOWN), 0);
    EXPECT_EQ(countLive(37), 0) << "the struck wasp has an owner";
    // The beam must have only the wild wasp left to strike, or it could meet the owned one first
    // and make no spark.
    gFlyPool.freeFly(owned);
    const int32_t wild = target(40, 0);
    rec(wild).hitPoints = 1000000;
    const uint32_t before = cursor();
    reenter(rec(beam));
    // Effects draw from the main random cursor too, so the number of draws is checked along with
    // the spark itself.
    EXPECT_EQ(stepsSince(before), 2) << "one draw for the spark, one for the spark's creation";
    EXPECT_EQ(countLive(37), 1);
    EXPECT_EQ(rec(beam).typeI16(FLY_WORD_SPARK_COUNTDOWN), 20);
    const FlyRecord& spark = rec(slotsOf(37)[0]);
    EXPECT_LE(std::abs(spark.pixelX - MID), 10);
    EXPECT_LE(std::abs(spark.height - 40), 10);
}

// The mine deals 4000, from 100000 to 96000, and only in sub-state 2. Its five shards appear on
// the target's tile without striking at once, and each needs an entry of its own to deal its 500.
TEST_F(FlyImpacts, AHoverMineStrikesOnlyWhileAttackingAndBurstsIntoFiveShards) {
    const int32_t t = target(40);
    rec(t).hitPoints = 100000;
    const int32_t mine = gFlyPool.createFlyAt(1, MID, MID, 40, 39, 0);
    reenter(rec(mine));
    EXPECT_EQ(rec(t).hitPoints, 100000);
    rec(mine).subState() = 2;
    reenter(rec(mine));
    EXPECT_EQ(rec(t).hitPoints, 96000);
    EXPECT_EQ(rec(mine).dying(), 1);
    const std::vector<int32_t> shards = slotsOf(40);
    ASSERT_EQ(shards.size(), 5u);
    for (int32_t s : shards) EXPECT_EQ(rec(s).owner, 1);
    // A shard strikes while its copy level is above 20.
    FlyRecord& shard = rec(shards[0]);
    // The copy level is set by hand to both sides of the limit: at 20 the shard passes and stays
    // whole, so the same shard can be used again at 21.
    shard.trailCopyLevel = 20;
    reenter(shard);
    EXPECT_EQ(rec(t).hitPoints, 96000);
    shard.trailCopyLevel = 21;
    reenter(shard);
    EXPECT_EQ(rec(t).hitPoints, 95500);
    EXPECT_EQ(shard.dying(), 1);
}

// An entry that returns 0 ends the step, but not always the fly: a hidden one just stops, while
// one on an edge tile is removed with a hold of 10.
TEST_F(FlyImpacts, WhereAFlightStops) {
    const int32_t s = gFlyPool.createFlyAt(1, MID, MID, 40, 42, 0);
    FlyRecord& f = rec(s);
    f.hidden = 1;
    EXPECT_EQ(reenter(f), 0) << "hidden";
    f.hidden = 0;
    // On a tile of the map that carries an edge flag (a playable boundary
    // the view's table does not know of yet): killed at once.
    gMapGrid.tileFlags[MapView::tileToSlot(TILE + 1, TILE)] |= TILE_EDGE_OUTER;
    // reenter finds the tile from the pixel position, so moving 8 pixels brings the fly onto the
    // flagged tile to the east.
    f.pixelX = static_cast<int16_t>(MID + 8);
    EXPECT_EQ(reenter(f), 0);
    EXPECT_EQ(f.state, FLY_REMOVED);
    EXPECT_EQ(f.holdCounter, 10);

    // Off the map it flies on in no list, until it passes the bound.
    const int32_t bolt = gFlyPool.createFly(1, 8, 8, 40, -8000, 8, 40, 42, 0);
    FlyRecord& b = rec(bolt);
    // Cell 0 stands for no tile: the bolt is in no tile's list, and this must hold until it is
    // removed.
    EXPECT_EQ(b.cell, 0);
    int32_t ticks = 0;
    // The tick limit ends the loop if the bolt is not removed, so a failure shows up as a failed
    // check and not as a hang.
    while (b.state != FLY_REMOVED && ticks < 5000) {
        b.flightStep();
        ++ticks;
        if (b.state != FLY_REMOVED) {
            EXPECT_EQ(b.cell, 0);
        }
    }
    EXPECT_EQ(b.state, FLY_REMOVED);
    EXPECT_GE(b.pixelX, FLY_LOWEST_PIXEL) << "the last stored position is inside the bound";
    EXPECT_LT(b.floatX, static_cast<float>(FLY_LOWEST_PIXEL) + 2.0f);
    // At two pixels a tick, (8 - FLY_LOWEST_PIXEL) / 2 ticks bring the bolt exactly to the bound,
    // which still counts as inside; one more passes it.
    EXPECT_EQ(ticks, (8 - FLY_LOWEST_PIXEL) / 2 + 1);
}

// The destination at -100000 lies far below any height the fly can store, so the drop goes on
// falling until the lower bound removes it. Off the map there is no ground to stop it.
TEST_F(FlyImpacts, AFallingDropOffTheMapIsRemovedBeforeItsHeightOverflows) {
    const int32_t drop = gFlyPool.createFly(1, -40, -40, 100, -40, -40, -100000, 59, 0);
    FlyRecord& d = rec(drop);
    d.movementMode = 17;
    // The flight is launched again with the same points after the movement mode was changed by
    // hand, so that it starts under the new mode.
    d.launch(-40, -40, 100, -40, -40, -100000);
    int32_t ticks = 0;
    while (d.state != FLY_REMOVED && ticks < 10000) d.flightStep(), ++ticks;
    EXPECT_EQ(d.state, FLY_REMOVED);
    EXPECT_GE(d.height, FLY_LOWEST_HEIGHT);
    EXPECT_EQ(d.cell, 0);
}

// ---- Structures ------------------------------------------------------------------

// A fence post (type 81: one tile, height 10, 1500 hit points) and a
// three-tile structure (type 40: height 50, 10000).
constexpr int32_t POST = 81;
// A second type of post. A beam spares its own player's posts of both types, so both are tested.
constexpr int32_t POST_2 = 82;
constexpr int32_t BLOCK = 40;

StructureRecord& structure(int32_t slot) { return gStructureManager.records[slot]; }

// The wasp flies at 60, above the block's height of 50, and still stings it for 50 once it moves.
TEST_F(FlyImpacts, ANewFlyOnAHostileStructureStrikesItOnlyOnItsFirstMove) {
    world().putStructure(5, BLOCK, 2, TILE, TILE);
    const int32_t wasp = gFlyPool.createFlyAt(1, MID, MID, 60, 21, 0);
    EXPECT_EQ(structure(5).hitPoints, 10000);
    reenter(rec(wasp));
    EXPECT_EQ(structure(5).hitPoints, 9950);
    EXPECT_EQ(rec(wasp).dying(), 1);
}

// The post of height 10 is struck up to 28, the same 18 above the top as for a peep. Ownership is
// tested at heights well within reach, so that only the owner and the type decide.
TEST_F(FlyImpacts, StructuresByHeightOwnerAndType) {
    const struct {
        int32_t type, flyOwner, structureType, structureOwner, z;
        bool struck;
        const char* why;
    } cases[] = {
        {42, 1, POST, 2, 28, true, "up to 18 above the post's height 10"},
        {42, 1, POST, 2, 29, false, "above that the bolt passes"},
        {42, 1, BLOCK, 1, 40, false, "a friendly structure"},
        {42, 1, BLOCK, 0, 40, true, "nobody's"},
        {38, 1, BLOCK, 1, 40, true, "a beam strikes its own player's structures"},
        {38, 1, POST, 1, 20, false, "but not its posts"},
        {38, 1, POST_2, 1, 20, false, "of either kind"},
        {38, 1, POST, 2, 20, true, "another player's post it does"},
        {45, 1, BLOCK, 1, 40, true, "a blast strikes every owned structure"},
        {45, 1, BLOCK, 0, 40, true, "and nobody's, an enemy to its owner"},
    };
    for (const auto& c : cases) {
        world().putStructure(5, c.structureType, c.structureOwner, TILE, TILE);
        // Read before the fly is made, because a blast already goes off on its own point while it
        // is being created.
        const int32_t before = structure(5).hitPoints;
        const int32_t s = gFlyPool.createFlyAt(c.flyOwner, MID, MID, c.z, c.type, 0);
        // The beam's countdown starts at 100, far from 0, so one strike shows as 99 and no spark
        // comes into it.
        rec(s).typeI16(FLY_WORD_SPARK_COUNTDOWN) = 100;
        strike(rec(s));
        // A beam deals no damage; what it strikes counts down its sparks.
        const bool struck = c.type == 38 ? rec(s).typeI16(FLY_WORD_SPARK_COUNTDOWN) == 99
                                         : structure(5).hitPoints < before;
        EXPECT_EQ(struck, c.struck) << c.why;
        gFlyPool.reset();
        // The fly pool's reset does not take the structure off the map, so the tile is cleared by
        // hand before the next one is put there.
        gMapGrid.structureIndex[MapView::tileToSlot(TILE, TILE)] = 0;
    }
}

// A bolt passes its launcher, and also a structure that holds the launcher in its links. On both
// tiles it must spare the enemy standing there and skip the ground impact, and still be linked
// into the tile's list.
TEST_F(FlyImpacts, ABoltPassesOverItsLauncherAndTheStructuresThatKeepItAmongTheirReferences) {
    // The gun (slot 5) and, two tiles east, a structure whose references
    // hold the gun; an enemy beside each.
    world().putStructure(5, POST, 1, TILE, TILE).putStructure(6, POST, 1, TILE + 2, TILE);
    // A link is a slot together with a serial. The gun is put at index 7, with the earlier entries
    // not naming it, so the search must go on past those.
    structure(6).linkSlots[7] = 5;
    structure(6).linkSerials[7] = structure(5).serial;
    PeepRecord& near = livePeep(2);
    PeepRecord& beside = livePeep(2, 2, 0);
    // Pixel offsets: 0 is the gun's own tile and 16 the tile two further east, where the linking
    // structure stands.
    for (int32_t dx : {0, 16}) {
        const int32_t bolt = gFlyPool.createFlyAt(1, MID + dx, MID, 12, 42, 1);
        FlyRecord& b = rec(bolt);
        b.homeKind = FLY_TARGET_STRUCTURE;
        b.homeSlot = 5;
        b.homeSerial = structure(5).serial;
        EXPECT_EQ(reenter(b), 1);
        EXPECT_EQ(b.state, FLY_NEW) << "no ground impact below the post's surface";
        EXPECT_EQ(b.dying(), 0);
        EXPECT_EQ(gMapGrid.flyCellHead[b.cell], bolt);
    }
    EXPECT_EQ(near.hitPoints, 8000);
    EXPECT_EQ(beside.hitPoints, 8000);
    // A reference whose serial is not the gun's any more does not count.
    structure(6).linkSerials[7] = structure(5).serial + 1;
    const int32_t bolt = gFlyPool.createFlyAt(1, MID + 16, MID, 12, 42, 1);
    rec(bolt).homeKind = FLY_TARGET_STRUCTURE;
    rec(bolt).homeSlot = 5;
    rec(bolt).homeSerial = structure(5).serial;
    reenter(rec(bolt));
    EXPECT_EQ(beside.hitPoints, 7900);
    EXPECT_EQ(rec(bolt).state, FLY_FADING);
}

// The parameter lowers the damage by 300 a step: 7 gives 300, 6 gives 600, and from 8 on there is
// none. The post under the meteor takes it twice, so 7 leaves 1500 - 600 = 900 there and 1200 on
// its neighbour. With 9 nothing is damaged, but the explosion still comes.
TEST_F(FlyImpacts, AMeteorOnAStructureDamagesItAndTheTilesAround) {
    for (int32_t parameter : {7, 6, 9}) {
        // Posts on the meteor's tile, beside it and two tiles further.
        world().putStructure(5, POST, 1, TILE, TILE).putStructure(6, POST, 1, TILE + 1, TILE);
        world().putStructure(7, POST, 1, TILE + 3, TILE);
        const int32_t m = gFlyPool.createFly(0, MID, MID, 300, MID, MID, 0, 7, parameter);
        // Height 12 is above open ground but counts as down on a post of height 10.
        rec(m).height = 12;
        EXPECT_EQ(reenter(rec(m)), 0);
        const int32_t damage = parameter < 8 ? (8 - parameter) * 300 : 0;
        EXPECT_EQ(structure(5).hitPoints, 1500 - 2 * damage) << "the blow, then its share of the 3 x 3";
        EXPECT_EQ(structure(6).hitPoints, 1500 - damage) << "in the 3 x 3";
        EXPECT_EQ(structure(7).hitPoints, 1500) << "out of it";
        int32_t explosions = 0;
        for (int32_t type = 13; type <= 20; ++type) explosions += countLive(type);
        EXPECT_EQ(explosions, 1);
        EXPECT_EQ(countLive(2), 0) << "no sparks";
        EXPECT_EQ(rec(m).holdCounter, 1);
        gFlyPool.reset();
    }
}

// The band that drops a distant peep does not apply to structures. The height aimed at is half the
// block's 50 above its base.
TEST_F(FlyImpacts, TrackingAStructureAimsAtItsTileAndHeightAndKeepsItAtAnyDistance) {
    world().putStructure(5, BLOCK, 2, TILE + 40, TILE);
    const int32_t hunter = gFlyPool.createFlyAt(1, MID, MID, 60, 43, 0);
    FlyRecord& h = rec(hunter);
    h.targetKind = FLY_TARGET_STRUCTURE;
    h.targetSlot = 5;
    h.targetSerial = structure(5).serial;
    EXPECT_EQ(h.trackTarget(0, 25, 0), 1) << "41 tiles away, outside the band";
    EXPECT_EQ(h.targetKind, FLY_TARGET_STRUCTURE);
    EXPECT_EQ(h.destX, (TILE + 40) * 8);
    EXPECT_EQ(h.destZ, structure(5).height + 25);
    // Being pulled down, or its slot taken by another: let go.
    for (bool doomed : {true, false}) {
        // Puts back what the doomed pass changed. Setting the kind again is enough to resume
        // tracking, which shows that letting go leaves the target's slot and serial as they were.
        structure(5).state = STRUCTURE_ACTIVE;
        h.targetKind = FLY_TARGET_STRUCTURE;
        EXPECT_EQ(h.trackTarget(0, 25, 0), 1);
        if (doomed) {
            structure(5).state = STRUCTURE_DOOMED;
        } else {
            structure(5).serial += 1;
        }
        EXPECT_EQ(h.trackTarget(0, 25, 0), 0) << (doomed ? "doomed" : "stale");
        EXPECT_EQ(h.targetKind, FLY_TARGET_NONE);
    }
}

// The ball lands six tiles from the structure, so the structure is found through the ball's home
// reference and not by the tile. With a serial that no longer matches the ball is still removed,
// but no structure is told.
TEST_F(FlyImpacts, AGolfBallComingDownTellsTheStructureThatStruckItWhileItsReferenceHolds) {
    for (bool stale : {false, true}) {
        world().putStructure(5, BLOCK, 1, TILE + 6, TILE);
        const int32_t ball = gFlyPool.createFlyAt(1, MID, MID, 7, 61, 0);
        FlyRecord& b = rec(ball);
        b.homeKind = FLY_TARGET_STRUCTURE;
        b.homeSlot = 5;
        b.homeSerial = structure(5).serial + (stale ? 1 : 0);
        reenter(b);
        EXPECT_EQ(b.state, FLY_REMOVED);
        EXPECT_EQ(structure(5).struck, stale ? 0 : 1) << (stale ? "a stale reference" : "its own tee");
        gFlyPool.reset();
        structure(5).struck = 0;
    }
}

// Whether the line is called shows in lastBoltLineMs: it becomes the clock's 10000 if called and
// otherwise keeps its value. More than 3000 ms must have passed, so a last line at 6999 calls and
// one at 7000 does not.
TEST_F(FlyImpacts, ALaserGunnerCallsOutAHitOnAPeepOnlyForTheLocalPlayerAndNotTooOften) {
    // The gun (slot 5, six tiles east) and its gunner, far from the target.
    world().putStructure(5, BLOCK, 1, TILE + 6, TILE);
    const int32_t gunner = support::SmallWorld::placePeep(RAPTOR, TILE + 20, TILE, 1);
    platform::FakeClock clock;
    clock.ms = 10000;
    const platform::ScopedClock timed(clock.source());
    const struct {
        int32_t type, localPlayer;
        uint32_t lastLine;
        bool stalerGunner, atAFly, calls;
        const char* why;
    } cases[] = {
        {25, 1, 0, false, false, true, "a hit of the local player's bolt"},
        {25, 1, 6999, false, false, true, "3001 ms after the last"},
        {25, 1, 7000, false, false, false, "only 3000 ms after the last"},
        {25, 2, 0, false, false, false, "another player's bolt"},
        {25, 1, 0, true, false, false, "a gunner who is not the gun's any more"},
        {25, 1, 0, false, true, false, "a hit on a fly"},
        {42, 1, 0, false, false, false, "another kind of bolt"},
    };
    // Every case strikes from the same place in the random table, so the
    // hit's own effects draw the same values whoever hears it.
    const int16_t startValue = gRandomTable.mainValue;
    const uint32_t startCursor = cursor();
    int32_t peepHitSteps = -1;
    for (const auto& c : cases) {
        // Value and cursor are both put back, as either alone would leave the table in a different
        // place for each case.
        gRandomTable.mainValue = startValue;
        gRandomTable.mainCursor = startCursor;
        gMultiplayerManager.localPlayer = c.localPlayer;
        gFlyPool.lastBoltLineMs = c.lastLine;
        structure(5).workerIndex = static_cast<uint16_t>(gunner);
        // The gunner is checked by serial as well as slot, so a later peep in the same slot does
        // not speak for the gun.
        structure(5).workerSerial = gPeepManager.peeps[gunner].serial + (c.stalerGunner ? 1 : 0);
        PeepRecord& victim = livePeep(2);
        if (c.atAFly) {
            // The raptor becomes the bolt's own player's and is passed over, so the wasp behind it
            // in the order is what gets struck.
            victim.owner = 1;
            target(12);
        }
        const int32_t before = victim.hitPoints;
        const int32_t bolt = gFlyPool.createFlyAt(1, MID, MID, 12, c.type, 1);
        FlyRecord& b = rec(bolt);
        b.homeKind = FLY_TARGET_STRUCTURE;
        b.homeSlot = 5;
        b.homeSerial = structure(5).serial;
        // Read after the bolt is made, so that draws used in making it do not count towards the
        // strike.
        const uint32_t cursorAtStrike = cursor();
        reenter(b);
        EXPECT_EQ(b.dying(), 1) << c.why;
        if (!c.atAFly) {
            EXPECT_LT(victim.hitPoints, before) << c.why;
        }
        EXPECT_EQ(gFlyPool.lastBoltLineMs, c.calls ? 10000u : c.lastLine) << c.why;
        // Who hears it changes nothing of the game.
        if (c.type == 25 && !c.atAFly) {
            // The first hit on a peep sets the number of draws that the later ones must match. The
            // line a player hears must not use up random values, or games in which different
            // players are local would drift apart.
            if (peepHitSteps < 0) peepHitSteps = stepsSince(cursorAtStrike);
            EXPECT_EQ(stepsSince(cursorAtStrike), peepHitSteps) << c.why;
        }
        gFlyPool.reset();
        // The peep is outside the fly pool, so it is freed and taken off its cell by hand;
        // otherwise the next case would have two raptors on the tile.
        victim.state = OBJECT_FREE;
        gMapGrid.peepCellHead[victim.cell] = 0;
    }
    // The local player is a global and would carry over into later tests.
    gMultiplayerManager.localPlayer = 1;
}

// Plants are reached only by blasts and bombs, and only as the test moves from cell to cell
// without a strike. The weed, the ore and the ground item are all on neighbouring cells, so what
// happens to them depends on what they are, while the far weed shows the limit of one tile.
TEST_F(FlyImpacts, BlastsAndBombsShootDownThePlantsOfTheCellsWhereTheyStrikeNothing) {
    const VegRecord& weed = gVegetationManager.records[support::SmallWorld::placePlant(VEG_METAFLAXUS, TILE + 1, TILE)];
    const VegRecord& ore = gVegetationManager.records[support::SmallWorld::placePlant(VEG_IRON, TILE - 1, TILE)];
    const VegRecord& far = gVegetationManager.records[support::SmallWorld::placePlant(VEG_METAFLAXUS, TILE + 2, TILE)];
    const int32_t rock = support::SmallWorld::placeGroundItem(1, TILE, TILE + 1);
    ASSERT_NE(rock, 0);
    const uint16_t weedState = weed.state;
    // A bolt striking nothing leaves them be.
    strike(rec(gFlyPool.createFlyAt(1, MID, MID, 40, 42, 0)));
    EXPECT_EQ(weed.state, weedState);
    gFlyPool.reset();
    // With an enemy on the blast's own cell the test ends there.
    // (A blast's first ring, on its own point, goes off as it is made.)
    const int32_t wasp = target(40);
    // Making the blast is enough here, since its first ring strikes the wasp on the same cell at
    // once.
    gFlyPool.createFlyAt(1, MID, MID, 40, 45, 0);
    EXPECT_LT(rec(wasp).hitPoints, 500);
    EXPECT_EQ(weed.state, weedState) << "the strike on the first cell ends the test";
    gFlyPool.reset();
    // Striking nothing, the blast passes over the cell and its neighbours.
    strike(rec(gFlyPool.createFlyAt(1, MID, MID, 40, 45, 0)));
    EXPECT_EQ(weed.state, OBJECT_DYING) << "a plant that can be shot down";
    EXPECT_NE(ore.state, OBJECT_DYING) << "ore cannot";
    EXPECT_NE(far.state, OBJECT_DYING) << "two tiles away";
    EXPECT_NE(gVegetationManager.groundItemInSlot(rock), nullptr) << "a ground item is never hit down";
}

TEST_F(FlyImpacts, TrackingAPlantAimsHalfwayUpItsEighteenPixelsUntilItDies) {
    const int32_t plant = support::SmallWorld::placePlant(VEG_METAFLAXUS, TILE + 3, TILE + 2);
    VegRecord& p = gVegetationManager.records[plant];
    const int32_t hunter = gFlyPool.createFlyAt(1, MID, MID, 60, 43, 0);
    FlyRecord& h = rec(hunter);
    h.targetKind = FLY_TARGET_VEGETATION;
    h.targetSlot = static_cast<int16_t>(plant);
    h.targetSerial = p.serial;
    // The plant is three columns and two rows away and counts as 4, one more than the larger
    // offset, so it is kept within 0 to 10 and dropped by 0 to 3.
    EXPECT_EQ(h.trackTarget(0, 10, 0), 1);
    EXPECT_EQ(h.destX, (TILE + 3) * 8);
    EXPECT_EQ(h.destY, (TILE + 2) * 8);
    EXPECT_EQ(h.destZ, p.height + 9);
    EXPECT_EQ(h.trackTarget(0, 3, 0), 0) << "4 tiles apart, outside 0-3";
    EXPECT_EQ(h.targetKind, FLY_TARGET_NONE);
    // The kind is set again after the drop, so that the next 0 comes from the dying state and not
    // from a missing target.
    h.targetKind = FLY_TARGET_VEGETATION;
    p.state = OBJECT_DYING;
    EXPECT_EQ(h.trackTarget(0, 10, 0), 0) << "a dying plant";
    EXPECT_EQ(h.targetKind, FLY_TARGET_NONE);
}

}  // namespace
