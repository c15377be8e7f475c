// The target searches: which things become candidates, the cap of 40, the
// selection by value and line, the indoor enemy search, the nearest
// structure, the blast and the enemy-structure test of the placement.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/definitions.h"
#include "flies/fly_pool.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "search/target_kind.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "support/target_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using support::SmallWorld;

// Things are placed by their offset from this tile, and the start tile itself counts as level 1: a
// thing three tiles east is on level 4, one four tiles east on level 5. The level limits in the
// tests rest on that.
constexpr int32_t SX = 250;
constexpr int32_t SY = 250;
// The tests need the order of these values more than the numbers: a colonist or a wasp (10) must
// beat a robot (5), and a robot must beat the 5 x 5 structure (1). If the definitions change,
// check that this order still holds.
constexpr int32_t COLONIST = 1;       // weight 10
constexpr int32_t HIDDEN_KIND = 51;   // weight 0
constexpr int32_t ROBOT = 41;         // weight 5
constexpr int32_t WASP = 21;          // fly value 10
constexpr int32_t HUNTER = 43;        // the fly that hunts acidwings
constexpr int32_t ACIDWING = 49;
// The same number as HIDDEN_KIND, without conflict: this is a fly type, the other a peep kind, and
// each goes to a different placing function.
constexpr int32_t HOST = 51;
constexpr int32_t PLAIN = 6;          // 3 x 3, value 5
constexpr int32_t INTERIOR = 42;      // 5 x 5 interior structure
constexpr int32_t SQUARE_OF_25 = 12;  // 5 x 5, value 1
constexpr int32_t CORRIDOR = 93;      // 1 x 1, 100 hit points
constexpr int32_t LASER = 84;

// Fixture with one small world per scene. The tests with row tables call SetUp again for each row,
// so it has to bring the whole game state back and not just fill a fresh process.
class TargetSearchTest : public ::testing::Test {
public:
    // Safe order matters little to the reader but much to the result: visibility and sides are set
    // last, on the finished world. Every player gets a side of its own here, so a test that wants
    // allies must call setSides again after each SetUp.
    void SetUp() override {
        support::resetGame();
        buildDefinitions();
        world_ = std::make_unique<SmallWorld>();
        support::seeEverything();
        support::setSides({0, 1, 2, 3, 4, 9});
    }
    static int32_t start() { return SmallWorld::slot(SX, SY); }
    // The argument order differs from findBestVisibleTarget: minLevel comes last here, because few
    // tests set it. best(1, 12, -1, 0, 0, 5) therefore asks for levels 5 to 12. The defaults mean
    // no height limit and no attacker.
    static int32_t best(int32_t player, int32_t maxLevel = 12, int32_t maxFlyHeight = -1, int32_t attackerKind = 0,
                        int32_t attackerSlot = 0, int32_t minLevel = 0) {
        return gPathFinder.findBestVisibleTarget(player, start(), minLevel, maxLevel, maxFlyHeight, attackerKind,
                                                 attackerSlot);
    }
    // Places a line of exactly one fly, so the first entry of lastFlies() is its slot.
    int32_t fly(int32_t type, int32_t x, int32_t y, int32_t z = 8, int32_t owner = 2) {
        world_->flyLine(type, 1, x, y, z, owner);
        return world_->lastFlies().at(0);
    }
    // Adds the blocking bit and keeps the tile's other flags.
    static void wall(int32_t x, int32_t y) { SmallWorld::flags(x, y) |= TILE_BLOCKING; }
    static uint32_t* options() { return gGameSession.tail.gameOptionWords; }
    // Public because the row lambdas reach it through a TargetSearchTest reference. TEST_F bodies
    // belong to a derived class, which may not use a protected member through a reference to the
    // base.
    std::unique_ptr<SmallWorld> world_;
};

