// The searches over the plants and deposits, the work protocol on a plant
// by reference and serial, and the players' vegetation scores.
#include <vector>

#include "audio/speech_manager.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "structures/structure_manager.h"
#include "support/test_structure_types.h"
#include "vegetation_fixture.h"

namespace {

using vegtest::VegetationWorldTest;

// Checks how peeps, robots and buildings find weeds, ores, crystals and ripe plants, what may be
// done to a found plant, and how the vegetation score and its warnings are worked out. A search
// starts from a tile, a peep or a building and answers with a record index or a map cell, 0
// meaning nothing found. Work on a plant needs its index and its serial together, so a stale
// reference is refused. Peeps, fog, structures and the speech queue are globals, so several tests
// clear or rewrite them between cases.
constexpr int32_t COLONIST = 1;
constexpr int32_t SILICON_ROBOT = 46;

// Takes the first phrase of each queued speech in queue order, so comparing with a vector checks
// how many announcements were made as well as which.
std::vector<int32_t> queuedPhrases() {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < gSpeechManager.queueCount; ++i) out.push_back(gSpeechManager.queue[i].phrase[0]);
    return out;
}

class VegetationSearchTest : public VegetationWorldTest {
protected:
    void SetUp() override {
        VegetationWorldTest::SetUp();
        world().seeAll(1);
    }
    // A colonist of player 1 standing on the tile.
    static PeepRecord& colonist(int32_t x, int32_t y) {
        PeepRecord* p = gPeepManager.peepInSlot(support::SmallWorld::placePeep(COLONIST, x, y, 1));
        EXPECT_NE(p, nullptr);
        p->state = PEEP_LIVE;
        return *p;
    }
    // Every record gone, off the grid as well.
    static void clearPlants() {
        for (int32_t i = 1; i < VEG_RECORD_SLOTS; ++i)
            if (m().records[i].state != OBJECT_FREE) m().removeRecord(i);
    }
    // Gives the tile d steps from the centre in direction e, 0 to 7. With d = 2 it yields the
    // eight approach tiles from which a weed or deposit is worked, with d = 1 the tiles passed on
    // the way.
    static int32_t ring(int32_t cx, int32_t cy, int32_t d, int32_t e) {
        return slot(cx + d * TILE_DIRECTION_DX[e], cy + d * TILE_DIRECTION_DY[e]);
    }
};

TEST_F(VegetationSearchTest, AWeedWithoutAFreeLinkedTwoStepApproachIsNeverChosen) {
    struct Case {
        const char* name;
        void (*block)(int32_t x, int32_t y);
    } cases[] = {
        {"structures on every near tile",
         [](int32_t x, int32_t y) {
             for (int32_t e = 0; e < 8; ++e) gMapGrid.structureIndex[ring(x, y, 1, e)] = 7;
         }},
        {"a structure on every far tile",
         [](int32_t x, int32_t y) {
             for (int32_t e = 0; e < 8; ++e) gMapGrid.structureIndex[ring(x, y, 2, e)] = 7;
         }},
        {"every far tile in a zone of its own",
         [](int32_t x, int32_t y) {
             for (int32_t e = 0; e < 8; ++e) gMapGrid.zoneMap[ring(x, y, 2, e)] = 2;
         }},
        {"every near tile in a zone of its own",
         [](int32_t x, int32_t y) {
             for (int32_t e = 0; e < 8; ++e) gMapGrid.zoneMap[ring(x, y, 1, e)] = 2;
         }},
    };
    // The near weed is 5 tiles off and the far one 12, so choosing the far one means the near one
    // was ruled out. Each case blocks one ring, by structures or by zone, which shows that both
    // steps of the approach must be free and in a linked zone.
    PeepRecord& c = colonist(250, 250);
    const VegRecord& nearWeed = plant(VEG_METAFLAXUS, 255, 250);
    const VegRecord& farWeed = plant(VEG_METAFLAXUS, 250, 262);
    // Open ground: the near weed, from the tile two steps towards the colonist.
    EXPECT_EQ(m().findWeedTarget(c.slot, 0), slot(253, 250));
    EXPECT_EQ(c.targetIndex, indexOf(nearWeed));
    EXPECT_EQ(c.targetSerial, nearWeed.serial);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::fill_n(gMapGrid.structureIndex, MAP_TILE_COUNT, static_cast<uint16_t>(0));
        std::fill_n(gMapGrid.zoneMap, MAP_TILE_COUNT, static_cast<uint16_t>(1));
        k.block(255, 250);
        EXPECT_EQ(m().findWeedTarget(c.slot, 0), slot(250, 260));
        EXPECT_EQ(c.targetIndex, indexOf(farWeed));
    }
    // Nothing to clear leaves the colonist's target as it was.
    m().records[indexOf(farWeed)].state = OBJECT_DYING;
    EXPECT_EQ(m().findWeedTarget(c.slot, 0), 0);
    EXPECT_EQ(c.targetIndex, indexOf(farWeed));
}

