// The data kit's sets for the people's draw: each set the draw names by
// number is in the name table under its own name and holds every image the
// draw asks of it, the shadows are there, and every character has clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/definitions.h"
#include "content/cast_names.h"
#include "content/sprite_set_names.h"
#include "data_kit.h"
#include "gfx/animation_def.h"
#include "gfx/gfx_manager.h"
#include "gfx/pixel_format.h"
#include "peeps/peep_training.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"

namespace {

TEST(PeopleKit, EverySetThePeopleDrawNamesHoldsTheImagesItAsksFor) {
    support::resetGame();
    const support::GameFolders folders;
    ASSERT_TRUE(datakit::writeDataKit(folders.data().path()));
    support::usePixelFormat(PIXEL_FORMAT_565);
    buildDefinitions();
    // Loading reports on stderr, so the text is captured to find sets the loader turned down.
    testing::internal::CaptureStderr();
    // Entry 0 of the name table is passed over; the list begins at set 1.
    gGfxManager.loadAllSpriteSets(spriteSetNames() + 1, spriteSetShadeFlags());
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(report.find("refused"), std::string::npos) << report;

    int32_t mostWorkIcon = 0;
    // The icon set must reach the highest index that any of the 49 work categories asks for.
    for (int32_t category = 1; category <= 49; ++category)
        mostWorkIcon = std::max(mostWorkIcon, trainingIndexForWork(category));
    struct Need {
        int32_t set;
        int32_t images;
    };
    // Each number is the least count of images. For cast member c the icon formula gives 3 x (50 +
    // c) - 152, which is 3c - 2: 1 for the first, 4 for the second. The last member, CAST_COUNT -
    // 1, sets the need.
    const Need needs[] = {
        {SET_CONDITION_ICONS, 49 + 5},  {SET_SOCIAL_ICONS_OFF, 9},      {SET_SOCIAL_ICONS_MASK, 10},
        {SET_SOCIAL_ICONS_HOVER, 10},   {SET_SOCIAL_ICONS_ON, 10},      {SET_INJURY, 8},
        {SET_INJURY_MASK, 8},           {SET_RELATIONSHIP, 5},          {SET_RELATIONSHIP_MASK, 5},
        {SET_WORK_ICONS, mostWorkIcon}, {SET_CAST_ICONS, 3 * (50 + CAST_COUNT - 1) - 152},
        {SET_BUBBLES, 4},               {SET_BUBBLES_MASK, 1},          {SET_PANEL_MARKER, 37},
        {SET_PANEL_MARKER_MASK, 37},    {SET_PART_GLOW, 5},             {SET_PART_GLOW_MASK, 5},
    };
    for (const Need& n : needs) {
        EXPECT_NE(std::string(spriteSetNames()[n.set]), PLACEHOLDER_SET_NAME) << n.set;
        EXPECT_GE(gGfxManager.setHead(n.set).imageCount, n.images) << n.set;
    }
    for (int32_t body : KIT_BODY_SETS) {
        // rfind with position 0 can match only at the start of the name, so this is a prefix test.
        EXPECT_EQ(std::string(spriteSetNames()[body]).rfind("people\\labelled_body_", 0), 0u) << body;
        EXPECT_GT(gGfxManager.setHead(body).imageCount, 0) << body;
        // Anchored at the figure's feet.
        EXPECT_GT(gGfxManager.getSetOriginY(body), 0) << body;
    }
    for (int32_t cast = 1; cast < CAST_COUNT; ++cast) {
        const std::string name = castName(cast);
        const std::string walk = "people\\" + name + "\\gm\\" + name + characterClipSuffix(0);
        // Game paths use backslashes; hostRelative turns them into a path the host can open. Only
        // clip 0 is looked for, as a sign that the character's clips are there.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folders.data().path()) / support::hostRelative(walk)))
            << walk;
    }
}

}  // namespace