// One thing three tiles east of the attacker per row.
struct CandidateCase {
    // The rows fill these fields by position, so a row with an attacker or an option must also
    // spell out maxFlyHeight, normally as -1.
    const char* what;
    int32_t player;
    std::function<int32_t(TargetSearchTest&, int32_t* kind)> place;  // the thing's slot and kind
    bool chosen;
    int32_t maxFlyHeight = -1;
    // Runs before the thing is placed. It either fills in the attacker or only sets an option word
    // and leaves kind and slot at 0, which means no attacker.
    std::function<void(int32_t* attackerKind, int32_t* attackerSlot)> attacker = nullptr;
};

// Returns the slot and reports the kind through k, so that the row can check both halves of the
// search result.
int32_t peepOf(int32_t kind, int32_t owner, int32_t* k) {
    *k = TARGET_PEEP;
    return SmallWorld::placePeep(kind, SX + 3, SY, owner);
}

// Each row puts a single possible target in view and asks whether the search picks it. With
// nothing to compete with and no wall in the way, a miss can only come from the rule the row
// names.
TEST_F(TargetSearchTest, WhatBecomesACandidate) {
    auto peep = [](int32_t kind, int32_t owner) {
        // Captures by value: kind and owner are gone once the outer lambda returns, while the
        // inner one runs later from the table.
        return [=](TargetSearchTest&, int32_t* k) { return peepOf(kind, owner, k); };
    };
    // Changes the record after placing, so the peep is still on its tile and the search itself has
    // to reject it by its state.
    auto peepThen = [](int32_t owner, std::function<void(PeepRecord&)> change) {
        return [=](TargetSearchTest&, int32_t* k) {
            const int32_t s = peepOf(COLONIST, owner, k);
            change(gPeepManager.peeps[s]);
            return s;
        };
    };
    auto flyOf = [](int32_t type, int32_t owner, int32_t z = 8) {
        return [=](TargetSearchTest& t, int32_t* k) {
            *k = TARGET_FLY;
            return t.fly(type, SX + 3, SY, z, owner);
        };
    };
    auto robot = [](int32_t owner) {
        return [=](TargetSearchTest&, int32_t* k) {
            *k = TARGET_ROBOT;
            return SmallWorld::placeRobot(ROBOT, SX + 3, SY, owner);
        };
    };
    auto structure = [](int32_t type, int32_t owner) {
        return [=](TargetSearchTest& t, int32_t* k) {
            *k = TARGET_STRUCTURE;
            return support::putTargetStructure(*t.world_, 7, type, owner, SX + 3, SY);
        };
    };
    auto option = [](int32_t word) {
        return [=](int32_t*, int32_t*) { options()[word] = 1; };
    };
    // Reads world_ through this when the row runs, not when the table is built, because SetUp has
    // replaced the world by then. The laser belongs to owner and stands away from the start; in
    // the rows it is the searcher's own, so it is no candidate itself.
    auto laserOf = [this](int32_t owner) {
        return [=, this](int32_t* kind, int32_t* slot) {
            *kind = TARGET_STRUCTURE;
            *slot = support::putTargetStructure(*world_, 9, LASER, owner, SX - 6, SY - 6);
        };
    };
    // The attacking fly belongs to player 1, the searcher in these rows, and is not the ACIDWING
    // under test. Only its type matters: the search still starts from start(), not from the fly's
    // tile.
    auto flyAttacker = [this](int32_t type) {
        return [=, this](int32_t* kind, int32_t* slot) {
            *kind = TARGET_FLY;
            *slot = fly(type, SX - 5, SY - 5, 8, 1);
        };
    };

    const CandidateCase cases[] = {
        {"player 0 never targets a player-2 colonist", 0, peep(COLONIST, 2), false},
        {"player 0 spares player 3", 0, peep(COLONIST, 3), false},
        {"... until option word 12 is set", 0, peep(COLONIST, 3), true, -1, option(12)},
        {"option word 13 does not free player 0", 0, peep(COLONIST, 3), false, -1, option(13)},
        {"player 1 spares player 3", 1, peep(COLONIST, 3), false},
        {"... until option word 13 is set", 1, peep(COLONIST, 3), true, -1, option(13)},
        {"player 1 targets player 2", 1, peep(COLONIST, 2), true},
        {"players 2-4 have no friends", 2, peep(COLONIST, 3), true},
        {"player 0 targets player 1", 0, peep(COLONIST, 1), true},
        {"never its own colonist", 1, peep(COLONIST, 1), false},
        {"a negative player -2 searches for player 1", -2, peep(COLONIST, 1), false},
        {"... and finds player 2", -2, peep(COLONIST, 2), true},
        {"never an alien chicken", 1, peep(PEEP_KIND_ALIEN_CHICKEN, 0), false},
        {"rodents not without option word 4", 1, peep(PEEP_KIND_RODENT, 0), false},
        {"rodents with option word 4", 1, peep(PEEP_KIND_RODENT, 0), true, -1, option(4)},
        {"never a hidden peep", 1, peepThen(2, [](PeepRecord& p) { p.hidden = 1; }), false},
        {"never a dead peep", 1, peepThen(2, [](PeepRecord& p) { p.dead = 1; }), false},
        {"never a peep without hit points", 1, peepThen(2, [](PeepRecord& p) { p.hitPoints = 0; }), false},
        {"a hostile robot", 1, robot(2), true},
        {"never its own robot", 1, robot(1), false},
        {"a hostile fly", 1, flyOf(WASP, 2), true},
        {"a fly at exactly the maximum height is out", 1, flyOf(WASP, 2, 40), false, 40},
        {"a fly just below it is in", 1, flyOf(WASP, 2, 39), true, 40},
        {"a negative height is no limit", 1, flyOf(WASP, 2, 5000), true, -1},
        {"never a friendly player's fly", 0, flyOf(WASP, 2), false},
        {"a hi power laser targets its own player's host", 1, flyOf(HOST, 1), true, -1, laserOf(1)},
        {"... but no other fly of its player", 1, flyOf(WASP, 1), false, -1, laserOf(1)},
        {"... and another laser type does not", 1, flyOf(HOST, 1), false, -1,
         [this](int32_t* kind, int32_t* slot) {
             *kind = TARGET_STRUCTURE;
             *slot = support::putTargetStructure(*world_, 9, PLAIN, 1, SX - 6, SY - 6);
         }},
        {"nor a search without an attacker", 1, flyOf(HOST, 1), false},
        {"an acidwing for a type-43 fly", 1, flyOf(ACIDWING, 2), true, -1, flyAttacker(HUNTER)},
        {"no acidwing for another fly", 1, flyOf(ACIDWING, 2), false, -1, flyAttacker(WASP)},
        {"no acidwing without an attacker", 1, flyOf(ACIDWING, 2), false},
        {"a hostile structure", 1, structure(PLAIN, 2), true},
        {"never an interior structure", 1, structure(INTERIOR, 2), false},
        {"never its own structure", 1, structure(PLAIN, 1), false},
        {"never a structure without hit points", 1,
         [](TargetSearchTest& t, int32_t* k) {
             *k = TARGET_STRUCTURE;
             const int32_t s = support::putTargetStructure(*t.world_, 7, PLAIN, 2, SX + 3, SY);
             gStructureManager.records[s].hitPoints = 0;
             return s;
         },
         false},
    };
    // A fresh world for each row, including the option words: the third row sets word 12, and the
    // fourth expects player 0 to spare player 3 again.
    for (const CandidateCase& c : cases) {
        SetUp();
        int32_t attackerKind = 0;
        int32_t attackerSlot = 0;
        if (c.attacker) c.attacker(&attackerKind, &attackerSlot);
        int32_t kind = 0;
        const int32_t slot = c.place(*this, &kind);
        // Without this check a failed placement would let every row that expects no target pass
        // for the wrong reason.
        ASSERT_NE(slot, 0) << c.what;
        // 77 is a marker the search does not write. It separates two kinds of failure: still 77
        // means nothing was collected, while -1 means candidates were collected but none was
        // chosen.
        gPathFinder.bestTargetKind = 77;
        const int32_t found = best(c.player, 12, c.maxFlyHeight, attackerKind, attackerSlot);
        EXPECT_EQ(found, c.chosen ? 1 : 0) << c.what;
        if (c.chosen) {
            EXPECT_EQ(gPathFinder.bestTargetKind, kind) << c.what;
            EXPECT_EQ(gPathFinder.bestTargetIndex, slot) << c.what;
        } else {
            EXPECT_EQ(gPathFinder.bestTargetKind, 77) << c.what << ": nothing collected, nothing touched";
        }
    }
}