TEST_F(VegetationSearchTest, AWeedAnotherWeederIsOnIsLeftOutWhileTheirReferenceHolds) {
    PeepRecord& c = colonist(250, 250);
    const VegRecord& nearWeed = plant(VEG_METAFLAXUS, 255, 250);
    const VegRecord& farWeed = plant(VEG_METAFLAXUS, 250, 262);
    PeepRecord& other = colonist(240, 240);
    // The other weeder's claim is checked against the player's roster, so it needs an entry there.
    // The claim holds when three things agree: an activity such as 271 or 273 but not 270, a
    // target serial equal to the weed's, and a roster serial equal to the peep's. The last three
    // cases break one of them each.
    gGameSession.addToRoster(1, other.slot);
    struct Case {
        const char* name;
        int32_t activity;
        bool staleTarget;
        bool staleRoster;
        const VegRecord* chosen;
    } cases[] = {
        {"clearing it (271)", 271, false, false, &farWeed},
        {"clearing it (273)", 273, false, false, &farWeed},
        {"at another activity", 270, false, false, &nearWeed},
        {"its reference gone stale", 272, true, false, &nearWeed},
        {"no longer the roster's peep", 272, false, true, &nearWeed},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        other.activity = static_cast<uint16_t>(k.activity);
        other.targetIndex = static_cast<int16_t>(indexOf(nearWeed));
        other.targetSerial = nearWeed.serial + (k.staleTarget ? 1 : 0);
        gGameSession.players[1].rosterSerials[0] = other.serial + (k.staleRoster ? 1 : 0);
        m().findWeedTarget(c.slot, 0);
        EXPECT_EQ(c.targetIndex, indexOf(*k.chosen));
    }
}

TEST_F(VegetationSearchTest, OnEqualDistancesTheLowerSlotWins) {
    PeepRecord& c = colonist(250, 250);
    // Both weeds are 5 tiles away. Swapping which side is created first moves the lower slot from
    // west to east, so the winner cannot be decided by direction.
    for (int32_t westFirst : {1, 0}) {
        clearPlants();
        const VegRecord& first = plant(VEG_METAFLAXUS, westFirst != 0 ? 245 : 255, 250);
        plant(VEG_METAFLAXUS, westFirst != 0 ? 255 : 245, 250);
        m().findWeedTarget(c.slot, 0);
        EXPECT_EQ(c.targetIndex, indexOf(first)) << westFirst;
        EXPECT_EQ(m().findNearestResource(250, 250, 0), 0);  // weeds are no resource
    }
}

