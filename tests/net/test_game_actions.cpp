// The game actions a player's chores carry out at their due tick: builds,
// demolitions and their refunds, switches, structure settings, peep orders,
// the power list, the wage, trades and moves, and the pause they lift.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/game_mode.h"
#include "chore_world.h"
#include "flies/fly_pool.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/goods.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using support::SmallWorld;
using support::TEST_TYPE_A;
using support::TEST_TYPE_B;
using support::TEST_TYPE_C;
using support::testStructureType;

// A type with a build item of its own, its definition the test's.
constexpr int32_t TYPE_WITH_ITEM = 117;
constexpr int32_t TYPE_CORRIDOR = 93;
constexpr int32_t TYPE_AIRLOCK = 98;
constexpr int32_t TYPE_BRIDGE = 35;
constexpr int32_t TYPE_BRIDGE_SITE = 108;
// At 840, a tenth of the 8,400 that the refund divides by, a refund works out as a tenth of
// whatever is left of the 8,400, which keeps the expected values easy to follow by hand.
constexpr int32_t PRICE = 840;
constexpr int32_t FLY_FLOATING_NUMBER = 73;

// This and peep() dereference the lookup unchecked, so the slot must hold a record. Where a lookup
// may find nothing, as in the corridor test's ownerAt, structureAt is called directly and its
// result compared with null.
StructureRecord& structure(int32_t slot) { return *gStructureManager.structureAt(slot); }
PeepRecord& peep(int32_t slot) { return *gPeepManager.peepInSlot(slot); }
// Chores name a structure by slot and serial together. Tests read the serial here for a chore that
// should match and add 1 to it for a stale one.
uint32_t serialOf(int32_t slot) { return structure(slot).serial; }

// Counts every record that is not free, so a fly in another state, such as FLY_REMOVED, still
// counts. Tests compare the count before and after a chore, or expect an exact number in a fresh
// world.
int32_t liveFliesOfType(int32_t type) {
    int32_t n = 0;
    for (const FlyRecord& f : gFlyPool.records) n += f.state != FLY_FREE && f.typeCopy() == type ? 1 : 0;
    return n;
}

// The base of the tests below. TEST_TYPE_A and TEST_TYPE_B have the same size and price, but only
// the first is given a power use here, which is what the switching test tells apart. Tests add
// further types to the same table as they need them.
class GameActions : public ChoreWorld {
protected:
    void SetUp() override {
        ChoreWorld::SetUp();
        StructureTypeDef plain = testStructureType(2);
        plain.price = PRICE;
        plain.powerUse = 3;
        StructureTypeDef unpowered = testStructureType(2);
        unpowered.price = PRICE;
        types.add(TEST_TYPE_A, plain).add(TEST_TYPE_B, unpowered);
    }
    // A structure of the type for the owner, made at tick `born`.
    int32_t make(int32_t type, int32_t owner, int32_t x, int32_t y, int32_t born = 100) {
        int32_t slot = 0;
        world->placeStructure(x, y, type, owner, &slot);
        // A slot of 0 means that nothing was placed. The check cannot be an ASSERT, because those
        // return without a value and this helper returns the slot.
        EXPECT_NE(slot, 0);
        // Written after the placement, so that a test chooses the age itself: the refund goes by
        // the distance from this tick to the tick of the demolition.
        structure(slot).createdTick = static_cast<uint32_t>(born);
        return slot;
    }
    // Reads the serial at the moment of the call, so the chore matches the structure as it stands.
    // The result is 1 when the chore is carried out and 0 when it is refused. A test that needs an
    // older or wrong serial has to call run itself.
    int32_t demolish(int32_t slot, int32_t player = 1) {
        return run(CHORE_DEMOLISH_STRUCTURE, {static_cast<uint32_t>(slot), 50, serialOf(slot)}, player);
    }
};

