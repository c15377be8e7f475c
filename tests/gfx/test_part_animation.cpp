// Robot legs: attachment, the walking cycle and its step sounds, the feet's
// cells, the extension that reaches the ground, single steps, the queries,
// the image, and how a sprite's tick finds its part.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/animation_scripts.h"
#include "gfx/animation_def.h"
#include "gfx/animation_defs.h"
#include "gfx/part_animation.h"
#include "peeps/peep_manager.h"
#include "support/game_reset.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t ROBOT = 5;

struct StepSound {
    int32_t tick, tileX, tileY, type;
    bool operator==(const StepSound& o) const {
        return tick == o.tick && tileX == o.tileX && tileY == o.tileY && type == o.type;
    }
};

// The ground and the sound service as the legs see them: a height per
// cell, and every step sound asked for, with the tick it came on.
struct FakeWorld {
    std::function<int32_t(int32_t cell)> ground = [](int32_t) { return 8; };
    std::vector<StepSound> sounds;
    std::vector<int32_t> cellsAsked;
    int32_t tick = 0;

    PartWorld world() {
        PartWorld w;
        w.context = this;
        w.standingHeight = [](void* c, int32_t cell) {
            auto* f = static_cast<FakeWorld*>(c);
            f->cellsAsked.push_back(cell);
            return f->ground(cell);
        };
        w.playStepSound = [](void* c, int32_t x, int32_t y, int32_t type) {
            auto* f = static_cast<FakeWorld*>(c);
            f->sounds.push_back({f->tick, x, y, type});
        };
        return w;
    }
};

class PartAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        ASSERT_EQ(buildAnimationDefinitions(), 0);
        installPartWorld(fake_.world());
    }
    void TearDown() override { installPartWorld(gamePartWorld()); }

    // A robot of `legs` parts at pixel (x, y), its legs attached and facing
    // the body direction.
    RobotRecord& robot(int32_t legs, int32_t x = 2004, int32_t y = 2004, int32_t body = 90, int16_t height = 35) {
        RobotRecord& r = gPeepManager.robots[ROBOT];
        r.state = OBJECT_LIVE;
        r.commandedPartCount = static_cast<uint16_t>(legs);
        r.partBaseHeight = height;
        r.legGeometryRow = 0;
        r.pixelX = static_cast<int16_t>(x);
        r.pixelY = static_cast<int16_t>(y);
        r.tileX = static_cast<int16_t>(x / 8);
        r.tileY = static_cast<int16_t>(y / 8);
        r.stepSoundBudget = 14;
        for (int32_t p = 0; p < legs; ++p) {
            PartAnimation& part = r.parts[p];
            part.sprite.bind(animationDef(ANIM_ROBOT_LEGS_01));
            part.handleEvent(p, PART_EVENT_ATTACH, ROBOT);
            part.handleEvent(p, PART_EVENT_BODY_DIRECTION, body);
        }
        return r;
    }
    // One simulation tick of every leg, through the sprites' own ticks.
    void tickAll(RobotRecord& r) {
        ++fake_.tick;
        for (int32_t p = 0; p < r.commandedPartCount; ++p) r.parts[p].sprite.tick();
    }

    FakeWorld fake_;
};