TEST_F(VegetationSearchTest, ABuildingSearchesFromItsRingTileAndMeasuresFromItsWorkPoint) {
    support::ScopedStructureTypes types;
    types.add(support::TEST_TYPE_A, support::testStructureType(2));
    world().putStructure(3, support::TEST_TYPE_A, 1, 250, 250);
    StructureRecord& b = gStructureManager.records[3];
    const VegRecord& byBuilding = plant(VEG_METAFLAXUS, 258, 251);
    const VegRecord& byWorkPoint = plant(VEG_METAFLAXUS, 226, 251);
    // No peep: nothing is stored, the result is the weed's approach tile.
    EXPECT_EQ(m().findWeedTarget(0, 3), slot(256, 251));
    // The work point, in a zone nothing else lies in, moves the measure;
    // the zones still start at the ring tile.
    b.workPointX = 230;
    b.workPointY = 251;
    // Zones are taken from the ring tile and distances from the work point. From column 230 the
    // weed at 226 is 4 tiles away and the one at 258 is 28, so the choice flips to the former, and
    // its approach tile lies two steps towards the work point, at 228. Were the zone read at the
    // work point too, zone 3 would link to nothing and the answer would be 0.
    gMapGrid.zoneMap[slot(230, 251)] = 3;
    EXPECT_EQ(m().findWeedTarget(0, 3), slot(228, 251));
    // A colonist working there measures from the work point too.
    PeepRecord& c = colonist(252, 252);
    m().findWeedTarget(c.slot, 3);
    EXPECT_EQ(c.targetIndex, indexOf(byWorkPoint));
    // Without a ring tile in a zone of more than one tile the building
    // finds nothing.
    for (int32_t y = 249; y <= 252; ++y)
        for (int32_t x = 249; x <= 252; ++x)
            if (gMapGrid.structureIndex[slot(x, y)] == 0) gMapGrid.zoneMap[slot(x, y)] = 0;
    EXPECT_EQ(m().findWeedTarget(0, 3), 0);
    EXPECT_EQ(m().findWeedTarget(0, 0), 0);
    (void)byBuilding;
}

TEST_F(VegetationSearchTest, TheCrystalAndPodSearchGivesAMapSlotAndNeedsRoomForWhatItTakes) {
    support::ScopedStructureTypes types;
    StructureTypeDef store = support::testStructureType(2);
    store.goodsCapacity = 10;
    types.add(support::TEST_TYPE_A, store).add(28, store);
    world().putStructure(3, support::TEST_TYPE_A, 1, 200, 200);
    const VegRecord& crystals = plant(VEG_IRIDIUM_CRYSTALS, 260, 250);
    const VegRecord& pod = plant(VEG_PROTORAPTOR_POD, 240, 262);
    const int32_t start = slot(250, 250);
    int32_t neighbour = -1;
    // No structure to take crystals to, no alien storage for pods.
    EXPECT_EQ(m().findNearestReachableOfKind(start, &neighbour, 1, 0), 0);
    EXPECT_EQ(neighbour, -1);
    // The result is a map cell and not a record index; the neighbour is the adjacent tile from
    // which it is reached. Structure 3 is the one that would receive the crystals, and they are
    // taken while it holds fewer goods than its capacity of 10.
    EXPECT_EQ(m().findNearestReachableOfKind(start, &neighbour, 1, 3), crystals.cell);
    EXPECT_EQ(neighbour, slot(260, 249));  // direction 0 comes first
    // The store full: only the pod, once an alien storage has room.
    gStructureManager.records[3].goods[0] = 10;
    EXPECT_EQ(m().findNearestReachableOfKind(start, &neighbour, 1, 3), 0);
    world().putStructure(4, 28, 1, 300, 300);
    EXPECT_EQ(m().findNearestReachableOfKind(start, &neighbour, 1, 3), pod.cell);
    // Another player's storage gives player 1 no room.
    gStructureManager.records[4].owner = 2;
    EXPECT_EQ(m().findNearestReachableOfKind(start, &neighbour, 1, 3), 0);
    EXPECT_EQ(m().findNearestReachableOfKind(0, &neighbour, 1, 3), 0);
}

