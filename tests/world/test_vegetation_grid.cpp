// Planting at a tile: the start tile's rules, the area walk, the variant
// by item id, the cell and area marks and their removal with the record.
#include <gtest/gtest.h>

#include <set>

#include "app/random_table.h"
#include "gfx/animation_defs.h"
#include "search/path_finder.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace {

class VegetationGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        world_.emplace(500);
        buildAnimationDefinitions();
        buildVegKindDefinitions();
        gRandomTable.fill(9);
    }

    static int32_t slot(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }
    // The slots of the first `count` tiles of the walk from (x, y).
    static std::set<int32_t> walk(int32_t x, int32_t y, int32_t count) {
        // The start values are set again for each n, because stepToNthTile changes both through
        // its pointers. The set comes out sorted by slot number, not in the order of the walk.
        std::set<int32_t> out;
        for (int32_t n = 0; n < count; ++n) {
            int32_t s = slot(x, y);
            int32_t row = y;
            gMapGrid.stepToNthTile(1, n, &s, &row, slot(x, y), y);
            out.insert(s);
        }
        return out;
    }
    // A mask of several bits counts a tile once if at least one of them is set. Slot 0 is left
    // out.
    static int32_t tilesWith(uint32_t flag) {
        int32_t n = 0;
        for (int32_t s = 1; s < MAP_TILE_COUNT; ++s) n += (gMapGrid.tileFlags[s] & flag) != 0 ? 1 : 0;
        return n;
    }

    std::optional<support::SmallWorld> world_;
};

TEST_F(VegetationGridTest, APlantMarksItsCellAndItsAreaAndTakesThemAwayWithIt) {
    const int32_t n = gMapGrid.placeVegetationItem(250, 250, VegetationManager::itemIdOfKind(VEG_HYDROMORPHUS));
    ASSERT_NE(n, 0);
    const int32_t cell = slot(250, 250);
    EXPECT_EQ(gMapGrid.vegIndex[cell], n);
    // Masking with both bits and comparing with one also shows that the low-plant bit is clear.
    EXPECT_EQ(gMapGrid.tileFlags[cell] & (TILE_PLANT | TILE_PLANT_LOW), TILE_PLANT);
    // Stage 3 of a 3-tile kind: the 13 tiles of radius index 3, cell included.
    const std::set<int32_t> area = walk(250, 250, AREA_COUNT[3]);
    // The count and the loop belong together: 13 marked tiles on the whole map, and each tile of
    // the walk marked, leave no room for a mark outside the area.
    EXPECT_EQ(tilesWith(TILE_PLANT_AREA), 13);
    for (int32_t s : area) EXPECT_NE(gMapGrid.tileFlags[s] & TILE_PLANT_AREA, 0u) << s;
    EXPECT_EQ(tilesWith(TILE_PLANT), 1);
    // Planting must tell the path finder that its zones are out of date.
    EXPECT_EQ(gPathFinder.zonesDirty, 1);
    EXPECT_EQ(gVegetationManager.records[n].growthStage, 3);

    gVegetationManager.removeRecord(n);
    EXPECT_EQ(gMapGrid.vegIndex[cell], 0);
    EXPECT_EQ(tilesWith(TILE_PLANT_AREA), 0);
    EXPECT_EQ(tilesWith(TILE_PLANT), 0);
    EXPECT_EQ(gVegetationManager.records[n].state, OBJECT_FREE);
}

TEST_F(VegetationGridTest, TheAreaSkipsFieldAAndStopsAtTheEdge) {
    // A field A tile inside the area does not stop the planting. It just goes without the area
    // mark, while the loop below demands the mark on the other tiles.
    world_->flagSquare(251, 249, 1, TILE_FIELD_A);
    const int32_t n = gMapGrid.placeVegetationItem(250, 250, VegetationManager::itemIdOfKind(VEG_HYDROMORPHUS));
    ASSERT_NE(n, 0);
    const int32_t r = VegetationManager::plantAreaRadius(gVegetationManager.records[n]);
    // Checked before the loop, which uses the radius as an index into AREA_COUNT.
    ASSERT_EQ(r, 3);
    for (int32_t s : walk(250, 250, AREA_COUNT[r]))
        EXPECT_EQ((gMapGrid.tileFlags[s] & TILE_PLANT_AREA) != 0, s != slot(251, 249)) << s;
}

TEST_F(VegetationGridTest, PlacingAcceptsAFieldAStartThatSpreadingRefuses) {
    const int32_t item = VegetationManager::itemIdOfKind(VEG_METAFLAXUS);
    world_->flagSquare(240, 240, 1, TILE_FIELD_A);
    // The refused call has to come first: once the plant stands there, its own marks would refuse
    // the tile and hide the effect of field A.
    EXPECT_EQ(gMapGrid.spawnVegetation(240, 240, item), 0);
    const int32_t n = gMapGrid.placeVegetationItem(240, 240, item);
    ASSERT_NE(n, 0);
    // Spreading starts at stage 0; placing at the kind's initial stage. (On
    // an unseen tile the first update would grow it at once.)
    world_->seeAll();
    const int32_t spread = gMapGrid.spawnVegetation(260, 240, VegetationManager::itemIdOfKind(VEG_BAMBOO));
    ASSERT_NE(spread, 0);
    EXPECT_EQ(gVegetationManager.records[spread].growthStage, 0);
    const int32_t placed = gMapGrid.placeVegetationItem(270, 240, VegetationManager::itemIdOfKind(VEG_BAMBOO));
    EXPECT_EQ(gVegetationManager.records[placed].growthStage, 15);
    // Any other bit of the start mask refuses both.
    for (uint32_t bit : {TILE_PLANT_AREA, TILE_BLOCKING, TILE_ITEM, TILE_STRUCTURE_FLOOR, TILE_GROUND_2, TILE_FIELD_B}) {
        world_->flagSquare(280, 240, 1, bit);
        EXPECT_EQ(gMapGrid.placeVegetationItem(280, 240, item), 0) << bit;
        EXPECT_EQ(gMapGrid.spawnVegetation(280, 240, item), 0) << bit;
        gMapGrid.tileFlags[slot(280, 240)] &= ~bit;
    }
    EXPECT_NE(gMapGrid.spawnVegetation(280, 240, item), 0);
}