// One colonist stays in place while visibility and level limits change around it, so each step
// differs from the one before in a single condition.
TEST_F(TargetSearchTest, OnlySeenTilesBetweenTheLevelsAndTheHeadOfEachList) {
    const int32_t colonist = SmallWorld::placePeep(COLONIST, SX + 3, SY, 2);  // level 4
    const int32_t slot = SmallWorld::slot(SX + 3, SY);
    // The limit of sight lies between these two values: 221 is unseen, 220 is seen. A lower fog
    // value means better seen.
    gMapGrid.fogOf(1)[slot] = 221;
    EXPECT_EQ(best(1), 0) << "unseen on the searcher's map";
    // A negative player is turned into its absolute value less one: -3 becomes 2, just as -2
    // becomes 1 in the candidate rows.
    EXPECT_EQ(best(2 - 5), 0) << "player -3 is player 2: its own";
    gMapGrid.fogOf(1)[slot] = 220;
    EXPECT_EQ(best(1), 1);
    // Now only player 3 sees the tile. The two results show that the search reads the fog map of
    // the searching player and no other.
    gMapGrid.fogOf(1)[slot] = 255;
    gMapGrid.fogOf(3)[slot] = 0;
    EXPECT_EQ(best(3), 1) << "seen by player 3";
    EXPECT_EQ(best(1), 0);
    // Makes the tile seen again; otherwise the level checks below would give 0 because of the fog
    // and prove nothing.
    gMapGrid.fogOf(1)[slot] = 0;
    EXPECT_EQ(best(1, 12, -1, 0, 0, 5), 0) << "below the minimum level";
    // Both limits are inclusive at the low end: the colonist on level 4 is found with a minimum of
    // 4 and missed with 5.
    EXPECT_EQ(best(1, 12, -1, 0, 0, 4), 1);
    EXPECT_EQ(best(1, 3), 0) << "beyond the maximum level";
    // A second peep on the tile behind the head is never looked at.
    gPeepManager.peeps[colonist].hidden = 1;
    SmallWorld::placePeep(COLONIST, SX + 3, SY, 2);
    // The next check depends on this order. Were the new, visible peep the head, the search would
    // find it and the test would say nothing about peeps further down the list.
    const int32_t head = gMapGrid.peepCellHead[slot];
    ASSERT_EQ(head, colonist) << "the first peep stays the head";
    EXPECT_EQ(best(1), 0);
}

