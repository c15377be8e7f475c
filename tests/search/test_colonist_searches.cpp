// The colonists' searches on small fixtures: the need search's tests and
// scores, the free-place fallback, the leisure categories, the pair's
// places, the wander and outdoor picks and their draws, the meeting tiles'
// orders, and the zone searches.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "app/definitions.h"
#include "app/random_table.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "search/path_codes.h"
#include "search/path_finder.h"
#include "structures/structure_manager.h"
#include "support/game_reset.h"
#include "support/maze_map.h"
#include "support/small_world.h"
#include "support/test_structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"

namespace {

using support::SmallWorld;

// The start tile of the searches lies far enough inside the map that fixtures can be set up to 210
// tiles east of it.
constexpr int32_t PX = 250;  // the colonist's tile
constexpr int32_t PY = 250;
// A peep kind, not a peep slot. The slot that placePeep gives is kept in colonist_.
constexpr int32_t COLONIST = 1;
constexpr int32_t PLAYER = 1;
// Indexes into the words of a kind's character template. The two differ, so a test can set the
// liking for one structure type without touching the other.
constexpr int32_t INTEREST_A = 20;
constexpr int32_t INTEREST_B = 21;

int32_t slot(int32_t x, int32_t y) { return SmallWorld::slot(x, y); }

struct Tile {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Tile&) const = default;
};

// The cursor runs round the table, so the table's size is added before the subtraction to keep the
// unsigned difference from dropping below zero. With the cursor at 2 now and 3 places before the
// end earlier, the result is 5. A whole turn of the table would read as 0.
int32_t drawsSince(uint32_t before) {
    return static_cast<int32_t>((gRandomTable.mainCursor + RANDOM_TABLE_VALUES - before) % RANDOM_TABLE_VALUES);
}

// Sets what the next draws give without moving the cursor, so drawsSince still counts from the
// same point. The first value goes into mainValue, which the next draw uses. Later ones go into
// the table from the cursor on: for {a, b, c}, b lands at the cursor and c one after it, wrapping
// at the table's end.
void scriptDraws(std::initializer_list<int32_t> values) {
    RandomTable& t = gRandomTable;
    uint32_t at = t.mainCursor;
    bool first = true;
    for (const int32_t v : values) {
        if (first) {
            t.mainValue = static_cast<int16_t>(v);
            first = false;
            continue;
        }
        t.values[at++ % RANDOM_TABLE_VALUES] = static_cast<int16_t>(v);
    }
}

// A one-tile type with an interest and user places from part 0 (and, for
// rooms, the links of their pieces from link 1).
StructureTypeDef placeType(int32_t interest, int32_t places, int32_t first = 0) {
    StructureTypeDef d = support::testStructureType(1);
    d.interest = static_cast<int16_t>(interest);
    d.userPartFirst = static_cast<int16_t>(first);
    d.userPartCount = static_cast<int16_t>(places);
    return d;
}

// Fixture for the searches, which read global state: the map, the structure and peep managers and
// the path finder. A test adds its types once, then puts structures, gives them places and links,
// and asks. Tests that run several cases in clean worlds call fresh() between them and set the
// likings again.
class ColonistSearchTest : public ::testing::Test {
public:
    void SetUp() override {
        support::resetGame();
        buildDefinitions();
        fresh();
    }
    // A fresh world under the same definitions: open ground with its zones
    // and the colonist standing on it.
    void fresh() {
        // The world is built before passability, and the zones are labelled last. Any test that
        // changes blocking flags has to repeat the last two steps in the same order.
        support::resetGame();
        // Object numbers start again with the new world. They begin at 1, so no place made here
        // uses object 0, the value of an empty part.
        nextObject_ = 1;
        world_ = std::make_unique<SmallWorld>();
        gPathFinder.rebuildAllPassability();
        gPathFinder.relabelZones(1);
        colonist_ = SmallWorld::placePeep(COLONIST, PX, PY);
        ASSERT_NE(colonist_, 0);
        // Takes the lowest kind below 70 that is fribulan and not a robot. If there is none the
        // field stays 0, which the test that needs it checks first.
        for (int32_t k = 1; k < 70; ++k) {
            const PeepKindDef* def = peepKindDef(k);
            if (def != nullptr && def->isFribulanKind != 0 && !isRobotKind(k)) {
                fribulanKind_ = k;
                break;
            }
        }
    }