TEST_F(PartAnimationTest, AttachingGivesEachLegItsRestPlace) {
    struct Case {
        int32_t legs;
        std::vector<int16_t> angles;
    };
    const Case cases[] = {{6, {-4, 0, 4, 4, 0, -4}}, {4, {-4, 4, -4, 4}}};
    for (const Case& c : cases) {
        RobotRecord& r = robot(c.legs);
        for (int32_t p = 0; p < c.legs; ++p) {
            SCOPED_TRACE(std::to_string(c.legs) + " legs, part " + std::to_string(p));
            const PartAnimation& part = r.parts[p];
            EXPECT_EQ(part.angle, c.angles[static_cast<size_t>(p)]);
            EXPECT_EQ(part.targetAngle, part.angle);
            EXPECT_EQ(part.extension, 2);
            EXPECT_EQ(part.targetExtension, 2);
            EXPECT_EQ(part.restExtension, 2);
            EXPECT_EQ(part.mode, PART_MODE_IDLE);
            EXPECT_EQ(part.grounded, 1);
            EXPECT_EQ(part.lift, 3);
            EXPECT_EQ(part.partIndex, p);
            EXPECT_EQ(part.robotSlot, ROBOT);
        }
    }
    // Any other count has no rest positions: the leg keeps what it had.
    RobotRecord& odd = gPeepManager.robots[ROBOT];
    odd.commandedPartCount = 5;
    PartAnimation& part = odd.parts[1];
    part.angle = 3;
    part.extension = 5;
    part.handleEvent(1, PART_EVENT_ATTACH, ROBOT);
    EXPECT_EQ(part.angle, 3);
    EXPECT_EQ(part.extension, 5);
    EXPECT_EQ(part.restExtension, 5);
    EXPECT_EQ(part.mode, PART_MODE_IDLE);
}

TEST_F(PartAnimationTest, AWalkingRobotStepsTheCycleAndSoundsEachLandingUntilItsBudgetIsSpent) {
    RobotRecord& r = robot(6);
    for (int32_t p = 0; p < 6; ++p) r.parts[p].handleEvent(p, PART_EVENT_START_WALKING, 0);
    const PartAnimation& leg = r.parts[0];
    struct Seen {
        int32_t tick, step, angle, extension, lift, grounded;
    };
    std::vector<Seen> seen;
    for (int32_t t = 1; t <= 3 * 72; ++t) {
        tickAll(r);
        seen.push_back({t, leg.cycleStep, leg.angle, leg.extension, leg.lift, leg.grounded});
    }
    // A step every second tick; step s of the first cycle comes at tick 2s.
    struct Expected {
        int32_t tick, step, angle, extension, lift, grounded;
    };
    const Expected key[] = {
        {1, 0, -4, 2, 3, 1},    // before the first step: still at rest
        {2, 1, 0, 2, 3, 2},     // on the ground in the cycle
        {28, 14, 3, 3, 2, 0},   // lifting off
        {40, 20, -3, 6, 2, 0},  // the highest point
        {46, 23, -4, 2, 3, 2},  // landing
        {70, 35, 0, 2, 3, 2},
        {72, 0, 0, 2, 3, 2},    // round to the start
        {74, 1, 0, 2, 3, 2},
    };
    for (const Expected& e : key) {
        const Seen& s = seen[static_cast<size_t>(e.tick - 1)];
        SCOPED_TRACE("tick " + std::to_string(e.tick));
        EXPECT_EQ(s.step, e.step);
        EXPECT_EQ(s.angle, e.angle);
        EXPECT_EQ(s.extension, e.extension);
        EXPECT_EQ(s.lift, e.lift);
        EXPECT_EQ(s.grounded, e.grounded);
    }
    // Six landings a cycle at tick 46, 118, 190: the budget of 14 gives the
    // loud sound down to 13, then 22, 23 and 24, and then none.
    std::vector<StepSound> expected;
    const int32_t types[] = {21, 21, 22, 22, 22, 22, 23, 23, 23, 23, 24, 24, 24, 24};
    for (int32_t i = 0; i < 14; ++i) expected.push_back({46 + 72 * (i / 6), 250, 250, types[i]});
    EXPECT_EQ(fake_.sounds, expected);
    EXPECT_EQ(r.stepSoundBudget, 0);
}