// The things collected are counted in order of distance, and the late one has the higher value. If
// it were collected it would win, so the kind of the target tells whether it fell inside the cap
// of 40.
TEST_F(TargetSearchTest, TheFortyFirstThingIsNeverLookedAt) {
    struct Row {
        const char* what;
        int32_t robots;       // value 5, one a tile eastwards from x + 1
        bool flyOnLastRobot;  // a wasp (value 10) on the last robot's tile
        int32_t expectKind;
    } rows[] = {
        {"a colonist after 40 robots", 40, false, TARGET_ROBOT},
        {"a colonist after 39 robots", 39, false, TARGET_PEEP},
        {"the 40th ends the collection inside its tile", 40, true, TARGET_ROBOT},
        {"the fly is the 40th", 39, true, TARGET_FLY},
    };
    for (const Row& r : rows) {
        SetUp();
        // The robots stand on x + 1 to x + r.robots, one a tile, so they are collected nearest
        // first.
        for (int32_t k = 0; k < r.robots; ++k) SmallWorld::placeRobot(ROBOT, SX + 1 + k, SY, 2);
        if (r.flyOnLastRobot) {
            // The last robot's tile. With 39 robots the fly is the 40th thing and wins with 10
            // against 5; with 40 robots it is the 41st and is left out, though its tile was
            // already being read.
            fly(WASP, SX + r.robots, SY);
        } else {
            // One tile farther than the last robot, so the colonist comes after all of them: 41st
            // behind 40 robots, 40th behind 39.
            SmallWorld::placePeep(COLONIST, SX, SY + r.robots + 1, 2);
        }
        // Level 60 lies beyond the farthest thing, at 41 tiles, so that the cap and not the
        // distance ends the collection.
        EXPECT_EQ(best(1, 60), 1) << r.what;
        EXPECT_EQ(gPathFinder.bestTargetKind, r.expectKind) << r.what;
    }
    // A structure covering 25 seen tiles takes one place, at its centre
    // tile's corner: 25 places would leave the colonist out.
    SetUp();
    const int32_t square = support::putTargetStructure(*world_, 20, SQUARE_OF_25, 2, SX + 2, SY - 2);
    // The sum is chosen to hit the cap: 25 places for the structure and 15 for the robots would
    // make 40 and shut out the colonist. With one place for the structure the colonist is the
    // 17th.
    for (int32_t k = 0; k < 15; ++k) SmallWorld::placeRobot(ROBOT, SX - 10 + k, SY + 10, 2);
    const int32_t colonist = SmallWorld::placePeep(COLONIST, SX, SY + 20, 2);
    EXPECT_EQ(best(1, 40), 1);
    EXPECT_EQ(gPathFinder.bestTargetKind, TARGET_PEEP);
    EXPECT_EQ(gPathFinder.bestTargetIndex, colonist);
    gPeepManager.peeps[colonist].dead = 1;
    // After SetUp the robots take slots 1 to 15. With them and the colonist dead, the structure of
    // value 1 is all that is left to choose.
    for (int32_t k = 1; k <= 15; ++k) gPeepManager.robots[k].dead = 1;
    EXPECT_EQ(best(1, 40), 1);
    EXPECT_EQ(gPathFinder.bestTargetKind, TARGET_STRUCTURE);
    EXPECT_EQ(gPathFinder.bestTargetIndex, square);
    EXPECT_EQ(static_cast<uint32_t>(gPathFinder.bestTargetSerial), gStructureManager.records[square].serial);
}