TEST_F(VegetationSearchTest, TheOreSearchTakesTheNearestDepositWithAFreeApproachThatNoRobotHasPicked) {
    const VegRecord& nearIron = plant(VEG_IRON, 255, 250);
    const VegRecord& farIron = plant(VEG_IRON, 270, 250);
    const VegRecord& bamboo = plant(VEG_BAMBOO, 250, 240, 15);
    const int32_t start = slot(250, 250);
    struct Case {
        const char* name;
        int32_t selector;
        void (*prepare)(const VegRecord& nearIron);
        const VegRecord* deposit;
        int32_t approachX, approachY;
    } cases[] = {
        {"the nearest, from its nearest approach", 0, [](const VegRecord&) {}, &nearIron, 253, 250},
        {"no titanium about", 1, [](const VegRecord&) {}, nullptr, 0, 0},
        {"every approach tile taken",
         0,
         [](const VegRecord& d) {
             for (int32_t dy : {-2, 0, 2})
                 for (int32_t dx : {-2, 0, 2})
                     if (dx != 0 || dy != 0) support::SmallWorld::placePeep(COLONIST, d.tileX + dx, d.tileY + dy);
         },
         &farIron, 268, 250},
        {"a robot has picked it",
         0,
         [](const VegRecord& d) {
             RobotRecord* r = gPeepManager.robotInSlot(support::SmallWorld::placeRobot(SILICON_ROBOT, 200, 200));
             r->state = PEEP_LIVE;
             r->targetIndex = static_cast<int16_t>(indexOf(d));
         },
         &farIron, 268, 250},
        {"any record with selector 3, picked or not",
         3,
         [](const VegRecord& d) {
             RobotRecord* r = gPeepManager.robotInSlot(support::SmallWorld::placeRobot(SILICON_ROBOT, 200, 200));
             r->state = PEEP_LIVE;
             r->targetIndex = static_cast<int16_t>(indexOf(d));
         },
         &nearIron, 253, 250},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        clearPeeps();
        k.prepare(nearIron);
        // The start of -1 shows that this search writes its index on failure too, giving 0, unlike
        // findNearestReachableOfKind, which leaves its argument alone.
        int32_t index = -1;
        const int32_t approach = m().findNearestOreDeposit(k.selector, start, &index, 1);
        EXPECT_EQ(index, k.deposit != nullptr ? indexOf(*k.deposit) : 0);
        EXPECT_EQ(approach, k.deposit != nullptr ? slot(k.approachX, k.approachY) : 0);
    }
    // Selector 3 takes a plant as well when it is the nearest.
    clearPeeps();
    // From row 243 the bamboo at row 240 is 3 tiles away and nearer than the iron. In the table
    // the search began at row 250, where the bamboo was 10 away and the iron 5, so the deposit won
    // there although selector 3 takes both.
    int32_t index = 0;
    m().findNearestOreDeposit(3, slot(250, 243), &index, 1);
    EXPECT_EQ(index, indexOf(bamboo));
}

TEST_F(VegetationSearchTest, AnApproachProbeOffTheMapIsNoApproach) {
    // (249, 2): the probes above row 0 and beside the narrow top rows.
    const VegRecord& d = plant(VEG_SILICON, 249, 2);
    const int32_t start = slot(249, 6);
    EXPECT_EQ(m().findApproachTile(start, indexOf(d)), slot(249, 4));
    EXPECT_EQ(m().findApproachTile(0, indexOf(d)), 0);
    int32_t index = 0;
    EXPECT_EQ(m().findNearestOreDeposit(2, start, &index, 1), slot(249, 4));
    EXPECT_EQ(index, indexOf(d));
}

