// The searches over plant records: the stripper pod's nearest plant, the
// survey counts and the tally near a base, room for a hatching pod, the
// nearest inkjet, pods as targets, and room free of plants.
#include <gtest/gtest.h>

#include <memory>

#include "app/definitions.h"
#include "peeps/peep_kinds.h"
#include "search/path_finder.h"
#include "search/target_kind.h"
#include "session/game_session.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "support/target_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace {

using support::SmallWorld;

// The searches in these tests start from tile (250, 250). The start tile is level 1 of a flood, so
// a tile k steps away is level k + 1; the level limits tried below follow from that.
constexpr int32_t SX = 250;
constexpr int32_t SY = 250;

// Several tests call SetUp again between rows, so that one row's plants, peeps and marks do not
// reach the next. On such a repeat the new SmallWorld is constructed before the old one is
// destroyed, so the old destructor runs after the new set-up.
class PlantSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        buildDefinitions();
        world_ = std::make_unique<SmallWorld>();
    }
    static int32_t slot(int32_t x, int32_t y) { return SmallWorld::slot(x, y); }
    // Returns the record index, which tests compare directly with what a search hands back. Index
    // 0 means nothing was placed; EXPECT only records that failure and the test goes on.
    static int32_t plant(int32_t kind, int32_t x, int32_t y) {
        const int32_t p = SmallWorld::placePlant(kind, x, y);
        EXPECT_NE(p, 0) << "kind " << kind << " at " << x << "," << y;
        return p;
    }
    std::unique_ptr<SmallWorld> world_;
};

// Each kind stands alone five tiles from the start, and the search gives its record index, or 0
// when nothing it accepts is in reach. The second half keeps one plant and changes the way to it.
TEST_F(PlantSearchTest, TheStripperPodsNearestPlant) {
    struct Row {
        const char* what;
        int32_t kind;
        bool eaten;
    } rows[] = {
        {"hydromorphus", VEG_HYDROMORPHUS, true},     {"metaflaxus", VEG_METAFLAXUS, true},
        {"spineweed", VEG_SPINEWEED, true},           {"inkjet", VEG_XEROXIAN_INKJET, true},
        {"veronica", VEG_POISONOUS_VERONICA, true},   {"bamboo", VEG_BAMBOO, true},
        {"a protoraptor pod", VEG_PROTORAPTOR_POD, false}, {"iridium crystals", VEG_IRIDIUM_CRYSTALS, false},
        {"another stripper pod", VEG_STRIPPER_POD, false}, {"lupulus", VEG_LUPULUS, false},
    };
    for (const Row& r : rows) {
        SetUp();
        // Walkable from 240 to 260 on both axes, centred on the start, so the plant at x 255 has
        // walkable tiles on all sides.
        world_->walkableSquare(SX - 10, SY - 10, 21);
        const int32_t p = plant(r.kind, SX + 5, SY);
        gMapGrid.zoneMap[slot(SX + 5, SY)] = 0;  // a plant's own tile is not walked
        EXPECT_EQ(gPathFinder.findNearestPlant(SX, SY, 40), r.eaten ? p : 0) << r.what;
    }
    // Along a track of zone 1: a pod on it blocks the flood; so does a tile
    // without a zone; the level limits it.
    SetUp();
    // The track runs from x 250 to 262 with the plant on its last tile. The plant is met from x
    // 261, eleven steps out and so level 12, which is why a limit of 11 fails and 12 succeeds.
    for (int32_t k = 0; k <= 12; ++k) gMapGrid.zoneMap[slot(SX + k, SY)] = 1;
    const int32_t food = plant(VEG_HYDROMORPHUS, SX + 12, SY);
    EXPECT_EQ(gPathFinder.findNearestPlant(SX, SY, 40), food);
    EXPECT_EQ(gPathFinder.findNearestPlant(SX, SY, 11), 0) << "discovered from the level-12 tile";
    EXPECT_EQ(gPathFinder.findNearestPlant(SX, SY, 12), food);
    const int32_t pod = plant(VEG_PROTORAPTOR_POD, SX + 6, SY);
    EXPECT_EQ(gPathFinder.findNearestPlant(SX, SY, 40), 0) << "the pod blocks the way";
    // The tile's plant index is cleared along with the record, so nothing on the tile names the
    // pod. The search succeeding again shows that the pod had blocked the track, not the tile's
    // zone.
    gVegetationManager.removeRecord(pod);
    gMapGrid.vegIndex[slot(SX + 6, SY)] = 0;
    EXPECT_EQ(gPathFinder.findNearestPlant(SX, SY, 40), food);
    gMapGrid.zoneMap[slot(SX + 6, SY)] = 0;
    EXPECT_EQ(gPathFinder.findNearestPlant(SX, SY, 40), 0) << "a tile of zone 0 blocks it";
}