TEST_F(GameActions, ADemolitionRefundsByTheStructuresAge) {
    struct Case {
        int32_t age;
        int32_t refund;
    };
    // With d the age less 400, the refund is (8400 - 3d/4) * price / 8400, in whole numbers. At d
    // = 4,200 that is 5250 * 840 / 8400 = 525. At d = 8,399, 3d/4 rounds down to 6,299 and 2101 *
    // 840 / 8400 gives 210, the same as the flat quarter that follows, so the change to the
    // quarter makes no jump.
    const Case cases[] = {
        {0, PRICE},
        {399, PRICE},
        {400, PRICE},                                    // d = 0
        {400 + 4200, (8400 - 3150) * PRICE / 8400},      // d = 4,200
        {400 + 8399, (8400 - 6299) * PRICE / 8400},      // the last tick before a quarter
        {400 + 8400, PRICE / 4},
        {400 + 50000, PRICE / 4},
    };
    int32_t x = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        // Set anew for each case, so that every age counts from the same tick whatever the case
        // before did to the clock.
        gGameMode.gameTick = 100000;
        const int32_t s = make(TEST_TYPE_A, 1, x, 200, 100000 - c.age);
        // The structure of the last case is only marked as doomed, so the next one goes on fresh
        // ground four tiles on.
        x += 4;
        // Taken after the structure is made, so that the difference below is the refund alone and
        // not a cost of placing it.
        const int32_t credits = gGameSession.players[1].credits;
        const int32_t flies = liveFliesOfType(FLY_FLOATING_NUMBER);
        EXPECT_EQ(demolish(s), 1);
        EXPECT_EQ(gGameSession.players[1].credits - credits, c.refund);
        EXPECT_EQ(structure(s).state, STRUCTURE_DOOMED);
        // The refund rises as a number from the structure, on every machine.
        EXPECT_EQ(liveFliesOfType(FLY_FLOATING_NUMBER), flies + 1);
    }
}

TEST_F(GameActions, CorridorsAndTheEditorRefundNothingButAreDemolished) {
    types.add(TYPE_CORRIDOR, testStructureType(1));
    const int32_t corridor = make(TYPE_CORRIDOR, 1, 200, 200);
    const int32_t credits = gGameSession.players[1].credits;
    EXPECT_EQ(demolish(corridor), 1);
    EXPECT_EQ(structure(corridor).state, STRUCTURE_DOOMED);
    // State 12 is the editor. The next structure is of a type with a price, which in a game would
    // bring at least a quarter, 210, so here it is the state that withholds the refund.
    gGameMode.state = 12;
    const int32_t edited = make(TEST_TYPE_A, 1, 210, 200);
    EXPECT_EQ(demolish(edited), 1);
    EXPECT_EQ(structure(edited).state, STRUCTURE_DOOMED);
    // The credits were read before the first demolition, so this one comparison covers both the
    // corridor and the structure in the editor.
    EXPECT_EQ(gGameSession.players[1].credits, credits);
    EXPECT_EQ(liveFliesOfType(FLY_FLOATING_NUMBER), 0);
}

TEST_F(GameActions, ADemolitionTakesTheLiveHostAndSparesBridgesProtectedTypesAndTheDoomed) {
    types.add(TYPE_BRIDGE, testStructureType(2)).add(TYPE_BRIDGE_SITE, testStructureType(2));
    const int32_t host = make(TEST_TYPE_B, 1, 200, 200);
    const int32_t hosted = make(TEST_TYPE_A, 1, 210, 200);
    // The link to a host is a slot and a serial. Both have to match a live structure before the
    // host is taken in place of the structure that the chore names.
    structure(hosted).hostStructure = static_cast<int16_t>(host);
    structure(hosted).hostStructureSerial = serialOf(host);
    EXPECT_EQ(demolish(hosted), 1);
    EXPECT_EQ(structure(host).state, STRUCTURE_DOOMED) << "the host goes instead";
    EXPECT_NE(structure(hosted).state, STRUCTURE_DOOMED);

    // A host whose serial has changed does not stand for it.
    const int32_t alone = make(TEST_TYPE_A, 1, 220, 200);
    // The slot given is that of a structure still standing, as its host went in its place above.
    // Only the serial, one too high, breaks the link, so the structure named is demolished itself.
    structure(alone).hostStructure = static_cast<int16_t>(hosted);
    structure(alone).hostStructureSerial = serialOf(hosted) + 1;
    EXPECT_EQ(demolish(alone), 1);
    EXPECT_EQ(structure(alone).state, STRUCTURE_DOOMED);

    for (int32_t type : {TYPE_BRIDGE, TYPE_BRIDGE_SITE}) {
        // The two types stand five tiles apart because neither goes away: a second one on the same
        // spot would meet the first.
        const int32_t kept = make(type, 1, 230, 210 + (type == TYPE_BRIDGE ? 0 : 5));
        EXPECT_EQ(demolish(kept), 0) << type;
        EXPECT_NE(structure(kept).state, STRUCTURE_DOOMED) << type;
    }

    // Already being destroyed: a second chore (a held delete drag, or the
    // peer's) pays nothing more.
    const int32_t twice = make(TEST_TYPE_A, 1, 240, 200);
    // Kept from before the first demolition, since a second chore already on its way would carry
    // this serial too.
    const uint32_t serial = serialOf(twice);
    EXPECT_EQ(demolish(twice), 1);
    // Read after the first refund has been paid, so the comparison below shows only what the
    // second chore does.
    const int32_t credits = gGameSession.players[1].credits;
    EXPECT_EQ(run(CHORE_DEMOLISH_STRUCTURE, {static_cast<uint32_t>(twice), 50, serial}), 0);
    EXPECT_EQ(gGameSession.players[1].credits, credits);
}