    // Likings belong to the kind, not to one peep, so this changes them for all peeps of that
    // kind. Kinds count from 1 and templates from 0: kind 1 is template 0.
    void like(int32_t kind, int32_t interest, int32_t liking) {
        gPeepManager.characterTemplates[kind - 1].words[interest] = liking;
    }
    // A live structure record of the type at (x, y) in the slot.
    int32_t put(int32_t s, int32_t type, int32_t x, int32_t y, int32_t owner = PLAYER) {
        // The structure starts out operating, so a test of an idle one must clear the flag itself.
        // The slot is returned so that the call can be nested in place() or link().
        world_->putStructure(s, type, owner, x, y);
        gStructureManager.records[s].operating = 1;
        return s;
    }
    // Part k of a structure becomes a live place with its users.
    void place(int32_t s, int32_t k, int32_t user = 0, int32_t secondUser = 0) {
        // A part is live while its stored serial equals that of the object it points to. Each call
        // takes a new object, the first with serial 70001, so calling again for the same part
        // replaces the place and its users. Either user word set to nonzero makes the place count
        // as held.
        const int32_t object = nextObject_++;
        AnimObject& o = gStructureManager.animObjects[object];
        o.serial = 70000u + static_cast<uint32_t>(object);
        o.userSlot = static_cast<uint16_t>(user);
        o.secondUserSlot = static_cast<uint16_t>(secondUser);
        StructureRecord& r = gStructureManager.records[s];
        r.partIndex[k] = static_cast<uint16_t>(object);
        r.partSerial[k] = o.serial;
    }
    // A link holds the target's slot and its serial at this moment, so the target must be put
    // first and linked again if it is put anew. Tests make a link stale by changing linkSerials
    // alone.
    static void link(int32_t from, int32_t k, int32_t to) {
        StructureRecord& r = gStructureManager.records[from];
        r.linkSlots[k] = static_cast<uint16_t>(to);
        r.linkSerials[k] = gStructureManager.records[to].serial;
    }
    // Asks for the colonist from its own tile. The start tile is level 1, so the default level 30
    // reaches tiles 29 steps away.
    int32_t need(int32_t player = PLAYER, int32_t maxLevel = 30) {
        return gPathFinder.findStructureForPeepNeed(player, PX, PY, maxLevel, colonist_);
    }

    std::unique_ptr<SmallWorld> world_;
    // Outlives the worlds that fresh() builds, so types added at the top of a test hold for all
    // its cases.
    support::ScopedStructureTypes types_;
    int32_t colonist_ = 0;
    int32_t fribulanKind_ = 0;
    int32_t nextObject_ = 1;
};

// ---- The need search ------------------------------------------------------------------

TEST_F(ColonistSearchTest, TheNeedSearchScoresLikingLessAnEighthOfTheLevel) {
    // The score is the liking less level / 8 in whole numbers. In the first case A gives 5 - 9/8 =
    // 4 and B gives 4 - 2/8 = 4, and B is met first and stays. With liking 6, A scores 5 and wins.
    types_.add(support::TEST_TYPE_A, placeType(INTEREST_A, 1)).add(support::TEST_TYPE_B, placeType(INTEREST_B, 1));
    // A at level 9 (eight tiles east), B at level 2 (one tile west).
    put(5, support::TEST_TYPE_A, PX + 8, PY);
    put(6, support::TEST_TYPE_B, PX - 1, PY);
    place(5, 0);
    place(6, 0);
    struct Case {
        const char* what;
        int32_t likingA;
        int32_t likingB;
        int32_t maxLevel;
        int32_t expected;
    };
    const Case cases[] = {
        {"liking 5 at level 9 ties liking 4 at level 2: the first taken keeps it", 5, 4, 30, 6},
        {"a strictly better score wins", 6, 4, 30, 5},
        {"liking below 1 is not served", 9, 0, 30, 5},
        {"beyond the level", 9, 0, 8, 0},
        {"no liking for either", 0, 0, 30, 0},
    };
    for (const Case& c : cases) {
        like(COLONIST, INTEREST_A, c.likingA);
        like(COLONIST, INTEREST_B, c.likingB);
        // A value that no case expects, so a search that finds nothing must be seen to write 0
        // here too.
        gPathFinder.foundStructure = 99;
        EXPECT_EQ(need(PLAYER, c.maxLevel), c.expected) << c.what;
        EXPECT_EQ(gPathFinder.foundStructure, c.expected) << c.what;
    }
}

