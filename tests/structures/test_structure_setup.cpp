// The per-type set-up of a new structure: every row that makes a unit, a
// fly, a droid request or a part action, observed through the services it
// calls (the call trace) and the words it leaves; and a unit that cannot
// be created leaving the rest of its row undone.
#include <functional>
#include <string>
#include <vector>

#include "flies/fly_pool.h"
#include "gfx/animated_sprite.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "structure_test.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"

namespace {

using SetUpTest = StructureTest;

// The request calls of the trace, in order.
std::vector<std::string> madeCalls(const support::CallLog& log) {
    // Calls to other services are dropped from the copy, so a row has to list only its droid
    // requests. The order is kept, because the rows compare the whole sequence.
    std::vector<std::string> out;
    for (const std::string& e : log.entries()) {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test for a prefix; the argument in brackets may be anything.
        if (e.rfind("GameSession::addDroidRequest", 0) == 0 || e.rfind("GameSession::postDroidRequest", 0) == 0 ||
            e.rfind("GameSession::sortDroidRequests", 0) == 0)
            out.push_back(e);
    }
    return out;
}

// The open requests of a player as (kind, priority, step).
std::vector<std::vector<int32_t>> requestsOf(int32_t player) {
    // The entries come out in the order of the player's array, so comparing with a row's list
    // checks their order as well as their values.
    std::vector<std::vector<int32_t>> out;
    for (const DroidRequest& r : gGameSession.players[player].droidRequests) {
        // State 0 marks a free entry, whose other words are not looked at.
        if (r.state != 0) out.push_back({r.goodsKind, r.priority, r.priorityStep});
    }
    return out;
}

// A part that is missing or stale gives -100, a value no row expects, so it shows up as a failed
// comparison and not as a null access.
int32_t partAction(int32_t slot, int32_t k) {
    AnimObject* o = gStructureManager.validPart(gStructureManager.records[slot], k);
    return o != nullptr ? o->sprite.getProperty(PROP_ACTION) : -100;
}

// This is the bare name, to be completed by call(), while SORT already carries its argument.
const char* const ADD = "GameSession::addDroidRequest";
const char* const SORT = "GameSession::sortDroidRequests(0)";

// Builds an entry as the trace writes it: call(ADD, 8) gives "GameSession::addDroidRequest(8)".
std::string call(const char* name, int32_t argument) { return std::string(name) + "(" + std::to_string(argument) + ")"; }

// Each row is created alone on cleared records, then its traced calls, the requests left open and
// the words it wrote are compared. In the trace each added request is followed by its own sort, so
// the calls come in pairs: type 32 with six requests gives twelve entries.
TEST_F(SetUpTest, EveryRowThatAsksOrSetsAPartCallsItsServicesInOrder) {
    struct Row {
        int32_t type;
        std::vector<std::string> calls;
        std::vector<std::vector<int32_t>> requests;  // (kind, priority, step) each
        std::function<void(const StructureRecord&)> check;
    };
    // The number in an add call is the goods kind that reappears as the first value of the
    // request. Priority and step are not in the trace and can be checked only in the player's
    // list.
    const Row rows[] = {
        {6, {}, {}, [](const StructureRecord& r) { EXPECT_EQ(partAction(r.slot, 0), 3); }},
        {7,
         {call(ADD, 8), SORT, call(ADD, 8), SORT},
         {{8, 1000, 2}, {8, 100, 1}},
         [](const StructureRecord& r) {
             EXPECT_EQ(partAction(r.slot, 0), 3);
             EXPECT_EQ(r.plantFuel, 0);
         }},
        {20, {call(ADD, 3), SORT}, {{3, 1000, 2}}, nullptr},
        {24, {call(ADD, 3), SORT}, {{3, 1000, 2}}, nullptr},
        {26, {call(ADD, 4), SORT}, {{4, 100, 1}}, nullptr},
        {32,
         {call(ADD, 19), SORT, call(ADD, 19), SORT, call(ADD, 19), SORT, call(ADD, 19), SORT, call(ADD, 19), SORT,
          call(ADD, 8), SORT},
         {{19, 100, 1}, {19, 100, 1}, {19, 100, 1}, {19, 100, 1}, {19, 100, 1}, {8, 100, 1}},
         nullptr},
        {52, {call(ADD, 17), SORT}, {{17, 100, 1}}, [](const StructureRecord& r) { EXPECT_EQ(r.bayNumber, 1); }},
        {68, {}, {}, [](const StructureRecord& r) { EXPECT_EQ(partAction(r.slot, 0), 1); }},
        {69, {}, {}, [](const StructureRecord& r) { EXPECT_EQ(partAction(r.slot, 0), 2); }},
        {87,
         [] {
             // One pair for kind 19 and twenty for kind 7 make 42 entries; the lambda is called on
             // the spot, so the row holds the finished list.
             std::vector<std::string> c = {call(ADD, 19), SORT};
             for (int32_t i = 0; i < 20; ++i) c.insert(c.end(), {call(ADD, 7), SORT});
             return c;
         }(),
         [] {
             // The matching list has 21 requests, with the one for kind 19 in front.
             std::vector<std::vector<int32_t>> q = {{19, 10, 1}};
             for (int32_t i = 0; i < 20; ++i) q.push_back({7, 10, 1});
             return q;
         }(),
         nullptr},
        {113,
         {call("GameSession::postDroidRequest", 7), call(ADD, 7), SORT},
         {{7, 100, 1}},
         [](const StructureRecord& r) { EXPECT_EQ(r.cellDelay, 400); }},
        {129, {}, {}, [](const StructureRecord& r) {
             EXPECT_EQ(r.placementArg, 15);
             // The action is set on the record's own sprite here, while type 150 sets it on part
             // 0. The cast is needed because the check receives a const record; the value is only
             // read.
             EXPECT_EQ(const_cast<StructureRecord&>(r).sprite.getProperty(PROP_ACTION), 4);
         }},
        {150, {}, {}, [](const StructureRecord& r) {
             EXPECT_EQ(r.placementArg, 15);
             EXPECT_EQ(partAction(r.slot, 0), 4);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        // Records, parts and session are emptied for each row, since requests left by an earlier
        // row would otherwise appear in the list of this one.
        m_.clearAllRecords();
        m_.clearAnimObjects();
        gGameSession.reset();
        const StructureTypeDef* def = structureTypeDef(row.type);
        ASSERT_NE(def, nullptr);
        // The log is opened after the clearing, so it holds what the creation itself calls.
        support::CallLog log;
        const int32_t slot = m_.createStructure(2, 240, 240, 0, row.type, def->footprint, 0, 4);
        ASSERT_NE(slot, 0) << "the structure stays when its unit cannot be made";
        EXPECT_EQ(madeCalls(log), row.calls);
        EXPECT_EQ(requestsOf(2), row.requests);
        // The request list can be right while pointing elsewhere, so each open request also has to
        // name the new structure as its destination.
        for (const DroidRequest& q : gGameSession.players[2].droidRequests) {
            if (q.state != 0) {
                EXPECT_EQ(q.structure, slot);
            }
        }
        if (row.check) row.check(m_.records[slot]);
    }
}

// Each row creates one structure in a fresh world, finds the fly it made and checks place and
// ownership. The craft flag tells where the structure keeps it: in its craft words with a link
// back from the fly, or, for types 79 and 100, not there.
TEST_F(SetUpTest, EveryRowThatMakesAFlyMakesItWhereItsRowSays) {
    struct Row {
        int32_t type;
        int32_t flyType;
        int32_t dx, dy, z;  // the fly's pixel offset from the structure's tile in pixels, its height
        bool centre;        // measured from the centre tile instead
        bool craft;         // kept in the craft column
        std::function<void(const StructureRecord&, const FlyRecord&)> check;
    };
    const Row rows[] = {
        {11, 5, 4, 4, 8, false, true, [](const StructureRecord& r, const FlyRecord& f) {
             // Being the first in the queue, the fly is its head, and a next word of 0 says that
             // nobody follows.
             EXPECT_EQ(r.craftQueueHead, f.slot) << "it joins the craft queue";
             EXPECT_EQ(f.typeI16(FLY_WORD_QUEUE_NEXT), 0);
         }},
        {12, 5, 4, 4, 8, false, true, nullptr},
        {13, 72, 20, 20, 20, false, true, [](const StructureRecord&, const FlyRecord& f) {
             EXPECT_EQ(f.heading, 180.0f);
         }},
        {30, 22, 0, -8, 90, false, true, nullptr},
        {31, 60, 0, -2, 78, false, true, [](const StructureRecord& r, const FlyRecord&) {
             EXPECT_NE(World::part(r.slot, 0).sprite.held, 0) << "part 0 frozen";
         }},
        {40, 8, 0, 0, 159, false, true, [](const StructureRecord& r, const FlyRecord& f) {
             EXPECT_EQ(const_cast<FlyRecord&>(f).sprite.getProperty(PROP_ACTION), 4);
             EXPECT_EQ(partAction(r.slot, 0), 3);
         }},
        {79, 43, 0, 0, 248, true, false, [](const StructureRecord& r, const FlyRecord& f) {
             // This fly is held in the unit words, the same ones that hold robots and peeps for
             // other types.
             EXPECT_EQ(r.unitIndex, f.slot);
             EXPECT_EQ(r.unitSerial, f.serial);
         }},
        {100, 30, 80, 64, 5, false, false, [](const StructureRecord& r, const FlyRecord& f) {
             // The structure keeps no craft link to this fly; its sub-state is what the row sets.
             EXPECT_EQ(f.subState(), 100);
             EXPECT_EQ(r.craftIndex, 0);
         }},
        {104, 12, 24, 0, 157, false, true, [](const StructureRecord&, const FlyRecord& f) {
             EXPECT_EQ(const_cast<FlyRecord&>(f).sprite.getProperty(PROP_ACTION), 3);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        // The fresh world clears out the fly of the row before, so the search below cannot pick up
        // an old one.
        const support::SmallWorld world;
        const int32_t slot = World::create(row.type, 3, 200, 240);
        ASSERT_NE(slot, 0);
        const StructureRecord& r = m_.records[slot];
        int32_t fly = 0;
        // Slot 0 stands for no fly, so the search begins at 1 and stops at the first slot in use.
        for (int32_t s = 1; s < FLY_SLOTS && fly == 0; ++s)
            if (gFlyPool.records[s].state != FLY_FREE) fly = s;
        ASSERT_NE(fly, 0);
        const FlyRecord& f = gFlyPool.records[fly];
        EXPECT_EQ(f.type(), row.flyType);
        EXPECT_EQ(f.owner, 3);
        // A tile is 8 pixels wide. Type 13 at tile (200, 240) starts from (1600, 1920), and its
        // offset of 20 each way puts the fly at (1620, 1940).
        const int32_t baseX = row.centre ? 8 * r.centreX : 8 * r.tileX;
        const int32_t baseY = row.centre ? 8 * r.centreY : 8 * r.tileY;
        EXPECT_EQ(f.pixelX, baseX + row.dx);
        EXPECT_EQ(f.pixelY, baseY + row.dy);
        // Where it was made: a bike's behaviour, run at once, already lets
        // it sink.
        EXPECT_EQ(f.startZ, row.z);
        // The link runs both ways, each side holding slot and serial of the other. The home kind
        // has to be set too, because a slot number alone does not say which pool it belongs to.
        if (row.craft) {
            EXPECT_EQ(r.craftIndex, fly);
            EXPECT_EQ(r.craftSerial, f.serial);
            EXPECT_EQ(r.craftType, row.flyType);
            EXPECT_EQ(f.homeSlot, slot);
            EXPECT_EQ(f.homeSerial, r.serial);
            EXPECT_EQ(f.homeKind, FLY_TARGET_STRUCTURE);
        }
        if (row.check) row.check(r, f);
    }
}

TEST_F(SetUpTest, TheHoverMineAttractorMakesThreeMinesWithTheirPlaces) {
    const int32_t slot = World::create(78, 2, 200, 240);
    const StructureRecord& r = m_.records[slot];
    // Counts the flies met in pool order, which is also the order in which their place numbers
    // were given out.
    int32_t n = 0;
    for (const FlyRecord& f : gFlyPool.records) {
        if (f.state == FLY_FREE) continue;
        SCOPED_TRACE(n);
        EXPECT_EQ(f.type(), 39);
        EXPECT_EQ(f.pixelX, 8 * r.centreX);
        EXPECT_EQ(f.height, 178);
        EXPECT_EQ(f.homeSlot, slot);
        EXPECT_EQ(f.homeSerial, r.serial);
        EXPECT_EQ(f.subState(), 1);
        EXPECT_EQ(f.typeI16(FLY_WORD_PLACE_NUMBER), n);
        // The phases are 0, 0.1 and 0.2. The expected value is computed in float with the same
        // multiplication, so an exact comparison is possible.
        EXPECT_EQ(f.typeF32(FLY_WORD_MINE_PHASE), static_cast<float>(n) * 0.1f);
        ++n;
    }
    // Without this count an empty pool would pass, because the checks in the loop would not run at
    // all.
    EXPECT_EQ(n, 3);
}

// A row tells which pool its unit comes from, where it stands and which tile is its home.
// Structure and unit name each other by slot and serial, and both directions are checked.
TEST_F(SetUpTest, EveryRowThatMakesARobotOrAPeepGivesItItsHome) {
    struct Row {
        int32_t type;
        bool robot;
        int32_t kind;
        int32_t dx, dy;    // its pixel offset from the reference point
        bool centre;       // the reference is the centre tile (else the top corner)
        int32_t homeX, homeY;  // its home tile from the top corner
        std::function<void(const PeepRecord&)> check;
    };
    // In the rows measured from the corner the home is the tile the unit stands on: an offset of
    // (32, 80) pixels is tile (4, 10), and (8, 8) is tile (1, 1).
    const Row rows[] = {
        {2, true, 41, 0, 40, true, 3, 8, nullptr},
        {15, true, 46, 0, 144, true, 3, 21, nullptr},
        {16, true, 49, 32, 80, false, 4, 10, [](const PeepRecord& r) {
             EXPECT_EQ(r.activity, 100);
             EXPECT_EQ(r.socialState, 100);
             EXPECT_EQ(r.haltFlag, 1);
             // The two mining plants make their robots alike but for this word, which is 0 for
             // type 16 and 1 for type 17.
             EXPECT_EQ(r.auxFlag, 0) << "iron";
         }},
        {17, true, 50, 32, 80, false, 4, 10, [](const PeepRecord& r) {
             EXPECT_EQ(r.haltFlag, 1);
             EXPECT_EQ(r.auxFlag, 1) << "titanium";
         }},
        {27, false, 44, 32, 56, false, 4, 7, [](const PeepRecord& r) {
             EXPECT_EQ(r.activity, 100);
             EXPECT_EQ(r.socialState, 100);
             EXPECT_EQ(r.haltFlag, 1);
             EXPECT_EQ(r.hidden, 1) << "it waits inside, off the map";
         }},
        {75, false, 56, 8, 8, false, 1, 1, [](const PeepRecord& r) {
             EXPECT_EQ(r.activity, 1);
             EXPECT_EQ(r.socialState, 1);
             EXPECT_EQ(r.autoReturn, 1);
         }},
        {76, false, 58, 8, 8, false, 1, 1, nullptr},
        {77, false, 55, 8, 8, false, 1, 1, nullptr},
        {126, false, 66, 8, 8, false, 1, 1, [](const PeepRecord& r) {
             EXPECT_EQ(r.activity, 1);
             EXPECT_EQ(r.socialState, 1);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        // Units of earlier rows would keep their slots, so each row starts from a reset game with
        // the definitions built again.
        support::resetGame();
        buildDefinitions();
        const support::SmallWorld world;
        const int32_t slot = World::create(row.type, 2, 200, 240);
        ASSERT_NE(slot, 0);
        const StructureRecord& r = m_.records[slot];
        ASSERT_NE(r.unitIndex, 0);
        // Robots and peeps live in separate arrays and unitIndex does not say which is meant, so
        // the row decides. The cast gives both branches one type, so u refers to the record itself
        // and not to a copy.
        const PeepRecord& u = row.robot ? static_cast<const PeepRecord&>(gPeepManager.robots[r.unitIndex])
                                        : gPeepManager.peeps[r.unitIndex];
        EXPECT_EQ(r.unitSerial, u.serial);
        EXPECT_EQ(u.kind, row.kind);
        EXPECT_EQ(u.owner, 2);
        const int32_t baseX = row.centre ? 8 * r.centreX : 8 * r.tileX;
        const int32_t baseY = row.centre ? 8 * r.centreY : 8 * r.tileY;
        // The peep manager stands a unit 4 pixels in from the point it is given.
        EXPECT_EQ(u.pixelX, baseX + row.dx + 4);
        // For type 16 at tile (200, 240) the unit stands at x 1600 + 32 + 4 = 1636 and y 1920 + 80
        // + 4 = 2004.
        EXPECT_EQ(u.pixelY, baseY + row.dy + 4);
        EXPECT_EQ(u.assignedStructure, slot);
        EXPECT_EQ(u.assignedStructureSerial, r.serial);
        EXPECT_EQ(u.homeTileX, r.tileX + row.homeX);
        EXPECT_EQ(u.homeTileY, r.tileY + row.homeY);
        if (row.check) row.check(u);
    }
}

// After the takeover the links are no longer mirror images: the robot names the annex as its home,
// while the extractor still names the robot as its unit. Code that follows one direction must not
// expect to come back to where it started.
TEST_F(SetUpTest, TheAnnexTakesOverTheRememberedExtractorsRobot) {
    const int32_t extractor = World::build(2, 1, 240, 240);
    const int32_t annex = World::member(extractor, 1);
    ASSERT_EQ(m_.records[annex].type(), 103);
    const RobotRecord& robot = gPeepManager.robots[m_.records[extractor].unitIndex];
    EXPECT_EQ(robot.assignedStructure, annex);
    EXPECT_EQ(robot.assignedStructureSerial, m_.records[annex].serial);
    EXPECT_NE(m_.records[extractor].unitIndex, 0) << "the extractor keeps its unit";
}

TEST_F(SetUpTest, AUnitThatCannotBeMadeLeavesTheRestOfItsRowUndone) {
    // The pool's ordinary slots are all taken: no craft can be created, and
    // the craft column and the actions after it stay as they were.
    for (int32_t s = 1; s < FLY_FIRST_EFFECT_SLOT; ++s) gFlyPool.records[s].state = FLY_LIVE;
    // With a free slot this type makes a craft and then freezes part 0. Here the creation fails,
    // and the freezing that comes after it has to be skipped as well.
    const int32_t bioLab = World::create(31, 1, 240, 240);
    EXPECT_EQ(m_.records[bioLab].craftIndex, 0);
    EXPECT_EQ(World::part(bioLab, 0).sprite.held, 0) << "part 0 stays running";
    const int32_t repair = World::create(40, 1, 250, 240);
    // Action 3 on part 0 is set for this type once its craft exists, so it must not appear now.
    EXPECT_NE(partAction(repair, 0), 3);
    const int32_t warehouse = World::create(11, 1, 260, 240);
    // No fly was made, so nothing may be queued; a head of 0 is an empty queue.
    EXPECT_EQ(m_.records[warehouse].craftQueueHead, 0);
    const int32_t nest = World::create(79, 1, 280, 240);
    EXPECT_EQ(m_.records[nest].unitIndex, 0);
    // Every peep and robot slot is taken: no unit, and nothing written on
    // any record.
    for (PeepRecord& p : gPeepManager.peeps) p.state = PEEP_LIVE;
    // Robots have a pool of their own, so filling the peeps alone would still let the mining plant
    // and the extractor get their units.
    for (RobotRecord& r : gPeepManager.robots) r.state = PEEP_LIVE;
    const int32_t bunker = World::create(27, 1, 270, 240);
    EXPECT_EQ(m_.records[bunker].unitIndex, 0);
    // Type 27 sets the halt flag on the peep it makes. The loop also covers record 0, which is the
    // one that would be written if the failed index were used without a check.
    for (const PeepRecord& p : gPeepManager.peeps) EXPECT_EQ(p.haltFlag, 0);
    const int32_t mine = World::create(16, 1, 300, 240);
    EXPECT_EQ(m_.records[mine].unitIndex, 0);
    // The extractor is remembered for its annex with or without its robot;
    // a mining plant forgets it.
    const int32_t extractor = World::create(2, 1, 290, 240);
    EXPECT_EQ(m_.records[extractor].unitIndex, 0);
    // World::create lays a single structure, so the word is still set afterwards, unlike after a
    // whole placement with World::build.
    EXPECT_EQ(m_.lastExtractor, extractor);
    // A mining plant makes a robot of its own kind; creating it ends the wait for an annex, even
    // when its robot could not be made.
    World::create(17, 1, 310, 240);
    EXPECT_EQ(m_.lastExtractor, 0);
}

// lastExtractor carries the extractor from its own creation to that of its annex within one
// placement. It has to be back at 0 when the placement ends, or an annex laid later would take a
// robot that is not its own.
TEST_F(SetUpTest, OnlyTheAnnexOfTheExtractorsOwnPlacementTakesOverItsRobot) {
    // The nutrient extractor's group: its annex becomes its robot's home.
    const int32_t extractor = World::build(2, 1, 240, 240);
    ASSERT_NE(extractor, 0);
    const int32_t robot = m_.records[extractor].unitIndex;
    ASSERT_NE(robot, 0);
    const int32_t groupAnnex = World::member(extractor, 1);
    ASSERT_EQ(m_.records[groupAnnex].type(), 103);
    EXPECT_EQ(gPeepManager.robots[robot].assignedStructure, groupAnnex);
    EXPECT_EQ(m_.lastExtractor, 0) << "the word ends with its placement";
    // An annex laid on its own later (as in a game loaded since) finds no
    // extractor: the robot keeps its home.
    const int32_t lateAnnex = World::build(103, 1, 300, 240);
    ASSERT_NE(lateAnnex, 0);
    // Both slot and serial are compared, so the old home has to be intact and not merely have the
    // same slot number.
    EXPECT_EQ(gPeepManager.robots[robot].assignedStructure, groupAnnex);
    EXPECT_EQ(gPeepManager.robots[robot].assignedStructureSerial, m_.records[groupAnnex].serial);
}

// The queue is a chain through the flies: the structure holds the first slot, and each fly holds
// the next one in its own type words, with 0 at the end. A fly can therefore stand in one queue at
// a time, and adding means walking to the end.
TEST_F(SetUpTest, TheCraftQueueTakesAFlyOnceAndStopsAtALinkOutOfThePool) {
    const int32_t warehouse = World::create(11, 1, 240, 240);
    StructureRecord& r = m_.records[warehouse];
    // The warehouse queued its own craft when it was created, so the chain starts with one fly
    // already in it.
    const int32_t first = r.craftQueueHead;
    ASSERT_NE(first, 0);
    // These are made directly in the pool, with the type and height of the warehouse's own craft,
    // and are in no queue yet.
    const int32_t second = gFlyPool.createFlyAt(1, 100, 100, 8, 5, 0);
    const int32_t third = gFlyPool.createFlyAt(1, 100, 100, 8, 5, 0);
    r.addCraftToQueue(second);
    // Adding the head again, and then the second fly again, has to change nothing. A second entry
    // would overwrite a next word and close the chain into a loop.
    r.addCraftToQueue(first);
    r.addCraftToQueue(second);
    r.addCraftToQueue(third);
    EXPECT_EQ(gFlyPool.records[first].typeI16(FLY_WORD_QUEUE_NEXT), second);
    EXPECT_EQ(gFlyPool.records[second].typeI16(FLY_WORD_QUEUE_NEXT), third);
    EXPECT_EQ(gFlyPool.records[third].typeI16(FLY_WORD_QUEUE_NEXT), 0);
    // A queue that loops is walked no further than the pool has flies and
    // takes nothing; a link out of the pool ends the queue there.
    gFlyPool.records[third].typeI16(FLY_WORD_QUEUE_NEXT) = static_cast<int16_t>(first);
    const int32_t fourth = gFlyPool.createFlyAt(1, 100, 100, 8, 5, 0);
    r.addCraftToQueue(fourth);
    // The last fly still points back to the first, so the fourth was not attached anywhere in the
    // loop.
    EXPECT_EQ(gFlyPool.records[third].typeI16(FLY_WORD_QUEUE_NEXT), first);
    // A negative slot is no fly, so the third counts as the last one and its bad link is replaced
    // by the new entry.
    gFlyPool.records[third].typeI16(FLY_WORD_QUEUE_NEXT) = -4;
    r.addCraftToQueue(fourth);
    EXPECT_EQ(gFlyPool.records[third].typeI16(FLY_WORD_QUEUE_NEXT), fourth);
    EXPECT_EQ(gFlyPool.records[fourth].typeI16(FLY_WORD_QUEUE_NEXT), 0);
    // Valid slots run from 1 to FLY_SLOTS - 1; these two are the nearest values outside and must
    // leave the end of the queue as it is.
    r.addCraftToQueue(0);
    r.addCraftToQueue(FLY_SLOTS);
    EXPECT_EQ(gFlyPool.records[fourth].typeI16(FLY_WORD_QUEUE_NEXT), 0);
}

TEST_F(SetUpTest, WordsOfTheirOwnAndTheAppearanceChosenWithTheBuild) {
    // Starting from 5 shows that the structure adds 30000 to the reserve: simply setting the word
    // would give 30000 and not 30005.
    gGameSession.players[3].airReserve = 5;
    World::create(108, 3, 240, 240);
    EXPECT_EQ(gGameSession.players[3].airReserve, 30005);
    for (int32_t type : {98, 106}) EXPECT_EQ(m_.records[World::create(type, 1, 200, 200)].airlockState, 1) << type;
    for (int32_t type : {142, 144}) {
        const StructureRecord& r = m_.records[World::create(type, 2, 300, 300)];
        // The owner word is cleared for these types, so who built them can be read only from
        // ownerCopy.
        EXPECT_EQ(r.owner, 0) << type;
        EXPECT_EQ(r.ownerCopy, 2) << type;
    }
    for (int32_t type : {73, 115}) {
        // Cleared for each type, so that the second cannot pass on the flag set by the first.
        m_.golfPassFlag = 0;
        World::create(type, 1, 260, 260);
        EXPECT_EQ(m_.golfPassFlag, 1u) << type;
    }
    // The decorative pieces take the action and frame of the build command.
    const StructureTypeDef* area = structureTypeDef(130);
    // The appearance is given as action, then frame: action 1 and frame 2 both have to reach part
    // 0.
    const int32_t piece = m_.createStructure(1, 220, 220, 0, 130, area->footprint, 0, 0, StructureAppearance{1, 2});
    EXPECT_EQ(partAction(piece, 0), 1);
    EXPECT_EQ(World::part(piece, 0).sprite.frame, 2);
    const int32_t plain = m_.createStructure(1, 224, 220, 0, 131, structureTypeDef(131)->footprint, 0, 0,
                                             StructureAppearance{1, 3});
    EXPECT_EQ(partAction(plain, 0), 0) << "131 takes the frame only";
    EXPECT_EQ(World::part(plain, 0).sprite.frame, 3);
}

// A posting cell leaves both calls in the trace, as the row for type 113 shows, so the number of
// post calls is what tells the two ways apart. The three cells of the bomb give three adds and no
// post.
TEST_F(SetUpTest, AWeaponCellOfAClusterBombAsksThroughAPlainRequest) {
    // Placed with its gun: the group's main structure is the last the map
    // created when the cells are made.
    support::CallLog log;
    const int32_t bomb = World::build(86, 1, 250, 250);
    ASSERT_NE(bomb, 0);
    EXPECT_EQ(log.count(call("GameSession::postDroidRequest", 7)), 0);
    EXPECT_EQ(log.count(call(ADD, 7)), 3);
    // Emptied so that the counts for the laser do not include the calls of the bomb.
    log.clear();
    const int32_t laser = World::build(83, 1, 260, 250);
    ASSERT_NE(laser, 0);
    EXPECT_EQ(log.count(call("GameSession::postDroidRequest", 7)), 2) << "an auto laser's two cells post";
}

}  // namespace