TEST_F(VegetationSearchTest, ARestingRecordCountsAtDoubleDistance) {
    struct Case {
        int32_t otherDistance;
        bool restingWins;
    } cases[] = {{19, false}, {20, true}, {21, true}};
    // The resting deposit is 10 tiles away and counts as 20. Another at 19 is nearer, at 21
    // farther, and at 20 the two tie, which the resting one wins through its lower slot. The
    // doubling affects the ranking alone: a resting record still counts as reachable.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.otherDistance);
        clearPlants();
        VegRecord& resting = plant(VEG_IRON, 260, 250);
        resting.restCountdown = 500;
        const VegRecord& other = plant(VEG_TITANIUM, 250, 250 + k.otherDistance);
        EXPECT_EQ(m().findNearestResource(250, 250, 0), indexOf(k.restingWins ? resting : other));
        EXPECT_EQ(m().findNearestResource(250, 250, VEG_IRON), indexOf(resting));
        EXPECT_EQ(m().countReachableResources(250, 250), 2);
    }
}

TEST_F(VegetationSearchTest, HarvestersTakeRipeFreeHydromorphusAndDepositsThatTheyCanReach) {
    // Hydromorphus is ripe at stage 3, so the young plant at stage 2 is passed over although it is
    // 2 tiles away against 10. Once the ripe one is being worked, the deposit 30 tiles away is all
    // that remains.
    VegRecord& ripe = plant(VEG_HYDROMORPHUS, 260, 250, 3);
    VegRecord& young = plant(VEG_HYDROMORPHUS, 252, 250, 2);
    const VegRecord& deposit = plant(VEG_SILICON, 250, 280);
    EXPECT_EQ(m().findNearestResource(250, 250, 0), indexOf(ripe));
    ripe.workedFlag = 1;
    EXPECT_EQ(m().findNearestResource(250, 250, 0), indexOf(deposit));
    EXPECT_EQ(m().countReachableResources(250, 250), 1);
    // The deposit's neighbours all in another zone: out of reach.
    for (int32_t e = 0; e < 8; ++e) gMapGrid.zoneMap[ring(250, 280, 1, e)] = 2;
    EXPECT_EQ(m().findNearestResource(250, 250, 0), 0);
    gMapGrid.zoneMap[slot(250, 250)] = 0;
    EXPECT_EQ(m().countReachableResources(250, 250), 0);
    (void)young;
}