TEST_F(PlantSearchTest, SurveyCountsWithinTheZones) {
    // The square covers 245 to 255, so the bamboo at x 256 touches its edge and can be met from
    // inside without being entered.
    world_->walkableSquare(SX - 5, SY - 5, 11);
    plant(VEG_HYDROMORPHUS, SX, SY);  // on the seed: never counted
    plant(VEG_METAFLAXUS, SX + 3, SY);
    plant(VEG_METAFLAXUS, SX - 3, SY + 2);
    plant(VEG_SPINEWEED, SX, SY - 4);
    // Beside the zone, on a tile of zone 0: counted, not walked through.
    plant(VEG_BAMBOO, SX + 6, SY);
    gMapGrid.zoneMap[slot(SX + 6, SY)] = 0;
    for (int32_t x = SX + 6; x <= SX + 12; ++x) gMapGrid.zoneMap[slot(x, SY + 5)] = 0;
    // These two tiles have a zone but lie behind the bamboo, so the lupulus would be counted only
    // if the flood went on across the bamboo's tile.
    gMapGrid.zoneMap[slot(SX + 7, SY)] = 1;
    gMapGrid.zoneMap[slot(SX + 8, SY)] = 1;
    plant(VEG_LUPULUS, SX + 9, SY);  // only through the bamboo's tile
    // Stale values in the tallies, and in chosenX below, must be gone after the call: a count
    // starts from zero and does not add to the last one.
    for (int32_t z = 0; z < 20; ++z) gGameSession.players[2].surveyTallies[z] = 99;
    gPathFinder.chosenX = 5;
    gPathFinder.countVegetationKindsForPlayer(2, SX, SY, 100);
    const int32_t* c = gGameSession.players[2].surveyTallies;
    EXPECT_EQ(c[VEG_HYDROMORPHUS], 0);
    EXPECT_EQ(c[VEG_METAFLAXUS], 2);
    EXPECT_EQ(c[VEG_SPINEWEED], 1);
    EXPECT_EQ(c[VEG_BAMBOO], 1) << "counted once, on its zone-0 tile";
    EXPECT_EQ(c[VEG_LUPULUS], 0) << "the count does not flood through a zone-0 plant";
    EXPECT_EQ(c[0], 0);
    EXPECT_EQ(gPathFinder.chosenX, 0);
    EXPECT_EQ(gGameSession.players[1].surveyTallies[VEG_METAFLAXUS], 0) << "only the asking player's";
    // The metaflaxus at offsets (3, 0) and (-3, 2) are each met from a tile two steps out, level
    // 3, and the spineweed four tiles away from level 4. Limit 2 therefore finds neither kind, and
    // limit 3 finds both metaflaxus but no spineweed.
    gPathFinder.countVegetationKindsForPlayer(2, SX, SY, 2);
    EXPECT_EQ(c[VEG_METAFLAXUS], 0) << "discovered from the level-3 tiles";
    gPathFinder.countVegetationKindsForPlayer(2, SX, SY, 3);
    EXPECT_EQ(c[VEG_METAFLAXUS], 2);
    EXPECT_EQ(c[VEG_SPINEWEED], 0);
}