TEST_F(VegetationGridTest, AnAreaWithAStructureAnItemOrAnotherEntryIsRefused) {
    const int32_t item = VegetationManager::itemIdOfKind(VEG_HYDROMORPHUS);
    // The sixth tile of the area by slot number, which keeps the obstacle within the 13 tiles this
    // kind needs.
    const int32_t near = *std::next(walk(250, 250, 13).begin(), 5);
    struct Case {
        const char* what;
        void (*put)(int32_t s);
    };
    const Case cases[] = {
        {"structure", [](int32_t s) { gMapGrid.tileFlags[s] |= TILE_STRUCTURE_SOLID; }},
        {"open structure", [](int32_t s) { gMapGrid.tileFlags[s] |= TILE_STRUCTURE_OPEN; }},
        {"ground item", [](int32_t s) { gMapGrid.tileFlags[s] |= TILE_ITEM; }},
        {"map entry", [](int32_t s) { gMapGrid.vegIndex[s] = 3005; }},
    };
    // Flags and map entry are both restored after each case, whichever of them it changed, so no
    // obstacle carries over into the next.
    for (const Case& c : cases) {
        const uint32_t flags = gMapGrid.tileFlags[near];
        c.put(near);
        EXPECT_EQ(gMapGrid.placeVegetationItem(250, 250, item), 0) << c.what;
        gMapGrid.tileFlags[near] = flags;
        gMapGrid.vegIndex[near] = 0;
    }
    // A refusal must leave nothing half done: no cell or area mark may remain from the four
    // attempts. The last line then plants at the same place to show that only the obstacles were
    // in the way.
    EXPECT_EQ(tilesWith(TILE_PLANT | TILE_PLANT_AREA), 0);
    EXPECT_NE(gMapGrid.placeVegetationItem(250, 250, item), 0);
}

TEST_F(VegetationGridTest, TheMoonItemIdsGiveTheVariant) {
    for (int32_t k = 0; k < 4; ++k) {
        // For the moon grass the variant is the id minus 537, so 539 gives 2. The plants stand two
        // tiles apart.
        const int32_t n = gMapGrid.placeVegetationItem(200 + 2 * k, 250, 537 + k);
        ASSERT_NE(n, 0);
        EXPECT_EQ(gVegetationManager.records[n].kind, VEG_MOON_GRASS);
        EXPECT_EQ(gVegetationManager.records[n].variant, k);
        gMapGrid.tileVariant[slot(200 + 2 * k, 260)] = 6;
        const int32_t f = gMapGrid.placeVegetationItem(200 + 2 * k, 260, 541 + k);
        EXPECT_EQ(gVegetationManager.records[f].kind, VEG_MOON_FLOWERS);
        // The flowers combine the tile's variant with the id: 6 % 4 = 2, plus 4 for each step of
        // the id, gives 2, 6, 10 and 14.
        EXPECT_EQ(gVegetationManager.records[f].variant, 6 % 4 + 4 * k);
    }
    // Spreading never gives a variant of its own.
    const int32_t s = gMapGrid.spawnVegetation(230, 250, 539);
    EXPECT_EQ(gVegetationManager.records[s].variant, 0);
}

TEST_F(VegetationGridTest, AnIdOfNoKindOrAStartOffTheMapPlantsNothing) {
    // Gaps between the ids, a negative one and one too large for 16 bits: cut down to that width,
    // 70000 would be looked up as 4464.
    for (int32_t id : {0, 11, 26, 350, 547, -1, 70000}) {
        EXPECT_EQ(gMapGrid.placeVegetationItem(250, 250, id), 0) << id;
        EXPECT_EQ(gMapGrid.spawnVegetation(250, 250, id), 0) << id;
    }
    // The points lie below zero, at 500 and well beyond. Even 0, 0 is refused, so coordinates that
    // are not negative are not enough to be on the map.
    for (auto [x, y] : {std::pair{0, 0}, {-3, 250}, {500, 250}, {250, 500}, {250, -1}, {600, 700}})
        EXPECT_EQ(gMapGrid.placeVegetationItem(x, y, 40), 0) << x << "," << y;
    // The counter and the slots are checked separately, so a record taken but not counted would be
    // found as well.
    EXPECT_EQ(gVegetationManager.liveRecordCount, 0u);
    for (int32_t i = 1; i < VEG_RECORD_SLOTS; ++i) ASSERT_EQ(gVegetationManager.records[i].state, OBJECT_FREE);
}

}  // namespace