// The choice goes by value first, then by distance, and a candidate counts only with a free line
// to it. Each scene below isolates one of these rules.
TEST_F(TargetSearchTest, SelectionByValueAndLine) {
    // Of two equal values the nearer, though both have a line.
    const int32_t near = SmallWorld::placePeep(COLONIST, SX + 2, SY, 2);
    SmallWorld::placePeep(COLONIST, SX + 5, SY, 2);
    EXPECT_EQ(best(1), 1);
    EXPECT_EQ(gPathFinder.bestTargetIndex, near);
    EXPECT_EQ(static_cast<uint32_t>(gPathFinder.bestTargetSerial), gPeepManager.peeps[near].serial);

    // A blocked higher value does not hide a lower one behind it.
    SetUp();
    SmallWorld::placePeep(COLONIST, SX + 3, SY, 2);
    // Stands between the start and the colonist only. The robot is to the south, on a line the
    // wall does not touch, so it wins with 5 although the colonist is worth 10 and nearer.
    wall(SX + 1, SY);
    const int32_t robot = SmallWorld::placeRobot(ROBOT, SX, SY + 6, 2);
    EXPECT_EQ(best(1), 1);
    EXPECT_EQ(gPathFinder.bestTargetKind, TARGET_ROBOT);
    EXPECT_EQ(gPathFinder.bestTargetIndex, robot);
    // A higher value with a line wins over a nearer lower one.
    SetUp();
    SmallWorld::placeRobot(ROBOT, SX + 1, SY, 2);
    const int32_t colonist = SmallWorld::placePeep(COLONIST, SX + 6, SY, 2);
    EXPECT_EQ(best(1), 1);
    EXPECT_EQ(gPathFinder.bestTargetIndex, colonist);

    // No candidate with a line: collected, none chosen.
    SetUp();
    SmallWorld::placePeep(COLONIST, SX + 3, SY, 2);
    wall(SX + 1, SY);
    // Set so that the -1 below must come from this search: the colonist was collected, the wall
    // took its line, and the old result was cleared.
    gPathFinder.bestTargetKind = 77;
    EXPECT_EQ(best(1), 0);
    EXPECT_EQ(gPathFinder.bestTargetKind, -1);

    // Value 0 can be chosen; a negative value never.
    SetUp();
    // A value of 0 is a valid choice, so the search cannot use 0 as its mark for nothing found
    // yet.
    const int32_t zero = SmallWorld::placePeep(HIDDEN_KIND, SX + 3, SY, 2);
    EXPECT_EQ(best(1), 1);
    EXPECT_EQ(gPathFinder.bestTargetIndex, zero);
    // A copy, so that the definition shared by all colonists keeps its weight; only this one peep
    // is pointed at it.
    PeepKindDef negative = *peepKindDef(COLONIST);
    // Stored as 65535 in the unsigned field. The search must read it as signed, or this peep would
    // be the most valuable target of all instead of one that is never chosen.
    negative.targetWeight = static_cast<uint16_t>(-1);
    gPeepManager.peeps[zero].definition = &negative;
    EXPECT_EQ(best(1), 0);
    EXPECT_EQ(gPathFinder.bestTargetKind, -1);
}

