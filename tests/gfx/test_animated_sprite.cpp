// The animated sprite: play modes, turning, the four facing encodings and
// the view rotation, angles, images by frame and facing, and the numbered
// properties.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "gfx/animated_sprite.h"
#include "gfx/animation_def.h"
#include "gfx/animation_script.h"
#include "gfx/facing.h"
#include "support/game_reset.h"
#include "world/map_grid.h"

namespace {

// A definition with the given actions in slots 0, 1, …; the frame lists
// are kept here so that they outlive the definition's pointers.
struct TestDef {
    // The definition has its own heap allocation, so bound sprites and references returned by
    // add() stay valid if the TestDef itself is moved. A sprite keeps a plain pointer to it, so
    // the TestDef must outlive every use of the sprite.
    std::unique_ptr<AnimationDef> def = std::make_unique<AnimationDef>();
    std::vector<std::vector<uint8_t>> lists;

    explicit TestDef(uint16_t turnDelay = 0) {
        def->capacity = ANIMATION_SMALL_CAPACITY;
        def->turnDelay = turnDelay;
    }
    // Fills the next free slot and returns it, so a test can change fields such as the offset or
    // the strides before it binds. The sprite set is numbered from the slot, 101 for slot 0 and
    // 102 for slot 1, which tells actions apart. With both strides at 1 and no first image, entry
    // e in direction d is image e + d + 1.
    AnimationAction& add(std::vector<uint8_t> frames, int16_t delay, uint16_t playMode, uint8_t directions = 1) {
        lists.push_back(std::move(frames));
        AnimationAction& a = def->actions[lists.size() - 1];
        a = AnimationAction{};
        a.spriteSet = static_cast<uint16_t>(100 + lists.size());
        // The slot points into the inner vector's buffer. When a later add() makes the outer
        // vector grow, the inner vectors are moved and keep their buffers, so pointers handed out
        // earlier stay good.
        a.frameBytes = lists.back().data();
        a.frameCount = static_cast<uint16_t>(lists.back().size());
        a.delay = delay;
        a.playMode = playMode;
        a.directions = directions;
        a.directionStride = 1;
        a.frameStride = 1;
        a.directionOffset = NO_DIRECTION_OFFSET;
        return a;
    }
};

class AnimatedSpriteTest : public ::testing::Test {
protected:
    void SetUp() override { support::resetGame(); }
    AnimatedSprite sprite_{};
};

// A positive delay is the number of ticks per frame; a negative one is the length of the whole
// run, so -10 over 5 frames gives 2 ticks each. A delay of 0 plays like 1. A loop reports finished
// only on the tick that wraps to frame 0. A held action reports it once its last frame has had its
// full time, tick 10 for 5 frames of 2 ticks, and goes on reporting it.
TEST_F(AnimatedSpriteTest, PlayModesAdvanceHoldAndFinishTickByTick) {
    struct Case {
        const char* what;
        int frameCount;
        int16_t delay;
        uint16_t playMode;
        std::vector<int> frames;    // after each tick
        std::vector<int> finished;  // after each tick
    };
    const Case cases[] = {
        {"loop, 4 frames, delay 2", 4, 2, PLAY_LOOP, {0, 1, 1, 2, 2, 3, 3, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {"hold, 5 frames, 10 ticks", 5, -10, PLAY_HOLD_LAST, {0, 1, 1, 2, 2, 3, 3, 4, 4, 4, 4, 4},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}},
        {"hold, 3 frames, delay 1", 3, 1, PLAY_HOLD_LAST, {1, 2, 2, 2}, {0, 0, 1, 1}},
        {"loop, 2 frames, 4 ticks", 2, -4, PLAY_LOOP, {0, 1, 1, 0, 0, 1}, {0, 0, 0, 1, 0, 0}},
        {"loop, delay 0", 3, 0, PLAY_LOOP, {1, 2, 0, 1}, {0, 0, 1, 0}},
        {"frozen", 3, 1, PLAY_FROZEN, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Each pass builds a new definition and drops it at the end, so the sprite has to be bound
        // again before it is ticked; binding also clears the state left by the case before.
        TestDef t;
        std::vector<uint8_t> frames;
        for (int i = 0; i < c.frameCount; ++i) frames.push_back(static_cast<uint8_t>(i));
        t.add(frames, c.delay, c.playMode);
        sprite_.bind(t.def.get());
        for (size_t i = 0; i < c.frames.size(); ++i) {
            sprite_.tick();
            EXPECT_EQ(sprite_.frame, c.frames[i]) << c.what << ", tick " << i + 1;
            EXPECT_EQ(sprite_.finished, c.finished[i]) << c.what << ", tick " << i + 1;
            // Every list entry equals its index, so the image is the frame plus 1: images count
            // from 1.
            EXPECT_EQ(sprite_.image, static_cast<uint32_t>(sprite_.frame + 1)) << c.what << ", tick " << i + 1;
        }
    }
}

TEST_F(AnimatedSpriteTest, HeldSpritesAndTheFrameAtTheStartOfATick) {
    TestDef t;
    t.add({0, 1, 2, 3}, 0, PLAY_LOOP);
    sprite_.bind(t.def.get());
    sprite_.tick();
    EXPECT_EQ(sprite_.previousFrame, 0);
    EXPECT_EQ(sprite_.frame, 1);
    // The value passed with hold and release plays no part. Held ticks leave the frame alone but
    // still copy it to previousFrame, which is why that moves from 0 to 1 here.
    sprite_.setProperty(PROP_HOLD, 0);
    sprite_.tick();
    sprite_.tick();
    EXPECT_EQ(sprite_.frame, 1);
    EXPECT_EQ(sprite_.previousFrame, 1);
    sprite_.setProperty(PROP_RELEASE, 0);
    sprite_.tick();
    EXPECT_EQ(sprite_.frame, 2);

    // A held action that has finished in mode 1 waits for a new start.
    sprite_.setProperty(PROP_PLAY_MODE, PLAY_HOLD_LAST);
    // The 0 is not stored as the flag: this setter marks the action finished. Had it cleared the
    // flag, the next tick would have moved frame 2 on to frame 3.
    sprite_.setProperty(PROP_FINISHED, 0);
    sprite_.tick();
    EXPECT_EQ(sprite_.frame, 2);
    EXPECT_EQ(sprite_.getProperty(PROP_FINISHED), 1);
}

TEST_F(AnimatedSpriteTest, TurningTakesOneStepAtOnceThenOneEveryTurnDelayWhileFramesWait) {
    TestDef t(2);
    t.add({0, 1, 2, 3}, 0, PLAY_LOOP, 8);
    sprite_.bind(t.def.get());
    // Written to the field directly, which places the sprite without turning it; the property
    // setter below then starts the turn from 7.
    sprite_.facing = 7;
    sprite_.setProperty(PROP_TARGET_FACING, 3);
    EXPECT_EQ(sprite_.facing, 0) << "from 7 toward 3 is a tie, which turns up; the first step is at once";
    // With a turn delay of 2 the steps fall on ticks 2, 4 and 6. The turn is handled before the
    // frame within a tick, so tick 6 both reaches facing 3 and moves to frame 1.
    const int expected[] = {0, 1, 1, 2, 2, 3};
    for (int f : expected) {
        sprite_.tick();
        EXPECT_EQ(sprite_.facing, f);
        EXPECT_EQ(sprite_.drawnFacing, f);
        EXPECT_EQ(sprite_.frame, f == 3 ? 1 : 0) << "frames wait until the target is faced";
    }
    sprite_.tick();
    EXPECT_EQ(sprite_.frame, 2);

    // The shorter way round, and the same-point codes 15 and 76.
    sprite_.setProperty(PROP_TARGET_FACING, 1);
    // From 3 to 1 is two steps down against six up, so the immediate first step goes down.
    EXPECT_EQ(sprite_.facing, 2);
    sprite_.setProperty(PROP_TARGET_FACING, 15);
    EXPECT_EQ(sprite_.targetFacing, 0);

    // Without a turn delay the facing is the target at once.
    TestDef quick;
    quick.add({0}, 0, PLAY_LOOP, 16);
    sprite_.bind(quick.def.get());
    sprite_.setProperty(PROP_TARGET_FACING, 76);
    // Code 76 lies one past the 16-direction codes 60-75 and wraps to 60, just as 15 became 0
    // above.
    EXPECT_EQ(sprite_.facing, 60);
    sprite_.setProperty(PROP_TARGET_FACING, 5);
    // An 8-code value is brought into the action's encoding first: 5 is point 10 of 16, hence 60 +
    // 10.
    EXPECT_EQ(sprite_.facing, 70);
    // The target is already faced, and the call reports that with 1.
    EXPECT_EQ(sprite_.turnTowardTarget(1), 1);
}

// The code ranges tell the encodings apart: 0-7, 60-75, 90-121 and 130-193. A conversion takes the
// point within its range, scales it and adds the new base. So 3 to 32 codes is 3 × 4 + 90 = 102,
// and 75 to 8 codes is 15 / 2 = 7, rounded down. A code count that names no encoding, such as 5,
// returns the facing unchanged.
TEST_F(AnimatedSpriteTest, FacingsConvertBetweenTheFourEncodings) {
    struct Case {
        int facing;
        int codes;
        int expected;
    };
    const Case cases[] = {
        {0, 8, 0},     {0, 16, 60},    {0, 32, 90},    {0, 64, 130},  {3, 32, 102},  {7, 64, 186},
        {61, 8, 0},    {75, 8, 7},     {75, 32, 120},  {65, 64, 150}, {90, 16, 60},  {121, 16, 75},
        {100, 64, 150}, {121, 8, 7},   {130, 8, 0},    {193, 8, 7},   {186, 16, 74}, {193, 32, 121},
        {186, 64, 186}, {5, 5, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(convertFacing(c.facing, c.codes), c.expected) << c.facing << " to " << c.codes;
    EXPECT_EQ(encodingForDirections(1), 8);
    EXPECT_EQ(encodingForDirections(16), 16);
    // Counts between two encodings take the next larger one; above 64 there is none, and the
    // answer is 0.
    EXPECT_EQ(encodingForDirections(17), 32);
    EXPECT_EQ(encodingForDirections(64), 64);
    EXPECT_EQ(encodingForDirections(65), 0);
}

// The view rotation counts in eighths of a turn and is subtracted within the action's own
// encoding. With 32 directions, 7 is stored as 118, point 28; rotation 2 is 8 points, which leaves
// point 20, drawn as 110. Stored and target facings never include the rotation.
TEST_F(AnimatedSpriteTest, FacingsAreStoredInTheActionsEncodingAndDrawnAgainstTheViewRotation) {
    struct Case {
        uint8_t directions;
        int rotation;
        int value;
        int facing;
        int drawn;
    };
    const Case cases[] = {
        {8, 2, 0, 0, 6},        {8, 6, 3, 3, 5},          {8, 0, 130, 0, 0},        {16, 0, 130, 60, 60},
        {16, 2, 60, 60, 72},    {32, 4, 90, 90, 106},     {64, 6, 130, 130, 146},   {32, 2, 7, 118, 110},
        {4, 4, 186, 7, 3},
    };
    for (const Case& c : cases) {
        TestDef t;
        t.add({0}, 0, PLAY_LOOP, c.directions);
        sprite_.bind(t.def.get());
        // The rotation must be in place before the facing is set, because the drawn facing is
        // worked out at that moment.
        gMapGrid.rotation = static_cast<MapRotation>(c.rotation);
        sprite_.setProperty(PROP_FACING, c.value);
        EXPECT_EQ(sprite_.facing, c.facing) << int{c.directions} << " directions, " << c.value;
        EXPECT_EQ(sprite_.drawnFacing, c.drawn) << int{c.directions} << " directions, rotation " << c.rotation;
        EXPECT_EQ(sprite_.targetFacing, c.facing);
    }
    // Back to no rotation, so that the drawn facing read below equals the stored one.
    gMapGrid.rotation = MAP_ROTATION_0;

    // 130 on a 16-direction action is stored as 60, read back in 8 and 64 codes.
    TestDef t;
    t.add({0}, 0, PLAY_LOOP, 16);
    sprite_.bind(t.def.get());
    sprite_.setProperty(PROP_FACING, 130);
    EXPECT_EQ(sprite_.getProperty(PROP_FACING), 60);
    EXPECT_EQ(sprite_.getProperty(PROP_FACING_8), 0);
    EXPECT_EQ(sprite_.getProperty(PROP_FACING_64), 130);
    sprite_.setProperty(PROP_FACING, 66);
    EXPECT_EQ(sprite_.getProperty(PROP_FACING_8), 3);
    EXPECT_EQ(sprite_.getProperty(PROP_FACING_32), 102);
    EXPECT_EQ(sprite_.getProperty(PROP_DRAWN_FACING_16), 66);

    // More than 64 directions keep the facing and only aim at it.
    TestDef wide;
    wide.add({0}, 0, PLAY_LOOP, 100);
    sprite_.bind(wide.def.get());
    // The 9 is there to be overwritten: afterwards the target equals the facing of 0, which shows
    // that the requested 40 was dropped and the target was still written.
    sprite_.targetFacing = 9;
    sprite_.setProperty(PROP_FACING, 40);
    EXPECT_EQ(sprite_.facing, 0);
    EXPECT_EQ(sprite_.targetFacing, 0);
}

TEST_F(AnimatedSpriteTest, StartingAnActionBringsTheFacingIntoItsEncoding) {
    TestDef t;
    t.add({0}, 0, PLAY_LOOP, 8);
    t.add({0}, 0, PLAY_LOOP, 16);
    t.add({0}, 0, PLAY_LOOP, 32);
    t.add({0}, 0, PLAY_LOOP, 64);
    t.add({0}, 0, PLAY_LOOP, 100);
    sprite_.bind(t.def.get());
    sprite_.setProperty(PROP_FACING, 5);
    // The same point is carried from action to action: 5 of 8 is 10 of 16, 20 of 32 and 40 of 64,
    // hence 70, 110 and 170. Here a 100-direction action does use the 64 codes, unlike the facing
    // setter above, which finds no encoding for it.
    const int expected[] = {5, 70, 110, 170, 170};  // 8, 16, 32, 64 codes; over 64 takes 64
    for (int n = 1; n <= 4; ++n) {
        sprite_.setProperty(PROP_ACTION, n);
        EXPECT_EQ(sprite_.facing, expected[n]) << "action " << n;
        EXPECT_EQ(sprite_.drawnFacing, expected[n]);
        EXPECT_EQ(sprite_.targetFacing, expected[n]);
    }
    sprite_.setProperty(PROP_ACTION, 0);
    EXPECT_EQ(sprite_.facing, 5);
}

// One code spans 360 / 64 = 5.625 degrees, and the quotient is cut toward zero before it wraps. So
// 359 gives 63, code 193, while -1 gives 0 and stays at 130; rounding down would make it 193. -6
// gives -1, which wraps to 193.
TEST_F(AnimatedSpriteTest, AnglesBecome64CodeFacingsInSinglePrecision) {
    struct Case {
        float angle;
        int code;
    };
    const Case cases[] = {{-45.0f, 186}, {0.0f, 130}, {90.0f, 146}, {359.0f, 193},
                          {360.0f, 130}, {-1.0f, 130}, {-6.0f, 193}, {11.25f, 132}};
    for (const Case& c : cases) {
        TestDef t;
        t.add({0}, 0, PLAY_LOOP, 64);
        sprite_.bind(t.def.get());
        sprite_.setPropertyFromAngle(PROP_FACING, c.angle);
        EXPECT_EQ(sprite_.facing, c.code) << c.angle;
        sprite_.setPropertyFromAngle(PROP_TARGET_FACING, c.angle);
        EXPECT_EQ(sprite_.targetFacing, c.code) << c.angle;
    }

    // Other properties take the angle truncated; no angle is out of bounds.
    TestDef t;
    t.add({0, 1, 2, 3}, 0, PLAY_LOOP, 8);
    sprite_.bind(t.def.get());
    sprite_.setPropertyFromAngle(PROP_FRAME, 2.9f);
    EXPECT_EQ(sprite_.frame, 2);
    // Converting NaN or a float beyond the integer range to an integer is undefined in C++, so
    // these values have to be caught before the cast. The result for 1e30 is not checked, only
    // that the call returns.
    sprite_.setPropertyFromAngle(PROP_FACING, std::nanf(""));
    EXPECT_EQ(sprite_.facing, 0);
    sprite_.setPropertyFromAngle(PROP_FACING, 1e30f);
    sprite_.setPropertyFromAngle(PROP_FRAME, -1e30f);
    EXPECT_EQ(sprite_.frame, 0);
}

// With one direction, quadrant mode 1 shows facings 0, 1, 6 and 7, mode 2 shows 2 to 5, and the
// other facings give image 0; mode 0 shows the image everywhere, unmirrored. With two directions
// each image serves four facings, two of them mirrored.
TEST_F(AnimatedSpriteTest, OneAndTwoDirectionActionsShowQuadrantsAndMirrorImages) {
    struct Case {
        uint8_t directions;
        uint8_t quadrantMode;
        uint32_t images[8];  // for 8-code facings 0-7
        int mirrored[8];
    };
    // One frame at image 1; a second direction at image 2.
    const Case cases[] = {
        {1, 1, {1, 1, 0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0, 1, 1}},
        {1, 2, {0, 0, 1, 1, 1, 1, 0, 0}, {0, 0, 1, 1, 0, 0, 0, 0}},
        {1, 0, {1, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {2, 0, {1, 1, 2, 2, 2, 2, 1, 1}, {0, 0, 1, 1, 0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        TestDef t;
        AnimationAction& a = t.add({0}, 0, PLAY_LOOP, c.directions);
        a.quadrantMode = c.quadrantMode;
        for (int f = 0; f < 8; ++f) {
            // Starts at a value that is neither answer, so the check also proves that the flag is
            // written when no image is shown.
            int16_t mirrored = 9;
            EXPECT_EQ(a.imageForFrame(0, f, &mirrored), c.images[f])
                << int{c.directions} << "/" << int{c.quadrantMode} << " facing " << f;
            EXPECT_EQ(mirrored, c.mirrored[f]) << int{c.directions} << "/" << int{c.quadrantMode} << " facing " << f;
        }
    }

    // A sprite reports the mirror through properties 28 and 29.
    TestDef t;
    t.add({0}, 0, PLAY_LOOP, 2);
    sprite_.bind(t.def.get());
    sprite_.setProperty(PROP_FACING, 2);
    EXPECT_EQ(sprite_.getProperty(PROP_MIRRORED), 1);
    // The sign carries the mirror flag: facing 2 shows the second direction, image 2, mirrored.
    EXPECT_EQ(sprite_.getProperty(PROP_SIGNED_IMAGE), -2);
}

// Without an offset the direction is the facing's point, scaled to the action's count: facing 5 of
// 8 is direction 2 of 4. A small offset counts down from itself, so offset 4 and facing 5 give -1,
// which wraps to direction 7. Offsets 66 and 70 run the other way: facing 7 gives 7 - 6 = 1, and
// facing 62, point 2, gives 2 - 10 = -8, direction 8 of 16.
TEST_F(AnimatedSpriteTest, DirectionsCountFromTheirOffsetEitherWay) {
    struct Case {
        uint8_t directions;
        uint8_t offset;
        int facing;
        uint32_t image;  // frame 1 of a list {0, 3}: 3 × frame stride 100 + direction + 1
    };
    const Case cases[] = {
        {8, NO_DIRECTION_OFFSET, 5, 306}, {8, 4, 5, 308},  {8, 4, 3, 302},  {8, 66, 7, 302},
        {4, NO_DIRECTION_OFFSET, 5, 303}, {16, NO_DIRECTION_OFFSET, 71, 312}, {16, 4, 66, 315},
        {16, 70, 62, 309}, {32, 10, 95, 306}, {64, NO_DIRECTION_OFFSET, 193, 364}, {100, NO_DIRECTION_OFFSET, 7, 308},
    };
    for (const Case& c : cases) {
        TestDef t;
        AnimationAction& a = t.add({0, 3}, 0, PLAY_LOOP, c.directions);
        a.frameStride = 100;
        a.directionOffset = c.offset;
        int16_t mirrored = 0;
        EXPECT_EQ(a.imageForFrame(1, c.facing, &mirrored), c.image)
            << int{c.directions} << " directions, offset " << int{c.offset} << ", facing " << c.facing;
    }
}

TEST_F(AnimatedSpriteTest, ImagesOfFilesListsEmptyFramesAndRobotParts) {
    TestDef t;
    AnimationAction& a = t.add({2, EMPTY_FRAME_BYTE}, 0, PLAY_LOOP, 8);
    a.firstImage = 9;
    a.directionStride = 4;
    a.frameStride = 2;
    int16_t mirrored = 0;
    EXPECT_EQ(a.imageForFrame(0, 3, &mirrored), 2u * 2 + 4 * 3 + 9 + 1);
    EXPECT_EQ(a.imageForFrame(1, 3, &mirrored), EMPTY_FRAME_IMAGE);
    // The list holds exactly two bytes, so index 2 must be answered from the count without reading
    // memory behind the list.
    EXPECT_EQ(a.imageForFrame(2, 3, &mirrored), EMPTY_FRAME_IMAGE) << "the count shows the list's end";
    EXPECT_EQ(a.imageForFrame(-1, 3, &mirrored), EMPTY_FRAME_IMAGE);

    // A file's list is used before the script's, 255 included.
    const uint16_t words[] = {255, 7};
    // The words replace the byte list while frameCount stays 2. The 255 counts as an ordinary
    // entry here: 255 × 2 + 9 + 1.
    a.frameWords = words;
    EXPECT_EQ(a.imageForFrame(0, 0, &mirrored), 255u * 2 + 10);
    EXPECT_EQ(a.imageForFrame(1, 1, &mirrored), 7u * 2 + 4 + 10);

    // Without any list every frame shows the first image.
    a.frameWords = nullptr;
    a.frameBytes = nullptr;
    // Neither the count nor the direction matters now: frame 5 is past the count of 2, and facing
    // 3 adds nothing.
    EXPECT_EQ(a.imageForFrame(5, 3, &mirrored), 10u);

    // A robot part keeps its extension in the frame's multiple of the
    // stride and turns its angle by the facing.
    AnimationAction leg{};
    leg.kindTag = KIND_TAG_ROBOT_PART;
    leg.frameStride = 32;
    leg.directions = 32;
    leg.directionOffset = 8;
    // The frame packs two values: 2 × 32 is the extension, kept as 64 in the image number, and the
    // remainder 3 is an angle that goes into the direction.
    const int32_t frame = 3 + 2 * 32;
    // 154 is the 32-code base 90 plus two full turns of 32, so it cancels the base and keeps the
    // sum positive. Facing 100 is point 10: 8 - 3 - 10 = -5, which wraps to 27, and the image is 1
    // + 64 + 27 = 92.
    EXPECT_EQ(leg.imageForFrame(frame, 100, &mirrored), 1u + 64 + (8 - 3 - 100 + 154) % 32);
    // The facing goes in as it stands, without conversion to 32 codes: 8 - 3 - 130 + 154 = 29.
    EXPECT_EQ(leg.imageForFrame(frame, 130, &mirrored), 1u + 64 + ((8 - 3 - 130 + 154) % 32 + 32) % 32);
    leg.frameStride = 0;
    // With a stride of 1 the whole frame, 67, counts as extension and no angle is left to
    // subtract.
    EXPECT_EQ(leg.imageForFrame(frame, 100, &mirrored), 1u + 67 + (8 - 100 + 154) % 32) << "a stride of 0 counts as 1";
}

TEST_F(AnimatedSpriteTest, BindingRebindingAndStartingActions) {
    AnimatedSprite unbound{};
    unbound.bind(nullptr);
    EXPECT_EQ(unbound.action, -1);
    unbound.image = 5;
    unbound.tick();
    // A tick without a definition clears the image, so the 5 set above does not stay on show.
    EXPECT_EQ(unbound.image, 0u);
    unbound.setProperty(PROP_ACTION, 0);
    unbound.setProperty(PROP_HOLD, 0);
    EXPECT_EQ(unbound.held, 0) << "an unbound sprite ignores its setters";
    EXPECT_EQ(unbound.getProperty(PROP_FRAME_COUNT), -1);
    EXPECT_EQ(unbound.getProperty(PROP_FACE_NOW), -1);

    TestDef t;
    t.add({4, 5}, 3, PLAY_LOOP, 8);
    t.add({6, 7, 8}, -12, PLAY_HOLD_LAST, 8).alphaSet = 77;
    // Set by hand so that the checks after bind() can see both fields cleared.
    sprite_.facing = 3;
    sprite_.held = 1;
    sprite_.bind(t.def.get());
    EXPECT_EQ(sprite_.action, 0);
    EXPECT_EQ(sprite_.facing, 0);
    EXPECT_EQ(sprite_.held, 0) << "binding clears the whole sprite";
    EXPECT_EQ(sprite_.frame, 0);
    EXPECT_EQ(sprite_.image, 5u);
    EXPECT_EQ(sprite_.spriteSet, 101);
    EXPECT_EQ(sprite_.delay, 3);

    sprite_.tick();
    sprite_.setProperty(PROP_ACTION, 0);
    EXPECT_EQ(sprite_.tickCount, 1) << "property 1 does not restart the current action";
    sprite_.setProperty(PROP_RESTART_ACTION, 0);
    EXPECT_EQ(sprite_.tickCount, 0);
    sprite_.setProperty(PROP_ACTION, 1);
    EXPECT_EQ(sprite_.action, 1);
    EXPECT_EQ(sprite_.delay, -12);
    EXPECT_EQ(sprite_.playMode, PLAY_HOLD_LAST);
    EXPECT_EQ(sprite_.alphaSet, 77);
    EXPECT_EQ(sprite_.image, 7u);

    // Actions beyond the definition's slots are not started.
    for (int n : {10, 100, -1, 40000}) {
        sprite_.setProperty(PROP_ACTION, n);
        sprite_.setProperty(PROP_RESTART_ACTION, n);
        EXPECT_EQ(sprite_.action, 1) << n;
    }

    // Rebinding keeps the state and takes the sets of the new definition.
    sprite_.tick();
    sprite_.tick();
    TestDef other;
    // Only fills slot 0, so that the next add() lands in slot 1, the action the sprite is playing.
    other.add({0}, 1, PLAY_LOOP);
    AnimationAction& o1 = other.add({0, 1, 2}, 1, PLAY_LOOP);
    o1.spriteSet = 900;
    o1.alphaSet = 901;
    const AnimatedSprite before = sprite_;
    sprite_.rebind(other.def.get());
    EXPECT_EQ(sprite_.action, before.action);
    EXPECT_EQ(sprite_.frame, before.frame);
    EXPECT_EQ(sprite_.tickCount, before.tickCount);
    // The delay stays at -12 although the new action has 1: a rebind does not take the new timing
    // until an action is started.
    EXPECT_EQ(sprite_.delay, before.delay);
    EXPECT_EQ(sprite_.spriteSet, 900);
    EXPECT_EQ(sprite_.alphaSet, 901);
    sprite_.rebind(nullptr);
    EXPECT_EQ(sprite_.action, -1);
}

TEST_F(AnimatedSpriteTest, TheFrameIsSetUpToTheCountWhichShowsNothing) {
    TestDef t;
    t.add({0, 1, 2}, 1, PLAY_LOOP);
    sprite_.bind(t.def.get());
    struct Case {
        int value;
        int frame;
        uint32_t image;
    };
    // Values are clamped to 0 through the count, not through the last index: 3 is allowed for a
    // list of 3 and selects the empty position after it.
    for (const Case& c : {Case{1, 1, 2}, Case{3, 3, EMPTY_FRAME_IMAGE}, Case{50, 3, EMPTY_FRAME_IMAGE},
                          Case{-4, 0, 1}}) {
        sprite_.setProperty(PROP_FRAME, c.value);
        EXPECT_EQ(sprite_.frame, c.frame) << c.value;
        EXPECT_EQ(sprite_.image, c.image) << c.value;
    }
    sprite_.setProperty(PROP_FRAME, 3);
    EXPECT_EQ(sprite_.getProperty(PROP_FRAME_ENTRY), EMPTY_FRAME_BYTE) << "the list's end mark";
    sprite_.tick();
    EXPECT_EQ(sprite_.frame, 0) << "a loop wraps from the count";
    EXPECT_EQ(sprite_.finished, 1);
}

// Delay and duration share one signed field: -9 reads as a duration of 9 and a delay of 0, and a
// positive value reads the other way round. Facing 64 is point 4 of 16, so it reads as 2, 98 and
// 146 in the 8, 32 and 64 codes. Numbers without a getter answer -1.
TEST_F(AnimatedSpriteTest, GettersReadTheSpriteAndItsAction) {
    TestDef t;
    AnimationAction& a = t.add({4, 5, 6}, -9, PLAY_LOOP, 16);
    a.userBytesA[0] = -3;
    a.userBytesA[1] = 4;
    a.userBytesB[0] = 127;
    a.userBytesB[1] = -128;
    sprite_.bind(t.def.get());
    sprite_.setProperty(PROP_FACING, 64);
    sprite_.targetFacing = 61;
    sprite_.tickCount = 0;

    struct Case {
        int32_t property;
        int32_t value;
    };
    const Case cases[] = {
        {PROP_ACTION, 0}, {PROP_DELAY, 0}, {PROP_DURATION, 9}, {PROP_FACING, 64}, {PROP_FINISHED, 0},
        {PROP_DRAWN_FACING, 64}, {PROP_FRAME, 0}, {PROP_SPRITE_SET, 101}, {PROP_FACING_8, 2}, {PROP_FACING_16, 64},
        {PROP_FACING_32, 98}, {PROP_FACING_64, 146}, {PROP_FACING_MINUS_TARGET, 3}, {PROP_FRAME_ENTRY, 4},
        {PROP_USER_A0, -3}, {PROP_USER_A1, 4}, {PROP_USER_B0, 127}, {PROP_USER_B1, -128}, {PROP_MIRRORED, 0},
        {PROP_ALPHA_SET, 0}, {PROP_FRAME_COUNT, 3}, {PROP_FRAME_CHANGED, 0},
        {PROP_EVENT_FRAME, 0},  // a start-up set marks no event frames
        {0, -1}, {42, -1}, {24, -1}, {37, -1}, {10, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(sprite_.getProperty(c.property), c.value) << "property " << c.property;

    // Ends the pending turn; otherwise the coming tick could be spent on turning while the frames
    // wait.
    sprite_.targetFacing = sprite_.facing;
    sprite_.setProperty(PROP_DELAY, 7);
    EXPECT_EQ(sprite_.getProperty(PROP_DELAY), 7);
    EXPECT_EQ(sprite_.getProperty(PROP_DURATION), 0);
    sprite_.setProperty(PROP_DURATION, 20);
    EXPECT_EQ(sprite_.delay, -20);
    sprite_.tick();
    EXPECT_EQ(sprite_.getProperty(PROP_FRAME_CHANGED), -1) << "no new frame on this tick";
    EXPECT_EQ(sprite_.getProperty(PROP_EVENT_FRAME), 0);

    // Property 21 draws the facing itself; property 7 draws the drawn facing.
    gMapGrid.rotation = MAP_ROTATION_2;
    sprite_.setProperty(PROP_FACING, 66);
    EXPECT_EQ(sprite_.drawnFacing, 62);
    // This getter changes the sprite: it copies the facing over the drawn facing, ignoring the
    // rotation, and returns the new image, entry 4 plus direction 6 plus 1.
    EXPECT_EQ(sprite_.getProperty(PROP_FACE_NOW), 4 + 6 + 1);
    EXPECT_EQ(sprite_.drawnFacing, 66);
    sprite_.drawnFacing = 61;
    // The refresh takes the drawn facing as it is, without working it out again from the facing:
    // 61 is direction 1, hence image 6.
    sprite_.setProperty(PROP_REFRESH_IMAGE, 0);
    EXPECT_EQ(sprite_.image, 4u + 1 + 1);
    gMapGrid.rotation = MAP_ROTATION_0;
}

TEST_F(AnimatedSpriteTest, EveryPropertyNumberIsSafeOnAnySprite) {
    TestDef t;
    t.add({0, 1}, 1, PLAY_LOOP, 8);
    for (int bound = 0; bound < 2; ++bound) {
        // The range runs past the known numbers at both ends, and each number gets a new sprite,
        // so no setter's effect carries over to the next.
        for (int32_t p = -2; p <= 45; ++p) {
            AnimatedSprite s{};
            if (bound) s.bind(t.def.get());
            // These two concern the definition itself, and 5 is no definition to bind, so they are
            // only read.
            if (p != PROP_DEFINITION && p != PROP_REBIND) s.setProperty(p, 5);
            s.getProperty(p);
            s.tick();
            if (!bound) {
                // No setter may give an unbound sprite a definition.
                EXPECT_EQ(s.definition, nullptr) << p;
            }
        }
    }
}

}  // namespace
