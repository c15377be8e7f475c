// The kit's people on the map: every character's walk, bound through the
// animation-set cache from the kit's files as a map's start binds it, draws
// a figure, and no two kinds of peep (nor two colonist characters) draw the
// same picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/definitions.h"
#include "content/animation_scripts.h"
#include "content/cast_names.h"
#include "content/sprite_set_names.h"
#include "data_kit.h"
#include "gfx/animation_def.h"
#include "gfx/animation_defs.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "gfx/pixel_format.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"

namespace {

constexpr uint16_t BACKGROUND = 0x0842;

TEST(KitPeopleLooks, EveryCharacterWalksInALookOfItsOwn) {
    support::resetGame();
    const support::GameFolders folders;
    ASSERT_TRUE(datakit::writeDataKit(folders.data().path()));
    support::usePixelFormat(PIXEL_FORMAT_565);
    buildDefinitions();
    gGfxManager.loadAllSpriteSets(spriteSetNames() + 1, spriteSetShadeFlags());
    support::TestSurface display{64, 64, 64, 0, 0, BACKGROUND};
    support::TestSurface back{64, 64, 64, 2, 2, BACKGROUND};
    gGfxManager.useSurfaces(display.view(), back.view());
    gGfxManager.setBackBufferClipRows(0, back.height);

    // The first frame of the walk facing south-east, as each character
    // draws it.
    std::map<std::vector<uint16_t>, std::string> looks;
    for (int32_t cast = 1; cast < CAST_COUNT; ++cast) {
        SCOPED_TRACE(castName(cast));
        AnimationDef* def = animationDef(ANIM_CHARACTER_COPY_1);
        ASSERT_TRUE(def->loadCharacterSets(castName(cast), cast));
        const int32_t set = def->actions[0].spriteSet;
        ASSERT_GE(set, FIRST_CACHE_SLOT) << "the walk comes from the character's own file";
        ASSERT_GT(gGfxManager.setHead(set).imageCount, 3 * 4);
        std::fill(back.memory.begin(), back.memory.end(), BACKGROUND);
        gGfxManager.drawSprite(set, 3 * 4 + 1, 20, 20);
        const int32_t drawn = static_cast<int32_t>(
            std::count_if(back.memory.begin(), back.memory.end(), [](uint16_t p) { return p != BACKGROUND; }));
        EXPECT_GT(drawn, 60) << "a figure, not a speck";
        const auto [it, fresh] = looks.emplace(back.memory, castName(cast));
        EXPECT_TRUE(fresh) << "looks the same as " << it->second;
    }
}

}  // namespace

// Every clip a character definition binds, at set-up or when its action
// starts, is a file of the kit for every character: none falls back to
// the stand-in or is reported missing.
TEST(KitPeopleClips, EveryClipACharactersBindingAsksForIsTheKits) {
    support::resetGame();
    const support::GameFolders folders;
    ASSERT_TRUE(datakit::writeDataKit(folders.data().path()));
    support::usePixelFormat(PIXEL_FORMAT_565);
    buildDefinitions();
    gGfxManager.loadAllSpriteSets(spriteSetNames() + 1, spriteSetShadeFlags());
    const std::vector<int32_t> clips = datakit::characterClipsInUse();
    ASSERT_GT(clips.size(), 6u) << "more clips than the sample definitions' own";

    int32_t bound = 0;
    testing::internal::CaptureStderr();
    for (int32_t id = 0; id < ANIMATION_COUNT; ++id) {
        AnimationDef* def = animationDef(id);
        if (def == nullptr || !def->usesCharacterSets()) continue;
        for (int32_t cast = 1; cast < CAST_COUNT; ++cast) {
            ASSERT_TRUE(def->loadCharacterSets(castName(cast), cast));
            for (int32_t n = 0; n < def->capacity; ++n) {
                const AnimationAction& a = def->actions[n];
                if (a.characterSetMode == CHARACTER_SET_NONE) continue;
                if (a.characterSetMode == CHARACTER_SET_AT_START) def->bindCharacterSet(n);
                EXPECT_GE(a.spriteSet, FIRST_CACHE_SLOT) << castName(cast) << " clip " << a.characterClip;
                EXPECT_NE(std::find(clips.begin(), clips.end(), a.characterClip), clips.end());
                ++bound;
            }
            def->dropCharacterSets();
            gGfxManager.clearSetTables();
        }
    }
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_GT(bound, 0);
    EXPECT_EQ(report.find("missing"), std::string::npos) << report;
    EXPECT_EQ(report.find("refused"), std::string::npos) << report;
}