// The same scene is searched with and without the attacker. Naming the structure as attacker is
// what lets the line pass through its own tiles.
TEST_F(TargetSearchTest, TheOwnStructureDoesNotHideATarget) {
    // A sight-blocking structure of the attacker's own around its tile.
    const int32_t own = support::putTargetStructure(*world_, 30, 34, 1, SX - 3, SY - 3);
    const int32_t colonist = SmallWorld::placePeep(COLONIST, SX + 8, SY, 2);
    EXPECT_EQ(best(1, 12, -1, TARGET_STRUCTURE, own), 1);
    EXPECT_EQ(gPathFinder.bestTargetIndex, colonist);
    EXPECT_EQ(best(1), 0) << "without the attacker its walls block the line";
    // The default form gives the same answer as a search without an attacker.
    EXPECT_EQ(gPathFinder.findBestVisibleTargetDefault(1, start(), 0, 12, -1), 0);
}

// This search has its own rules, apart from those of findBestVisibleTarget: the target must be
// indoors, on a floor or a corridor, and player 3 is an enemy of player 1 without any option word.
TEST_F(TargetSearchTest, TheVisibleEnemyPeepIsIndoorsAndNeverOnTheSearchersTile) {
    support::putFloor(600, SX - 4, SY - 4, 9);
    struct Row {
        const char* what;
        int32_t x, y, owner, kind;
        // Builds extra ground after SetUp and before the peep is placed. The lambdas capture this
        // and not the world, since SetUp replaces world_ for each row.
        std::function<void()> ground;
        bool found;
    } rows[] = {
        {"an enemy on the floor", SX + 3, SY, 2, COLONIST, [] {}, true},
        {"its own player's peep", SX + 3, SY, 1, COLONIST, [] {}, false},
        {"player 3 is no friend here", SX + 3, SY, 3, COLONIST, [] {}, true},
        {"on the searcher's tile", SX, SY, 2, COLONIST, [] {}, false},
        {"a rodent without option word 4", SX + 3, SY, 0, PEEP_KIND_RODENT, [] {}, false},
        {"outdoors", SX + 6, SY, 2, COLONIST, [] {}, false},
        {"on a corridor", SX + 6, SY, 2, COLONIST,
         [this] { support::putTargetStructure(*world_, 50, CORRIDOR, 1, SX + 5, SY), support::putTargetStructure(*world_, 51, CORRIDOR, 1, SX + 6, SY); },
         true},
        {"on another structure outdoors", SX + 6, SY, 2, COLONIST,
         [this] { support::putTargetStructure(*world_, 50, CORRIDOR, 1, SX + 5, SY), support::putTargetStructure(*world_, 51, 36, 1, SX + 6, SY); },
         false},
    };
    for (const Row& r : rows) {
        SetUp();
        // The floor reaches from SX - 4 to SX + 4, so a peep at SX + 3 is on it and one at SX + 6
        // is outdoors unless a row builds something there. The corridor at SX + 5 closes the gap
        // between the floor and that tile.
        support::putFloor(600, SX - 4, SY - 4, 9);
        r.ground();
        const int32_t peep = SmallWorld::placePeep(r.kind, r.x, r.y, r.owner);
        gPathFinder.bestTargetKind = 77;
        EXPECT_EQ(gPathFinder.findVisibleEnemyPeep(1, start(), 12), r.found ? 1 : 0) << r.what;
        if (r.found) {
            EXPECT_EQ(gPathFinder.bestTargetKind, TARGET_PEEP) << r.what;
            EXPECT_EQ(gPathFinder.bestTargetIndex, peep) << r.what;
        } else {
            EXPECT_EQ(gPathFinder.bestTargetKind, 77) << r.what;
        }
    }
    // Indoors, seen, but the indoor line crosses open ground.
    SetUp();
    support::putFloor(600, SX - 4, SY - 4, 9);
    // A second floor from SX + 8 on. The peep at SX + 9 is indoors and in range, but the tiles SX
    // + 5 to SX + 7 between the floors are open ground.
    support::putFloor(601, SX + 8, SY, 3);
    SmallWorld::placePeep(COLONIST, SX + 9, SY, 2);
    EXPECT_EQ(gPathFinder.findVisibleEnemyPeep(1, start(), 12), 0);
    EXPECT_EQ(gPathFinder.bestTargetKind, -1);
    // Unseen by the searcher.
    SetUp();
    support::putFloor(600, SX - 4, SY - 4, 9);
    SmallWorld::placePeep(COLONIST, SX + 3, SY, 2);
    gMapGrid.fogOf(1)[SmallWorld::slot(SX + 3, SY)] = 230;
    EXPECT_EQ(gPathFinder.findVisibleEnemyPeep(1, start(), 12), 0);
}

