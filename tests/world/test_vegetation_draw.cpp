// Plants and ground items in the world draw: a plant's sprite and a flat
// item's in the second layer of their row with their offsets, the wreck at
// its draw tile only, and picking either gives the vegetation.
#include <gtest/gtest.h>

#include "content/veg_animations.h"
#include "world/vegetation_manager.h"
#include "world/world_draw_fixture.h"

namespace {

using worlddraw::SpriteLog;

// The tests here plant nothing but iron, so this set number alone picks the plant's calls out of
// the sprite log.
constexpr int32_t PLANT_SET = vegAnimationSet(ANIM_VEG_IRON);

class VegetationDrawTest : public worlddraw::WorldDrawTest {
protected:
    // The base class goes first, then the three sets the tests look for: the iron plant's, 275 for
    // the stones, and the wreck's. The images are solid, so a mouse point inside one always meets
    // a pixel.
    void SetUp() override {
        WorldDrawTest::SetUp();
        load(PLANT_SET, worlddraw::solidSet(VEG_SET_IMAGES, 12, 12, [](int32_t k) { return support::rgb555(k, 31, 0); }),
             0);
        load(275, worlddraw::solidSet(32, 12, 12, [](int32_t k) { return support::rgb555(31, k, 31); }), 0);
        load(WRECK_SECOND_SET, worlddraw::solidSet(140, 6, 6, [](int32_t) { return support::rgb555(9, 9, 9); }), 0);
    }
    // With penY, the tile's starting point on the screen. A sprite is expected at this x minus its
    // origin plus 14, and at that y minus 8, minus its origin, plus 6.
    int32_t penX(int32_t x, int32_t y) const { return gMapView.screenXOfTile(x, y) - 16; }
    int32_t penY(int32_t x, int32_t y) const { return gMapView.screenYOfTile(x, y); }
    // Gives the place of the first call with this set in drawing order, which lets a test compare
    // what was drawn earlier.
    static int32_t indexOf(const SpriteLog& log, int32_t set) {
        return log.firstIndexOf([set](const WorldSpriteCall& c) { return c.set == set; });
    }
};

TEST_F(VegetationDrawTest, APlantAndAFlatItemAreDrawnInTheSecondLayerAtTheirOffsets) {
    const int32_t plant = world->placePlant(VEG_IRON, 250, 252);
    ASSERT_NE(plant, 0);
    const int32_t item = world->placeGroundItem(5, 252, 250, 3);
    ASSERT_NE(item, 0);
    VegRecord& r = gVegetationManager.records[plant];
    ASSERT_EQ(r.sprite.spriteSet, PLANT_SET);
    // The tile to the plant's right on its screen row holds a tall top,
    // which goes in the row's first layer.
    gMapGrid.spriteLayers[0].frame[support::SmallWorld::slot(251, 251)] = worlddraw::TALL_TILE;
    SpriteLog log;
    log.perform = false;
    gMapView.drawWorld();

    const auto plants = log.withSet(PLANT_SET);
    ASSERT_EQ(plants.size(), 1u);
    EXPECT_EQ(plants[0].image, static_cast<int32_t>(r.sprite.image));
    EXPECT_EQ(plants[0].x, penX(250, 252) - r.spriteOriginX + 14);
    EXPECT_EQ(plants[0].y, penY(250, 252) - 8 - r.spriteOriginY + 6);
    const auto stones = log.withSet(275);
    ASSERT_EQ(stones.size(), 1u);
    // The item was placed with variant 3, and image numbers in the draw calls start at 1, since 0
    // stands for no image.
    EXPECT_EQ(stones[0].image, 3 + 1);
    EXPECT_EQ(stones[0].x, penX(252, 250) - gVegetationManager.groundItems[item].spriteOriginX + 14);
    const int32_t top = log.firstIndexOf([](const WorldSpriteCall& c) { return c.op == WorldSpriteOp::TerrainTop; });
    // A negative index means no such call. Without this check a missing terrain top would pass the
    // comparison below as if it came first.
    ASSERT_GE(top, 0);
    EXPECT_LT(top, indexOf(log, PLANT_SET)) << "the row's first layer comes before the plant";
}

TEST_F(VegetationDrawTest, PickingAPlantOrAnItemGivesItsMapEntry) {
    const int32_t plant = world->placePlant(VEG_IRON, 250, 251);
    ASSERT_NE(plant, 0);
    const int32_t item = world->placeGroundItem(5, 252, 251);
    // With the origins at zero the sprite's corner lies at a fixed distance from the pen: 14 to
    // the right and 8 - 6 = 2 up. The 3 added to the mouse position then lands well inside the 12
    // by 12 image.
    gVegetationManager.groundItems[item].spriteOriginX = 0;
    gVegetationManager.groundItems[item].spriteOriginY = 0;
    VegRecord& r = gVegetationManager.records[plant];
    r.spriteOriginX = 0;
    r.spriteOriginY = 0;
    // The mouse over the plant's sprite, then over the stone's.
    gMouseInput.x = penX(250, 251) + 14 + 3 - gMapView.screenOriginX;
    gMouseInput.y = penY(250, 251) - 8 + 6 + 3 - gMapView.screenOriginY;
    // The pick is made while the world is drawn, so the draw has to be repeated after each move of
    // the mouse.
    gMapView.drawWorld();
    EXPECT_EQ(gMapView.pickedVegetation, plant);
    EXPECT_EQ(gMapView.pickedStructure, 0);
    gMouseInput.x = penX(252, 251) + 14 + 3 - gMapView.screenOriginX;
    gMouseInput.y = penY(252, 251) - 8 + 6 + 3 - gMapView.screenOriginY;
    gMapView.drawWorld();
    EXPECT_EQ(gMapView.pickedVegetation, GROUND_ITEM_INDEX_BASE + item);
}

TEST_F(VegetationDrawTest, AWreckIsDrawnOnceAtItsDrawTileAndPlantsWithoutAnImageNotAtAll) {
    // Placed at 245, 245, the wreck is expected at 252, 252, seven tiles on along both axes, and
    // with its own origin of 76 and 389.
    const int32_t wreck = world->placeGroundItem(GROUND_ITEM_WRECK, 245, 245, 1);
    ASSERT_NE(wreck, 0);
    SpriteLog log;
    log.perform = false;
    gMapView.drawWorld();
    const auto hull = log.withSet(WRECK_SECOND_SET);
    ASSERT_EQ(hull.size(), 1u);
    EXPECT_EQ(hull[0].image, 133 + 1);
    EXPECT_EQ(hull[0].x, penX(252, 252) - 76 + 14);
    EXPECT_EQ(hull[0].y, penY(252, 252) - 8 - 389 + 6);
    // A plant whose sprite shows nothing is left out.
    const int32_t plant = world->placePlant(VEG_IRON, 260, 240);
    // The record stays alive and on the map; only its image number says that there is nothing to
    // draw. The log is cleared so that the earlier draw cannot count.
    gVegetationManager.records[plant].sprite.image = 0;
    log.clear();
    gMapView.drawWorld();
    EXPECT_TRUE(log.withSet(PLANT_SET).empty());
}

}  // namespace
