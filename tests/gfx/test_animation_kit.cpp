// The sample animations on the data kit: every action of every definition
// shows images that its set holds, ticks and draws; the sample character's
// clips bind from the kit's files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/definitions.h"
#include "content/animation_scripts.h"
#include "content/cast_names.h"
#include "content/sprite_set_names.h"
#include "content/structure_looks.h"
#include "data_kit.h"
#include "gfx/animated_sprite.h"
#include "gfx/animation_def.h"
#include "gfx/animation_defs.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "gfx/pixel_format.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/temp_dir.h"
#include "platform/files.h"

namespace {

constexpr uint16_t BACKGROUND = 0x0842;

// The kit writer run from any folder: the sample map's animations read the
// sets the kit has just written, not the current folder's, and nothing is
// reported missing.
TEST(AnimationKit, TheKitIsWrittenFromItsOwnSetsWhereverItIsRun) {
    support::resetGame();
    const support::GameFolders elsewhere;  // the data root: an empty folder
    const support::TempDir kit;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(datakit::writeDataKit(kit.path()));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("missing file"), std::string::npos) << said;
    EXPECT_EQ(platform::dataRoot(), elsewhere.data().path()) << "the root is given back";
    // The machine's action takes its frames from its set's file: six of them.
    const AnimationAction* action = animationDef(ANIM_SAMPLE_MACHINE)->action(0);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->frameCount, 6);
}

TEST(AnimationKit, TheSampleAnimationsTickAndDrawFromTheKitsSets) {
    support::resetGame();
    const support::GameFolders folders;
    ASSERT_TRUE(datakit::writeDataKit(folders.data().path()));
    support::usePixelFormat(PIXEL_FORMAT_565);
    // As at start-up: the definitions first, then the sets, then a character.
    buildDefinitions();
    gGfxManager.loadAllSpriteSets(spriteSetNames() + 1, spriteSetShadeFlags());
    ASSERT_TRUE(animationDef(ANIM_CHARACTER_COPY_1)->loadCharacterSets(castName(1), 1));
    ASSERT_TRUE(animationDef(ANIM_SAMPLE_VISITOR)->loadCharacterSets(castName(1), 2));

    support::TestSurface display{64, 64, 64, 0, 0, BACKGROUND};
    support::TestSurface back{160, 120, 160, 2, 2, BACKGROUND};
    gGfxManager.useSurfaces(display.view(), back.view());
    gGfxManager.setBackBufferClipRows(0, back.height);

    int32_t actionsShown = 0;
    std::vector<std::pair<int32_t, int32_t>> neverDrawn;
    for (int32_t id = ANIM_NONE + 1; id < ANIMATION_COUNT; ++id) {
        AnimationDef* def = animationDef(id);
        for (int32_t n = 0; n < def->capacity; ++n) {
            AnimatedSprite sprite{};
            sprite.bind(def);
            sprite.setProperty(PROP_RESTART_ACTION, n);
            if (sprite.action != n || sprite.spriteSet == 0) continue;  // a slot no script fills
            // The structures' looks are map tiles, drawn by the terrain pass.
            if (isStructureLookSet(sprite.spriteSet)) continue;
            SCOPED_TRACE(std::to_string(id) + " action " + std::to_string(n));
            const int32_t images = gGfxManager.setHead(sprite.spriteSet).imageCount;
            ASSERT_GT(images, 0) << "set " << sprite.spriteSet;
            bool drawn = false;
            bool empty = false;
            for (int32_t facing : {0, 3, 6}) {
                sprite.setProperty(PROP_FACING, facing);
                for (int32_t t = 0; t < 80; ++t) {
                    sprite.tick();
                    if (sprite.image == 0 || sprite.image >= EMPTY_FRAME_IMAGE) {
                        empty = true;
                        continue;
                    }
                    ASSERT_LE(sprite.image, static_cast<uint32_t>(images)) << "frame " << sprite.frame;
                    std::fill(back.memory.begin(), back.memory.end(), BACKGROUND);
                    gGfxManager.drawSprite(sprite.spriteSet, static_cast<int32_t>(sprite.image), 40, 30);
                    drawn = drawn || std::any_of(back.memory.begin(), back.memory.end(),
                                                 [](uint16_t p) { return p != BACKGROUND; });
                }
            }
            EXPECT_TRUE(drawn || empty);
            if (drawn) {
                ++actionsShown;
            } else {
                neverDrawn.push_back({id, n});
            }
        }
    }
    // Only the plant's last stage shows nothing, on purpose.
    EXPECT_EQ(neverDrawn, (std::vector<std::pair<int32_t, int32_t>>{{ANIM_SAMPLE_PLANT, 4}}));
    EXPECT_GE(actionsShown, 50);

    // The sample character's clips came from the kit, pinned at set-up.
    const AnimationDef* ardis = animationDef(ANIM_CHARACTER_COPY_1);
    EXPECT_GE(ardis->actions[0].spriteSet, FIRST_CACHE_SLOT);
    EXPECT_GE(ardis->actions[1].spriteSet, FIRST_CACHE_SLOT);
    EXPECT_NE(ardis->actions[0].frameWords, nullptr);
    EXPECT_NE(ardis->actions[0].spriteSet, ardis->actions[1].spriteSet);
}

}  // namespace