// Covers two searches that deal with structures of any owner: the nearest one standing, and the
// blast, which spreads from a tile and damages what it meets.
TEST_F(TargetSearchTest, NearestStructureAndTheBlast) {
    support::putTargetStructure(*world_, 3, CORRIDOR, 2, SX + 2, SY);
    const int32_t far = support::putTargetStructure(*world_, 4, CORRIDOR, 2, SX + 4, SY);
    gStructureManager.records[3].hitPoints = 0;
    EXPECT_EQ(gPathFinder.findNearestStructure(start(), 12), far) << "one without hit points is passed";
    // Four tiles east is level 5, one more than the limit given here.
    EXPECT_EQ(gPathFinder.findNearestStructure(start(), 4), 0) << "beyond the level";
    gStructureManager.records[3].hitPoints = 100;
    EXPECT_EQ(gPathFinder.findNearestStructure(start(), 12), 3);

    // A 5 x 5 structure takes the blast once, however many of its tiles lie in it.
    SetUp();
    const int32_t square = support::putTargetStructure(*world_, 20, SQUARE_OF_25, 2, SX + 1, SY - 2);
    const int32_t before = gStructureManager.records[square].hitPoints;
    // The third argument is the damage, the fourth the reach. A hit for each tile met would take
    // several times 100.
    gPathFinder.blastStructuresInRadius(SX, SY, 100, 10);
    EXPECT_EQ(gStructureManager.records[square].hitPoints, before - 100);

    // Of 25 structures in reach, 20 are hit, each once: the 20 the flood meets first.
    SetUp();
    int32_t slot = 100;
    // Five columns by five rows of single-tile structures, in slots 100 to 124, each with 100 hit
    // points.
    for (int32_t dy = -2; dy <= 2; ++dy) {
        for (int32_t dx = 1; dx <= 5; ++dx) support::putTargetStructure(*world_, slot++, CORRIDOR, 2, SX + dx, SY + dy);
    }
    // Its own player's structure takes forced damage too.
    gStructureManager.records[100].owner = 1;
    gPathFinder.blastStructuresInRadius(SX, SY, 10, 10);
    int32_t hit = 0;
    for (int32_t s = 100; s < 125; ++s) {
        const int32_t hp = gStructureManager.records[s].hitPoints;
        // One hit leaves 90 and none leaves 100; a second hit on the same structure would show as
        // 80 and fail here.
        EXPECT_TRUE(hp == 90 || hp == 100) << s;
        if (hp == 90) ++hit;
        const StructureRecord& r = gStructureManager.records[s];
        // Only the 12 structures in the first four columns of the middle three rows are sure to be
        // among the 20. Which of the outer ones are missed is left open, as it depends on the
        // order in which the flood visits tiles.
        if (r.tileX - SX <= 4 && r.tileX - SX >= 1 && r.tileY - SY <= 1 && r.tileY - SY >= -1) {
            EXPECT_EQ(hp, 90) << "nearer than the fifth column: " << r.tileX << "," << r.tileY;
        }
    }
    EXPECT_EQ(hit, 20);
    gPathFinder.blastStructuresInRadius(-1, 600, 10, 10);  // off the map: nothing
}