TEST_F(VegetationSearchTest, TheRipePlantSearchSeesWithTheSearchingPlayersFogAndMarks) {
    // SetUp gave player 1 sight of the map, so the world is built anew to drop that, and the zones
    // are filled again to be one piece.
    world_.emplace(500);
    std::fill_n(gMapGrid.zoneMap, MAP_TILE_COUNT, static_cast<uint16_t>(1));
    VegRecord& bamboo = plant(VEG_BAMBOO, 260, 250, 12);
    struct Case {
        const char* name;
        int32_t seenBy;  // 0: both
        bool marked;
        int32_t player;
        bool found;
    } cases[] = {
        {"player 1 sees it", 1, false, 1, true},
        {"only player 1 has seen it", 1, false, 2, false},
        {"player 2 sees it", 2, false, 2, true},
        {"marked, for player 1", 0, true, 1, false},
        {"marked, for player 2", 0, true, 2, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (int32_t p = 1; p <= 4; ++p) gMapGrid.fogOf(p)[bamboo.cell] = 255;
        if (k.seenBy != 2) gMapGrid.fogOf(1)[bamboo.cell] = 220;
        if (k.seenBy != 1) gMapGrid.fogOf(2)[bamboo.cell] = 220;
        gMapGrid.areaMark[bamboo.cell] = k.marked ? 1 : 0;
        EXPECT_EQ(m().findNearestRipePlant(k.player, 250, 250), k.found ? indexOf(bamboo) : 0);
    }
    // Ripe from stage 12, and only while free.
    gMapGrid.areaMark[bamboo.cell] = 0;
    // The last case left both players seeing the tile, so with the mark gone, stage and harvest
    // state alone decide the results below: 11 is one short of ripe.
    bamboo.growthStage = 11;
    EXPECT_EQ(m().findNearestRipePlant(1, 250, 250), 0);
    bamboo.growthStage = 12;
    bamboo.harvestState = 2;
    EXPECT_EQ(m().findNearestRipePlant(1, 250, 250), 0);
}

TEST_F(VegetationSearchTest, WorkOnAPlantKeepsToItsOrderAndItsReference) {
    VegRecord& p = plant(VEG_HYDROMORPHUS, 260, 250, 3);
    const int32_t n = indexOf(p);
    // As workedFlag and harvestState, a plant goes from fresh (0, 0) to worked (1, 0) to harvested
    // (0, 2). beginWork refuses a harvested plant and finishHarvest one never begun; finishing
    // clears the first word as it sets the second. A refused call leaves both words and the hit
    // points as they were, while an accepted one drops the hit points to 0.
    struct Case {
        const char* name;
        int16_t worked, harvest;
        bool stale;
        bool begin;  // beginWork, else finishHarvest
        int16_t workedAfter, harvestAfter;
    } cases[] = {
        {"work begins on a fresh plant", 0, 0, false, true, 1, 0},
        {"not on a harvested one", 0, 2, false, true, 0, 2},
        {"not with a stale reference", 0, 0, true, true, 0, 0},
        {"a worked plant is harvested", 1, 0, false, false, 0, 2},
        {"not one never begun", 0, 0, false, false, 0, 0},
        {"not with a stale reference", 1, 0, true, false, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        p.workedFlag = k.worked;
        p.harvestState = k.harvest;
        p.hitPoints = 1000;
        const uint32_t serial = p.serial + (k.stale ? 1 : 0);
        if (k.begin) m().beginWork(n, serial);
        else m().finishHarvest(n, serial);
        EXPECT_EQ(p.workedFlag, k.workedAfter);
        EXPECT_EQ(p.harvestState, k.harvestAfter);
        const bool changed = k.workedAfter != k.worked || k.harvestAfter != k.harvest;
        EXPECT_EQ(p.hitPoints, changed ? 0 : 1000);
    }
    // hasSerial compares the given serial with the one the record holds now and refuses index 0
    // even with serial 0. isRipe still answers 1 though the last case left workedFlag at 1, so it
    // does not tell whether the plant is free.
    EXPECT_EQ(m().hasSerial(n, p.serial), 1);
    EXPECT_EQ(m().hasSerial(n, p.serial + 1), 0);
    EXPECT_EQ(m().hasSerial(0, 0), 0);
    EXPECT_EQ(m().isRipe(n), 1);
}

TEST_F(VegetationSearchTest, HarvestingTheLastUnseenPlantOfAKindIsAnnounced) {
    struct Case {
        int32_t kind;
        int32_t stage;
        uint32_t unseen;
        int32_t phrase;  // 0 none
    } cases[] = {
        {VEG_HYDROMORPHUS, 3, 1, 265},
        {VEG_HYDROMORPHUS, 3, 2, 0},
        {VEG_BAMBOO, 15, 1, 267},
        {VEG_BAMBOO, 15, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind * 10 + static_cast<int32_t>(k.unseen));
        gSpeechManager.queueCount = 0;
        VegRecord& p = plant(k.kind, 260, 250, k.stage);
        // The counter is set after the plant is placed, so the number in the table is what the
        // harvest sees. Exactly 1 triggers the phrase: 2 means others are left, and 0 is silent
        // too. The other kind's counter is held at 5 so that it cannot set off a phrase.
        gGameSession.vegetationCounters.unseenHydromorphus = k.kind == VEG_HYDROMORPHUS ? k.unseen : 5;
        gGameSession.vegetationCounters.unseenBamboo = k.kind == VEG_BAMBOO ? k.unseen : 5;
        m().beginWork(indexOf(p), p.serial);
        m().finishHarvest(indexOf(p), p.serial);
        EXPECT_EQ(p.harvestState, 2);
        EXPECT_EQ(queuedPhrases(), k.phrase != 0 ? std::vector<int32_t>{k.phrase} : std::vector<int32_t>{});
        m().removeRecord(indexOf(p));
    }
}

TEST_F(VegetationSearchTest, ExhaustingADepositKillsItOnlyByItsSerialAndAnnouncesTheLastOne) {
    struct Case {
        const char* name;
        int32_t kind;
        uint32_t counter;
        bool stale;
        bool dies;
        int32_t phrase;
    } cases[] = {
        {"the last iron deposit", VEG_IRON, 1, false, true, 257},
        {"one iron deposit of several", VEG_IRON, 2, false, true, 0},
        {"the last titanium deposit", VEG_TITANIUM, 1, false, true, 258},
        {"silicon, never announced", VEG_SILICON, 1, false, true, 0},
        {"a stale reference", VEG_IRON, 1, true, false, 0},
        {"not a deposit", VEG_IRIDIUM_CRYSTALS, 1, false, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        gSpeechManager.queueCount = 0;
        VegRecord& d = plant(k.kind, 260, 250);
        // Both counters get the same value, so the silicon row shows that a count of 1 elsewhere
        // causes no announcement. An exhausted deposit goes to OBJECT_DYING and is not freed by
        // the call, hence the removeRecord that clears the tile for the next case.
        gGameSession.vegetationCounters.iron = k.counter;
        gGameSession.vegetationCounters.titanium = k.counter;
        m().exhaustDeposit(indexOf(d), d.serial + (k.stale ? 1 : 0));
        EXPECT_EQ(d.state, k.dies ? OBJECT_DYING : OBJECT_LIVE);
        EXPECT_EQ(queuedPhrases(), k.phrase != 0 ? std::vector<int32_t>{k.phrase} : std::vector<int32_t>{});
        m().removeRecord(indexOf(d));
    }
}

TEST_F(VegetationSearchTest, TheTileOperationsKillOnlyTheKindsTheyMay) {
    const VegRecord& weed = plant(VEG_METAFLAXUS, 250, 250);
    const VegRecord& bamboo = plant(VEG_BAMBOO, 260, 250, 15);
    const VegRecord& iron = plant(VEG_IRON, 270, 250);
    const int32_t stone = support::SmallWorld::placeGroundItem(5, 280, 250);
    ASSERT_NE(stone, 0);
    // Of the objects here, killPlantAtTile takes the weed and refuses the bamboo, the ground item
    // and the empty tile. A record already dying gives 0, so a second call cannot count the same
    // kill twice. A hit reaches further and kills bamboo, but the iron deposit withstands it.
    EXPECT_EQ(m().killPlantAtTile(weed.cell), 1);
    EXPECT_EQ(weed.state, OBJECT_DYING);
    EXPECT_EQ(m().killPlantAtTile(weed.cell), 0);  // already dying
    EXPECT_EQ(m().killPlantAtTile(bamboo.cell), 0);
    EXPECT_EQ(m().killPlantAtTile(slot(280, 250)), 0);
    EXPECT_EQ(m().killPlantAtTile(slot(290, 250)), 0);
    m().destroyPlantByHitAtTile(iron.cell);
    EXPECT_EQ(iron.state, OBJECT_LIVE);
    m().destroyPlantByHitAtTile(bamboo.cell);
    EXPECT_EQ(bamboo.state, OBJECT_DYING);
    EXPECT_EQ(m().groundItems[stone].state, OBJECT_NEW);
}

class VegetationScoreTest : public VegetationSearchTest {
protected:
    // The player's bridge at (x, y) and `count` plants of a kind in rows
    // beside it.
    void bridgeFor(int32_t player, int32_t x, int32_t y) { world().putStructure(10 + player, 35, player, x, y); }
    static void plantsNear(int32_t kind, int32_t count, int32_t x, int32_t y) {
        for (int32_t k = 0; k < count; ++k) plant(kind, x + 2 * (k % 12), y + 2 * (k / 12));
    }
    static PlayerRecord& player(int32_t p) { return gGameSession.players[p]; }
};

TEST_F(VegetationScoreTest, TheScoreIsCappedWhileTheLevelStepsByTheWholeScore) {
    world().seeAll();
    bridgeFor(1, 200, 200);
    // At 3 points each, 84 weeds make 252; the stored score stops at 200. A call raises the level
    // by one step and 3 is the last, so the cases start from each level in turn and the fourth
    // shows that it stays there.
    plantsNear(VEG_METAFLAXUS, 84, 250, 250);  // 252
    struct Case {
        int32_t levelBefore;
        int32_t levelAfter;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 3}};
    for (const Case& k : cases) {
        player(1).vegetationWarningStep = static_cast<uint16_t>(k.levelBefore);
        m().updatePlayerVegetationScore(1, 1);
        EXPECT_EQ(player(1).vegetationScore, 200);
        EXPECT_EQ(player(1).vegetationWarningStep, k.levelAfter) << k.levelBefore;
    }
}

TEST_F(VegetationScoreTest, EachKindWeighsInTheScoreAndALowScoreResetsTheLevel) {
    world().seeAll();
    bridgeFor(1, 200, 200);
    plantsNear(VEG_METAFLAXUS, 2, 250, 250);
    plantsNear(VEG_POISONOUS_VERONICA, 3, 250, 260);
    plantsNear(VEG_LUPULUS, 4, 250, 270);
    plantsNear(VEG_STRIPPER_POD, 5, 250, 280);
    plantsNear(VEG_HYDROMORPHUS, 3, 230, 280);  // does not count
    player(1).vegetationWarningStep = 0;
    m().updatePlayerVegetationScore(1, 0);
    // A metaflaxus or veronica counts 3, a lupulus 1 and a stripper pod 2: 15 + 4 + 10 = 29. The
    // three hydromorphus add nothing.
    EXPECT_EQ(player(1).vegetationScore, 3 * (2 + 3) + 4 + 2 * 5);
    EXPECT_EQ(player(1).vegetationWarningStep, 0);  // no announce: no step
    // A score of 4 resets the level, announced or not.
    clearPlants();
    plantsNear(VEG_LUPULUS, 4, 250, 270);
    player(1).vegetationWarningStep = 2;
    m().updatePlayerVegetationScore(1, 0);
    EXPECT_EQ(player(1).vegetationScore, 4);
    EXPECT_EQ(player(1).vegetationWarningStep, 0);
    // Without a bridge, score and level stay.
    player(2).vegetationScore = 77;
    player(2).vegetationWarningStep = 2;
    // Player 2 has no bridge, so the call must write neither word; 77 and 2 are there to show it
    // if it does.
    m().updatePlayerVegetationScore(2, 1);
    EXPECT_EQ(player(2).vegetationScore, 77);
    EXPECT_EQ(player(2).vegetationWarningStep, 2);
}

TEST_F(VegetationScoreTest, OnlyTheLocalPlayerHearsTheWarningsWhileEveryLevelSteps) {
    world().seeAll();
    bridgeFor(1, 100, 240);
    bridgeFor(2, 340, 240);
    plantsNear(VEG_METAFLAXUS, 4, 150, 250);  // 12
    plantsNear(VEG_METAFLAXUS, 4, 370, 250);
    // Each pass gives both players 12 points and the same level step, whoever is local; the queue
    // gets a single phrase 287, from the local player's call. Were the level tied to hearing the
    // warning, the game state would differ between machines.
    for (int32_t local : {1, 2}) {
        SCOPED_TRACE(local);
        gMultiplayerManager.localPlayer = local;
        gSpeechManager.queueCount = 0;
        player(1).vegetationWarningStep = 0;
        player(2).vegetationWarningStep = 0;
        m().updatePlayerVegetationScore(1, 1);
        m().updatePlayerVegetationScore(2, 1);
        EXPECT_EQ(player(1).vegetationWarningStep, 1);
        EXPECT_EQ(player(2).vegetationWarningStep, 1);
        EXPECT_EQ(queuedPhrases(), std::vector<int32_t>{287});
    }
}

}  // namespace