// The body hands each leg its answer to the lift query as its action, 0
// (highest) to 3 (down on the ground): on every one the leg's tick still
// drives its step, and the leg looks the same.
TEST_F(PartAnimationTest, ALegWalksAndLooksTheSameWhateverLiftItsActionIs) {
    RobotRecord& r = robot(6);
    PartAnimation& leg = r.parts[0];
    leg.handleEvent(0, PART_EVENT_START_WALKING, 0);
    const AnimationDef* legs = animationDef(ANIM_ROBOT_LEGS_01);
    for (int32_t lift = 0; lift <= 3; ++lift) {
        SCOPED_TRACE("action " + std::to_string(lift));
        leg.sprite.setProperty(PROP_ACTION, lift);
        const int32_t before = leg.cycleStep;
        tickAll(r);
        tickAll(r);
        EXPECT_EQ(leg.cycleStep, (before + 1) % WALK_CYCLE_STEPS) << "a step every second tick";
        const AnimationAction* action = legs->action(lift);
        ASSERT_NE(action, nullptr);
        int16_t mirrored = 0;
        EXPECT_EQ(action->imageForFrame(leg.sprite.frame, leg.sprite.drawnFacing, &mirrored),
                  legs->action(0)->imageForFrame(leg.sprite.frame, leg.sprite.drawnFacing, &mirrored));
        EXPECT_EQ(leg.sprite.image, legs->action(0)->imageForFrame(leg.sprite.frame, leg.sprite.drawnFacing, &mirrored));
    }
}

TEST_F(PartAnimationTest, TheCycleBeatAnswersOnlyOnTheTickOfEveryThirdStep) {
    RobotRecord& r = robot(4);
    PartAnimation& leg = r.parts[2];
    leg.handleEvent(2, PART_EVENT_START_WALKING, 0);
    std::vector<int32_t> beats;
    for (int32_t t = 1; t <= 72; ++t) {
        tickAll(r);
        if (leg.handleEvent(2, PART_EVENT_CYCLE_BEAT, 0) == 1) beats.push_back(leg.cycleStep);
    }
    std::vector<int32_t> expected;
    for (int32_t s = 2; s < 36; s += 3) expected.push_back(s);
    EXPECT_EQ(beats, expected);
}

