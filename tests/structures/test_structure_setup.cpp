// The per-type set-up of a new structure: every row that makes a unit, a
// fly, a droid request or a part action, observed through the services it
// calls (the call trace) and the words it leaves; and a unit that cannot
// be created leaving the rest of its row undone.
#include <functional>
#include <string>
#include <vector>

#include "gfx/animated_sprite.h"
#include "session/game_session.h"
#include "structure_test.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"

namespace {

using SetUpTest = StructureTest;

// The unit, fly and request calls of the trace, in order.
std::vector<std::string> madeCalls(const support::CallLog& log) {
    std::vector<std::string> out;
    for (const std::string& e : log.entries()) {
        if (e.rfind("PeepManager::create", 0) == 0 || e.rfind("FlyPool::createFly", 0) == 0 ||
            e.rfind("GameSession::addDroidRequest", 0) == 0 || e.rfind("GameSession::postDroidRequest", 0) == 0 ||
            e.rfind("GameSession::sortDroidRequests", 0) == 0)
            out.push_back(e);
    }
    return out;
}

// The open requests of a player as (kind, priority, step).
std::vector<std::vector<int32_t>> requestsOf(int32_t player) {
    std::vector<std::vector<int32_t>> out;
    for (const DroidRequest& r : gGameSession.players[player].droidRequests) {
        if (r.state != 0) out.push_back({r.goodsKind, r.priority, r.priorityStep});
    }
    return out;
}

int32_t partAction(int32_t slot, int32_t k) {
    AnimObject* o = gStructureManager.validPart(gStructureManager.records[slot], k);
    return o != nullptr ? o->sprite.getProperty(PROP_ACTION) : -100;
}

const char* const ADD = "GameSession::addDroidRequest";
const char* const SORT = "GameSession::sortDroidRequests(0)";

std::string call(const char* name, int32_t argument) { return std::string(name) + "(" + std::to_string(argument) + ")"; }

TEST_F(SetUpTest, EveryRowThatMakesSomethingCallsItsServicesInOrder) {
    struct Row {
        int32_t type;
        std::vector<std::string> calls;
        std::vector<std::vector<int32_t>> requests;  // (kind, priority, step) each
        std::function<void(const StructureRecord&)> check;
    };
    const std::string robot = "PeepManager::createRobot";
    const std::string peep = "PeepManager::createPeep";
    const std::string fly = "FlyPool::createFly";
    const Row rows[] = {
        {2, {robot + "(41)"}, {}, nullptr},
        {15, {robot + "(46)"}, {}, nullptr},
        {16, {robot + "(49)"}, {}, nullptr},
        {17, {robot + "(50)"}, {}, nullptr},
        {6, {}, {}, [](const StructureRecord& r) { EXPECT_EQ(partAction(r.slot, 0), 3); }},
        {7,
         {call(ADD, 8), SORT, call(ADD, 8), SORT},
         {{8, 1000, 2}, {8, 100, 1}},
         [](const StructureRecord& r) {
             EXPECT_EQ(partAction(r.slot, 0), 3);
             EXPECT_EQ(r.plantFuel, 0);
         }},
        {11, {fly + "(5)"}, {}, nullptr},
        {12, {fly + "(5)"}, {}, nullptr},
        {13, {fly + "(72)"}, {}, nullptr},
        {20, {call(ADD, 3), SORT}, {{3, 1000, 2}}, nullptr},
        {24, {call(ADD, 3), SORT}, {{3, 1000, 2}}, nullptr},
        {26, {call(ADD, 4), SORT}, {{4, 100, 1}}, nullptr},
        {27, {peep + "(44)"}, {}, nullptr},
        {30, {fly + "(22)"}, {}, nullptr},
        {31, {fly + "(60)"}, {}, nullptr},
        {32,
         {call(ADD, 19), SORT, call(ADD, 19), SORT, call(ADD, 19), SORT, call(ADD, 19), SORT, call(ADD, 19), SORT,
          call(ADD, 8), SORT},
         {{19, 100, 1}, {19, 100, 1}, {19, 100, 1}, {19, 100, 1}, {19, 100, 1}, {8, 100, 1}},
         nullptr},
        {40, {fly + "(8)"}, {}, nullptr},
        {52, {call(ADD, 17), SORT}, {{17, 100, 1}}, [](const StructureRecord& r) { EXPECT_EQ(r.bayNumber, 1); }},
        {68, {}, {}, [](const StructureRecord& r) { EXPECT_EQ(partAction(r.slot, 0), 1); }},
        {69, {}, {}, [](const StructureRecord& r) { EXPECT_EQ(partAction(r.slot, 0), 2); }},
        {75, {peep + "(56)"}, {}, nullptr},
        {76, {peep + "(58)"}, {}, nullptr},
        {77, {peep + "(55)"}, {}, nullptr},
        {78, {fly + "(39)"}, {}, nullptr},  // the first mine failing ends the row
        {79, {fly + "(43)"}, {}, [](const StructureRecord& r) { EXPECT_EQ(r.unitIndex, 0); }},
        {87,
         [] {
             std::vector<std::string> c = {call(ADD, 19), SORT};
             for (int32_t i = 0; i < 20; ++i) c.insert(c.end(), {call(ADD, 7), SORT});
             return c;
         }(),
         [] {
             std::vector<std::vector<int32_t>> q = {{19, 10, 1}};
             for (int32_t i = 0; i < 20; ++i) q.push_back({7, 10, 1});
             return q;
         }(),
         nullptr},
        {100, {fly + "(30)"}, {}, nullptr},
        {104, {fly + "(12)"}, {}, nullptr},
        {113,
         {call("GameSession::postDroidRequest", 7), call(ADD, 7), SORT},
         {{7, 100, 1}},
         [](const StructureRecord& r) { EXPECT_EQ(r.cellDelay, 400); }},
        {126, {peep + "(66)"}, {}, nullptr},
        {129, {}, {}, [](const StructureRecord& r) {
             EXPECT_EQ(r.placementArg, 15);
             EXPECT_EQ(const_cast<StructureRecord&>(r).sprite.getProperty(PROP_ACTION), 4);
         }},
        {150, {}, {}, [](const StructureRecord& r) {
             EXPECT_EQ(r.placementArg, 15);
             EXPECT_EQ(partAction(r.slot, 0), 4);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        m_.clearAllRecords();
        m_.clearAnimObjects();
        gGameSession.reset();
        const StructureTypeDef* def = structureTypeDef(row.type);
        ASSERT_NE(def, nullptr);
        support::CallLog log;
        const int32_t slot = m_.createStructure(2, 240, 240, 0, row.type, def->footprint, 0, 4);
        ASSERT_NE(slot, 0) << "the structure stays when its unit cannot be made";
        EXPECT_EQ(madeCalls(log), row.calls);
        EXPECT_EQ(requestsOf(2), row.requests);
        for (const DroidRequest& q : gGameSession.players[2].droidRequests) {
            if (q.state != 0) {
                EXPECT_EQ(q.structure, slot);
            }
        }
        if (row.check) row.check(m_.records[slot]);
    }
}

TEST_F(SetUpTest, AUnitThatCannotBeMadeLeavesTheRestOfItsRowUndone) {
    // No unit can be created here: the robot's, peep's and fly's words,
    // the craft column and the actions after them stay as they were.
    const int32_t bioLab = World::create(31, 1, 240, 240);
    EXPECT_EQ(m_.records[bioLab].craftIndex, 0);
    EXPECT_EQ(World::part(bioLab, 0).sprite.held, 0) << "part 0 stays running";
    const int32_t repair = World::create(40, 1, 250, 240);
    EXPECT_NE(partAction(repair, 0), 3);
    const int32_t warehouse = World::create(11, 1, 260, 240);
    EXPECT_EQ(m_.records[warehouse].craftQueueHead, 0);
    const int32_t bunker = World::create(27, 1, 270, 240);
    EXPECT_EQ(m_.records[bunker].unitIndex, 0);
    // The extractor is remembered for its annex with or without its robot;
    // a mining plant forgets it.
    const int32_t extractor = World::create(2, 1, 280, 240);
    EXPECT_EQ(m_.lastExtractor, extractor);
    World::create(16, 1, 290, 240);
    EXPECT_EQ(m_.lastExtractor, 0);
}

TEST_F(SetUpTest, WordsOfTheirOwnAndTheAppearanceChosenWithTheBuild) {
    gGameSession.players[3].airReserve = 5;
    World::create(108, 3, 240, 240);
    EXPECT_EQ(gGameSession.players[3].airReserve, 30005);
    for (int32_t type : {98, 106}) EXPECT_EQ(m_.records[World::create(type, 1, 200, 200)].airlockState, 1) << type;
    for (int32_t type : {142, 144}) {
        const StructureRecord& r = m_.records[World::create(type, 2, 300, 300)];
        EXPECT_EQ(r.owner, 0) << type;
        EXPECT_EQ(r.ownerCopy, 2) << type;
    }
    for (int32_t type : {73, 115}) {
        m_.golfPassFlag = 0;
        World::create(type, 1, 260, 260);
        EXPECT_EQ(m_.golfPassFlag, 1u) << type;
    }
    // The decorative pieces take the action and frame of the build command.
    const StructureTypeDef* area = structureTypeDef(130);
    const int32_t piece = m_.createStructure(1, 220, 220, 0, 130, area->footprint, 0, 0, StructureAppearance{1, 2});
    EXPECT_EQ(partAction(piece, 0), 1);
    EXPECT_EQ(World::part(piece, 0).sprite.frame, 2);
    const int32_t plain = m_.createStructure(1, 224, 220, 0, 131, structureTypeDef(131)->footprint, 0, 0,
                                             StructureAppearance{1, 3});
    EXPECT_EQ(partAction(plain, 0), 0) << "131 takes the frame only";
    EXPECT_EQ(World::part(plain, 0).sprite.frame, 3);
}

TEST_F(SetUpTest, AWeaponCellOfAClusterBombAsksThroughAPlainRequest) {
    // Placed with its gun: the group's main structure is the last the map
    // created when the cells are made.
    support::CallLog log;
    const int32_t bomb = World::build(86, 1, 250, 250);
    ASSERT_NE(bomb, 0);
    EXPECT_EQ(log.count(call("GameSession::postDroidRequest", 7)), 0);
    EXPECT_EQ(log.count(call(ADD, 7)), 3);
    log.clear();
    const int32_t laser = World::build(83, 1, 260, 250);
    ASSERT_NE(laser, 0);
    EXPECT_EQ(log.count(call("GameSession::postDroidRequest", 7)), 2) << "an auto laser's two cells post";
}

}  // namespace