// Each case builds one structure three tiles away, well within the level and liked, so a result of
// 0 can come only from the condition the case names.
TEST_F(ColonistSearchTest, TheNeedSearchSkipsWhatCannotServe) {
    types_.add(support::TEST_TYPE_A, placeType(INTEREST_A, 2));
    // The same type as A but with a power use, so the operating flag matters for B and not for A.
    StructureTypeDef powered = placeType(INTEREST_A, 1);
    powered.powerUse = 10;
    types_.add(support::TEST_TYPE_B, powered);
    // Type 51 has an interest the colonist likes and a free place, and is still refused for its
    // type. Type C is refused for its interest number, 100, although that is liked as well.
    types_.add(51, placeType(INTEREST_A, 1)).add(support::TEST_TYPE_C, placeType(100, 1));
    like(COLONIST, INTEREST_A, 5);
    like(COLONIST, 100, 5);
    struct Case {
        const char* what;
        std::function<void(ColonistSearchTest&)> build;
        int32_t expected;
    };
    // The first case makes only part 1 live and leaves part 0 empty, so the search has to look
    // past a dead part to the next one.
    const Case cases[] = {
        {"a free place", [](ColonistSearchTest& t) { t.place(t.put(5, support::TEST_TYPE_A, PX + 3, PY), 1); }, 5},
        {"both places taken",
         [](ColonistSearchTest& t) {
             t.put(5, support::TEST_TYPE_A, PX + 3, PY);
             // One place is held through the first user word and the other through the second.
             // Either is enough to make a place taken.
             t.place(5, 0, 7);
             t.place(5, 1, 0, 8);
         },
         0},
        {"a stale place",
         [](ColonistSearchTest& t) {
             t.place(t.put(5, support::TEST_TYPE_A, PX + 3, PY), 0);
             // Flips one bit of the stored serial, so the part no longer matches its object
             // although the index is still right.
             gStructureManager.records[5].partSerial[0] ^= 1;
         },
         0},
        {"damaged",
         [](ColonistSearchTest& t) {
             t.place(t.put(5, support::TEST_TYPE_A, PX + 3, PY), 0);
             gStructureManager.records[5].damage = 100;
         },
         0},
        {"the training pod", [](ColonistSearchTest& t) { t.place(t.put(5, 51, PX + 3, PY), 0); }, 0},
        {"interest 100", [](ColonistSearchTest& t) { t.place(t.put(5, support::TEST_TYPE_C, PX + 3, PY), 0); }, 0},
        {"powered and not operating",
         [](ColonistSearchTest& t) {
             t.place(t.put(5, support::TEST_TYPE_B, PX + 3, PY), 0);
             gStructureManager.records[5].operating = 0;
         },
         0},
        {"powered and operating", [](ColonistSearchTest& t) { t.place(t.put(5, support::TEST_TYPE_B, PX + 3, PY), 0); },
         5},
        {"unpowered and not operating",
         [](ColonistSearchTest& t) {
             t.place(t.put(5, support::TEST_TYPE_A, PX + 3, PY), 0);
             gStructureManager.records[5].operating = 0;
         },
         5},
        {"another player's", [](ColonistSearchTest& t) { t.place(t.put(5, support::TEST_TYPE_A, PX + 3, PY, 2), 0); },
         0},
    };
    for (const Case& c : cases) {
        // Without a new world, the structure of an earlier case and its places would still be
        // there to be found.
        fresh();
        like(COLONIST, INTEREST_A, 5);
        like(COLONIST, 100, 5);
        c.build(*this);
        EXPECT_EQ(need(), c.expected) << c.what;
    }
}

TEST_F(ColonistSearchTest, AFribulanIsServedByAnyOwner) {
    // Kind 0 would make like() write in front of the first template, so the test stops here when
    // no fribulan kind was found.
    ASSERT_NE(fribulanKind_, 0);
    types_.add(support::TEST_TYPE_A, placeType(INTEREST_A, 1));
    // The structure belongs to player 2 while the searches ask for player 1. The colonist is
    // refused in both searches and the fribulan, standing on the same tile, is served in both.
    place(put(5, support::TEST_TYPE_A, PX + 3, PY, 2), 0);
    like(COLONIST, INTEREST_A, 5);
    like(fribulanKind_, INTEREST_A, 5);
    EXPECT_EQ(need(), 0);
    const int32_t fribulan = SmallWorld::placePeep(fribulanKind_, PX, PY);
    ASSERT_NE(fribulan, 0);
    EXPECT_EQ(gPathFinder.findStructureForPeepNeed(PLAYER, PX, PY, 30, fribulan), 5);
    EXPECT_EQ(gPathFinder.findStructureWithFreePlace(PLAYER, PX, PY, fribulan), 5);
    EXPECT_EQ(gPathFinder.findStructureWithFreePlace(PLAYER, PX, PY, colonist_), 0);
}

TEST_F(ColonistSearchTest, AnEatingPlaceNeedsFoodInItsLinkedSupply) {
    // Type 44 is the eating place and finds its supply through link 1. Type B plays the supply:
    // with no interest and no places it can never be the answer itself.
    types_.add(44, placeType(INTEREST_A, 1)).add(support::TEST_TYPE_B, placeType(0, 0));
    like(COLONIST, INTEREST_A, 5);
    struct Case {
        const char* what;
        int32_t linked;  // 0 none, 1 linked, 2 stale
        int32_t stock;
        int32_t expected;
    };
    const Case cases[] = {
        {"an empty supply", 1, 0, 0},
        {"a supply with food", 1, 3, 5},
        {"no supply linked", 0, 0, 5},
        {"a stale link counts as none", 2, 0, 5},
    };
    for (const Case& c : cases) {
        fresh();
        like(COLONIST, INTEREST_A, 5);
        place(put(5, 44, PX + 3, PY), 0);
        put(6, support::TEST_TYPE_B, PX + 20, PY);
        gStructureManager.records[6].stockCount = static_cast<int16_t>(c.stock);
        if (c.linked != 0) link(5, 1, 6);
        // The supply is empty here, yet the place is served: the link's serial no longer matches,
        // so the stock behind it is not looked at.
        if (c.linked == 2) gStructureManager.records[5].linkSerials[1] += 1;
        EXPECT_EQ(need(), c.expected) << c.what;
    }
    // 46 and 50 are never served by this search.
    types_.add(46, placeType(INTEREST_A, 1));
    fresh();
    like(COLONIST, INTEREST_A, 5);
    place(put(5, 46, PX + 3, PY), 0);
    EXPECT_EQ(need(), 0);
}

