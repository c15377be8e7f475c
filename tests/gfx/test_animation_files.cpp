// Animation definitions meeting the sprite-set store: frame data read from a
// start-up set's file while a script is built, and per-character sets bound
// through the animation-set cache with their event frames and used marks.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "content/animation_scripts.h"
#include "gfx/animated_sprite.h"
#include "gfx/animation_def.h"
#include "gfx/animation_defs.h"
#include "gfx/animation_script.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "gfx/pixel_format.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/sprite_set_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes script(std::initializer_list<int> bytes) {
    Bytes out;
    for (int b : bytes) out.push_back(static_cast<uint8_t>(b));
    return out;
}

// A set of `images` small images whose file says how its frames run.
std::vector<uint8_t> setFile(int32_t images, int16_t directions, int16_t layoutFlag, int16_t delay,
                             std::vector<uint16_t> frames) {
    support::Gm2Set set;
    set.kind = 1;
    set.directions = directions;
    set.layoutFlag = layoutFlag;
    set.frameDelay = delay;
    set.frameList = std::move(frames);
    for (int32_t k = 0; k < images; ++k)
        set.images.push_back(support::gm2StreamImage(1, 2, 2, std::vector<int32_t>(4, support::rgb555(k, 9, 9))));
    return support::writeGm2(set);
}

std::vector<uint16_t> listOf(const AnimationAction& a) {
    return a.frameWords == nullptr ? std::vector<uint16_t>{}
                                   : std::vector<uint16_t>(a.frameWords, a.frameWords + a.frameCount);
}

class AnimationFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        support::usePixelFormat(PIXEL_FORMAT_555);
    }
    void TearDown() override { AnimationDef::characterTemplate = nullptr; }

    support::GameFolders folders_;
};