TEST_F(GameActions, WhileTheTutorialRunsItsProtectedTypesCorridorsAndAirlocksStay) {
    // This type is held by its tutorialProtected flag. The corridor and the airlock are added
    // without setting it, so they are held by their type numbers.
    StructureTypeDef guarded = testStructureType(2);
    guarded.tutorialProtected = 1;
    types.add(TEST_TYPE_C, guarded).add(TYPE_CORRIDOR, testStructureType(1)).add(TYPE_AIRLOCK, testStructureType(2));
    gGameMode.tutorialRunning = 1;
    const int32_t kept[] = {make(TEST_TYPE_C, 1, 200, 200), make(TYPE_CORRIDOR, 1, 210, 200),
                            make(TYPE_AIRLOCK, 1, 220, 200)};
    for (int32_t s : kept) {
        EXPECT_EQ(demolish(s), 0) << structure(s).type();
        EXPECT_NE(structure(s).state, STRUCTURE_DOOMED);
    }
    // An ordinary type still goes while the tutorial runs, so the refusals above come from the
    // protection and not from a general stop on demolitions.
    EXPECT_EQ(demolish(make(TEST_TYPE_A, 1, 230, 200)), 1);
    gGameMode.tutorialRunning = 0;
    // The structure refused before is accepted once the tutorial ends, with nothing else changed.
    EXPECT_EQ(demolish(kept[0]), 1);
}

TEST_F(GameActions, TheRefundFlyRisesOnEveryMachineAlike) {
    // The same demolition by player 1, run where the local player is 1 and
    // where it is 2.
    std::string seen[2];
    for (int32_t local : {1, 2}) {
        // The framework calls SetUp once per test, so the second pass calls it by hand to start
        // from the same world as the first. Without that, the two results would differ by what the
        // first pass left behind.
        SetUp();
        MultiplayerManager& m = gMultiplayerManager;
        // All ids are cleared first, so that the local player's slot is the one in use, whichever
        // player that is in this pass.
        for (int32_t& id : m.networkIds) id = -1;
        m.networkIds[local] = 1;
        m.localPlayer = local;
        const int32_t s = make(TEST_TYPE_A, 1, 200, 200);
        EXPECT_EQ(demolish(s), 1);
        EXPECT_EQ(liveFliesOfType(FLY_FLOATING_NUMBER), 1);
        seen[local - 1] = blocks();
    }
    // The demolition is player 1's in both passes, so a result that depended on who is looking,
    // such as a fly made only for the issuer, would show as a difference here.
    EXPECT_EQ(seen[0], seen[1]);
}

// The middle word is the wanted state, 0 off and 1 on, not a toggle. The structure without a power
// use refuses the chore and stays switched on.
TEST_F(GameActions, OnlyAStructureThatDrawsPowerIsSwitched) {
    const int32_t powered = make(TEST_TYPE_A, 1, 200, 200);
    const int32_t plain = make(TEST_TYPE_B, 1, 210, 200);
    EXPECT_EQ(run(CHORE_SWITCH_STRUCTURE, {static_cast<uint32_t>(powered), 0, serialOf(powered)}), 1);
    EXPECT_EQ(structure(powered).switchedOn, 0);
    EXPECT_EQ(run(CHORE_SWITCH_STRUCTURE, {static_cast<uint32_t>(powered), 1, serialOf(powered)}), 1);
    EXPECT_EQ(structure(powered).switchedOn, 1);
    EXPECT_EQ(run(CHORE_SWITCH_STRUCTURE, {static_cast<uint32_t>(plain), 0, serialOf(plain)}), 0);
    EXPECT_EQ(structure(plain).switchedOn, 1);
}