TEST_F(ColonistSearchTest, AFreeSocialPieceGivesItsRoomAtOnce) {
    // The room (type 133) lists its pieces from link 1; a piece's place is
    // its part 1.
    types_.add(133, placeType(0, 2, 1)).add(131, placeType(INTEREST_A, 0));
    types_.add(support::TEST_TYPE_B, placeType(INTEREST_B, 1));
    like(COLONIST, INTEREST_A, 1);
    like(COLONIST, INTEREST_B, 9);
    // Structure 4 scores 9 - 2/8 = 9, while a piece at level 9 scores only 1 - 9/8 = 0. The room
    // can therefore win only because a free piece ends the search at once, without comparing
    // scores.
    auto build = [this](int32_t firstUser, bool staleRoom) {
        fresh();
        like(COLONIST, INTEREST_A, 1);
        like(COLONIST, INTEREST_B, 9);
        place(put(4, support::TEST_TYPE_B, PX - 1, PY), 0);  // better scored and nearer
        // The room and its second piece stand 40 tiles off, past level 30. The search can meet
        // only piece 21 and has to reach the room through that piece's link 0.
        put(20, 133, PX + 40, PY);
        put(21, 131, PX + 8, PY);
        put(22, 131, PX + 40, PY + 5);
        link(21, 0, 20);
        link(22, 0, 20);
        link(20, 1, 21);
        link(20, 2, 22);
        place(21, 1, firstUser);
        // The second piece is always held, so firstUser alone decides whether the room has a free
        // piece.
        place(22, 1, 9);
        if (staleRoom) gStructureManager.records[21].linkSerials[0] += 1;
    };
    build(0, false);
    EXPECT_EQ(need(), 20) << "the room, over a better score";
    EXPECT_EQ(gPathFinder.foundStructure, 20);
    build(7, false);
    EXPECT_EQ(need(), 4) << "both pieces taken: the piece is skipped";
    build(0, true);
    EXPECT_EQ(need(), 4) << "a stale link to the room counts as none";
}

TEST_F(ColonistSearchTest, TheFreePlaceFallbackTakesTheFirstWithAPlaceWithoutLimit) {
    // The farther structure is liked far more, 50 against 1, so a fallback that went by score
    // would give 6 instead of 5.
    types_.add(support::TEST_TYPE_A, placeType(INTEREST_A, 1)).add(support::TEST_TYPE_B, placeType(INTEREST_B, 1));
    like(COLONIST, INTEREST_A, 1);
    like(COLONIST, INTEREST_B, 50);
    place(put(5, support::TEST_TYPE_A, PX + 120, PY), 0);
    place(put(6, support::TEST_TYPE_B, PX + 140, PY), 0);
    EXPECT_EQ(need(), 0) << "beyond level 30";
    PathFinder& f = gPathFinder;
    // Filled with nonzero values so that it shows whether the search clears the earlier pick
    // before it starts.
    f.pickX = f.pickY = f.pickSlot = 9;
    EXPECT_EQ(f.findStructureWithFreePlace(PLAYER, PX, PY, colonist_), 5) << "the first, not the best liked";
    EXPECT_EQ(f.foundStructure, 5);
    EXPECT_EQ(f.pickX + f.pickY + f.pickSlot, 0) << "cleared first";
    // Takes the only place of the nearer structure, so the search has to go on to the one at 140
    // tiles.
    gStructureManager.animObjects[gStructureManager.records[5].partIndex[0]].userSlot = 3;
    EXPECT_EQ(f.findStructureWithFreePlace(PLAYER, PX, PY, colonist_), 6);
    // No structure of type 43 was put, so this search has nothing to find.
    EXPECT_EQ(f.findType43Structure(PLAYER, PX, PY, colonist_), 0);
}

// ---- Leisure and pairs ------------------------------------------------------------------

TEST_F(ColonistSearchTest, LeisureCategoriesWantTwoPlacesAndAGymOne) {
    // Category 3 looks for type 63 and category 4 for type 60. Type 46 is defined but never put,
    // so category 0 finds nothing.
    types_.add(63, placeType(0, 3)).add(60, placeType(0, 3)).add(46, placeType(0, 3));
    PathFinder& f = gPathFinder;
    // A gym with one free place is taken at once.
    put(5, 63, PX + 3, PY);
    place(5, 0);
    place(5, 1, 4);
    // The farther gym has two free places, which shows that the nearer one with a single free
    // place is not passed over for it.
    put(6, 63, PX + 6, PY);
    place(6, 0);
    place(6, 1);
    EXPECT_EQ(f.findNearestLeisureStructure(colonist_, 0, 3), 5);
    // A sauna with one free place is only remembered: a farther one with
    // two wins, and without it the first one met is the answer.
    put(7, 60, PX - 3, PY);
    place(7, 0);
    put(8, 60, PX - 9, PY);
    place(8, 0);
    // Part 1 stays empty between the two live places. Free places are counted over all the user
    // parts and need not be neighbours.
    place(8, 2);
    EXPECT_EQ(f.findNearestLeisureStructure(colonist_, 0, 4), 8);
    // Both saunas now have one free place, so neither ends the search, and the nearer one, met
    // first, is the one remembered.
    gStructureManager.animObjects[gStructureManager.records[8].partIndex[0]].userSlot = 2;
    EXPECT_EQ(f.findNearestLeisureStructure(colonist_, 0, 4), 7);
    gStructureManager.records[7].operating = 0;
    EXPECT_EQ(f.findNearestLeisureStructure(colonist_, 0, 4), 8) << "not operating: not even remembered";
    EXPECT_EQ(f.findNearestLeisureStructure(colonist_, 0, 0), 0) << "no restaurant";
    EXPECT_EQ(f.findNearestLeisureStructure(colonist_, 0, 6), 0) << "no such category";
}