TEST_F(AnimationFilesTest, ScriptsReadFrameDataFromTheirSetsFiles) {
    ASSERT_TRUE(folders_.writeData("gm\\anim\\grouped.gm2", setFile(24, 4, 0, 6, {3, 1, 2})));
    ASSERT_TRUE(folders_.writeData("gm\\anim\\by_frame.gm2", setFile(16, 8, 1, 4, {0, 1})));
    ASSERT_TRUE(folders_.writeData("gm\\anim\\no_directions.gm2", setFile(5, 0, 0, 2, {4, 0})));
    ASSERT_TRUE(folders_.writeData("gm\\anim\\no_frames.gm2", setFile(3, 2, 0, 2, {})));
    static const char* const names[] = {"anim\\grouped", "anim\\by_frame", "anim\\no_directions", "anim\\missing",
                                        "anim\\no_frames", "null"};
    gGfxManager.loadAllSpriteSets(names, nullptr);

    const Bytes s = script({
        OP_SPRITE_SET, 0, 1, OP_DELAY, 9, OP_DIRECTIONS, 2, OP_FIRST_IMAGE, 0, 3, OP_FRAME_LIST, 7, 7, 255, 181,
        OP_BEGIN_ACTION, 0, OP_READ_SET_FILE,
        OP_BEGIN_ACTION, 1,
        OP_BEGIN_ACTION, 2, OP_SPRITE_SET, 0, 2, OP_KEEP_FIRST_IMAGE, 0, 5, OP_READ_SET_FILE,
        OP_BEGIN_ACTION, 3, OP_SPRITE_SET, 0, 3, OP_READ_SET_FILE,
        OP_BEGIN_ACTION, 4, OP_SPRITE_SET, 0, 4, OP_DELAY, 8, OP_READ_SET_FILE,
        OP_BEGIN_ACTION, 5, OP_SPRITE_SET, 0, 5, OP_READ_SET_FILE, OP_FIRST_IMAGE, 0, 2,
        OP_END, 0,
    });
    AnimationDef def{};
    AnimationDef::initFromScript(&def, s.data(), s.size());

    // Grouped by direction: 24 images / 4 directions apart.
    const AnimationAction& a = def.actions[0];
    EXPECT_EQ(listOf(a), (std::vector<uint16_t>{3, 1, 2}));
    EXPECT_EQ(a.delay, 6);
    EXPECT_EQ(a.directions, 4);
    EXPECT_EQ(a.firstImage, 0);
    EXPECT_EQ(a.directionStride, 6);
    EXPECT_EQ(a.frameStride, 1);
    int16_t mirrored = 0;
    EXPECT_EQ(a.imageForFrame(0, 2, &mirrored), 3u + 6 * 1 + 1) << "facing 2 of 8 is direction 1 of 4";

    // The file's delay, directions and strides carry over; its list and
    // first image do not.
    const AnimationAction& b = def.actions[1];
    EXPECT_EQ(b.delay, 6);
    EXPECT_EQ(b.directions, 4);
    EXPECT_EQ(b.directionStride, 6);
    EXPECT_EQ(b.frameWords, nullptr);
    EXPECT_EQ(b.frameCount, 2);
    EXPECT_EQ(b.firstImage, 2);

    // Grouped by frame, with the first image the script keeps.
    const AnimationAction& c = def.actions[2];
    EXPECT_EQ(listOf(c), (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(c.directionStride, 1);
    EXPECT_EQ(c.frameStride, 8);
    EXPECT_EQ(c.firstImage, 4);
    EXPECT_EQ(c.imageForFrame(1, 3, &mirrored), 1u * 8 + 3 + 4 + 1);

    // A file of no directions gives a stride of 1, not a division by 0.
    const AnimationAction& d = def.actions[3];
    EXPECT_EQ(listOf(d), (std::vector<uint16_t>{4, 0}));
    EXPECT_EQ(d.directionStride, 1);
    EXPECT_EQ(d.frameStride, 1);

    // A missing file, or one without frames, leaves the script's values
    // (opcode 26 of action 2 set the running first image, which action 5
    // sets again).
    for (int n : {4, 5}) {
        const AnimationAction& e = def.actions[n];
        EXPECT_EQ(e.frameWords, nullptr) << n;
        EXPECT_EQ(e.delay, 8) << n;
        EXPECT_EQ(e.frameCount, 2) << n;
        EXPECT_EQ(e.firstImage, n == 4 ? 4 : 1) << n;
    }
}

TEST_F(AnimationFilesTest, TheGameScriptsReadTheirFilesBeforeTheSetsAreLoaded) {
    // The definitions are built before the start-up load: the files are
    // found by the program's own set-name table.
    ASSERT_TRUE(folders_.writeData("gm\\samples\\anim_machine.gm2", setFile(32, 4, 0, 3, {0, 1, 2, 3, 2, 1})));
    ASSERT_TRUE(folders_.writeData("gm\\samples\\anim_suit.gm2", setFile(48, 8, 1, 2, {0, 1, 2, 3})));
    EXPECT_EQ(buildAnimationDefinitions(), 0);

    const AnimationDef* machine = animationDef(ANIM_SAMPLE_MACHINE);
    EXPECT_EQ(listOf(machine->actions[0]), (std::vector<uint16_t>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(machine->actions[0].directionStride, 8);
    EXPECT_EQ(machine->actions[1].firstImage, 4);
    EXPECT_EQ(machine->actions[1].delay, 3);

    const AnimationDef* templ = animationDef(CHARACTER_TEMPLATE_ANIMATION);
    EXPECT_EQ(templ->actions[5].frameStride, 8);
    EXPECT_EQ(templ->actions[5].firstImage, 0);
    EXPECT_EQ(templ->actions[6].firstImage, 16);
    EXPECT_EQ(listOf(templ->actions[6]), (std::vector<uint16_t>{0, 1, 2, 3}));
    EXPECT_EQ(listOf(animationDef(ANIM_CHARACTER_COPY_2)->actions[5]), (std::vector<uint16_t>{0, 1, 2, 3}));
}

class CharacterSetsTest : public AnimationFilesTest {
protected:
    void SetUp() override {
        AnimationFilesTest::SetUp();
        const std::string p = "people\\ardis\\gm\\ardis";
        ASSERT_TRUE(folders_.writeData(p + "_walk.gm2", setFile(32, 8, 0, 2, {0, 1, 2, 3})));
        ASSERT_TRUE(folders_.writeData(p + "_idle.gm2", setFile(8, 4, 1, 5, {0, 1})));
        ASSERT_TRUE(folders_.writeData(p + "_death.gm2", setFile(4, 1, 0, 1, {0, 1, 0xFFFF - 2, 3})));
        ASSERT_TRUE(folders_.writeData(p + "_restaurant.gm2", setFile(2, 1, 0, 7, {1, 0})));
        // Action 0 and a 64-direction action bound at set-up, a run clip whose
        // file is missing, and three clips bound when they start.
        templateScript_ = script({
            OP_KIND_TAG, 1, OP_DIRECTIONS, 8, OP_FRAME_LIST, 5, 5, 5, 255, 181,
            OP_BEGIN_ACTION, 0, OP_CHARACTER_SET, 1, OP_CHARACTER_CLIP, 0, 0,
            OP_BEGIN_ACTION, 1, OP_CHARACTER_SET, 1, OP_CHARACTER_CLIP, 0, 1,
            OP_BEGIN_ACTION, 2, OP_CHARACTER_SET, 2, OP_CHARACTER_CLIP, 0, 10, OP_FIRST_IMAGE, 0, 7,
            OP_BEGIN_ACTION, 3, OP_CHARACTER_SET, 2, OP_CHARACTER_CLIP, 0, 4, OP_FIRST_IMAGE, 0, 1, OP_DELAY, 0,
            OP_BEGIN_ACTION, 4, OP_CHARACTER_SET, 1, OP_CHARACTER_CLIP, 0, 0, OP_DIRECTIONS, 64,
            OP_BEGIN_ACTION, 5, OP_CHARACTER_SET, 2, OP_CHARACTER_CLIP, 0, 51, OP_DIRECTIONS, 1,
            OP_END, 0,
        });
        AnimationDef::initFromScriptLarge(&def_, templateScript_.data(), templateScript_.size());
    }

    Bytes templateScript_;
    AnimationDef def_{};
};

TEST_F(CharacterSetsTest, SettingUpACharacterBindsItsSetUpClipsPinned) {
    ASSERT_TRUE(def_.loadCharacterSets("ardis", 3));
    EXPECT_STREQ(def_.characterPath, "people\\ardis\\gm\\ardis");
    EXPECT_EQ(def_.characterId, 3);

    const AnimationAction& walk = def_.actions[0];
    ASSERT_GE(walk.spriteSet, FIRST_CACHE_SLOT);
    EXPECT_EQ(gGfxManager.cachedSetSlot(3, 0), walk.spriteSet);
    EXPECT_EQ(gGfxManager.cacheMarks(walk.spriteSet) & CACHE_PINNED, CACHE_PINNED);
    EXPECT_EQ(listOf(walk), (std::vector<uint16_t>{0, 1, 2, 3}));
    EXPECT_EQ(walk.delay, 2);
    EXPECT_EQ(walk.directions, 8);
    EXPECT_EQ(walk.directionStride, 4);
    EXPECT_EQ(walk.frameStride, 1);
    EXPECT_EQ(walk.firstImage, 0);

    // A pinned request that finds no file leaves the action without a set.
    EXPECT_EQ(def_.actions[1].spriteSet, 0);
    EXPECT_EQ(gGfxManager.cachedSetSlot(3, 1), 0);

    // A 64-direction action takes only the set.
    const AnimationAction& wide = def_.actions[4];
    EXPECT_EQ(wide.spriteSet, walk.spriteSet);
    EXPECT_EQ(wide.frameWords, nullptr);
    EXPECT_EQ(wide.directions, 64);
    EXPECT_EQ(wide.frameCount, 3);

    // Clips bound when they start are not loaded yet.
    EXPECT_EQ(def_.actions[2].spriteSet, 0);
    EXPECT_EQ(gGfxManager.cachedSetSlot(3, 10), 0);
}

TEST_F(CharacterSetsTest, StartingAnActionBindsItsClipUnpinnedAndMarksItUsed) {
    ASSERT_TRUE(def_.loadCharacterSets("ardis", 3));
    AnimatedSprite sprite{};
    sprite.bind(&def_);
    EXPECT_EQ(sprite.spriteSet, def_.actions[0].spriteSet);
    gGfxManager.clearSetUsedMarks();

    sprite.setProperty(PROP_ACTION, 2);
    const AnimationAction& idle = def_.actions[2];
    ASSERT_GE(idle.spriteSet, FIRST_CACHE_SLOT);
    EXPECT_EQ(sprite.spriteSet, idle.spriteSet);
    EXPECT_EQ(gGfxManager.cacheMarks(idle.spriteSet), CACHE_USED_THIS_TICK) << "not pinned, used this tick";
    EXPECT_EQ(listOf(idle), (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(idle.delay, 5);
    EXPECT_EQ(idle.frameStride, 4);
    EXPECT_EQ(idle.directionStride, 1);
    EXPECT_EQ(idle.firstImage, 6) << "a clip bound at the start keeps its first image";

    gGfxManager.clearSetUsedMarks();
    sprite.markSetUsed();
    EXPECT_EQ(gGfxManager.cacheMarks(idle.spriteSet), CACHE_USED_THIS_TICK);

    // Property 31 binds the current clip again; the suffix without its "2"
    // finds the same file.
    sprite.setProperty(PROP_ACTION, 5);
    ASSERT_GE(sprite.spriteSet, FIRST_CACHE_SLOT);
    EXPECT_EQ(listOf(def_.actions[5]), (std::vector<uint16_t>{1, 0}));
    sprite.spriteSet = 0;
    sprite.setProperty(PROP_REBIND_CHARACTER_SET, 0);
    EXPECT_EQ(sprite.spriteSet, def_.actions[5].spriteSet);
}

TEST_F(CharacterSetsTest, TheEventTestFollowsTheCachedSetsEventFrame) {
    ASSERT_TRUE(def_.loadCharacterSets("ardis", 3));
    AnimatedSprite sprite{};
    sprite.bind(&def_);
    sprite.setProperty(PROP_ACTION, 3);
    ASSERT_EQ(gGfxManager.cacheEventFrame(sprite.spriteSet), 2);
    EXPECT_EQ(sprite.delay, 1);
    // Frames 1, 2, 3, 0 …: the event shows on the tick frame 2 begins.
    std::vector<int> events;
    for (int t = 0; t < 5; ++t) {
        sprite.tick();
        events.push_back(sprite.getProperty(PROP_EVENT_FRAME));
    }
    EXPECT_EQ(events, (std::vector<int>{0, 1, 0, 0, 0}));

    // A cached set with no event frame answers with finished.
    sprite.setProperty(PROP_ACTION, 2);
    sprite.tickCount = 0;
    sprite.finished = 1;
    EXPECT_EQ(sprite.getProperty(PROP_EVENT_FRAME), 1);
    sprite.finished = 0;
    EXPECT_EQ(sprite.getProperty(PROP_EVENT_FRAME), 0);
}

TEST_F(CharacterSetsTest, CharacterNamesThatAreNoSafeFolderNameAreRefused) {
    const std::string longName(70, 'a');
    for (const char* name : {"", "..", "../ardis", "a\\b", "a/b", "ardis.old", "tab\tname", longName.c_str()}) {
        AnimationDef def = def_;
        EXPECT_FALSE(def.loadCharacterSets(name, 5)) << name;
        EXPECT_STREQ(def.characterPath, "") << name;
        EXPECT_EQ(def.characterId, 0) << name;
        EXPECT_EQ(def.actions[0].spriteSet, 0) << name;
    }
    EXPECT_FALSE(def_.loadCharacterSets(nullptr, 5));
    for (int32_t clip = 0; clip < 100; ++clip) EXPECT_EQ(gGfxManager.cachedSetSlot(5, clip), 0);

    // The longest name whose path fits is taken.
    const std::string fits(32, 'b');
    EXPECT_TRUE(def_.loadCharacterSets(fits.c_str(), 6));
    EXPECT_EQ(std::string(def_.characterPath), "people\\" + fits + "\\gm\\" + fits);
}

}  // namespace
