// The data kit's sets of the world view: every image the world draw names
// by number is there, drawable, and each mask as wide as what it masks.
#include <gtest/gtest.h>

#include <string>

#include "app/definitions.h"
#include "content/animation_scripts.h"
#include "content/sprite_set_names.h"
#include "content/veg_animations.h"
#include "data_kit.h"
#include "gfx/animation_defs.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "gfx/pixel_format.h"
#include "gfx/tile_cache.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"

namespace {

class WorldKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        ASSERT_TRUE(datakit::writeDataKit(folders.data().path()));
        support::usePixelFormat(PIXEL_FORMAT_555);
        buildDefinitions();
        testing::internal::CaptureStderr();
        gGfxManager.loadAllSpriteSets(spriteSetNames() + 1, spriteSetShadeFlags());
        testing::internal::GetCapturedStderr();
    }
    static bool drawable(int32_t set, int32_t image) {
        int32_t w = 0;
        int32_t h = 0;
        return gGfxManager.spriteImageSize(set, image, &w, &h);
    }
    static int32_t width(int32_t set, int32_t image) {
        int32_t w = 0;
        int32_t h = 0;
        return gGfxManager.spriteImageSize(set, image, &w, &h) ? w : -1;
    }
    // Every image 1 .. n of a set drawable, and when a mask set is named,
    // mask image m(k) as wide as image k.
    static void expectImages(int32_t set, int32_t n, int32_t maskSet = 0, int32_t (*mask)(int32_t) = nullptr) {
        SCOPED_TRACE(spriteSetNames()[set]);
        for (int32_t k = 1; k <= n; ++k) {
            ASSERT_TRUE(drawable(set, k)) << k;
            if (maskSet != 0) {
                EXPECT_EQ(width(maskSet, mask(k)), width(set, k)) << k;
            }
        }
    }
    const support::GameFolders folders;
};

TEST_F(WorldKitTest, TheVegetationsSetsHoldEveryFrameTheirLooksAndItemsName) {
    gGfxManager.loadLandscapeTheme(1);
    // Each kind's set holds every image its actions name.
    for (int32_t id = ANIM_VEG_FIRST; id <= ANIM_VEG_LAST; ++id) {
        const AnimationDef* def = animationDef(id);
        ASSERT_NE(def, nullptr);
        for (int32_t a = 0; a < def->capacity; ++a) {
            const AnimationAction* action = def->action(a);
            if (action == nullptr || action->frameCount == 0) continue;
            EXPECT_EQ(action->spriteSet, vegAnimationSet(id)) << id << " " << a;
            for (int32_t f = 0; f < action->frameCount; ++f) {
                int16_t mirrored = 0;
                ASSERT_TRUE(drawable(action->spriteSet, static_cast<int32_t>(action->imageForFrame(f, 0, &mirrored))))
                    << id << " action " << a << " frame " << f;
            }
        }
    }
    // The ground items: every frame a kind's parameters can give.
    // The rocks and the wrecks' ground are tiles, stamped into the layers.
    EXPECT_GE(gGfxManager.setHead(7).imageCount, 544);
    EXPECT_GE(gGfxManager.setHead(105).imageCount, 232);
    expectImages(275, 32);
    expectImages(SET_GROUND_TURF, 64);
    expectImages(SET_GROUND_FIELD_PLANTS, 24);
    expectImages(SET_GROUND_WRECK_HULL, 134);
}

TEST_F(WorldKitTest, TheViewsSetsHoldEveryImageTheDrawNames) {
    // The fog diamonds and the hit-point bars of tenths 0 to 10.
    expectImages(SET_FLOATS, 27);
    expectImages(SET_STATUS_ICONS, 16, SET_STATUS_ICONS_MASK, [](int32_t k) { return k <= 8 ? 1 : 5; });
    expectImages(SET_TIMED_ICONS, 50, SET_TIMED_ICONS_MASK, [](int32_t k) { return k; });
    // Ten frames of the tutorial's marker for each colour step up to 3.
    expectImages(SET_TUTORIAL_MARKERS, 40);
    expectImages(SET_PART_GLOW, 4, SET_PART_GLOW_MASK, [](int32_t k) { return k; });
    // The map cursor reaches every frame of its two animations.
    for (int32_t id : {ANIM_MAP_CURSOR_BASE, ANIM_MAP_CURSOR_TOP}) {
        const AnimationAction* action = animationDef(id)->action(0);
        ASSERT_NE(action, nullptr);
        ASSERT_GT(action->frameCount, 0);
        const int32_t set = action->spriteSet;
        const int32_t mask = action->alphaSet;
        EXPECT_TRUE(set == SET_MAP_CURSOR_BASE || set == SET_MAP_CURSOR_TOP);
        for (int32_t f = 0; f < action->frameCount; ++f) {
            const int32_t image = action->frameListEntry(f) + 1;
            EXPECT_TRUE(drawable(set, image)) << id << " " << f;
            EXPECT_EQ(width(mask, image), width(set, image)) << id << " " << f;
        }
    }
}

TEST_F(WorldKitTest, TheOffMapFillerAndTheAreaMarksAreWholeTilesOfTheTileSet) {
    for (int32_t image : {320, 321, 322, 323, 324}) {
        ASSERT_LT(image - 1, gGfxManager.setHead(SET_TILE_DATA).imageCount);
        const ImageEntry& e = gImageTables.images[gImageTables.setFirstImage[SET_TILE_DATA] + image - 1];
        EXPECT_GE(e.bytes, static_cast<uint32_t>(TILE_PIXELS)) << image;
    }
    EXPECT_TRUE(isPaletteKind(gGfxManager.setHead(SET_TILE_DATA).kind));
}

}  // namespace