// Six different kinds share one map, so a single flood settles all rows and each tally belongs to
// one row. Fog below 220 counts as seen. Otherwise player 1's base distance decides: 39 is near,
// 40 is not, and 0 does not count as near. An area mark rules a plant out even when it is seen.
TEST_F(PlantSearchTest, TheTallyNearTheBaseUsesPlayer1sBaseDistanceForUnseenTiles) {
    struct Row {
        const char* what;
        int32_t kind, x, y;
        uint8_t fog2;
        int16_t distance1, distance2;
        uint8_t mark;
        bool counted;
    } rows[] = {
        {"seen by the asking player", VEG_HYDROMORPHUS, SX + 4, SY, 219, 0, 0, 0, true},
        {"at fog 220 and far from player 1", VEG_METAFLAXUS, SX - 4, SY, 220, 0, 0, 0, false},
        {"unseen near player 1's base", VEG_SPINEWEED, SX, SY + 4, 255, 39, 0, 0, true},
        {"unseen at base distance 40", VEG_BAMBOO, SX, SY - 4, 255, 40, 0, 0, false},
        {"unseen near player 2's base only", VEG_LUPULUS, SX + 8, SY + 8, 255, 0, 5, 0, false},
        {"area-marked", VEG_POISONOUS_VERONICA, SX - 8, SY - 8, 0, 5, 0, 1, false},
    };
    for (const Row& r : rows) {
        plant(r.kind, r.x, r.y);
        const int32_t s = slot(r.x, r.y);
        gMapGrid.fogOf(2)[s] = r.fog2;
        gMapGrid.fogOf(1)[s] = 0;  // player 1's sight does not count for player 2
        gMapGrid.baseDistance[1][s] = r.distance1;
        gMapGrid.baseDistance[2][s] = r.distance2;
        gMapGrid.areaMark[s] = r.mark;
    }
    gPathFinder.vegetationTallies[0] = 7;
    gPathFinder.tallyVegetationNearBase(2, SX, SY, 20);
    for (const Row& r : rows) EXPECT_EQ(gPathFinder.vegetationTallies[r.kind], r.counted ? 1u : 0u) << r.what;
    EXPECT_EQ(gPathFinder.vegetationTallies[0], 0u);
}

// The row names spell out the sum: one pod, plus 2 less what it has spawned, minus the
// protoraptors present. There is room while the result is above 0; with one spawned and two
// present, 1 + 1 - 2 = 0 leaves none.
TEST_F(PlantSearchTest, RoomForAProtoraptorToHatch) {
    struct Row {
        const char* what;
        int32_t spawned;
        int32_t protoraptors;
        int32_t room;
    } rows[] = {
        {"1 + 2 - 2: room", 0, 2, 1},
        {"1 + 1 - 2: none", 1, 2, 0},
        {"1 + 2 - 3: none", 0, 3, 0},
        {"1 + 1 - 1: room", 1, 1, 1},
    };
    for (const Row& r : rows) {
        SetUp();
        const int32_t pod = plant(VEG_PROTORAPTOR_POD, SX + 2, SY);
        gVegetationManager.records[pod].spawned = static_cast<int16_t>(r.spawned);
        // The protoraptors stand on separate tiles at x 248, on the other side of the start from
        // the pod.
        for (int32_t k = 0; k < r.protoraptors; ++k) SmallWorld::placePeep(PEEP_KIND_PROTORAPTOR, SX - 2, SY + k, 0);
        EXPECT_EQ(gPathFinder.rateProtoraptorRoom(slot(SX, SY), 10), r.room) << r.what;
    }
}