// Here enemies are decided by side, so two players with the same side are no enemies, whatever
// their numbers.
TEST_F(TargetSearchTest, EnemyStructureNearBySides) {
    support::setSides({0, 1, 2, 1, 4, 9});
    struct Row {
        const char* what;
        int32_t player, owner, x, y, level;
        int32_t near;
    } rows[] = {
        {"another side", 1, 2, SX, SY, 6, 1},
        {"player 3 plays on player 1's side", 1, 3, SX, SY, 6, 0},
        {"unowned structures are no enemy", 1, 0, SX, SY, 6, 0},
        {"its own", 2, 2, SX, SY, 6, 0},
        {"out of reach", 1, 2, SX, SY, 3, 0},
        {"a start left of the map", 1, 2, -1, SY, 6, 0},
        {"a start below it", 1, 2, SX, 500, 6, 0},
        {"a start off the diamond", 1, 2, 5, 5, 6, 0},
        {"a start on a row end", 1, 2, 0, SY, 6, 0},
    };
    for (const Row& r : rows) {
        SetUp();
        // SetUp has just given each player a side of its own; without this call player 3 would
        // count as an enemy of player 1 in the second row.
        support::setSides({0, 1, 2, 1, 4, 9});
        // Four tiles east, on level 5: inside a limit of 6, outside a limit of 3.
        support::putTargetStructure(*world_, 8, CORRIDOR, r.owner, SX + 4, SY);
        // A bait for the starts at x = -1 and x = 0. It stands within reach of both, so their 0
        // comes from refusing the start and not from an empty neighbourhood. From SX it is far out
        // of reach.
        support::putTargetStructure(*world_, 9, CORRIDOR, r.owner, 1, SY);
        EXPECT_EQ(gPathFinder.isEnemyStructureNear(r.player, r.x, r.y, r.level), r.near) << r.what;
    }
    // Sides follow playerSlotMap, not the player numbers.
    support::setSides({0, 5, 5, 1, 4, 9});
    support::putTargetStructure(*world_, 8, CORRIDOR, 2, SX + 4, SY);
    // Players 1 and 2 now share side 5. The same owner, place and level gave 1 in the first row,
    // when their sides differed.
    EXPECT_EQ(gPathFinder.isEnemyStructureNear(1, SX, SY, 6), 0);
}

}  // namespace