TEST_F(GameActions, StructureSettingsGiveTheirOrdersToTheStructure) {
    const int32_t s = make(TEST_TYPE_A, 1, 200, 200);
    StructureRecord& r = structure(s);
    const uint32_t serial = serialOf(s);
    // This chore's words begin with the operation, and the slot comes second, unlike the
    // demolition and the switch, where the slot comes first.
    auto setting = [&](uint32_t op, uint32_t value) {
        return run(CHORE_STRUCTURE_SETTING, {op, static_cast<uint32_t>(s), serial, value});
    };
    // 1: the robot order goes, with its block and order words; an order
    // the plant had taken is free again.
    RobotOrder& order = gGameSession.tail.robotOrders[1][3];
    order = {static_cast<uint16_t>(s), 0, serial, 4, static_cast<uint16_t>(s), serial};
    for (uint16_t& g : r.goods) g = 7;
    r.recipe = 4;
    r.orderTotal = 2;
    r.inputsMissing = 1;
    EXPECT_EQ(setting(1, 0), 1);
    for (uint16_t g : r.goods) EXPECT_EQ(g, 0);
    EXPECT_EQ(r.recipe, 0);
    EXPECT_EQ(r.orderTotal, 0);
    EXPECT_EQ(r.inputsMissing, 0);
    EXPECT_EQ(order.plant, 0);
    EXPECT_EQ(order.recipe, 4) << "the order itself stays for another plant";
    // 2-4: the order state and value, the setting word.
    EXPECT_EQ(setting(2, 70000), 1);
    EXPECT_EQ(r.orderState, 2);
    EXPECT_EQ(r.orderValue, 70000);
    EXPECT_EQ(setting(3, 0x12345), 1);
    EXPECT_EQ(r.settingWord, 0x2345);
    EXPECT_EQ(setting(4, 9), 1);
    EXPECT_EQ(r.settingWord, 9);
    // 5: a target tile with its mark; a slot off the map does nothing.
    const int32_t tile = MapView::tileToSlot(230, 240);
    EXPECT_EQ(setting(5, static_cast<uint32_t>(tile)), 1);
    EXPECT_EQ(r.workPointX, 230);
    EXPECT_EQ(r.workPointY, 240);
    int32_t marks = 0;
    for (const FlyRecord& f : gFlyPool.records) {
        // The mark is a fly of type 74. It is tied to its structure by slot and serial, and one
        // accepted target must make exactly one of them.
        if (f.state == FLY_FREE || f.typeCopy() != 74) continue;
        ++marks;
        EXPECT_EQ(f.homeSlot, s);
        EXPECT_EQ(f.homeSerial, serial);
        EXPECT_EQ(f.tileX, 230);
        EXPECT_EQ(f.tileY, 240);
    }
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(setting(5, 0), 0);
    // The count itself is the first slot past the end of the map. After both refusals the target
    // set before must still stand.
    EXPECT_EQ(setting(5, static_cast<uint32_t>(MAP_TILE_COUNT)), 0);
    EXPECT_EQ(r.workPointX, 230);
    // 6: the target cleared.
    EXPECT_EQ(setting(6, 0), 1);
    EXPECT_EQ(r.workPointX, 0);
    EXPECT_EQ(r.workPointY, 0);
    // Operations the table does not know do nothing.
    EXPECT_EQ(setting(8, 0), 0);
    EXPECT_EQ(setting(0, 0), 0);
}

TEST_F(GameActions, AnIdleRoboticsPlantStartsTheRecipeItIsSet) {
    constexpr int32_t TYPE_ROBOTICS_PLANT = 33;
    constexpr uint32_t RECIPE_HOVER_MINES = 12;
    const StructureTypeDef* def = structureTypeDef(TYPE_ROBOTICS_PLANT);
    ASSERT_NE(def, nullptr);
    // Unlike most tests here, this one uses the game's own definition of the type, as the recipes
    // belong to the real plant. Hence the check above that the definition is there.
    const int32_t plant = SmallWorld::create(TYPE_ROBOTICS_PLANT, 1, 200, 200);
    ASSERT_NE(plant, 0);
    // The hover mines need no order of a building.
    EXPECT_EQ(run(CHORE_STRUCTURE_SETTING, {7, static_cast<uint32_t>(plant), serialOf(plant), RECIPE_HOVER_MINES}), 1);
    EXPECT_EQ(structure(plant).recipe, static_cast<int16_t>(RECIPE_HOVER_MINES));
    // Busy now: another recipe changes nothing.
    EXPECT_EQ(run(CHORE_STRUCTURE_SETTING, {7, static_cast<uint32_t>(plant), serialOf(plant), 1}), 1);
    EXPECT_EQ(structure(plant).recipe, static_cast<int16_t>(RECIPE_HOVER_MINES));
}

