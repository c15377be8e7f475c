// The data kit's fly sets against the fly animations: every image an
// animation can show, in every action, frame and direction, is in its set.
#include <gtest/gtest.h>

#include <string>

#include "app/definitions.h"
#include "content/fly_animation_scripts.h"
#include "content/sprite_set_names.h"
#include "data_kit.h"
#include "flies/fly_types.h"
#include "gfx/animation_def.h"
#include "gfx/facing.h"
#include "gfx/gfx_manager.h"
#include "gfx/pixel_format.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"

namespace {

// The largest image any frame and facing of an action shows, and whether
// one of them shows none.
void imageRange(const AnimationAction& a, uint32_t* largest, bool* empty) {
    const int32_t codes = encodingForDirections(a.directions);
    const int32_t first = facingRangeStart(codes);
    for (int32_t frame = 0; frame < a.frameCount; ++frame) {
        for (int32_t f = first; f < first + codes; ++f) {
            int16_t mirrored = 0;
            const uint32_t image = a.imageForFrame(frame, f, &mirrored);
            if (image == 0 || image >= EMPTY_FRAME_IMAGE) *empty = true;
            if (image > *largest && image < EMPTY_FRAME_IMAGE) *largest = image;
        }
    }
}

TEST(FlyKit, EveryImageOfEveryFlyAnimationIsInItsSet) {
    support::resetGame();
    const support::GameFolders folders;
    ASSERT_TRUE(datakit::writeDataKit(folders.data().path()));
    support::usePixelFormat(PIXEL_FORMAT_565);
    buildDefinitions();
    testing::internal::CaptureStderr();
    gGfxManager.loadAllSpriteSets(spriteSetNames() + 1, spriteSetShadeFlags());
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(report.find("refused"), std::string::npos) << report;

    int32_t animations = 0;
    for (int32_t id = FLY_ANIM_NONE + 1; id < FLY_ANIMATION_COUNT; ++id) {
        const AnimationDef* def = flyAnimationDef(id);
        ASSERT_NE(def, nullptr);
        SCOPED_TRACE(flyAnimationScript(id)->name);
        int32_t actions = 0;
        for (int32_t n = 0; n < def->capacity; ++n) {
            const AnimationAction& a = def->actions[n];
            if (a.frameCount == 0) continue;
            ++actions;
            uint32_t largest = 0;
            bool empty = false;
            imageRange(a, &largest, &empty);
            EXPECT_FALSE(empty) << "action " << n;
            EXPECT_LE(static_cast<int32_t>(largest), gGfxManager.setHead(a.spriteSet).imageCount)
                << spriteSetNames()[a.spriteSet] << " action " << n;
        }
        EXPECT_GE(actions, 1);
        ++animations;
    }
    EXPECT_EQ(animations, FLY_ANIMATION_COUNT - 1);
    // Each fly set has every image its layout counts.
    for (int32_t k = 0; k < flySetLayoutCount(); ++k) {
        const FlySetLayout& l = flySetLayouts()[k];
        EXPECT_EQ(gGfxManager.setHead(l.set).imageCount, l.actions * l.directions * l.frames) << l.name;
    }
}

}  // namespace