TEST_F(PartAnimationTest, FeetAreSoughtInTheCellsTheirHipsAndDirectionsGive) {
    struct Case {
        const char* what;
        int32_t legs;
        int32_t body;
        std::vector<std::pair<int32_t, int32_t>> tiles;  // by part, at the highest point (angle -3)
    };
    const Case cases[] = {
        {"six legs, body 90", 6, 90, {{252, 248}, {252, 250}, {252, 251}, {249, 251}, {249, 250}, {249, 248}}},
        {"six legs, body 100", 6, 100, {{252, 252}, {250, 252}, {249, 252}, {250, 249}, {251, 249}, {252, 249}}},
        {"four legs", 4, 90, {{252, 248}, {251, 250}, {250, 250}, {249, 250}}},
        {"three parts: the angle is the hip", 3, 90, {{251, 250}, {249, 250}, {249, 250}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RobotRecord& r = robot(c.legs, 2004, 2004, c.body);
        for (int32_t p = 0; p < c.legs; ++p) {
            PartAnimation& leg = r.parts[p];
            leg.cycleStep = 19;
            leg.handleEvent(p, PART_EVENT_START_WALKING, 0);
        }
        fake_.cellsAsked.clear();
        tickAll(r);
        tickAll(r);
        for (int32_t p = 0; p < c.legs; ++p) {
            const auto [x, y] = c.tiles[static_cast<size_t>(p)];
            EXPECT_EQ(r.parts[p].cycleStep, 20);
            EXPECT_EQ(r.parts[p].footCell, MapView::tileToSlot(x, y)) << "part " << p;
        }
        // The ground was asked for at each foot's cell.
        for (int32_t p = 0; p < c.legs; ++p)
            EXPECT_NE(std::find(fake_.cellsAsked.begin(), fake_.cellsAsked.end(), r.parts[p].footCell),
                      fake_.cellsAsked.end());
    }
}

TEST_F(PartAnimationTest, ASetDownFindsTheExtensionThatReachesTheGround) {
    RobotRecord& r = robot(6);
    PartAnimation& leg = r.parts[0];
    leg.handleEvent(0, PART_EVENT_FOOT_CELL, 0);
    ASSERT_NE(leg.footCell, NO_FOOT_CELL);
    int32_t groundHeight = 0;
    fake_.ground = [&](int32_t) { return groundHeight; };
    // Clearance = the leg's height offset (0 in row 0) + the robot's height
    // - the ground; the first bound of 33, 30, 25, 21, 18, 15, 11, 0 it
    // reaches gives the extension.
    struct Case {
        int32_t robotHeight, ground, extension;
    };
    const Case cases[] = {{40, 0, 0}, {33, 0, 0}, {32, 0, 1}, {30, 0, 1}, {29, 0, 2}, {40, 15, 2},
                          {24, 0, 3}, {20, 0, 4}, {17, 0, 5}, {14, 0, 6}, {10, 0, 7}, {8, 8, 7}};
    for (const Case& c : cases) {
        groundHeight = c.ground;
        leg.grounded = 1;
        leg.handleEvent(0, PART_EVENT_SET_DOWN, c.robotHeight);
        EXPECT_EQ(leg.restExtension, c.extension) << c.robotHeight << " over " << c.ground;
        EXPECT_EQ(leg.extension, c.extension) << "a leg at rest stretches with it";
    }
    // Below the ground no extension reaches: nothing changes. In the air
    // only the rest extension follows.
    groundHeight = 50;
    leg.handleEvent(0, PART_EVENT_SET_DOWN, 20);
    EXPECT_EQ(leg.restExtension, 7);
    groundHeight = 0;
    leg.grounded = 0;
    leg.handleEvent(0, PART_EVENT_SET_DOWN, 24);
    EXPECT_EQ(leg.restExtension, 3);
    EXPECT_EQ(leg.extension, 7);

    // The per-leg height offset of the robot's row adds to the clearance:
    // row 1 stands every leg 4 higher.
    r.legGeometryRow = 1;
    leg.handleEvent(0, PART_EVENT_SET_DOWN, 26);
    EXPECT_EQ(leg.restExtension, 1);
    // The touch query answers for an angle at the robot's own height (35
    // + 4 over ground 0 reaches the first bound) without storing its cell.
    const int32_t stored = leg.footCell;
    EXPECT_EQ(leg.handleEvent(0, PART_EVENT_TOUCH_EXTENSION, 4), 0);
    groundHeight = 17;
    EXPECT_EQ(leg.handleEvent(0, PART_EVENT_TOUCH_EXTENSION, 4), 3) << "39 - 17 reaches 21";
    EXPECT_EQ(leg.footCell, stored);
    // On the ground in the cycle both queries give the stored cell's height.
    leg.grounded = 2;
    EXPECT_EQ(leg.handleEvent(0, PART_EVENT_TOUCH_EXTENSION, 4), 17);
    EXPECT_EQ(leg.handleEvent(0, PART_EVENT_FOOT_CELL, 0), 17);
    // In the air the height comes back negated, unless the leg is setting
    // down at its rest extension.
    leg.grounded = 0;
    leg.phase = 0;
    EXPECT_EQ(leg.handleEvent(0, PART_EVENT_FOOT_CELL, 0), -17);
    leg.phase = 2;
    leg.extension = leg.restExtension;
    EXPECT_EQ(leg.handleEvent(0, PART_EVENT_FOOT_CELL, 0), 17);
}

TEST_F(PartAnimationTest, AFootOffTheMapFindsNoGround) {
    // At the map's left corner the outer feet stand off the diamond.
    RobotRecord& r = robot(6, 4, 2004);
    PartAnimation& leg = r.parts[3];
    leg.grounded = 0;
    fake_.cellsAsked.clear();
    EXPECT_EQ(leg.handleEvent(3, PART_EVENT_FOOT_CELL, 0), 0);
    EXPECT_EQ(leg.footCell, NO_FOOT_CELL);
    leg.handleEvent(3, PART_EVENT_SET_DOWN, 35);
    EXPECT_EQ(leg.restExtension, 2) << "no ground: the set-down changes nothing";
    EXPECT_EQ(leg.handleEvent(3, PART_EVENT_TOUCH_EXTENSION, 0), 7) << "nothing to touch";
    EXPECT_TRUE(fake_.cellsAsked.empty()) << "no height is asked for off the map";
    // A whole cycle there runs without asking either.
    leg.handleEvent(3, PART_EVENT_START_WALKING, 0);
    for (int32_t t = 0; t < 72; ++t) tickAll(r);
    for (int32_t cell : fake_.cellsAsked) EXPECT_TRUE(cell >= 0 && cell < MAP_TILE_COUNT) << cell;
}

TEST_F(PartAnimationTest, ABodyDirectionOutOfRangeIsTakenAsTheFacingItStandsFor) {
    std::vector<int32_t> cells;
    for (int32_t body : {104, 104 + 32 * 28, 104 - 32 * 9, INT32_MAX - 23, INT32_MIN + 8}) {
        RobotRecord& r = robot(6, 2004, 2004, body);
        r.parts[4].handleEvent(4, PART_EVENT_FOOT_CELL, 0);
        cells.push_back(r.parts[4].footCell);
    }
    // INT32_MAX - 23 and INT32_MIN + 8 are 104 and 32k as well.
    EXPECT_EQ(cells, std::vector<int32_t>(cells.size(), cells[0]));
    EXPECT_NE(cells[0], NO_FOOT_CELL);
}

TEST_F(PartAnimationTest, ASingleStepLiftsSwingsAndSetsDownThenRests) {
    RobotRecord& r = robot(6);
    // Leg 1 rests at angle 0 and extension 2: position 0 is where it is.
    PartAnimation& still = r.parts[1];
    still.handleEvent(1, PART_EVENT_SINGLE_STEP, 0);
    EXPECT_EQ(still.handleEvent(1, PART_EVENT_IS_IDLE, 0), 1);

    // Leg 0 rests at angle -4: stepping to position 0 lifts it to 4 above
    // the extension that touches there (2 for a robot of 35 over ground 8),
    // swings it to 0, and sets it down at its rest extension.
    PartAnimation& leg = r.parts[0];
    leg.handleEvent(0, PART_EVENT_SINGLE_STEP, 0);
    EXPECT_EQ(leg.mode, PART_MODE_SINGLE_STEP);
    EXPECT_EQ(leg.targetExtension, 6);
    EXPECT_EQ(leg.targetAngle, 0);
    EXPECT_EQ(leg.grounded, 0);
    struct Tick {
        int32_t phase, extension, angle, lift, mode;
    };
    const Tick expected[] = {
        {0, 3, -4, 2, 6}, {0, 3, -4, 2, 6}, {0, 4, -4, 1, 6}, {0, 4, -4, 1, 6}, {0, 5, -4, 0, 6}, {0, 5, -4, 0, 6},
        {1, 6, -4, 0, 6}, {1, 6, -4, 0, 6}, {1, 6, -3, 0, 6}, {1, 6, -3, 0, 6}, {1, 6, -2, 0, 6}, {1, 6, -2, 0, 6},
        {1, 6, -1, 0, 6}, {1, 6, -1, 0, 6}, {2, 6, 0, 0, 6},  {2, 6, 0, 0, 6},  {2, 5, 0, 2, 6},  {2, 5, 0, 2, 6},
        {2, 4, 0, 3, 6},  {2, 4, 0, 3, 6},  {2, 3, 0, 3, 6},  {2, 3, 0, 3, 6},  {2, 2, 0, 3, 50}, {2, 2, 0, 3, 50},
    };
    for (size_t t = 0; t < std::size(expected); ++t) {
        tickAll(r);
        SCOPED_TRACE("tick " + std::to_string(t + 1));
        EXPECT_EQ(leg.phase, expected[t].phase);
        EXPECT_EQ(leg.extension, expected[t].extension);
        EXPECT_EQ(leg.angle, expected[t].angle);
        EXPECT_EQ(leg.lift, expected[t].lift);
        EXPECT_EQ(leg.mode, expected[t].mode);
    }
    EXPECT_EQ(leg.grounded, 1);
    EXPECT_EQ(fake_.sounds, (std::vector<StepSound>{{23, 250, 250, 21}})) << "one sound as the foot lands";
    EXPECT_EQ(leg.handleEvent(0, PART_EVENT_IS_IDLE, 0), 1);
}

TEST_F(PartAnimationTest, QueriesHoldAndResume) {
    RobotRecord& r = robot(6);
    PartAnimation& leg = r.parts[2];
    EXPECT_EQ(leg.handleEvent(2, PART_EVENT_IS_IDLE, 0), 1);
    EXPECT_EQ(leg.handleEvent(2, PART_EVENT_IS_HELD, 0), 0);
    EXPECT_EQ(leg.handleEvent(2, PART_EVENT_LIFT, 0), 3) << "on the ground";
    leg.handleEvent(2, PART_EVENT_START_WALKING, 0);
    EXPECT_EQ(leg.handleEvent(2, PART_EVENT_IS_IDLE, 0), 0);
    for (int32_t t = 0; t < 32; ++t) tickAll(r);  // step 16, in the air
    EXPECT_EQ(leg.grounded, 0);
    EXPECT_EQ(leg.handleEvent(2, PART_EVENT_LIFT, 0), 0);
    leg.handleEvent(2, PART_EVENT_HOLD, 0);
    EXPECT_EQ(leg.handleEvent(2, PART_EVENT_IS_HELD, 0), 1);
    for (int32_t t = 0; t < 10; ++t) tickAll(r);
    EXPECT_EQ(leg.cycleStep, 16) << "a held leg stays where it is";
    leg.handleEvent(2, PART_EVENT_RESUME_WALKING, 0);
    tickAll(r);
    tickAll(r);
    EXPECT_EQ(leg.cycleStep, 17);
}

TEST_F(PartAnimationTest, TheFrameFollowsAngleAndExtensionMirroredOnTheSecondHalf) {
    RobotRecord& r = robot(6);
    // Frame = (angle, negated for parts 3-5, + 32) mod 32 + extension x 32.
    const int32_t frames[] = {28 + 64, 0 + 64, 4 + 64, 28 + 64, 0 + 64, 4 + 64};
    for (int32_t p = 0; p < 6; ++p) {
        const PartAnimation& leg = r.parts[p];
        EXPECT_EQ(leg.sprite.frame, frames[p]) << p;
        int16_t mirrored = 0;
        EXPECT_EQ(leg.sprite.image, leg.sprite.currentAction()->imageForFrame(frames[p], leg.sprite.drawnFacing, &mirrored));
        EXPECT_GE(leg.sprite.image, 1u);
        EXPECT_LE(leg.sprite.image, 256u);
    }
    // Turning the view turns the image, not the leg.
    const uint32_t before = r.parts[0].sprite.image;
    gMapGrid.rotation = MAP_ROTATION_2;
    r.parts[0].handleEvent(0, PART_EVENT_BODY_DIRECTION, 90);
    EXPECT_EQ(r.parts[0].sprite.frame, 28 + 64);
    EXPECT_NE(r.parts[0].sprite.image, before);
}

TEST_F(PartAnimationTest, ASpritesTickFindsItsPartOnlyInsideARobotsParts) {
    RobotRecord& r = robot(6);
    for (int32_t p : {0, 5, ROBOT_PARTS - 1})
        EXPECT_EQ(PartAnimation::ofSprite(&r.parts[p].sprite), &r.parts[p]) << p;
    EXPECT_EQ(PartAnimation::ofSprite(&gPeepManager.robots[ROBOT_SLOTS - 1].parts[3].sprite),
              &gPeepManager.robots[ROBOT_SLOTS - 1].parts[3]);
    EXPECT_EQ(PartAnimation::ofSprite(&r.sprite), nullptr) << "the robot's own sprite";
    AnimatedSprite elsewhere{};
    EXPECT_EQ(PartAnimation::ofSprite(&elsewhere), nullptr);
    PartAnimation loose{};
    EXPECT_EQ(PartAnimation::ofSprite(&loose.sprite), nullptr);
    // A loose leg's sprite ticks without a part to drive: its image stays.
    loose.sprite.bind(animationDef(ANIM_ROBOT_LEGS_01));
    loose.sprite.tick();
    EXPECT_EQ(loose.mode, 0);
}

}  // namespace
