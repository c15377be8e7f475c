// The builder of animation definitions from byte-coded scripts, the check
// that refuses bad scripts at start-up, and the game's own scripts.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "content/animation_scripts.h"
#include "gfx/animation_def.h"
#include "gfx/animation_defs.h"
#include "gfx/animation_script.h"
#include "gfx/animation_set_access.h"
#include "support/game_reset.h"

namespace {

using Bytes = std::vector<uint8_t>;

// With lo() this spells a two-byte operand high byte first, the order the builder reads: 0x0203
// becomes the bytes 2 and 3.
uint8_t hi(int v) { return static_cast<uint8_t>(v >> 8); }
uint8_t lo(int v) { return static_cast<uint8_t>(v & 0xFF); }

// Script text as statements: opcodes with their operand bytes.
Bytes script(std::initializer_list<int> bytes) {
    // Taking ints lets opcodes and plain numbers mix in one braced list. The cast keeps the low
    // byte, so a signed operand is written as its bit pattern, such as 0xFE for -2.
    Bytes out;
    for (int b : bytes) out.push_back(static_cast<uint8_t>(b));
    return out;
}

// Frame lists point into their script: a script must outlive the
// definition built from it.
std::unique_ptr<AnimationDef> buildSmall(const Bytes& s) {
    // The result holds pointers into s, not copies of it. Passing a temporary script is fine while
    // a test reads plain numbers afterwards, but one that follows a frame list must keep its Bytes
    // in a variable.
    auto def = std::make_unique<AnimationDef>();
    AnimationDef::initFromScript(def.get(), s.data(), s.size());
    return def;
}

// The large form differs in three ways the tests rely on: 100 slots instead of 10, opcode 17
// copies the template, and opcode 18 takes an operand byte.
std::unique_ptr<AnimationDef> buildLarge(const Bytes& s) {
    auto def = std::make_unique<AnimationDef>();
    AnimationDef::initFromScriptLarge(def.get(), s.data(), s.size());
    return def;
}

// Reads the byte list, so it suits actions built from a script and not those given frameWords by a
// set's file. A count of 0 gives an empty vector without touching the pointer, which may be null.
std::vector<int> frames(const AnimationAction& a) {
    std::vector<int> out;
    for (int i = 0; i < a.frameCount; ++i) out.push_back(a.frameBytes[i]);
    return out;
}

class AnimationScriptTest : public ::testing::Test {
protected:
    // Each test starts from a reset game, since definitions and the template pointer are shared
    // state that an earlier test may have changed.
    void SetUp() override { support::resetGame(); }
    // A test may point the static template at a definition it owns itself. Clearing the pointer
    // here keeps the next test from copying out of freed memory.
    void TearDown() override { AnimationDef::characterTemplate = nullptr; }
};

// Values given before the first begin, and also the first image and frame list given inside action
// 0, must reach action 1. The direction offset, user bytes, quadrant mode, character set mode and
// spare image must not.
TEST_F(AnimationScriptTest, RunningValuesCarryOverAndPerActionValuesStartAfresh) {
    // Action 0 sets everything; action 1 sets nothing of its own.
    const Bytes s = script({
        OP_KIND_TAG, 101, OP_SPRITE_SET, hi(0x0203), lo(0x0203), OP_ALPHA_SET, 0, 44, OP_CHARACTER_CLIP, 0, 9,
        OP_DELAY, 5, OP_DIRECTION_STRIDE, 6, OP_FRAME_STRIDE, 7, OP_DIRECTIONS, 8, OP_PLAY_MODE, 1,
        OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, 0, 12, OP_FRAME_LIST, 3, 4, 5, 255, 181, OP_DIRECTION_OFFSET, 70,
        OP_USER_BYTES_A, 0xFE, 3, OP_USER_BYTES_B, 4, 0x80, OP_QUADRANT_MODE, 2, OP_CHARACTER_SET,
        OP_SPARE_IMAGE, 0, 40,
        OP_BEGIN_ACTION, 1,
        OP_END, 0,
    });
    auto def = buildSmall(s);
    const AnimationAction& a = def->actions[0];
    const AnimationAction& b = def->actions[1];
    EXPECT_EQ(def->capacity, 10);

    EXPECT_EQ(a.spriteSet, 0x0203) << "two-byte operands are big-endian";
    EXPECT_EQ(a.directionOffset, 70);
    // User bytes are signed: 0xFE reads back as -2, and 0x80 below as -128.
    EXPECT_EQ(a.userBytesA[0], -2);
    EXPECT_EQ(a.userBytesA[1], 3);
    EXPECT_EQ(a.userBytesB[1], -128);
    EXPECT_EQ(a.quadrantMode, 2);
    EXPECT_EQ(a.characterSetMode, CHARACTER_SET_AT_SETUP) << "a small definition's opcode 18 has no operand";
    // Like the first image, the spare image is written one-based and stored one lower: operand 40
    // gives 39, as first image 12 gives 11.
    EXPECT_EQ(a.spareImage, 39);

    // Both actions must pass the same checks, although action 1 has no statement between its begin
    // and the end.
    for (const AnimationAction* x : {&a, &b}) {
        EXPECT_EQ(x->kindTag, 101);
        EXPECT_EQ(x->spriteSet, 0x0203);
        EXPECT_EQ(x->alphaSet, 44);
        EXPECT_EQ(x->characterClip, 9);
        EXPECT_EQ(x->firstImage, 11);
        EXPECT_EQ(x->delay, 5);
        EXPECT_EQ(x->directionStride, 6);
        EXPECT_EQ(x->frameStride, 7);
        EXPECT_EQ(x->directions, 8);
        EXPECT_EQ(x->playMode, 1);
        EXPECT_EQ(frames(*x), (std::vector<int>{3, 4, 5}));
        EXPECT_EQ(x->frameWords, nullptr);
    }
    // Compares the addresses, not the contents: a carried-over list is shared between the slots.
    EXPECT_EQ(b.frameBytes, a.frameBytes) << "the list points into the script";
    EXPECT_EQ(b.directionOffset, NO_DIRECTION_OFFSET);
    EXPECT_EQ(b.userBytesA[0], 0);
    EXPECT_EQ(b.userBytesB[1], 0);
    EXPECT_EQ(b.quadrantMode, 0);
    EXPECT_EQ(b.characterSetMode, 0);
    EXPECT_EQ(b.spareImage, b.firstImage) << "without opcode 16 the spare image is the first image";
    EXPECT_EQ(def->actions[2].spriteSet, 0) << "a slot no statement fills stays zero";
}

TEST_F(AnimationScriptTest, StartValuesStoresAndEnds) {
    // A begun action followed directly by the end takes the start values.
    auto def = buildSmall(script({OP_BEGIN_ACTION, 3, OP_END, 0}));
    // Strides and directions start at 1 rather than 0, so an action that names none of them still
    // has usable values.
    const AnimationAction& a = def->actions[3];
    EXPECT_EQ(a.directionStride, 1);
    EXPECT_EQ(a.frameStride, 1);
    EXPECT_EQ(a.directions, 1);
    EXPECT_EQ(a.directionOffset, NO_DIRECTION_OFFSET);
    EXPECT_EQ(a.frameBytes, nullptr);
    EXPECT_EQ(a.frameCount, 0);

    // The same slot stored twice keeps the later values; the end stores
    // only an action that has begun.
    def = buildSmall(script({OP_BEGIN_ACTION, 2, OP_DELAY, 3, OP_BEGIN_ACTION, 2, OP_DELAY, 9, OP_END, 0}));
    // The second begin stores the first version with delay 3 in slot 2; the end then stores delay
    // 9 over it.
    EXPECT_EQ(def->actions[2].delay, 9);
    def = buildSmall(script({OP_DELAY, 3, OP_SPRITE_SET, 0, 7, OP_END, 0}));
    // Sprite set 7 was read, but no begin named a slot for it, so slot 0 keeps its zero.
    EXPECT_EQ(def->actions[0].spriteSet, 0);

    // Values for one action given before the first begin belong to it.
    def = buildSmall(script({OP_DIRECTION_OFFSET, 9, OP_BEGIN_ACTION, 0, OP_BEGIN_ACTION, 1, OP_END, 0}));
    // The first begin must not clear the waiting offset 9. The second begin closes slot 0, and
    // from there the offset is back at its start value.
    EXPECT_EQ(def->actions[0].directionOffset, 9);
    EXPECT_EQ(def->actions[1].directionOffset, NO_DIRECTION_OFFSET);

    // Opcode 7 gives minus the duration; opcode 14 is the definition's.
    def = buildSmall(script({OP_TURN_DELAY, 4, OP_DURATION, 40, OP_BEGIN_ACTION, 0, OP_END, 0}));
    EXPECT_EQ(def->turnDelay, 4);
    // Delay and duration share one field and the sign tells them apart: OP_DELAY 9 gave 9 above,
    // OP_DURATION 40 gives -40.
    EXPECT_EQ(def->actions[0].delay, -40);
}

TEST_F(AnimationScriptTest, FirstImageOperandIsOneBased) {
    struct Case {
        int operand;
        uint16_t firstImage;
        uint32_t image;  // of frame 0, facing 0
    };
    // The stored value is the operand less one in 16 bits, and the lookup adds the one back in 32
    // bits. Operand 2 is stored as 1 and shows image 2; operand 0 wraps to 65535 and shows 65536,
    // not 0.
    for (const Case& c : {Case{1, 0, 1}, Case{2, 1, 2}, Case{0, 65535, 65536}}) {
        const Bytes s = script({OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, hi(c.operand), lo(c.operand), OP_FRAME_LIST, 0,
                                1, 255, 181, OP_END, 0});
        auto def = buildSmall(s);
        const AnimationAction& a = def->actions[0];
        EXPECT_EQ(a.firstImage, c.firstImage) << c.operand;
        int16_t mirrored = 0;
        EXPECT_EQ(a.imageForFrame(0, 0, &mirrored), c.image) << c.operand;
        // Frame 1 lies one image further on: operand 1 gives 2 and operand 2 gives 3. With operand
        // 0 the number stays in the range that counts as an empty frame.
        EXPECT_GE(a.imageForFrame(1, 0, &mirrored), c.operand == 0 ? EMPTY_FRAME_IMAGE : 2u) << c.operand;
    }
}

TEST_F(AnimationScriptTest, FrameListsEndAtTheirMarkAndCanBeCopiedFromStoredSlots) {
    // 255 not followed by 181 is an empty frame inside the list.
    const Bytes s = script({
        OP_BEGIN_ACTION, 0, OP_FRAME_LIST, 0, 255, 2, 255, 181,
        OP_BEGIN_ACTION, 1, OP_COPY_FRAME_LIST, 0,
        OP_BEGIN_ACTION, 2, OP_COPY_FRAME_LIST, 5,  // slot 5 is stored later
        OP_BEGIN_ACTION, 5, OP_FRAME_LIST, 9, 255, 181,
        OP_BEGIN_ACTION, 6, OP_COPY_FRAME_LIST, 200,  // beyond the capacity: nothing
        OP_END, 0,
    });
    auto def = buildSmall(s);
    // The pair 255, 181 closes the list and is not counted, while the lone 255 stays as an entry,
    // so the count is 3.
    EXPECT_EQ(frames(def->actions[0]), (std::vector<int>{0, 255, 2}));
    EXPECT_EQ(frames(def->actions[1]), (std::vector<int>{0, 255, 2}));
    // A copied list shares the source's bytes, so both slots depend on the same script staying
    // alive.
    EXPECT_EQ(def->actions[1].frameBytes, def->actions[0].frameBytes);
    // The copy is resolved when its statement is read. Slot 5 is still empty then, so slot 2 gets
    // an empty list in place of the one carried over from slot 1, and storing slot 5 later does
    // not change it.
    EXPECT_EQ(def->actions[2].frameCount, 0);
    EXPECT_EQ(def->actions[2].frameBytes, nullptr);
    EXPECT_EQ(frames(def->actions[5]), (std::vector<int>{9}));
    // The check refuses a slot like 200, but the builder must also withstand it: the list {9}
    // carried over from slot 5 is replaced by an empty one, with no read outside the slots.
    EXPECT_EQ(def->actions[6].frameCount, 0);

    int16_t mirrored = 0;
    EXPECT_EQ(def->actions[0].imageForFrame(1, 0, &mirrored), EMPTY_FRAME_IMAGE);
    // The entry's value picks the image, not its place alone: value 2 times stride 1, plus first
    // image 0, plus one, is 3.
    EXPECT_EQ(def->actions[0].imageForFrame(2, 0, &mirrored), 3u);
}

TEST_F(AnimationScriptTest, TemplateCopiesAreByteIdenticalAndSmallDefinitionsIgnoreOpcode17) {
    const Bytes templ = script({
        OP_KIND_TAG, 1, OP_TURN_DELAY, 2, OP_DIRECTIONS, 8,
        OP_BEGIN_ACTION, 0, OP_CHARACTER_SET, 1, OP_CHARACTER_CLIP, 0, 0, OP_FRAME_LIST, 0, 1, 2, 255, 181,
        OP_BEGIN_ACTION, 94, OP_CHARACTER_SET, 2, OP_CHARACTER_CLIP, 0, 44,
        OP_END, 0,
    });
    auto t = buildLarge(templ);
    EXPECT_EQ(t->capacity, 100);
    EXPECT_EQ(t->actions[94].characterSetMode, CHARACTER_SET_AT_START) << "a large definition's opcode 18 reads its operand";
    // This is a plain pointer that owns nothing. It has to be set before a copying script is
    // built, and t has to live until the last copy is made.
    AnimationDef::characterTemplate = t.get();

    // The copy's script goes on after opcode 17, but nothing of it counts.
    auto copy = std::make_unique<AnimationDef>();
    // Filling the target with a pattern exposes bytes the copy leaves alone, which a freshly
    // zeroed object could hide.
    std::memset(static_cast<void*>(copy.get()), 0xAB, sizeof *copy);
    const Bytes c = script({OP_COPY_TEMPLATE, 7, OP_BEGIN_ACTION, 3, OP_DELAY, 9, OP_END, 0});
    AnimationDef::initFromScriptLarge(copy.get(), c.data(), c.size());
    // The whole object must match, so delay 9 for slot 3, given after the copy statement, must
    // have left no trace.
    EXPECT_EQ(std::memcmp(copy.get(), t.get(), sizeof *copy), 0);

    // A small definition skips opcode 17 with its operand and reads on.
    auto small = buildSmall(script({OP_COPY_TEMPLATE, OP_DELAY, OP_BEGIN_ACTION, 0, OP_END, 0}));
    // The OP_DELAY byte here is the operand of opcode 17. Were it read as a statement, it would
    // swallow OP_BEGIN_ACTION as its delay.
    EXPECT_EQ(small->capacity, 10);
    EXPECT_EQ(small->actions[0].delay, 0) << "the operand after 17 is not read as a statement";
    small = buildSmall(script({OP_COPY_TEMPLATE, 0, OP_DELAY, 6, OP_BEGIN_ACTION, 0, OP_END, 0}));
    EXPECT_EQ(small->actions[0].delay, 6);
}

TEST_F(AnimationScriptTest, BuildingStaysInsideAScriptThatStopsShort) {
    // Scripts cut in the middle of a statement, a frame list or before
    // their end: the builder stores what began and reads nothing beyond.
    const Bytes whole = script({
        OP_SPRITE_SET, 1, 2, OP_BEGIN_ACTION, 0, OP_FRAME_LIST, 1, 2, 3, 255, 181, OP_BEGIN_ACTION, 1,
        OP_FIRST_IMAGE, 0, 5, OP_END, 0,
    });
    // Tries each length from an empty script to the whole one. With 10 bytes the list is cut
    // between 255 and 181, so 255 counts as an entry and the list has 4; from 11 bytes on it has
    // 3.
    for (size_t n = 0; n <= whole.size(); ++n) {
        // Its own allocation, so that a read past n is seen by the sanitizers.
        std::unique_ptr<uint8_t[]> cut(new uint8_t[n == 0 ? 1 : n]);
        if (n != 0) std::memcpy(cut.get(), whole.data(), n);
        auto def = std::make_unique<AnimationDef>();
        AnimationDef::initFromScript(def.get(), cut.get(), n);
        if (n >= 6) {
            // From 6 bytes on, the begin of action 0 is complete, so its slot must be stored even
            // though the script never reaches OP_END.
            EXPECT_EQ(def->actions[0].spriteSet, 0x0102) << n;
        }
        // Cut before its mark, the list runs to the script's end.
        EXPECT_LE(def->actions[0].frameCount, 4) << n;
    }
}

TEST_F(AnimationScriptTest, FileLayoutGivesStridesAndSurvivesAFileOfNoDirections) {
    // The action keeps a pointer to these words, as the frameWords check shows, so the array must
    // outlive each action tested.
    const uint16_t list[] = {0, 1, 2, 3, 4, 5};
    struct Case {
        int32_t directions;
        int32_t layoutFlag;
        int32_t imageCount;
        uint16_t directionStride;
        uint16_t frameStride;
    };
    // With 8 directions, 48 images make 6 per direction. Grouped by direction, the next direction
    // is 6 images on and the next frame 1; grouped by frame, it is 1 and 8. The rows with 0
    // directions guard against dividing by zero.
    const Case cases[] = {
        {8, 0, 48, 6, 1},  // images grouped by direction
        {8, 1, 48, 1, 8},  // images grouped by frame
        {0, 0, 48, 1, 1},  // a file that says 0 directions
        {0, 1, 48, 1, 0},
    };
    for (const Case& c : cases) {
        AnimationAction a{};
        // A value other than 0 makes the reset visible: the call with false must bring 30 down to
        // 0.
        a.firstImage = 30;
        SetFrameLayout file;
        file.frameList = list;
        file.frameListLength = 6;
        file.directions = c.directions;
        file.layoutFlag = c.layoutFlag;
        file.frameDelay = 3;
        file.imageCount = c.imageCount;
        applySetFrameLayout(&a, file, false);
        EXPECT_EQ(a.directionStride, c.directionStride) << c.directions << "/" << c.layoutFlag;
        EXPECT_EQ(a.frameStride, c.frameStride) << c.directions << "/" << c.layoutFlag;
        EXPECT_EQ(a.frameWords, list);
        EXPECT_EQ(a.frameCount, 6);
        EXPECT_EQ(a.delay, 3);
        EXPECT_EQ(a.firstImage, 0);
        applySetFrameLayout(&a, file, true);
        EXPECT_EQ(a.firstImage, 0) << "a kept first image stays what it was";
    }
}

// A script and why it must be refused.
struct BadScript {
    const char* what;
    bool large;
    // Tells the check whether a template exists at that point, because the same copy statement is
    // refused without one and accepted with one.
    bool templateReady;
    Bytes bytes;
    // Part of the expected message, matched as a substring; the scripts that must pass leave it
    // empty.
    const char* reason;
};

TEST_F(AnimationScriptTest, CheckRefusesBadScriptsWithTheirReason) {
    // Each script breaks one rule. Slots count from 0, so 10 is the first one too many for a small
    // definition and 100 for a large one. In the last case 255 is followed by OP_END instead of
    // 181, so the search for the mark runs out of bytes.
    const BadScript cases[] = {
        {"opcode 0", false, false, script({OP_BEGIN_ACTION, 0, 0, OP_END, 0}), "unknown opcode at byte 2: 0"},
        {"opcode 27", false, false, script({27, OP_END, 0}), "unknown opcode at byte 0: 27"},
        {"slot 10 of 10", false, false, script({OP_BEGIN_ACTION, 10, OP_END, 0}), "action slot beyond the capacity"},
        {"copy from slot 10 of 10", false, false, script({OP_COPY_FRAME_LIST, 10, OP_END, 0}),
         "action slot beyond the capacity"},
        {"slot 100 of 100", true, false, script({OP_BEGIN_ACTION, 100, OP_END, 0}), "action slot beyond the capacity"},
        {"template not built", true, false, script({OP_COPY_TEMPLATE, 0}), "template copy with no template built"},
        {"no end", false, false, script({OP_BEGIN_ACTION, 0}), "no end"},
        {"cut operand", false, false, script({OP_SPRITE_SET, 1}), "script ends inside the statement"},
        {"end without operand", false, false, script({OP_END}), "script ends inside the statement"},
        {"list without mark", false, false, script({OP_FRAME_LIST, 1, 2, 255, OP_END, 0}),
         "frame list without its end mark"},
    };
    for (const BadScript& c : cases) {
        // Zeroed so that it is a valid empty string even if the check writes no reason.
        char why[160] = {};
        EXPECT_FALSE(checkAnimationScript(c.bytes.data(), c.bytes.size(), c.large, c.templateReady, why, sizeof why))
            << c.what;
        EXPECT_NE(std::string(why).find(c.reason), std::string::npos) << c.what << ": " << why;
    }

    // What the format allows passes: the highest slots, a template copy
    // once the template exists, 255 inside a list, opcode 11.
    const BadScript good[] = {
        {"slot 9 of 10", false, false, script({OP_BEGIN_ACTION, 9, OP_NOTHING, OP_END, 0}), ""},
        {"slot 99 of 100", true, false, script({OP_BEGIN_ACTION, 99, OP_CHARACTER_SET, 2, OP_END, 0}), ""},
        {"template built", true, true, script({OP_COPY_TEMPLATE, 0}), ""},
        {"17 in a small script", false, false, script({OP_COPY_TEMPLATE, 0, OP_CHARACTER_SET, OP_END, 0}), ""},
        {"255 in a list", false, false, script({OP_FRAME_LIST, 255, 1, 255, 181, OP_END, 0}), ""},
    };
    for (const BadScript& c : good) {
        // A caller that does not want the reason may pass a null buffer of size 0.
        EXPECT_TRUE(checkAnimationScript(c.bytes.data(), c.bytes.size(), c.large, c.templateReady, nullptr, 0))
            << c.what;
    }
}

TEST_F(AnimationScriptTest, TheGameScriptsAllBuild) {
    EXPECT_EQ(buildAnimationDefinitions(), 0);
    const AnimationDef* templ = animationDef(CHARACTER_TEMPLATE_ANIMATION);
    ASSERT_NE(templ, nullptr);
    // The template in use is the table's own entry, not a copy, so it lives as long as the table.
    EXPECT_EQ(AnimationDef::characterTemplate, templ);
    EXPECT_TRUE(templ->usesCharacterSets());
    for (int id : {ANIM_CHARACTER_COPY_1, ANIM_CHARACTER_COPY_2, ANIM_CHARACTER_COPY_3}) {
        EXPECT_EQ(std::memcmp(animationDef(id), templ, sizeof *templ), 0) << id;
    }
    // The ids on both edges of the valid range give null, so callers that may hold such an id have
    // to test the result.
    EXPECT_EQ(animationDef(ANIM_NONE), nullptr);
    EXPECT_EQ(animationDef(ANIMATION_COUNT), nullptr);

    // The explosion shows images 1 to 72, one per frame.
    const AnimationAction& boom = animationDef(ANIM_FLY_EXPLOSION_01)->actions[0];
    EXPECT_EQ(boom.frameCount, 72);
    EXPECT_EQ(boom.spriteSet, SET_EXPLOSION_01);
    EXPECT_EQ(boom.alphaSet, SET_EXPLOSION_01_ALPHA);
    int16_t mirrored = 0;
    EXPECT_EQ(boom.imageForFrame(0, 0, &mirrored), 1u);
    // Frames count from 0 and images from 1, so the last of the 72 frames, number 71, shows image
    // 72.
    EXPECT_EQ(boom.imageForFrame(71, 0, &mirrored), 72u);

    // The bed's actions 1-20 each show one picture of the shared set.
    const AnimationDef* bed = animationDef(ANIM_BED_ARMY);
    EXPECT_EQ(bed->actions[0].spriteSet, SET_BED_ARMY);
    // Action n shows image n of the shared set, while action 0 has a set of its own, so the loop
    // starts at 1.
    for (int n = 1; n <= 20; ++n) {
        EXPECT_EQ(bed->actions[n].spriteSet, SET_BEDS) << n;
        EXPECT_EQ(bed->actions[n].imageForFrame(0, 0, &mirrored), static_cast<uint32_t>(n)) << n;
    }

    // Building again gives the same definitions.
    auto before = std::make_unique<AnimationDef[]>(ANIMATION_COUNT);
    // sizeof covers the whole global array, so the buffer needs just as many entries, which
    // ANIMATION_COUNT gives it.
    std::memcpy(static_cast<void*>(before.get()), gAnimationDefs, sizeof gAnimationDefs);
    EXPECT_EQ(buildAnimationDefinitions(), 0);
    // The comparison includes the list pointers, so a second build must also point at the same
    // script bytes as the first.
    EXPECT_EQ(std::memcmp(before.get(), gAnimationDefs, sizeof gAnimationDefs), 0);
}

TEST_F(AnimationScriptTest, TheSampleScriptsUseEveryOpcode) {
    // Indexed by opcode: 1 to 26 are valid, and entry 0 stays unused because the check refuses
    // opcode 0.
    bool used[27] = {};
    const AnimationScript* scripts = animationScripts();
    for (int i = 0; i < animationScriptCount(); ++i) {
        const AnimationScript& s = scripts[i];
        // This has to stop the test on failure: the walk below looks for end marks without a
        // bounds test and relies on the check having found them. The template is declared ready
        // because each script is checked by itself.
        ASSERT_TRUE(checkAnimationScript(s.bytes, s.size, s.large, true, nullptr, 0)) << s.name;
        // Walk the statements as the check does, noting each opcode.
        size_t at = 0;
        while (at < s.size) {
            const uint8_t op = s.bytes[at++];
            ASSERT_LT(op, 27) << s.name;
            used[op] = true;
            // In a large script nothing after a template copy counts, so the walk ends there as it
            // does at OP_END. Both opcodes have been noted by then.
            if (op == OP_END || (op == OP_COPY_TEMPLATE && s.large)) break;
            if (op == OP_FRAME_LIST) {
                while (!(s.bytes[at] == 255 && s.bytes[at + 1] == 181)) ++at;
                // Steps over 255 and 181 so that the next byte read is an opcode.
                at += 2;
                continue;
            }
            static const int operand[27] = {0, 1, 1, 2, 2, 0, 1, 1, 1, 1, 1, 0, 1, 1,
                                            1, 1, 2, 1, 0, 2, 1, 2, 0, 1, 2, 2, 2};
            // The table gives the operand bytes for each opcode. Opcode 18 is 0 there, as in small
            // scripts, and takes one in large ones; a wrong length would make the walk read
            // operands as opcodes.
            at += static_cast<size_t>(op == OP_CHARACTER_SET && s.large ? 1 : operand[op]);
        }
    }
    // Naming the opcode in the message shows which one the sample scripts have stopped using.
    for (int op = 1; op <= 26; ++op) EXPECT_TRUE(used[op]) << "opcode " << op;
}

}  // namespace