TEST_F(ColonistSearchTest, APairNeedsTwoPlacesTheyMayTakeAndNoCountdown) {
    // Peeps 1 (the colonist) and 2 are others; 3 and 4 the pair.
    ASSERT_EQ(colonist_, 1);
    ASSERT_EQ(SmallWorld::placePeep(COLONIST, PX + 30, PY), 2);
    const int32_t a = SmallWorld::placePeep(COLONIST, PX, PY);
    const int32_t b = SmallWorld::placePeep(COLONIST, PX, PY + 1);
    ASSERT_EQ(a, 3);
    ASSERT_EQ(b, 4);
    types_.add(134, placeType(0, 2, 1)).add(136, placeType(0, 0));
    // users1 and users2 hold the two user words of the place in the first and the second piece.
    // Mode 1 checks the places and the countdown; mode 0 checks neither.
    struct Case {
        const char* what;
        int32_t users1[2];
        int32_t users2[2];
        int32_t countdown;
        int32_t mode;
        int32_t expected;
    };
    const Case cases[] = {
        {"two free places", {0, 0}, {0, 0}, 0, 1, 20},
        {"one held by A", {3, 0}, {0, 0}, 0, 1, 20},
        {"one held by B in its second word", {0, 4}, {0, 0}, 0, 1, 20},
        {"one held by two others whose slots OR to A's", {1, 2}, {0, 0}, 0, 1, 0},
        {"one held by another", {0, 2}, {0, 0}, 0, 1, 0},
        {"a countdown running", {0, 0}, {0, 0}, 5, 1, 0},
        {"other modes do not look at the places", {1, 2}, {2, 0}, 5, 0, 20},
    };
    for (const Case& c : cases) {
        // The same slots are put again for each case, so links and places are made anew after it.
        // The world itself must stay, because the pair's peeps stand in it.
        put(20, 134, PX + 5, PY);
        put(21, 136, PX + 4, PY);
        put(22, 136, PX + 4, PY + 1);
        for (int32_t piece : {21, 22}) link(piece, 0, 20);
        link(20, 1, 21);
        link(20, 2, 22);
        place(21, 1, c.users1[0], c.users1[1]);
        place(22, 1, c.users2[0], c.users2[1]);
        gStructureManager.records[20].pairCountdown = static_cast<int16_t>(c.countdown);
        gPathFinder.foundStructure = 0;
        EXPECT_EQ(gPathFinder.findStructureForPair(a, b, c.mode), c.expected) << c.what;
        EXPECT_EQ(gPathFinder.foundStructure, c.expected) << c.what;
    }
    // A stale link to a piece gives no place; a damaged room none at all.
    gStructureManager.records[20].pairCountdown = 0;
    // New objects without users replace the places that the last case left held.
    place(21, 1);
    place(22, 1);
    EXPECT_EQ(gPathFinder.findStructureForPair(a, b, 1), 20);
    // Breaks the room's link to its second piece. Mode 1 then counts one place and refuses, while
    // mode 0 still gives the room.
    gStructureManager.records[20].linkSerials[2] += 1;
    EXPECT_EQ(gPathFinder.findStructureForPair(a, b, 1), 0);
    EXPECT_EQ(gPathFinder.findStructureForPair(a, b, 0), 20);
    gStructureManager.records[20].damage = 100;
    EXPECT_EQ(gPathFinder.findStructureForPair(a, b, 0), 0);
    // The search starts from A's meeting tile when it has one.
    gStructureManager.records[20].damage = 0;
    // The room is 5 tiles east of A's own tile, so a search from A would find it. From here it is
    // 205 tiles away and out of reach, which shows that the meeting tile is the start.
    gPeepManager.peeps[a].meetingTileX = PX + 210;
    gPeepManager.peeps[a].meetingTileY = PY;
    EXPECT_EQ(gPathFinder.findStructureForPair(a, b, 0), 0) << "level 206 from the meeting tile";
    gPeepManager.peeps[a].meetingTileX = PX + 150;
    EXPECT_EQ(gPathFinder.findStructureForPair(a, b, 0), 20) << "level 146";
}

// ---- Wander and outdoor tiles -------------------------------------------------------------

// Open tiles (x0 .. x0 + n - 1, y) walled round.
void corridor(int32_t x0, int32_t y, int32_t n) {
    // The walls take in the corners as well, so there is no diagonal way out. For n = 5 they run
    // from x0 - 1 to x0 + 5 in both rows, and one more tile closes each end. Flags are only added,
    // so an earlier corridor stays until the world is fresh.
    for (int32_t x = x0 - 1; x <= x0 + n; ++x) {
        SmallWorld::flags(x, y - 1) |= TILE_BLOCKING;
        SmallWorld::flags(x, y + 1) |= TILE_BLOCKING;
    }
    SmallWorld::flags(x0 - 1, y) |= TILE_BLOCKING;
    SmallWorld::flags(x0 + n, y) |= TILE_BLOCKING;
    gPathFinder.rebuildAllPassability();
    gPathFinder.relabelZones(1);
}