class PeepOrders : public GameActions {
protected:
    void SetUp() override {
        GameActions::SetUp();
        colonist = SmallWorld::placePeep(1, 250, 250);
        ASSERT_NE(colonist, 0);
        building = make(TEST_TYPE_A, 1, 240, 240);
    }
    // What a and b mean depends on the mode: a job and its structure for 0, an order code and its
    // structure for 1, a tile's x and y for 2. The colonist's serial is read at each call.
    int32_t order(uint32_t mode, uint32_t a, uint32_t b, uint32_t parameter = 0) {
        return run(CHORE_ORDER_PEEP,
                   {mode, a, b, static_cast<uint32_t>(colonist), parameter, peep(colonist).serial});
    }
    int32_t colonist = 0;
    int32_t building = 0;
};

TEST_F(PeepOrders, AJobAPendingOrderOrAWalkEachClearTheOrderHold) {
    PeepRecord& p = peep(colonist);
    // The hold is set again before each mode, so that each one is shown to clear it by itself.
    p.orderHold = 1;
    EXPECT_EQ(order(0, 5, static_cast<uint32_t>(building)), 1);
    EXPECT_EQ(p.jobStack[0], 5);
    EXPECT_EQ(p.jobStructures[0], building);
    EXPECT_EQ(p.orderHold, 0);

    // Training (10) and courses (22) take the job parameter first.
    for (uint32_t job : {10u, 22u}) {
        p.jobParameter = 0;
        EXPECT_EQ(order(0, job, static_cast<uint32_t>(building), 140 + job), 1);
        EXPECT_EQ(p.jobParameter, 140 + job);
    }
    p.jobParameter = 0;
    EXPECT_EQ(order(0, 5, static_cast<uint32_t>(building), 77), 1);
    EXPECT_EQ(p.jobParameter, 0) << "other jobs leave it";

    p.orderHold = 1;
    EXPECT_EQ(order(1, 30, static_cast<uint32_t>(building)), 1);
    EXPECT_EQ(p.pendingOrderCode, 30);
    EXPECT_EQ(p.orderHold, 0);

    p.orderHold = 1;
    EXPECT_EQ(order(2, 260, 255), 1);
    // A walk has no structure, so the structure field holds a marker instead and the tile is read
    // through the two accessors.
    EXPECT_EQ(p.pendingOrderStructure, ORDER_WALK_TO_TILE);
    EXPECT_EQ(p.walkOrderTileX(), 260u);
    EXPECT_EQ(p.walkOrderTileY(), 255u);
    EXPECT_EQ(p.orderHold, 0);

    // A mode the chore does not know, a tile off the map, another player's
    // building: nothing, and the hold stays.
    p.orderHold = 1;
    EXPECT_EQ(order(3, 260, 255), 0);
    EXPECT_EQ(order(2, 2, 2), 0);
    const int32_t theirs = make(TEST_TYPE_A, 2, 280, 280);
    EXPECT_EQ(order(0, 5, static_cast<uint32_t>(theirs)), 0);
    EXPECT_EQ(p.orderHold, 1);
}