// The return value only says whether an inkjet was found; its record index is left in foundPeep.
// The hydromorphus is nearer and must be passed over.
TEST_F(PlantSearchTest, TheNearestInkjet) {
    const int32_t far = plant(VEG_XEROXIAN_INKJET, SX + 10, SY);
    plant(VEG_HYDROMORPHUS, SX + 3, SY);
    gPathFinder.foundPeep = 0;
    EXPECT_EQ(gPathFinder.findNearestInkjetPlant(slot(SX, SY), 2), 1);
    EXPECT_EQ(gPathFinder.foundPeep, far) << "the record slot";
    // Player 1's craft keeps out of area marks.
    for (int32_t d = -2; d <= 2; ++d) {
        gMapGrid.areaMark[slot(SX + d, SY - 2)] = gMapGrid.areaMark[slot(SX + d, SY + 2)] = 1;
        gMapGrid.areaMark[slot(SX - 2, SY + d)] = gMapGrid.areaMark[slot(SX + 2, SY + d)] = 1;
    }
    EXPECT_EQ(gPathFinder.findNearestInkjetPlant(slot(SX, SY), 1), 0);
    EXPECT_EQ(gPathFinder.findNearestInkjetPlant(slot(SX, SY), 3), 1);
    // The next two worlds fix the reach: 45 tiles away is level 46 and too far, 44 tiles away is
    // level 45 and still found.
    SetUp();
    plant(VEG_XEROXIAN_INKJET, SX + 45, SY);
    EXPECT_EQ(gPathFinder.findNearestInkjetPlant(slot(SX, SY), 2), 0) << "level 46";
    SetUp();
    plant(VEG_XEROXIAN_INKJET, SX + 44, SY);
    EXPECT_EQ(gPathFinder.findNearestInkjetPlant(slot(SX, SY), 2), 1);
}

TEST_F(PlantSearchTest, PodsAreTargetsForPlayersOtherThan0) {
    support::seeEverything();
    struct Row {
        const char* what;
        int32_t kind, player;
        bool target;
    } rows[] = {
        {"a pod for player 1", VEG_PROTORAPTOR_POD, 1, true},
        {"a pod for player 3", VEG_PROTORAPTOR_POD, 3, true},
        {"never for player 0", VEG_PROTORAPTOR_POD, 0, false},
        {"no other plant", VEG_HYDROMORPHUS, 1, false},
    };
    for (const Row& r : rows) {
        SetUp();
        support::seeEverything();
        const int32_t p = plant(r.kind, SX + 4, SY);
        // The value 77 is a marker: a search that finds nothing must leave bestTargetKind as it
        // was, so callers have to check the return value first.
        gPathFinder.bestTargetKind = 77;
        EXPECT_EQ(gPathFinder.findBestVisibleTarget(r.player, slot(SX, SY), 0, 12, -1, 0, 0), r.target ? 1 : 0) << r.what;
        EXPECT_EQ(gPathFinder.bestTargetKind, r.target ? TARGET_VEGETATION : 77) << r.what;
        if (r.target) {
            EXPECT_EQ(gPathFinder.bestTargetIndex, p) << r.what;
            EXPECT_EQ(static_cast<uint32_t>(gPathFinder.bestTargetSerial), gVegetationManager.records[p].serial);
        }
    }
    SetUp();
    support::seeEverything();
    const int32_t pod = plant(VEG_PROTORAPTOR_POD, SX + 4, SY);
    gVegetationManager.records[pod].hitPoints = 0;
    EXPECT_EQ(gPathFinder.findBestVisibleTarget(1, slot(SX, SY), 0, 12, -1, 0, 0), 0) << "a pod without hit points";
    // Hit points are restored before the dead flag is set, so each of the two refusals has a
    // single cause.
    gVegetationManager.records[pod].hitPoints = 10;
    gVegetationManager.records[pod].dead = 1;
    EXPECT_EQ(gPathFinder.findBestVisibleTarget(1, slot(SX, SY), 0, 12, -1, 0, 0), 0) << "a dead pod";
}

// One plant stands three tiles from the start in each world, so only its kind can change the
// answer.
TEST_F(PlantSearchTest, RoomFreeOfPlants) {
    struct Row {
        const char* what;
        int32_t kind;
        int32_t room;
    } rows[] = {
        {"a hydromorphus near", VEG_HYDROMORPHUS, 0},
        {"a metaflaxus near", VEG_METAFLAXUS, 0},
        {"a pod near", VEG_PROTORAPTOR_POD, 0},
        {"an inkjet is passed", VEG_XEROXIAN_INKJET, 1},
    };
    for (const Row& r : rows) {
        SetUp();
        plant(r.kind, SX + 3, SY);
        // The plant's area marks refuse the tiles around it on plain ground only.
        EXPECT_EQ(gPathFinder.hasRoomFreeOfPlantsAnyGround(6, SX, SY), r.room) << r.what;
    }
}

}  // namespace
