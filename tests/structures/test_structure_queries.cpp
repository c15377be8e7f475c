// The questions asked of the structure manager over a fixture of a few
// structures in every state, the condition statistics and the missions'
// bulk changes.
#include <functional>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "structure_test.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/tile_flags.h"

namespace {

// The fixture's world: building on it changes the grid without starting
// a fresh one (constructing a SmallWorld resets the game).
support::SmallWorld* gWorld = nullptr;

// The helpers are static because the case functions capture nothing and so have no fixture object
// to call them on. They reach the world through gWorld and the records through the global manager.
class StructureQueryTest : public StructureTest {
protected:
    // The constructor body runs after world_ has been built, so the pointer names a finished
    // object. Each test gets a fixture of its own and sets the pointer anew.
    StructureQueryTest() { gWorld = &world_; }
    support::SmallWorld world_;

    // A live, operating structure with its centre worked out.
    static StructureRecord& put(int32_t slot, int32_t type, int32_t owner, int32_t x, int32_t y) {
        return putOperating(*gWorld, slot, type, owner, x, y);
    }
    // Part k of the structure is a live place; `user` sits in it.
    static void place(int32_t slot, int32_t k, int32_t user = 0) {
        StructureRecord& r = gStructureManager.records[slot];
        // Every slot gets ten object numbers, so slot 2 with part 0 uses object 21. k must stay
        // below 10: slot 2 with part 10 would be object 31, which belongs to part 0 of slot 3.
        const int32_t object = slot * 10 + k + 1;
        AnimObject& o = gStructureManager.animObjects[object];
        // The serial comes from the object number, so no two places share one and none is 0. The
        // record gets the same value below, which is what makes the part valid.
        o.serial = 0x50000u + static_cast<uint32_t>(object);
        o.userSlot = static_cast<uint16_t>(user);
        r.partIndex[k] = static_cast<uint16_t>(object);
        r.partSerial[k] = o.serial;
    }
    // An eating place's food counter (type 19) with servings, as link entry 1.
    static void counter(int32_t slot, int32_t counterSlot, int32_t servings) {
        // The counter takes its owner from the eating place, so that one must be put first. Its
        // column depends on its slot, which keeps several counters on different tiles.
        StructureRecord& c = put(counterSlot, 19, gStructureManager.records[slot].owner, 20 + counterSlot, 20);
        c.stockCount = static_cast<int16_t>(servings);
        gStructureManager.records[slot].linkSlots[1] = static_cast<uint16_t>(counterSlot);
        // The link holds only while this serial equals the counter's own; a case can make the link
        // stale by changing either one.
        gStructureManager.records[slot].linkSerials[1] = c.serial;
    }
    // Places a peep of kind 1, for player 1 unless told otherwise, and returns its slot.
    static int32_t peepAt(int32_t x, int32_t y, int32_t owner = 1) { return World::placePeep(1, x, y, owner); }
};

// Each case builds its own small set of structures, usually with one near miss for each condition
// the query tests, so that dropping a condition changes the answer.
TEST_F(StructureQueryTest, QueriesOverStructuresInEveryState) {
    struct Case {
        std::string name;
        std::function<void(StructureManager&)> run;
    };
    const std::vector<Case> cases = {
        {"first of a type: live counts, new included, being destroyed and free not",
         [](StructureManager& m) {
             put(3, 50, 1, 100, 100).state = STRUCTURE_DOOMED;
             put(4, 50, 2, 110, 100);
             put(5, 50, 1, 120, 100).state = STRUCTURE_NEW;
             put(6, 50, 1, 130, 100);
             // Slot 3 is doomed, so the new structure in slot 5 comes before the active one in
             // slot 6.
             EXPECT_EQ(m.findFirstOfType(1, 50), 5);
             EXPECT_EQ(m.findFirstOfEitherType(2, 51, 50), 4);
             EXPECT_EQ(m.findFirstOfType(3, 50), 0);
         }},
        {"the bridge cache wins over a lower slot, but not a cached bridge being destroyed",
         [](StructureManager& m) {
             // Slot 2 is what a plain scan would return, so 9 can only come from the cache.
             put(2, 35, 1, 100, 100);
             put(9, 35, 1, 150, 100);
             gGameSession.players[1].bridgeCacheSlot = 9;
             gGameSession.players[1].bridgeCacheSerial = m.records[9].serial;
             EXPECT_EQ(m.findFirstOfType(1, 35), 9);
             // The cached serial still matches after this; only the state turns the cache down,
             // and the scan then finds slot 2.
             m.records[9].state = STRUCTURE_DOOMED;
             EXPECT_EQ(m.findFirstOfType(1, 35), 2);
         }},
        {"medical bays: ready, to charge and counted; a free cryo unit",
         [](StructureManager& m) {
             put(2, 52, 1, 100, 100).charge = 1000;  // charged, but its place is taken
             place(2, 0, 7);
             // 999 is one short of the full charge of 1000, so this bay is still to be charged.
             put(3, 52, 1, 110, 100).charge = 999;
             place(3, 0);
             put(4, 52, 1, 120, 100).charge = 1000;
             place(4, 0);
             put(5, 52, 1, 130, 100).charge = 1000;
             // Charged and with a free place, this bay is passed over as ready only because of its
             // damage.
             m.records[5].damage = 100;
             place(5, 0);
             EXPECT_EQ(m.findReadyMedicalBay(1), 4);
             EXPECT_EQ(m.findMedicalBayToCharge(1), 3);
             // Slots 2, 4 and 5 hold the full 1000, which makes three; slot 3 is one short.
             EXPECT_EQ(m.countChargedMedicalBays(1), 3) << "damage and places do not matter to the count";
             put(6, 119, 1, 140, 100);
             // A cryo unit needs a place that exists, unlike a shower, which is accepted when its
             // place was never made.
             EXPECT_EQ(m.findFreeCryoUnit(1), 0) << "no part 0";
             place(6, 0);
             EXPECT_EQ(m.findFreeCryoUnit(1), 6);
         }},
        {"a random pick with one candidate returns it whatever the value, with exactly one draw",
         [](StructureManager& m) {
             put(7, 50, 2, 100, 100);
             put(8, 50, 1, 110, 100).state = STRUCTURE_DOOMED;
             // Repeating the pick moves through several table values, so the result cannot depend
             // on one lucky number.
             for (int32_t draw = 0; draw < 5; ++draw) {
                 const uint32_t before = gRandomTable.mainCursor;
                 EXPECT_EQ(m.pickRandomStructure(2), 7);
                 // The cursor wraps at the table's length, hence the remainder.
                 EXPECT_EQ(gRandomTable.mainCursor, (before + 1) % RANDOM_TABLE_VALUES);
             }
             // The table is shared, so a draw made without a candidate would shift the random
             // results of everything that draws afterwards.
             const uint32_t before = gRandomTable.mainCursor;
             EXPECT_EQ(m.pickRandomOfType(1, 50), 0);
             EXPECT_EQ(m.pickRandomStructure(3), 0);
             EXPECT_EQ(gRandomTable.mainCursor, before) << "no candidate, no draw";
         }},
        {"a random pick among several is the k-th in slot order",
         [](StructureManager& m) {
             put(3, 50, 1, 100, 100);
             put(5, 51, 1, 110, 100);
             put(9, 50, 1, 120, 100);
             put(11, 50, 1, 130, 100);
             for (int32_t draw = 0; draw < 6; ++draw) {
                 // The copy foretells the pick without using up a value. Type 50 has three
                 // candidates, so a value of 7 gives 7 % 3 = 1, which is slot 9.
                 RandomTable copy = gRandomTable;
                 const int32_t k = copy.next() % 3;
                 const int32_t expected[] = {3, 9, 11};
                 EXPECT_EQ(m.pickRandomOfType(1, 50), expected[k]);
                 // The pick above has moved the cursor, so a fresh copy is needed to foretell the
                 // next one.
                 RandomTable copy2 = gRandomTable;
                 const int32_t all[] = {3, 5, 9, 11};
                 // All four structures belong to player 1, yet an owner of 0 finds them: 0 does
                 // not limit the pick to one owner.
                 EXPECT_EQ(m.pickRandomStructure(0), all[copy2.next() % 4]);
             }
         }},
        {"flyers: the fewest attackers, then the nearest; the sentinel rule only with a patrol marker",
         [](StructureManager& m) {
             // The nest (79) has priority 10 and takes part in the general choice.
             ASSERT_GE(structureTypeDef(79)->targetPriority, 5);
             // In this case countdown serves as the number of attackers already on a structure.
             // The nest starts with one and lies far away, so it should win only when every nearer
             // choice has more.
             put(2, 79, 1, 300, 300).countdown = 1;
             put(3, 35, 1, 100, 100).countdown = 0;
             put(4, 35, 1, 50, 50).countdown = 0;
             put(5, 35, 1, 40, 40).countdown = 0;
             m.records[5].state = STRUCTURE_NEW;  // active structures only
             // Slots 3 and 4 both have no attackers, so distance decides: slot 4 is 10 tiles off
             // on each axis and slot 3 is 40.
             EXPECT_EQ(m.pickTargetForFlyer(1, 60, 60), 4);
             m.records[4].countdown = 2;
             // Slot 5 has no attackers and is nearer than slot 3, being 20 tiles off against 40,
             // so the answer 3 also shows that a new structure is left out.
             EXPECT_EQ(m.pickTargetForFlyer(1, 60, 60), 3);
             m.records[3].countdown = 2;
             EXPECT_EQ(m.pickTargetForFlyer(1, 60, 60), 2) << "one attacker beats two";
             // Type 116 is the patrol marker. Once it stands, the choice narrows and the type 35
             // structures drop out.
             put(6, 116, 1, 70, 70).countdown = 3;
             put(7, 79, 1, 65, 65).countdown = 3;
             EXPECT_EQ(m.pickTargetForFlyer(1, 60, 60), 2) << "the sentinels' own choice";
             m.records[2].countdown = 5;
             // Slots 3 and 4 have only two attackers but are no longer considered. Slots 6 and 7
             // tie at three, and slot 7 is 5 tiles away against 10.
             EXPECT_EQ(m.pickTargetForFlyer(1, 60, 60), 7) << "equal counts: the nearer";
             EXPECT_EQ(m.pickTargetForFlyer(2, 60, 60), 0);
         }},
        {"showers: the nearest usable one whose place is free or was never made",
         [](StructureManager& m) {
             const int32_t peep = peepAt(100, 100);
             const int32_t k = structureTypeDef(128)->userPartFirst;
             // Four tiles away and nearer than slot 3, so only the user in its place keeps this
             // shower from being chosen.
             put(2, 128, 1, 104, 100);
             place(2, k, 9);  // taken
             put(3, 128, 1, 90, 100);  // never made: accepted
             put(4, 128, 1, 101, 101).damage = 100;
             // This shower stands on the peep's own tile and would win on distance if owners were
             // not compared.
             put(5, 128, 2, 100, 100);
             EXPECT_EQ(m.findNearestFreeShower(peep), 3);
             gStructureManager.animObjects[m.records[2].partIndex[k]].userSlot = 0;
             EXPECT_EQ(m.findNearestFreeShower(peep), 2);
             // Once slot 2 stops operating, the search goes back to slot 3, though it is farther
             // away.
             m.records[2].operating = 0;
             EXPECT_EQ(m.findNearestFreeShower(peep), 3);
         }},
        {"eateries: the nearest mess hall with servings, else the nearest cafe or restaurant",
         [](StructureManager& m) {
             const int32_t peep = peepAt(100, 100);
             put(2, 46, 1, 101, 100);
             counter(2, 20, 2);
             // The mess hall is far off and the type 46 eatery is one tile away, yet the hall is
             // chosen: the kind of eatery comes before distance.
             put(3, 44, 1, 140, 140);
             counter(3, 21, 1);
             put(4, 44, 1, 102, 102);
             counter(4, 22, 0);  // no servings
             EXPECT_EQ(m.findNearestEatery(peep), 3);
             // The hall in slot 3 still names counter 21, but with the old serial, so its servings
             // no longer count and no hall is left to choose.
             m.records[21].serial += 1;  // the annex is not the one the group was placed with
             EXPECT_EQ(m.findNearestEatery(peep), 2);
             // The type 46 eatery still has two servings. They do not count here, as this query
             // looks at mess halls and warehouses.
             EXPECT_EQ(m.ownerHasFood(1), 0) << "the first hall's counter is empty and the other's stale";
             m.records[22].stockCount = 3;
             EXPECT_EQ(m.ownerHasFood(1), 1);
             // Empties the counter again, so that only the warehouse can make the next answer 1.
             m.records[22].stockCount = 0;
             put(30, 11, 1, 160, 160).goods[3] = 1;
             EXPECT_EQ(m.ownerHasFood(1), 1) << "food in a warehouse";
             EXPECT_EQ(m.ownerHasFood(2), 0);
         }},
        {"likes, damage, the orox base and the leisure survey",
         [](StructureManager& m) {
             const int32_t peep = peepAt(100, 100);
             put(2, 50, 1, 120, 120);
             const int32_t interest = structureTypeDef(50)->interest;
             // An interest of 0 would make the expected value below meaningless.
             ASSERT_NE(interest, 0);
             const int32_t liking = gPeepManager.peeps[peep].getTemplateParam(interest);
             // The expected answer is worked out from the peep's own template, as its liking is
             // not fixed here. A liking must be above 3, and interests 100 and 102 never count as
             // liked.
             EXPECT_EQ(m.hasLikedFacility(peep), liking > 3 && interest != 100 && interest != 102 ? 1 : 0);
             EXPECT_EQ(m.hasDamagedStructure(1), 0);
             m.records[2].damage = 100;
             EXPECT_EQ(m.hasDamagedStructure(1), 1);
             m.records[2].operating = 0;
             EXPECT_EQ(m.hasDamagedStructure(1), 0) << "only structures that work";
             // No base has been put yet, so a missing base gives the same answer as a damaged one.
             EXPECT_EQ(m.isOroxBaseHurtOrGone(), 1);
             StructureRecord& base = put(5, 144, 0, 300, 300);
             EXPECT_EQ(m.isOroxBaseHurtOrGone(), 0);
             // Losing a single hit point already counts as hurt.
             base.hitPoints -= 1;
             EXPECT_EQ(m.isOroxBaseHurtOrGone(), 1);
             put(6, 62, 1, 200, 200);
             put(7, 105, 1, 210, 200);
             put(8, 48, 1, 220, 200).state = STRUCTURE_DOOMED;
             // A flag left over from an earlier survey: the new one has to clear it and not just
             // add its own.
             m.leisureFlags[2] = 1;
             m.surveyLeisureTypes(1);
             // The structures of types 62 and 105 set flags 3 and 4 between them. The doomed one
             // of type 48 sets none.
             const int32_t expected[LEISURE_FLAGS] = {0, 0, 0, 1, 1, 0, 0};
             for (int32_t f = 0; f < LEISURE_FLAGS; ++f) EXPECT_EQ(m.leisureFlags[f], expected[f]) << f;
         }},
        {"the nearest intact structure by its corner",
         [](StructureManager& m) {
             put(2, 50, 1, 110, 110);
             // The nearest of the three, but without hit points it is not intact. The three have
             // different owners, which makes no difference to this query.
             put(3, 50, 2, 104, 104).hitPoints = 0;
             put(4, 50, 3, 90, 90);
             // Slots 2 and 4 both lie 10 tiles off on each axis, so the lower slot is kept.
             EXPECT_EQ(m.findNearestIntact(100, 100), 2) << "the first of equal distances";
             // A maximum of 0 rules a structure out as well, even while its current hit points are
             // left alone.
             m.records[2].maxHitPoints = 0;
             EXPECT_EQ(m.findNearestIntact(100, 100), 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls SetUp only once for the whole test. The cases reuse the same slots,
        // so it is called again before each of them.
        SetUp();
        c.run(m_);
    }
}

// The bridge with its three stations ready to be worked, for player 1.
void readyBridge(int32_t slot) {
    StructureRecord& b = gStructureManager.records[slot];
    // The three stations are consecutive parts starting at the type's first user part, and each
    // must be a valid object before a worker can be sent there.
    const int32_t first = b.def()->userPartFirst;
    for (int32_t k = 0; k < 3; ++k) {
        // Objects 100 to 102 are used directly. place() reaches the same numbers for part 9 of
        // slot 9 and the first parts of slot 10, so a test that uses both must keep clear of
        // those.
        AnimObject& o = gStructureManager.animObjects[100 + k];
        o.serial = 0x900u + static_cast<uint32_t>(k);
        b.partIndex[first + k] = static_cast<uint16_t>(100 + k);
        b.partSerial[first + k] = o.serial;
    }
    // The power and air values leave work to be done at those stations. The test later raises the
    // power reserve to close one of them.
    PlayerRecord& p = gGameSession.players[1];
    p.powerStationEnabled = 1;
    p.runningPlantCount = 1;
    p.powerReserve = 1000;
    p.airSupplyFactor = 1;
    p.airNominal = 360000;
    p.airReserve = 1000;
}

// Jobs 18 to 20 are the bridge's stations, each with its own reason to be open. Any other job is
// matched by job code, with the remembered workplace tried before the scan.
TEST_F(StructureQueryTest, WorkplacesForTheBridgeStationsAndOtherJobs) {
    StructureRecord& bridge = put(4, 35, 1, 300, 300);
    readyBridge(4);
    // The bay must exist and be below full charge, or job 20 would have nothing to do from the
    // start.
    put(9, 52, 1, 200, 200).charge = 10;  // a bay for station C to charge
    put(2, 50, 1, 100, 100);
    put(3, 50, 1, 110, 100);
    put(5, 50, 2, 120, 100);
    const int32_t job = m_.records[2].jobCode;
    ASSERT_NE(job, 0);
    ASSERT_NE(structureTypeDef(50)->workerActivity, 0);

    for (int32_t j = 18; j <= 20; ++j) {
        EXPECT_EQ(m_.findWorkplaceForJob(1, j, 0, 0), 4) << "job " << j;
        // For a station job the excluded slot is not skipped, because the same bridge may still
        // offer a different station.
        EXPECT_EQ(m_.findOtherWorkplaceForJob(1, j, 0, 0, 4), 4) << "the excluded bridge's other station, job " << j;
    }
    EXPECT_EQ(m_.findWorkplaceForJob(2, 18, 0, 0), 0) << "player 2 has no bridge";
    // The bridge belongs to player 1, yet player 2 gets it: a remembered bridge with a matching
    // serial is returned without asking for its owner.
    EXPECT_EQ(m_.findWorkplaceForJob(2, 18, 4, bridge.serial), 4) << "a remembered bridge is taken as it is";
    // A worker at station A closes job 18 only.
    const int32_t worker = peepAt(10, 10);
    // The worker is named by index and serial together. With both matching a live peep, the
    // station counts as occupied.
    bridge.workerIndex = static_cast<uint16_t>(worker);
    bridge.workerSerial = gPeepManager.peeps[worker].serial;
    EXPECT_EQ(m_.findWorkplaceForJob(1, 18, 0, 0), 0);
    EXPECT_EQ(m_.findWorkplaceForJob(1, 19, 0, 0), 4);
    gGameSession.players[1].powerReserve = 199001;
    // Removes the worker, so that the refusal below can only come from the large reserve.
    bridge.workerIndex = 0;
    EXPECT_EQ(m_.findWorkplaceForJob(1, 18, 0, 0), 0) << "enough power in reserve";
    // The only bay is now full, which takes away the reason for job 20.
    m_.records[9].charge = 1000;
    EXPECT_EQ(m_.findWorkplaceForJob(1, 20, 0, 0), 0) << "no bay to charge";

    // Slots 2 and 3 both offer the job, and without a memory the lower slot is taken.
    EXPECT_EQ(m_.findWorkplaceForJob(1, job, 0, 0), 2);
    EXPECT_EQ(m_.findWorkplaceForJob(1, job, 3, m_.records[3].serial), 3) << "the remembered library";
    EXPECT_EQ(m_.findWorkplaceForJob(1, job, 3, m_.records[3].serial + 1), 2) << "a stale memory";
    // The remembered library is also the excluded one, and the exclusion wins.
    EXPECT_EQ(m_.findOtherWorkplaceForJob(1, job, 2, m_.records[2].serial, 2), 3);
    m_.records[3].operating = 0;
    // Slot 2 is excluded, slot 3 has stopped and slot 5 belongs to player 2, so nothing is left.
    EXPECT_EQ(m_.findOtherWorkplaceForJob(1, job, 0, 0, 2), 0);
    EXPECT_EQ(m_.findWorkplaceForJob(2, job, 0, 0), 5);
}

// The statistics are worked out only when the player's dirty flag is set, and taking them clears
// it. A change to a record therefore stays unseen until the flag is set again.
TEST_F(StructureQueryTest, ConditionStatisticsAreTakenWhileDirty) {
    PlayerRecord& p = gGameSession.players[2];
    // 7 is a value the calculation would not give here, so the 100 below shows that the average
    // was really written. 100 is the result for a player without structures.
    p.conditionAverage = 7;
    m_.statsDirty[2] = 1;
    m_.updateConditionStats(2);
    EXPECT_EQ(p.conditionAverage, 100);
    EXPECT_EQ(p.conditionMinimum, 100);
    EXPECT_EQ(p.conditionStatus, 0);
    EXPECT_EQ(m_.statsDirty[2], 0u);

    put(2, 50, 2, 100, 100).hitPercent = 80;
    put(3, 50, 2, 110, 100).hitPercent = 100;
    put(4, 50, 2, 120, 100).hitPercent = 95;
    // The percentage stays at 95, so it is the hit points that decide whether the record is left
    // out.
    m_.records[4].hitPoints = 0;  // no hit points: left out
    put(5, 50, 2, 130, 100).hitPercent = 10;
    m_.records[5].state = STRUCTURE_DOOMED;
    m_.updateConditionStats(2);
    EXPECT_EQ(p.conditionAverage, 100) << "not dirty: nothing taken";
    m_.statsDirty[2] = 1;
    m_.updateConditionStats(2);
    // Only slots 2 and 3 count: (80 + 100) / 2 = 90. With slot 4 the average would be above 91,
    // and with the doomed slot 5 the minimum would be 10.
    EXPECT_EQ(p.conditionAverage, 90);
    EXPECT_EQ(p.conditionMinimum, 80);
    EXPECT_EQ(p.conditionStatus, 3);
}

// Only two of the three actions take a player. The staggering goes over the power plants of all
// owners, which is why player 2's plant has a value in the table.
TEST_F(StructureQueryTest, MissionActionsChangeOnlyTheGivenPlayersStructures) {
    put(2, 5, 1, 100, 100);
    put(3, 50, 1, 110, 100);
    put(4, 6, 2, 120, 100);
    put(5, 7, 1, 130, 100);
    put(6, 6, 1, 140, 100);
    put(7, 52, 1, 150, 100).charge = 3;
    put(8, 52, 2, 160, 100).charge = 4;
    m_.staggerPowerPlants();
    // The values grow by 20 and change sign from plant to plant in slot order. The library in slot
    // 3 is no plant and uses up no step, so slot 4 gets the second value.
    const int16_t stagger[] = {25, -45, 65, -85};
    const int32_t plants[] = {2, 4, 5, 6};
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(m_.records[plants[i]].destructionCountdown, stagger[i]) << i;
    m_.condemnSolarPlants(1);
    // The plant is only marked for destruction here; its record stays in the slot.
    EXPECT_EQ(m_.records[6].state, STRUCTURE_DOOMED);
    EXPECT_EQ(m_.records[4].state, STRUCTURE_ACTIVE) << "player 2's";
    EXPECT_EQ(m_.records[2].state, STRUCTURE_ACTIVE) << "not solar";
    m_.chargeMedicalBays(2);
    EXPECT_EQ(m_.records[8].charge, 1000);
    EXPECT_EQ(m_.records[7].charge, 3);
}

// Three beds name a sleeper, but only the first has both the right owner and a serial that
// matches, so exactly one creature may appear.
TEST_F(StructureQueryTest, CreaturesComeToTheGivenPlayersOccupiedBeds) {
    const int32_t sleeper = peepAt(50, 50, 3);
    const int32_t other = peepAt(60, 60, 1);
    StructureRecord& bed = put(2, 42, 3, 240, 240);
    bed.unitIndex = static_cast<uint16_t>(sleeper);
    bed.unitSerial = gPeepManager.peeps[sleeper].serial;
    StructureRecord& stale = put(3, 42, 3, 250, 240);
    stale.unitIndex = static_cast<uint16_t>(other);
    // The serial is one off, so the bed names a peep that is no longer there, although the peep
    // slot itself is in use.
    stale.unitSerial = gPeepManager.peeps[other].serial + 1;
    StructureRecord& mine = put(4, 42, 1, 260, 240);
    // The sleeper is valid, but the bed belongs to player 1 and the call is for player 3.
    mine.unitIndex = static_cast<uint16_t>(other);
    mine.unitSerial = gPeepManager.peeps[other].serial;

    m_.spawnCreaturesAtBeds(3);
    int32_t created = 0;
    for (int32_t s = 1; s < PEEP_SLOTS; ++s) {
        const PeepRecord& p = gPeepManager.peeps[s];
        // Kind 68 picks the new creature out from the two peeps placed above.
        if (p.state == PEEP_FREE || p.kind != 68) continue;
        ++created;
        EXPECT_EQ(p.owner, 3);
        EXPECT_EQ(p.tileX, bed.centreX);
        EXPECT_EQ(p.tileY, bed.centreY);
        // For this kind the field holds a peep slot and not a structure's, so code that follows
        // assignedStructure has to look at the kind first.
        EXPECT_EQ(p.assignedStructure, sleeper) << "the creature keeps its victim";
        EXPECT_EQ(p.assignedStructureSerial, gPeepManager.peeps[sleeper].serial);
    }
    EXPECT_EQ(created, 1);
}

// The three places are tried in a fixed order. The test starts with the last and adds the better
// ones step by step, so every call should choose the newest.
TEST_F(StructureQueryTest, RodentsComeToTheHostsBedElseARandomBedElseTheBridge) {
    // Counts the peeps of kind 62 that stand exactly on the structure's centre. The counts add up
    // over the calls, so an unchanged number shows that nothing new came there.
    auto rodentsAt = [](const StructureRecord& r) {
        int32_t n = 0;
        for (int32_t s = 1; s < PEEP_SLOTS; ++s) {
            const PeepRecord& p = gPeepManager.peeps[s];
            if (p.state != PEEP_FREE && p.kind == 62 && p.tileX == r.centreX && p.tileY == r.centreY) ++n;
        }
        return n;
    };
    auto floorUnder = [](const StructureRecord& r) {
        // Marks the whole footprint as structure floor. It goes through gWorld because the lambda
        // captures nothing.
        gWorld->flagSquare(r.tileX, r.tileY, r.def()->footprint, TILE_STRUCTURE_FLOOR);
    };
    StructureRecord& bridge = put(2, 35, 1, 300, 300);
    floorUnder(bridge);
    m_.spawnRodentsAtColonistBed(1, 1);
    EXPECT_EQ(rodentsAt(bridge), 1) << "no bed: the bridge";

    StructureRecord& randomBed = put(3, 42, 1, 240, 240);
    floorUnder(randomBed);
    // The bridge still stands, so this also shows that a bed is preferred to it.
    m_.spawnRodentsAtColonistBed(1, 1);
    EXPECT_EQ(rodentsAt(randomBed), 1) << "the only bed is the random one";

    // The roster colonist whose cast parameter is 3 lives in the other bed.
    StructureRecord& hostBed = put(4, 42, 1, 260, 240);
    floorUnder(hostBed);
    const int32_t host = peepAt(60, 60, 1);
    // Kinds count from 1 and the templates from 0, hence the - 1. The template is shared, so this
    // changes the parameter for every peep of that kind.
    gPeepManager.characterTemplates[gPeepManager.peeps[host].kindCopy - 1].words[10] = 3;
    // The peep's home is set by slot and serial, and it must name hostBed for the search to end
    // there.
    gPeepManager.peeps[host].assignedStructure = 4;
    gPeepManager.peeps[host].assignedStructureSerial = hostBed.serial;
    gGameSession.players[1].roster[5] = static_cast<int16_t>(host);
    // The roster entry needs the peep's current serial too, or it would name nobody.
    gGameSession.players[1].rosterSerials[5] = gPeepManager.peeps[host].serial;
    m_.spawnRodentsAtColonistBed(1, 1);
    EXPECT_EQ(rodentsAt(hostBed), 1);
    EXPECT_EQ(rodentsAt(randomBed), 1) << "no second lot at the random bed";
    m_.spawnRodentsAtColonistBed(4, 1);
    // Player 1's bridge keeps the single lot from the first call, so it is not used for player 4.
    EXPECT_EQ(rodentsAt(bridge), 1) << "a player with neither gets none";
}

// The queries kept for later callers, over the same kind of fixture.
TEST_F(StructureQueryTest, QueriesKeptForLaterCallers) {
    struct Case {
        std::string name;
        std::function<void(StructureManager&)> run;
    };
    const std::vector<Case> cases = {
        {"random picks among two or three types: one draw, the k-th in slot order",
         [](StructureManager& m) {
             put(3, 50, 1, 100, 100);
             put(5, 51, 1, 110, 100);
             put(7, 52, 1, 120, 100);
             put(9, 50, 2, 130, 100);                             // another owner's
             put(11, 51, 1, 140, 100).state = STRUCTURE_DOOMED;  // not live
             for (int32_t draw = 0; draw < 6; ++draw) {
                 RandomTable copy = gRandomTable;
                 const int32_t two[] = {3, 5};
                 // Slot 9 has another owner and slot 11 is doomed, so the list holds slots 3 and
                 // 5. An even value gives slot 3, an odd one slot 5.
                 EXPECT_EQ(m.pickRandomOfEitherType(1, 50, 51), two[copy.next() % 2]);
                 EXPECT_EQ(gRandomTable.mainCursor, copy.mainCursor) << "exactly one draw";
                 copy = gRandomTable;
                 // The order of the type arguments does not matter: type 52 is named first but its
                 // structure lies in slot 7, so it comes last. A value of 5 gives 5 % 3 = 2, which
                 // is slot 7.
                 const int32_t three[] = {3, 5, 7};
                 EXPECT_EQ(m.pickRandomOfThreeTypes(1, 52, 50, 51), three[copy.next() % 3]);
             }
             const uint32_t before = gRandomTable.mainCursor;
             EXPECT_EQ(m.pickRandomOfEitherType(1, 60, 61), 0);
             EXPECT_EQ(m.pickRandomOfThreeTypes(3, 50, 51, 52), 0);
             EXPECT_EQ(gRandomTable.mainCursor, before) << "no candidate, no draw";
         }},
        {"a free bed: a live sleeper keeps it, a gone one is forgotten on the way",
         [](StructureManager& m) {
             const int32_t sleeper = peepAt(50, 50);
             const int32_t gone = peepAt(60, 60);
             StructureRecord& taken = put(2, 42, 1, 100, 100);
             taken.unitIndex = static_cast<uint16_t>(sleeper);
             taken.unitSerial = gPeepManager.peeps[sleeper].serial;
             StructureRecord& broken = put(3, 42, 1, 110, 100);
             broken.damage = 100;
             // The search clears a sleeper that is gone even from a bed it cannot hand out, so
             // this query changes records while it looks.
             broken.unitIndex = static_cast<uint16_t>(gone);
             broken.unitSerial = gPeepManager.peeps[gone].serial + 1;  // someone else now
             StructureRecord& stale = put(4, 42, 1, 120, 100);
             stale.unitIndex = static_cast<uint16_t>(gone);
             stale.unitSerial = gPeepManager.peeps[gone].serial + 1;
             StructureRecord& later = put(5, 42, 1, 130, 100);
             // The index is set without a matching serial, so the bed would be cleared if the
             // search reached it. That it stays 77 shows the search stops at the first free bed.
             later.unitIndex = 77;  // never looked at: the search ends before it
             EXPECT_EQ(m.findFreeBed(1), 4);
             EXPECT_EQ(taken.unitIndex, sleeper);
             EXPECT_EQ(broken.unitIndex, 0) << "a damaged bed forgets its gone sleeper too";
             EXPECT_EQ(stale.unitIndex, 0);
             EXPECT_EQ(stale.unitSerial, 0u);
             EXPECT_EQ(later.unitIndex, 77);
             EXPECT_EQ(m.findFreeBed(2), 0);
         }},
        {"the nearest free detention and counselling pods, each on its own, and the cash machine",
         [](StructureManager& m) {
             const int32_t peep = peepAt(100, 100);
             const int32_t detention = structureTypeDef(59)->userPartFirst;
             const int32_t counselling = structureTypeDef(53)->userPartFirst;
             const int32_t cash = structureTypeDef(127)->userPartFirst;
             put(2, 59, 1, 140, 100);
             place(2, detention);
             put(3, 59, 1, 101, 100);
             place(3, detention, 9);  // nearer, but taken
             put(4, 53, 1, 120, 100);
             place(4, counselling);
             // Nearer than slot 4 and with a free place, this pod is passed over because it does
             // not operate.
             put(5, 53, 1, 110, 100).operating = 0;
             place(5, counselling);
             // The nearest of the three, but a pod must have its place, unlike a shower.
             put(6, 53, 1, 105, 100);  // its place was never made
             put(7, 127, 1, 130, 100);
             place(7, cash);
             put(8, 127, 2, 100, 100);  // another owner's
             place(8, cash);
             // Starting from -1 shows that both results are written by the call.
             int32_t d = -1, c = -1;
             m.findNearestFreeCorrectionPods(peep, &d, &c);
             EXPECT_EQ(d, 2);
             EXPECT_EQ(c, 4);
             EXPECT_EQ(m.findNearestFreeCashMachine(peep), 7);
             gStructureManager.animObjects[m.records[3].partIndex[detention]].userSlot = 0;
             m.findNearestFreeCorrectionPods(peep, &d, &c);
             EXPECT_EQ(d, 3);
             // Peep 0 is nobody. Both results are then set to 0, so the caller does not keep the
             // slots from the call before.
             m.findNearestFreeCorrectionPods(0, &d, &c);
             EXPECT_EQ(d, 0);
             EXPECT_EQ(c, 0);
         }},
        {"stores with room: a type-95 structure and a shuttle pad's import bay",
         [](StructureManager& m) {
             // The catalogue gives type 95 no goods room: lend it some.
             static StructureTypeDef roomy = *structureTypeDef(95);
             roomy.goodsCapacity = 3;
             put(2, 95, 1, 100, 100);
             EXPECT_EQ(m.findType95WithRoom(1), 0) << "no room in the catalogue";
             m.records[2].definition = &roomy;
             put(3, 95, 1, 110, 100).definition = &roomy;
             // Three goods against a capacity of 3 leave no room, so the search moves on to slot
             // 3.
             m.records[2].goods[4] = 3;
             EXPECT_EQ(m.findType95WithRoom(1), 3) << "the first is full";
             EXPECT_EQ(m.findType95WithRoom(2), 0);

             StructureRecord& pad = put(10, 9, 1, 200, 200);
             StructureRecord& full = put(11, 100, 1, 210, 200);
             StructureRecord& bay = put(12, 100, 1, 220, 200);
             // Filled exactly to capacity, this bay is a valid member of the group but has no
             // room.
             full.goods[5] = static_cast<uint16_t>(full.def()->goodsCapacity);
             pad.linkSlots[1] = 11;
             pad.linkSerials[1] = full.serial;
             pad.linkSlots[2] = 12;
             pad.linkSerials[2] = bay.serial + 1;  // not the bay the pad was placed with
             // The first linked bay is full and the second link is stale, so neither can be
             // returned.
             EXPECT_EQ(m.findImportBayWithRoom(10), 0);
             pad.linkSerials[2] = bay.serial;
             EXPECT_EQ(m.findImportBayWithRoom(10), 12);
             EXPECT_EQ(m.findImportBayWithRoom(12), 0) << "only a shuttle pad asks";
         }},
        {"goods of a kind over the live warehouses, new ones included",
         [](StructureManager& m) {
             // The four amounts are different powers of two, so a wrong sum shows which warehouse
             // was wrongly counted. The right one is 4 + 2 = 6.
             put(2, 11, 1, 100, 100).goods[5] = 4;
             put(3, 11, 1, 110, 100).goods[5] = 2;
             m.records[3].state = STRUCTURE_NEW;
             put(4, 11, 1, 120, 100).goods[5] = 8;
             m.records[4].state = STRUCTURE_DOOMED;
             put(5, 11, 2, 130, 100).goods[5] = 16;
             EXPECT_EQ(m.sumWarehouseGoods(1, 5), 6);
             EXPECT_EQ(m.countWarehouseStock(1, 5), 4) << "the game's own count takes active ones only";
             EXPECT_EQ(m.sumWarehouseGoods(1, 35), 0);
         }},
        {"a work position is free as for station mode 0",
         [](StructureManager& m) {
             StructureRecord& library = put(2, 50, 1, 100, 100);
             EXPECT_EQ(library.isWorkPositionFree(), 1);
             const int32_t worker = peepAt(100, 100);
             // Index and serial are both needed to name the worker; together they close the
             // position.
             library.workerIndex = static_cast<uint16_t>(worker);
             library.workerSerial = gPeepManager.peeps[worker].serial;
             EXPECT_EQ(library.isWorkPositionFree(), 0);
             EXPECT_EQ(library.isWorkPositionFree(), library.hasFreeWorkPosition(0));
             (void)m;
         }},
        {"the peeps waiting at a structure, one after the other",
         [](StructureManager& m) {
             StructureRecord& post = put(2, 94, 1, 100, 100);
             // Places a peep that waits at slot 2 with activity 66. The serial is passed in, so a
             // peep can also be made to wait for an earlier holder of that slot.
             auto waiting = [&](int32_t kind, int32_t owner, uint32_t serial) {
                 const int32_t s = World::placePeep(kind, 90, 90, owner);
                 PeepRecord& p = gPeepManager.peeps[s];
                 p.activity = 66;
                 p.assignedStructure = 2;
                 p.assignedStructureSerial = serial;
                 return s;
             };
             const int32_t a = waiting(3, 1, post.serial);
             const int32_t stale = waiting(4, 1, post.serial + 1);
             const int32_t theirs = waiting(5, 2, post.serial);
             // Owner, activity and serial are all right here, so only its kind, 47, keeps it out
             // of the result.
             const int32_t creature = waiting(47, 1, post.serial);
             const int32_t b = waiting(6, 1, post.serial);
             gPeepManager.peeps[waiting(7, 1, post.serial)].activity = 65;  // still on its way
             (void)stale;
             (void)theirs;
             (void)creature;
             EXPECT_EQ(m.findNextPeepWaitingAt(0, 1, 2, post.serial), a);
             // The previous result is handed back in to get the next one, and 0 ends the walk. The
             // stale peep, the other owner's and the creature between a and b are all skipped.
             EXPECT_EQ(m.findNextPeepWaitingAt(a, 1, 2, post.serial), b);
             EXPECT_EQ(m.findNextPeepWaitingAt(b, 1, 2, post.serial), 0);
             EXPECT_EQ(m.findNextPeepWaitingAt(0, 2, 2, post.serial), theirs);
         }},
        {"a frozen sleeper on a seat moves on, anyone else stays",
         [](StructureManager& m) {
             StructureRecord& unit = put(2, 119, 1, 100, 100);
             const int32_t frozen = peepAt(100, 100);
             const int32_t awake = peepAt(101, 100);
             gPeepManager.peeps[frozen].activity = 297;
             gPeepManager.peeps[awake].activity = 1;
             place(2, 0, frozen);
             // Only part 0 has been placed, so asking for part 1 must leave the sleeper as it is.
             unit.advanceFrozenUser(1);  // no such part
             EXPECT_EQ(gPeepManager.peeps[frozen].activity, 297);
             unit.advanceFrozenUser(0);
             EXPECT_EQ(gPeepManager.peeps[frozen].activity, 298);
             // Only the user of the live place is exchanged. The place stays valid, so it is the
             // peep's activity of 1 that keeps it from being moved on.
             m.animObjects[unit.partIndex[0]].userSlot = static_cast<uint16_t>(awake);
             unit.advanceFrozenUser(0);
             EXPECT_EQ(gPeepManager.peeps[awake].activity, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.run(m_);
    }
}

}  // namespace