TEST_F(GameActions, ChoresThatActWhileThePauseHoldsLiftItForAFewTicks) {
    const int32_t item = structureTypeToItemId(TYPE_WITH_ITEM);
    types.add(TYPE_WITH_ITEM, testStructureType(3));
    const int32_t colonist = SmallWorld::placePeep(1, 250, 250);
    struct Case {
        const char* what;
        // Held as a function so that the chore is issued inside the loop, after the pause has been
        // set, and not while the table is being built.
        std::function<int32_t()> chore;
        uint32_t countdown;
    };
    const Case cases[] = {
        {"build", [&] { return run(CHORE_BUILD_STRUCTURE, {200, 200, static_cast<uint32_t>(item), 3, 0, 0}); }, 3},
        {"demolish", [&] { return demolish(make(TEST_TYPE_A, 1, 210, 210)); }, 2},
        {"order", [&] {
             return run(CHORE_ORDER_PEEP, {2, 255, 255, static_cast<uint32_t>(colonist), 0, peep(colonist).serial});
         }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gGameMode.paused = 1;
        gGameMode.pauseCountdown = 0;
        // Compared with 0 and not with 1, because a build returns the slot of the new structure.
        EXPECT_NE(c.chore(), 0);
        EXPECT_EQ(gGameMode.paused, 0);
        EXPECT_EQ(gGameMode.pauseCountdown, c.countdown);
    }
    // A refused chore lifts nothing.
    gGameMode.paused = 1;
    gGameMode.pauseCountdown = 0;
    // Player 1 asks for player 2's structure. The ownership check refuses it, and a refusal must
    // leave both the pause and its countdown alone.
    EXPECT_EQ(demolish(make(TEST_TYPE_A, 2, 230, 230)), 0);
    EXPECT_EQ(gGameMode.paused, 1);
    EXPECT_EQ(gGameMode.pauseCountdown, 0u);
}

TEST_F(GameActions, ABuildTakesTheStyleWordAsTheAppearanceAndPaysAtItsTick) {
    types.add(TYPE_WITH_ITEM, testStructureType(3));
    const int32_t item = structureTypeToItemId(TYPE_WITH_ITEM);
    const int32_t credits = gGameSession.players[2].credits;
    const int32_t slot =
        run(CHORE_BUILD_STRUCTURE, {200, 200, static_cast<uint32_t>(item), 3, 4, (5u << 4) | 9u}, 2);
    // The result is the new structure's slot, and 0 stands for a refused build.
    ASSERT_NE(slot, 0);
    EXPECT_EQ(structure(slot).owner, 2);
    EXPECT_EQ(structure(slot).buildItemId, item);
    EXPECT_EQ(structure(slot).placementArg, 4);
    EXPECT_LE(gGameSession.players[2].credits, credits);
    // A variant above 15 and a tile off the map are refused before the grid.
    EXPECT_EQ(run(CHORE_BUILD_STRUCTURE, {220, 200, static_cast<uint32_t>(item), 3, 16, 0}), 0);
    EXPECT_EQ(run(CHORE_BUILD_STRUCTURE, {700, 200, static_cast<uint32_t>(item), 3, 0, 0}), 0);
}

TEST_F(GameActions, ATickChoreBuildsAsTheDirectCallWouldAndIsNeitherQueuedNorSent) {
    types.add(TYPE_WITH_ITEM, testStructureType(3));
    const int32_t item = structureTypeToItemId(TYPE_WITH_ITEM);
    gGameSession.players[1].credits = 5000;
    const std::string start = blocks();
    const int32_t direct = gMapGrid.buildStructure(1, 200, 200, item, 3, 0, 0, 0, 0);
    ASSERT_NE(direct, 0);
    const std::string byCall = blocks();

    SetUp();
    types.add(TYPE_WITH_ITEM, testStructureType(3));
    gGameSession.players[1].credits = 5000;
    // The comparison at the end means something only if both builds begin from the same state, so
    // the test stops here if they do not.
    ASSERT_EQ(blocks(), start);
    MultiplayerManager& m = gMultiplayerManager;
    const uint32_t words[] = {200, 200, static_cast<uint32_t>(item), 3, 0, 0};
    // A tick chore takes its words straight from choreArgs, so they have to be in place before
    // runTickChore is called.
    for (int32_t i = 0; i < 6; ++i) m.choreArgs[i] = words[i];
    int32_t slot = 0;
    {
        // The scope marks the code as running within the world tick and ends with the block,
        // before the checks.
        const WorldTickScope inTick;
        slot = m.runTickChore(CHORE_BUILD_STRUCTURE, 1);
    }
    EXPECT_EQ(slot, direct);
    EXPECT_EQ(blocks(), byCall);
    // The index is still 0 and the slots are all free, so the chore ran at once without passing
    // through the ring.
    EXPECT_EQ(m.choreWriteIndex(), 0);
    for (const ChoreSlot& s : m.ring) EXPECT_EQ(s.state, CHORE_SLOT_FREE);
    // The same checks: a build the player cannot pay is refused.
    gGameSession.players[1].credits = 0;
    {
        const WorldTickScope inTick;
        EXPECT_EQ(m.runTickChore(CHORE_BUILD_STRUCTURE, 1), 0);
    }
}

TEST_F(GameActions, ThePowerListSwapsOnlyWithinItsNineEntries) {
    PlayerRecord& p = gGameSession.players[1];
    auto reset = [&] {
        for (uint16_t i = 0; i < 9; ++i) p.powerPriority[i] = static_cast<uint16_t>(i);
        // A marker in the field after the list. A swap that ran past the ninth entry would
        // overwrite it.
        p.classPower[0] = 0xBEEF;
    };
    struct Case {
        uint32_t position;
        int32_t first;  // the entries swapped, -1 none
    };
    // Positions 1 to 8 swap an entry with the one before it: 8 swaps entries 7 and 8. Positions 10
    // to 17 swap the pair starting at the position less 10: 17 also swaps 7 and 8. The values 0,
    // 9, 18 and 65535 have no pair within the list and are refused.
    const Case cases[] = {{1, 0}, {8, 7}, {9, -1}, {10, 0}, {17, 7}, {18, -1}, {0, -1}, {65535, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        reset();
        // Cleared for each case, since only an accepted swap may mark the player's power for a new
        // count.
        gStructureManager.powerDirty[1] = 0;
        EXPECT_EQ(run(CHORE_SWAP_LIST_ENTRIES, {c.position, 1}), c.first >= 0 ? 1 : 0);
        for (int32_t i = 0; i < 9; ++i) {
            int32_t expected = i;
            if (c.first >= 0 && i == c.first) expected = i + 1;
            if (c.first >= 0 && i == c.first + 1) expected = i - 1;
            EXPECT_EQ(p.powerPriority[i], expected) << i;
        }
        EXPECT_EQ(p.classPower[0], 0xBEEF) << "the next field is never touched";
        EXPECT_EQ(gStructureManager.powerDirty[1], c.first >= 0 ? 1u : 0u);
    }
}

TEST_F(GameActions, APlayerSetsItsOwnWageAndNoOneElses) {
    EXPECT_EQ(run(CHORE_SET_PLAYER_VALUE, {1, 7}), 1);
    EXPECT_EQ(gGameSession.players[1].wageRate, 7);
    // The first word names the player whose wage is set. It is not the issuer here, so the chore
    // is refused and the wage keeps its starting 0.
    EXPECT_EQ(run(CHORE_SET_PLAYER_VALUE, {2, 9}, 1), 0);
    EXPECT_EQ(gGameSession.players[2].wageRate, 0);
    // In the editor any player's.
    gGameMode.state = 12;
    EXPECT_EQ(run(CHORE_SET_PLAYER_VALUE, {2, 9}, 1), 1);
    EXPECT_EQ(gGameSession.players[2].wageRate, 9);
}

TEST_F(GameActions, GoodsWithoutPaymentComeOnlyFromTheWorldTicksOwnCode) {
    constexpr uint32_t KIND = 3;
    const uint32_t load = static_cast<uint32_t>(goodsKindRow(KIND).unitsPerLoad);
    // A load of 0 would turn the purchase of a full load below into a purchase of nothing, which
    // is refused.
    ASSERT_GT(load, 0u);
    // A player buys up to one load and sells; an order without payment is
    // refused from the interface and the wire.
    EXPECT_EQ(run(CHORE_TRADE_GOODS, {1, 1, KIND, load}), 1);
    EXPECT_EQ(run(CHORE_TRADE_GOODS, {1, 1, KIND, load + 1}), 0);
    EXPECT_EQ(run(CHORE_TRADE_GOODS, {1, 1, KIND, 0}), 0);
    EXPECT_EQ(run(CHORE_TRADE_GOODS, {0, 1, KIND, 0}), 1);
    EXPECT_EQ(run(CHORE_TRADE_GOODS, {3, 1, KIND, 1}), 0);
    EXPECT_EQ(fromPeer(CHORE_TRADE_GOODS, {3, 2, KIND, 1}), 0);
    leaveSession();
    // Another player's trades and unknown kinds.
    EXPECT_EQ(run(CHORE_TRADE_GOODS, {1, 2, KIND, 1}, 1), 0);
    EXPECT_EQ(run(CHORE_TRADE_GOODS, {1, 1, 35, 1}), 0);
    // A mission's gift, at most ten at a time.
    MultiplayerManager& m = gMultiplayerManager;
    // The scope lasts to the end of the test, so it has to open after the refusals above, which
    // are about orders from outside the world tick.
    const WorldTickScope inTick;
    for (uint32_t n : {10u, 11u}) {
        const uint32_t words[] = {3, 1, KIND, n};
        for (int32_t i = 0; i < 4; ++i) m.choreArgs[i] = words[i];
        EXPECT_EQ(m.runTickChore(CHORE_TRADE_GOODS, 1), n <= 10 ? 1 : 0) << n;
    }
}

TEST_F(GameActions, AFlyLeavesOnlyWithItsSerial) {
    world->flyLine(21, 1, 260, 260);
    const int32_t fly = world->lastFlies()[0];
    ASSERT_NE(fly, 0);
    const uint32_t serial = gFlyPool.records[fly].serial;
    // The refusals come first, while the fly is still there: a wrong serial, then a state word of
    // 0. Only the state word 1 with the right serial removes it.
    EXPECT_EQ(run(CHORE_SET_FLY_STATE, {1, static_cast<uint32_t>(fly), serial + 1}), 0);
    EXPECT_EQ(run(CHORE_SET_FLY_STATE, {0, static_cast<uint32_t>(fly), serial}), 0);
    EXPECT_NE(gFlyPool.records[fly].state, FLY_REMOVED);
    EXPECT_EQ(run(CHORE_SET_FLY_STATE, {1, static_cast<uint32_t>(fly), serial}), 1);
    EXPECT_EQ(gFlyPool.records[fly].state, FLY_REMOVED);
}

// A floor of player 1 with a piece standing on it.
class Moves : public GameActions {
protected:
    void SetUp() override {
        GameActions::SetUp();
        StructureTypeDef floorDef = testStructureType(20, 1);
        floorDef.isFloor = 1;
        StructureTypeDef pieceDef = testStructureType(2);
        pieceDef.isInterior = 1;
        types.add(TEST_TYPE_C, floorDef).add(support::TEST_TYPE_D, pieceDef);
        // The floor goes down before the piece that stands on it. The second floor belongs to
        // player 2 and serves as a place where the piece would fit but may not go.
        world->placeStructure(200, 200, TEST_TYPE_C, 1, &floor).placeStructure(202, 202, support::TEST_TYPE_D, 1, &piece);
        world->placeStructure(240, 200, TEST_TYPE_C, 2, &theirFloor);
        ASSERT_NE(piece, 0);
    }
    int32_t move(int32_t slot, uint32_t serial, uint32_t x, uint32_t y, int32_t player = 1) {
        return run(CHORE_MOVE_STRUCTURE, {static_cast<uint32_t>(slot), serial, x, y}, player);
    }
    int32_t floor = 0;
    int32_t piece = 0;
    int32_t theirFloor = 0;
};

TEST_F(Moves, APieceMovesWhereItFitsOnItsOwnersFloor) {
    const uint32_t serial = serialOf(piece);
    EXPECT_EQ(move(piece, serial + 1, 210, 210), 0) << "a stale serial";
    EXPECT_EQ(move(piece, serial, 210, 210, 2), 0) << "another player's";
    EXPECT_EQ(move(piece, serial, 198, 210), 0) << "half off the floor";
    EXPECT_EQ(move(piece, serial, 242, 202), 0) << "on another player's floor";
    EXPECT_EQ(move(floor, serialOf(floor), 260, 260), 0) << "a floor is no piece";
    // All the refusals above must have left the piece where it was placed.
    EXPECT_EQ(structure(piece).tileX, 202);
    gGameMode.paused = 1;
    EXPECT_EQ(move(piece, serial, 210, 212), 1);
    EXPECT_EQ(structure(piece).tileX, 210);
    EXPECT_EQ(structure(piece).tileY, 212);
    // The far corner of the two by two piece now at (210, 212), which shows that the map's index
    // follows the whole footprint and not just the first tile.
    EXPECT_EQ(gMapGrid.structureIndex[MapView::tileToSlot(211, 213)], piece);
    EXPECT_EQ(gGameMode.pauseCountdown, 2u);
    // A unit on it holds it where it is.
    ASSERT_NE(SmallWorld::placePeep(1, 210, 212), 0);
    EXPECT_EQ(move(piece, serial, 204, 204), 0);
}

}  // namespace

namespace {

TEST_F(GameActions, ACorridorLineIsLaidInAGameAndASessionForItsPlayerAndPaidByThePiece) {
    types.add(TYPE_CORRIDOR, support::testCorridorType());
    // Gives the owner of the corridor on a tile, or 0 if the tile has no structure or one of
    // another type.
    auto ownerAt = [](int32_t x, int32_t y) {
        const StructureRecord* r = gStructureManager.structureAt(gMapGrid.structureIndex[MapView::tileToSlot(x, y)]);
        return r != nullptr && r->type() == TYPE_CORRIDOR ? static_cast<int32_t>(r->owner) : 0;
    };
    const int32_t credits = gGameSession.players[2].credits;
    // The last word travels as two signed bytes, so 0xFFFF arrives as -1. The line runs from (200,
    // 200) to (210, 200).
    EXPECT_EQ(run(CHORE_BUILD_CORRIDOR_LINE, {200, 200, 210, 200, 200, 0xFFFF}, 2), 1);
    for (int32_t x = 200; x < 210; ++x) EXPECT_EQ(ownerAt(x, 200), 2) << x;
    EXPECT_LT(gGameSession.players[2].credits, credits);
    EXPECT_EQ(issueHere(CHORE_BUILD_CORRIDOR_LINE, {200, 220, 206, 220, 200, 0}, 1), 1);
    EXPECT_EQ(ownerAt(203, 220), 1);
    leaveSession();
    // The second end is on the map, so one bad end is enough to refuse the whole line.
    EXPECT_EQ(run(CHORE_BUILD_CORRIDOR_LINE, {2, 2, 206, 230, 200, 0}, 1), 0) << "an end off the diamond";
}

}  // namespace