TEST_F(ColonistSearchTest, TheWanderTileIsDrawnFromTheFartherHalf) {
    PathFinder& f = gPathFinder;
    // Boxed into its own tile: its own tile, no draw.
    corridor(PX, PY, 1);
    uint32_t before = gRandomTable.mainCursor;
    f.pickRandomWanderTile(colonist_);
    EXPECT_EQ((Tile{f.pickX, f.pickY}), (Tile{PX, PY}));
    EXPECT_EQ(drawsSince(before), 0);
    // Five tiles reached: only entries 2 and 3, by one draw.
    fresh();
    corridor(PX, PY, 5);
    // Entries lie in the order reached, so entry i is PX + i. The pick is 5/2 = 2 plus the draw
    // modulo 2: draw 4 gives entry 2 and draw 7 gives entry 3. The last tile, entry 4, is never
    // picked.
    for (const auto& [draw, x] : std::vector<std::pair<int32_t, int32_t>>{{0, PX + 2}, {1, PX + 3}, {4, PX + 2},
                                                                          {7, PX + 3}}) {
        scriptDraws({draw});
        before = gRandomTable.mainCursor;
        f.pickRandomWanderTile(colonist_);
        EXPECT_EQ((Tile{f.pickX, f.pickY}), (Tile{x, PY})) << draw;
        EXPECT_EQ(drawsSince(before), 1);
    }
}

TEST_F(ColonistSearchTest, TheOutdoorTileEntersInsideTilesOnlyWhileTheyOperate) {
    StructureTypeDef floor = placeType(0, 0);
    floor.isFloor = 1;
    types_.add(support::TEST_TYPE_A, floor);
    PathFinder& f = gPathFinder;
    corridor(PX, PY, 6);
    // A floor's record over the last tile, without its marks on the map.
    put(5, support::TEST_TYPE_A, PX + 30, PY + 30);
    // Ties the corridor's last tile to the floor's record by hand, so that only the record's
    // operating flag decides whether the tile may be entered.
    gMapGrid.structureIndex[slot(PX + 5, PY)] = 5;
    // With six tiles the pick is 6/2 = 3 plus 2 modulo 3, entry 5. Once the floor stops operating,
    // five tiles are left and the same draw gives 2 plus 2 modulo 2, entry 2.
    scriptDraws({2});
    ASSERT_EQ(f.pickRandomOutdoorTile(PX, PY, 8), 1);
    EXPECT_EQ((Tile{f.chosenX, f.chosenY}), (Tile{PX + 5, PY})) << "six tiles: entries 3-5";
    gStructureManager.records[5].operating = 0;
    scriptDraws({2});
    ASSERT_EQ(f.pickRandomOutdoorTile(PX, PY, 8), 1);
    EXPECT_EQ((Tile{f.chosenX, f.chosenY}), (Tile{PX + 2, PY})) << "five tiles: entries 2-3";
    // Within the level; a lone tile gives nothing and draws nothing.
    scriptDraws({1});
    // Three tiles leave one candidate, entry 3/2 = 1, so the value drawn makes no difference.
    ASSERT_EQ(f.pickRandomOutdoorTile(PX, PY, 2), 1);
    EXPECT_EQ((Tile{f.chosenX, f.chosenY}), (Tile{PX + 1, PY}))
        << "within level 2 three tiles are reached, the one discovered past it included";
    fresh();
    corridor(PX, PY, 1);
    const uint32_t before = gRandomTable.mainCursor;
    EXPECT_EQ(f.pickRandomOutdoorTile(PX, PY, 8), 0);
    EXPECT_EQ(drawsSince(before), 0);
}

// ---- Meeting tiles --------------------------------------------------------------------------

std::vector<std::pair<int32_t, int32_t>> gAsked;
// First cells for which the hook says yes. While it is empty each pair is refused, and a search
// has to ask all the pairs it knows.
std::vector<int32_t> gAccepted;

// Stands in for the path finder's test of a pair of cells. It notes each pair in the order asked
// and answers with the second cell for an accepted pair or 0 for a refused one. The notes pile up
// over searches, so tests clear gAsked before they compare it.
int32_t recordCellTest(int32_t a, int32_t b) {
    gAsked.emplace_back(a, b);
    for (const int32_t s : gAccepted)
        if (s == a) return b;
    return 0;
}

TEST_F(ColonistSearchTest, TwoPeepsOnOneTileTryTheFourTilesTwoStepsAway) {
    PathFinder& f = gPathFinder;
    f.meetingCellTest = recordCellTest;
    gAsked.clear();
    gAccepted.clear();
    EXPECT_EQ(f.findMeetingTiles(PX, PY, PX, PY, 0), 0);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{slot(PX, PY), slot(PX + 2, PY)},
                                                               {slot(PX, PY), slot(PX - 2, PY)},
                                                               {slot(PX, PY), slot(PX, PY + 2)},
                                                               {slot(PX, PY), slot(PX, PY - 2)}};
    EXPECT_EQ(gAsked, expected);
    // The shared tile is the first cell of all four pairs, so accepting it takes the first pair
    // tried, the one at x + 2.
    gAccepted = {slot(PX, PY)};
    ASSERT_EQ(f.findMeetingTiles(PX, PY, PX, PY, 1), 1);
    EXPECT_EQ((Tile{f.secondX, f.secondY}), (Tile{PX, PY}));
    EXPECT_EQ((Tile{f.chosenX, f.chosenY}), (Tile{PX + 2, PY}));
    // The hook sits in the global path finder, so it is taken off again before other tests run
    // searches.
    f.meetingCellTest = nullptr;
}

TEST_F(ColonistSearchTest, MeetingPairsAreTriedInEachModesOrder) {
    PathFinder& f = gPathFinder;
    f.meetingCellTest = recordCellTest;
    // A straight route of 10 tiles: entry i is (PX + 9 - i, PY), the
    // second peep's tile first.
    auto route = [](int32_t i) { return slot(PX + 9 - i, PY); };
    // tried lists the index i of each pair (i, i + 2). With 10 entries i goes up to 7.
    struct Case {
        int32_t mode;
        std::vector<int32_t> tried;
    };
    // Mode 0 starts in the middle at 4 and works outward by turns: 6, 3, 7, 2, then 1 and 0 once
    // the far side is used up; 5 is not among them. Mode 1 starts at the first peep's end of the
    // route, mode 2 at the second peep's.
    const Case cases[] = {
        {0, {4, 6, 3, 7, 2, 1, 0}},
        {1, {7, 6, 5, 4, 3, 2, 1, 0}},
        {2, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        gAsked.clear();
        gAccepted.clear();
        EXPECT_EQ(f.findMeetingTiles(PX, PY, PX + 9, PY, c.mode), 0) << c.mode;
        EXPECT_EQ(f.pathCodeCount, 10);
        std::vector<std::pair<int32_t, int32_t>> expected;
        // For i = 4 the pair is (PX + 5, PX + 3): the cell nearer the second peep comes first.
        for (const int32_t i : c.tried) expected.emplace_back(route(i), route(i + 2));
        EXPECT_EQ(gAsked, expected) << c.mode;
        // The first accepted pair in that order gives the tiles.
        gAccepted = {route(c.tried[2]), route(c.tried[4])};
        ASSERT_EQ(f.findMeetingTiles(PX, PY, PX + 9, PY, c.mode), 1) << c.mode;
        EXPECT_EQ(slot(f.secondX, f.secondY), route(c.tried[2])) << c.mode;
        EXPECT_EQ(slot(f.chosenX, f.chosenY), route(c.tried[2] + 2)) << c.mode;
    }
    gAsked.clear();
    EXPECT_EQ(f.findMeetingTiles(PX, PY, PX + 9, PY, 3), 0);
    EXPECT_TRUE(gAsked.empty()) << "no such mode";
    // No route between them: nothing asked.
    corridor(PX, PY, 3);
    EXPECT_EQ(f.findMeetingTiles(PX, PY, PX + 9, PY, 0), 0);
    EXPECT_TRUE(gAsked.empty());
    f.meetingCellTest = nullptr;
}

TEST_F(ColonistSearchTest, ARouteOfMoreThan800TilesKeepsItsFirst800EntriesForTheMeeting) {
    const support::Maze maze = support::buildMaze(7);
    gPathFinder.rebuildAllPassability();
    gPathFinder.relabelZones(1);
    PathFinder& f = gPathFinder;
    f.meetingCellTest = recordCellTest;
    gAccepted.clear();
    // An open tile far along the maze from its start.
    int32_t gx = -1;
    int32_t gy = -1;
    // Both loops stop at the first tile that fits, since gx is no longer negative from then on.
    for (int32_t y = 1; y < MAP_SIZE && gx < 0; y += 2) {
        for (int32_t x = 1; x < MAP_SIZE && gx < 0; x += 2) {
            if (MapView::isOnMap(x, y) == 0 || (SmallWorld::flags(x, y) & TILE_BLOCKING) != 0) continue;
            if (std::abs(x - maze.startX) + std::abs(y - maze.startY) < 60) continue;
            // Cleared before each search, so after the loops gAsked holds the pairs of the chosen
            // tile's route alone.
            gAsked.clear();
            f.findMeetingTiles(maze.startX, maze.startY, x, y, 2);
            // A full list is the sign looked for here, as the entry count does not go past the
            // list's size however long the route is.
            if (f.pathCodeCount == ROUTE_LIST_ENTRIES) {
                gx = x;
                gy = y;
            }
        }
    }
    ASSERT_GE(gx, 0) << "no route of more than 800 tiles in the maze";
    // Mode 2 asks the pairs in list order, and a pair needs entries i and i + 2, so a list of 800
    // entries gives 798 pairs.
    ASSERT_EQ(gAsked.size(), static_cast<size_t>(ROUTE_LIST_ENTRIES - 2));
    EXPECT_EQ(gAsked.front().first, slot(gx, gy)) << "the list starts at the second peep";
    // Each pair is two steps apart along the route.
    for (size_t i = 0; i + 2 < gAsked.size(); ++i) ASSERT_EQ(gAsked[i].second, gAsked[i + 2].first) << i;
    // A walker's path over the same route is refused instead.
    uint8_t buffer[PATH_BUFFER_BYTES] = {};
    f.setPathBuffer(buffer);
    f.startX = maze.startX;
    f.startY = maze.startY;
    f.goalX = gx;
    f.goalY = gy;
    EXPECT_EQ(f.findPath(1), 0);
    f.meetingCellTest = nullptr;
}

// ---- Zones -------------------------------------------------------------------------------

TEST_F(ColonistSearchTest, TheLargeZoneTileFallsBackPastLevel30AndThenToTheBridge) {
    PathFinder& f = gPathFinder;
    // The zone of the open ground, whose number is taken from the map because labelling chose it.
    // The test needs it to count as large, against 10 tiles for the small zone.
    const int32_t big = gMapGrid.zoneMap[slot(PX, PY)];
    ASSERT_GT(f.tilesPerZone[big], 50u);
    constexpr int32_t SMALL = 300;
    f.tilesPerZone[SMALL] = 10;
    // Writes a zone number over a square round the colonist. Radius 35 covers 71 by 71 tiles, up
    // to level 36, and leaves the ground outside in the large zone.
    auto paint = [](int32_t radius, uint16_t zone) {
        for (int32_t dy = -radius; dy <= radius; ++dy)
            for (int32_t dx = -radius; dx <= radius; ++dx) gMapGrid.zoneMap[slot(PX + dx, PY + dy)] = zone;
    };
    // The tile starts at -1, -1, so a search that leaves its outputs alone can be told from one
    // that writes them.
    auto ask = [&]() {
        Tile t{-1, -1};
        f.findTileInLargeZone(colonist_, &t.x, &t.y);
        return t;
    };
    paint(35, SMALL);
    gMapGrid.zoneMap[slot(PX + 10, PY + 3)] = static_cast<uint16_t>(big);
    EXPECT_EQ(ask(), (Tile{PX + 10, PY + 3})) << "a large zone within level 30";
    gMapGrid.zoneMap[slot(PX + 10, PY + 3)] = SMALL;
    // Only small zones up to level 36: the last one met by level 30, the
    // only one of level 30 left unmarked.
    for (int32_t d = -29; d <= 29; ++d) {
        for (const Tile t : {Tile{PX + d, PY - 29}, Tile{PX + d, PY + 29}, Tile{PX - 29, PY + d}, Tile{PX + 29, PY + d}})
            gMapGrid.areaMark[slot(t.x, t.y)] = 1;
    }
    gMapGrid.areaMark[slot(PX + 29, PY + 4)] = 0;
    EXPECT_EQ(ask(), (Tile{PX + 29, PY + 4}));
    // No small-zone tile met at all: it looks on for a large zone.
    paint(35, 0);
    EXPECT_EQ(ask(), (Tile{PX, PY - 36}));
    // Nothing anywhere: the owner's bridge centre, else the tile is left.
    std::memset(gMapGrid.zoneMap, 0, sizeof gMapGrid.zoneMap);
    EXPECT_EQ(ask(), (Tile{-1, -1}));
    // Type 35 is the bridge. Its centre is set apart from the tile it is put on, so the answer
    // shows which of the two is used.
    types_.add(35, support::testStructureType(3));
    put(9, 35, 300, 300);
    gStructureManager.records[9].centreX = 301;
    gStructureManager.records[9].centreY = 302;
    EXPECT_EQ(ask(), (Tile{301, 302}));
}

TEST_F(ColonistSearchTest, APeepIsPutOutOfATinyZoneWithinLevel8AndNeverOntoZone0) {
    PathFinder& f = gPathFinder;
    PeepRecord& p = gPeepManager.peeps[colonist_];
    const int32_t big = gMapGrid.zoneMap[slot(PX, PY)];
    constexpr int32_t TINY = 301;
    f.tilesPerZone[TINY] = 1;
    f.tilesPerZone[0] = 1000;  // whatever it says, zone 0 is no zone
    // Clears 8 tiles each way, so the nearest large-zone tile is 9 away and out of reach. The
    // peep's own tile is then made the tiny zone.
    for (int32_t dy = -8; dy <= 8; ++dy)
        for (int32_t dx = -8; dx <= 8; ++dx) gMapGrid.zoneMap[slot(PX + dx, PY + dy)] = 0;
    gMapGrid.zoneMap[slot(PX, PY)] = TINY;
    f.relocatePeepOutOfTinyZone(colonist_);
    EXPECT_EQ((Tile{p.tileX, p.tileY}), (Tile{PX, PY})) << "the large zone lies at level 9";
    // One large-zone tile 7 diagonal steps away is within reach, and the peep must land exactly on
    // it.
    gMapGrid.zoneMap[slot(PX - 7, PY + 7)] = static_cast<uint16_t>(big);
    f.relocatePeepOutOfTinyZone(colonist_);
    EXPECT_EQ((Tile{p.tileX, p.tileY}), (Tile{PX - 7, PY + 7}));
    // The tile, the cell number and the per-cell peep lists describe one position and have to
    // change together. The old cell's list ends up empty because the colonist was alone there.
    EXPECT_EQ(p.cell, slot(PX - 7, PY + 7));
    EXPECT_EQ(p.height, 8);
    EXPECT_EQ(gMapGrid.peepCellHead[slot(PX, PY)], 0) << "left its old cell's list";
    EXPECT_EQ(gMapGrid.peepCellHead[slot(PX - 7, PY + 7)], colonist_) << "and joined the new one";
}

}  // namespace
