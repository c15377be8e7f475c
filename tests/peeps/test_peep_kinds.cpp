// Peep and robot kinds: the kind table as the game gives it, the two passes
// over a list, and the lists the build refuses.
#include <gtest/gtest.h>

#include <vector>

#include "app/definitions.h"
#include "content/peep_animations.h"
#include "gfx/animation_defs.h"
#include "peeps/peep_kinds.h"
#include "structures/structure_types.h"

namespace {

// Each test here looks definitions up by kind when it needs them and keeps no pointer from one
// test to the next. The table checks go through peepKindDef and robotKindDef, while the list tests
// construct their own PeepKindDef and RobotKindDef objects from hand-written tag lists.
class PeepKindsTest : public ::testing::Test {
protected:
    // gtest runs this once before the first test of the suite, not before each test, so the built
    // definitions are shared state that a test must not alter.
    static void SetUpTestSuite() { buildDefinitions(); }
};

// One row stands for an inclusive range of kinds, so 1 to 34 need a single line. The parts and
// commanded columns are compared for robot rows only; in the other rows their zeros are not looked
// at.
struct KindRow {
    int32_t first, last;
    bool robot;
    int32_t parts, commanded;
    uint16_t moveDelay;
    int32_t hitPoints;
    uint16_t shadow, wander;
    int32_t visitor;  // 0 none, 1 android, 2 fribulan, 3 tourist
    uint16_t weight, value59, lit;
};

// The kind table, row by row.
const KindRow KIND_TABLE[] = {
    {1, 34, false, 0, 0, 1, 1000, 2, 0, 0, 10, 40, 1},
    {35, 38, false, 0, 0, 1, 1000, 2, 0, 3, 10, 40, 1},
    {39, 39, false, 0, 0, 1, 1000, 2, 0, 1, 10, 40, 1},
    {40, 40, false, 0, 0, 1, 10000, 2, 0, 2, 10, 40, 0},
    {41, 41, true, 17, 6, 5, 5000, 2, 0, 0, 5, 70, 1},
    {44, 44, false, 0, 0, 1, 5000, 3, 0, 0, 1, 40, 1},
    {46, 46, true, 18, 6, 3, 5000, 2, 0, 0, 5, 70, 1},
    {47, 47, false, 0, 0, 2, 8000, 3, 10, 0, 10, 30, 0},
    {48, 48, false, 0, 0, 2, 1000, 2, 20, 0, 10, 30, 0},
    {49, 49, true, 13, 4, 5, 5000, 2, 0, 0, 5, 70, 1},
    {50, 50, true, 14, 4, 5, 5000, 2, 0, 0, 5, 70, 1},
    {51, 51, false, 0, 0, 1, 1000, 0, 0, 0, 0, 40, 0},
    {52, 52, false, 0, 0, 2, 40000, 0, 10, 0, 10, 80, 0},
    {53, 53, false, 0, 0, 1, 10000, 4, 0, 0, 10, 70, 0},
    {54, 54, false, 0, 0, 1, 25000, 5, 0, 0, 10, 70, 0},
    {55, 55, false, 0, 0, 0, 50000, 3, 0, 0, 10, 60, 1},
    {56, 56, false, 0, 0, 2, 30000, 2, 0, 0, 10, 60, 1},
    {57, 57, false, 0, 0, 2, 4000, 0, 10, 0, 10, 40, 0},
    {58, 58, false, 0, 0, 2, 15000, 2, 0, 0, 10, 40, 1},
    {59, 59, false, 0, 0, 2, 4000, 0, 10, 0, 10, 40, 0},
    {60, 60, false, 0, 0, 2, 1000, 0, 8, 0, 5, 40, 0},
    {61, 61, false, 0, 0, 2, 40000, 4, 10, 0, 1, 40, 0},
    {62, 62, false, 0, 0, 2, 500, 1, 5, 0, 5, 40, 0},
    {63, 63, false, 0, 0, 1, 2000, 3, 12, 0, 5, 40, 0},
    {64, 64, false, 0, 0, 3, 40000, 5, 10, 0, 10, 40, 0},
    {65, 65, false, 0, 0, 5, 5000, 3, 10, 0, 5, 40, 0},
    {66, 66, false, 0, 0, 1, 1000, 0, 0, 0, 1, 40, 1},
    {67, 67, false, 0, 0, 1, 80000, 4, 10, 0, 1, 40, 0},
    {68, 68, false, 0, 0, 0, 5000, 0, 0, 0, 1, 20, 0},
    {69, 69, false, 0, 0, 0, 5000, 1, 0, 0, 10, 20, 0},
};

// Kinds 42, 43 and 45 have no row, so they are checked apart at the end, together with the values
// just outside the table. A new kind needs a row here and, if it fills a gap, its removal from
// that last list.
TEST_F(PeepKindsTest, EveryKindMatchesTheKindTable) {
    for (const KindRow& row : KIND_TABLE) {
        for (int32_t kind = row.first; kind <= row.last; ++kind) {
            SCOPED_TRACE(kind);
            const PeepKindDef* def = peepKindDef(kind);
            // The assertion leaves the whole test when a definition is absent, since the lines
            // below read through the pointer. Later kinds then go unchecked in that run.
            ASSERT_NE(def, nullptr);
            EXPECT_EQ(def->objectClass, row.robot ? OBJECT_CLASS_ROBOT_KIND : OBJECT_CLASS_PEEP_KIND);
            EXPECT_EQ(isRobotKind(kind), row.robot);
            EXPECT_EQ(def->moveDelay, row.moveDelay);
            EXPECT_EQ(def->maxHitPoints, row.hitPoints);
            EXPECT_EQ(def->shadowSize, row.shadow);
            EXPECT_EQ(def->wanderRadius, row.wander);
            // The single visitor code spreads over three flags, at most one of them set. Kind 40
            // has code 2, so isFribulanKind must be 1 and the other two 0.
            EXPECT_EQ(def->isAndroidKind, row.visitor == 1 ? 1 : 0);
            EXPECT_EQ(def->isFribulanKind, row.visitor == 2 ? 1 : 0);
            EXPECT_EQ(def->isTouristKind, row.visitor == 3 ? 1 : 0);
            EXPECT_EQ(def->targetWeight, row.weight);
            EXPECT_EQ(def->value59, row.value59);
            EXPECT_EQ(def->lit, row.lit);
            EXPECT_EQ(def->flags[6], 1) << "the default's flag 7 is copied";
            ASSERT_NE(def->animation, nullptr);
            if (kind <= 40) {
                // The first forty kinds use consecutive animation ids, so kind 40 must have
                // ANIM_PEEP_KIND_1 + 39. Higher kinds follow no such formula and are only required
                // to have some animation.
                EXPECT_EQ(def->animation, animationDef(ANIM_PEEP_KIND_1 + kind - 1));
            }
            if (row.robot) {
                // A robot kind is found through both lookups, as a PeepKindDef and as a
                // RobotKindDef. For a plain peep kind the robot lookup must give null, which is
                // how a caller can tell that there are no parts to read.
                const RobotKindDef* robot = robotKindDef(kind);
                ASSERT_NE(robot, nullptr);
                EXPECT_EQ(robot->partCount, row.parts);
                EXPECT_EQ(robot->commandedPartCount, row.commanded);
                for (int32_t k = 0; k < robot->partCount; ++k) EXPECT_NE(robot->partAnimation[k], nullptr) << k;
            } else {
                EXPECT_EQ(robotKindDef(kind), nullptr);
            }
        }
    }
    for (int32_t kind : {0, 42, 43, 45, 70, -1}) EXPECT_EQ(peepKindDef(kind), nullptr) << kind;
}

struct PartPlan {
    int16_t parent, mount, anchor, start, facing;
};

// The plans are checked by runs of parts that follow one rule, with single calls for the parts
// that break it. A changed plan for one part can therefore mean splitting a loop.
TEST_F(PeepKindsTest, TheRobotsPartPlans) {
    // The null assertion returns from the lambda alone, so after a missing definition the test
    // still goes on to the next part. The trace names kind and part, because the failing line is
    // the same for all of them.
    auto expectPlan = [](int32_t kind, int32_t k, PartPlan p) {
        const RobotKindDef* r = robotKindDef(kind);
        ASSERT_NE(r, nullptr);
        SCOPED_TRACE(testing::Message() << "kind " << kind << " part " << k);
        EXPECT_EQ(r->partParent[k], p.parent);
        EXPECT_EQ(r->partMountPoint[k], p.mount);
        EXPECT_EQ(r->partAnchorPoint[k], p.anchor);
        EXPECT_EQ(r->partStartAction[k], p.start);
        EXPECT_EQ(r->partFacingOffset[k], p.facing);
    };
    for (int32_t kind : {41, 46}) {
        for (int16_t k = 0; k < 6; ++k) expectPlan(kind, k, {-1, k, -1, 0, -1000});
        // Part 6 differs between the two kinds only in its anchor, 5 for kind 46 and -1 for kind
        // 41. The cast is needed because the conditional yields an int, which braces will not
        // narrow to int16_t.
        expectPlan(kind, 6, {-1, 6, static_cast<int16_t>(kind == 46 ? 5 : -1), 0, -1000});
        expectPlan(kind, 7, {6, 0, -1, 0, 0});
        // Parts 8 to 13 hang from parts 0 to 5 in the same order: part 8 has parent 0, part 13 has
        // parent 5.
        for (int16_t k = 8; k < 14; ++k) expectPlan(kind, k, {static_cast<int16_t>(k - 8), 0, -1, 0, 0});
        EXPECT_EQ(robotKindDef(kind)->partAnimation[0], animationDef(ANIM_ROBOT_LEGS_01));
    }
    expectPlan(41, 14, {7, 0, 0, 0, 0});
    expectPlan(41, 15, {6, 1, -1, 0, 0});
    expectPlan(41, 16, {6, 2, -1, 1, 0});
    // Kind 46 has four more parts on parent 6, at mounts 1 to 4: part 14 takes mount 1 and part 17
    // mount 4.
    for (int16_t k = 14; k < 18; ++k) expectPlan(46, k, {6, static_cast<int16_t>(k - 13), -1, 0, 0});
    for (int32_t kind : {49, 50}) {
        // The first four parts take mounts 6, 7, 4 and 5 in that order, which leaves mounts 0 to 3
        // to parts 4 to 7. Parts 8 to 11 then name parts 0 to 3 as their parents.
        const int16_t legMounts[4] = {6, 7, 4, 5};
        for (int16_t k = 0; k < 4; ++k) expectPlan(kind, k, {-1, legMounts[k], -1, 0, -1000});
        for (int16_t k = 4; k < 8; ++k) expectPlan(kind, k, {-1, static_cast<int16_t>(k - 4), -1, 0, 0});
        for (int16_t k = 8; k < 12; ++k) expectPlan(kind, k, {static_cast<int16_t>(k - 8), 0, -1, 0, 0});
        expectPlan(kind, 12, {-1, 8, -1, 0, 0});
    }
    expectPlan(50, 13, {-1, 3, -1, 0, 0});
}

TEST_F(PeepKindsTest, AListStartsFromTheDefaultAndTakesItsValues) {
    // No tag 53: the default's 1000 hit points.
    const int32_t plain[] = {PEEP_TAG_ANIMATION, ANIM_RODENT, PEEP_TAG_SHADOW, 4, PEEP_TAG_END};
    PeepKindDef def(plain, std::size(plain));
    // Hit points, move delay, weight and value59 are not named in the list, so these four show the
    // default's values. Only the shadow and the animation come from the list.
    EXPECT_EQ(def.maxHitPoints, 1000);
    EXPECT_EQ(def.moveDelay, 1);
    EXPECT_EQ(def.targetWeight, 1);
    EXPECT_EQ(def.value59, 40);
    EXPECT_EQ(def.shadowSize, 4);
    EXPECT_EQ(def.animation, animationDef(ANIM_RODENT));

    // Tag 57 sets a visitor flag for 1-3 only; flags go by tags 50 and 51.
    const int32_t odd[] = {PEEP_TAG_VISITOR, 4, PEEP_TAG_SET_FLAG, 2, PEEP_TAG_CLEAR_FLAG, 7, PEEP_TAG_SET_FLAG, 9,
                           PEEP_TAG_END};
    // Flag numbers in the tags count from 1 and the array from 0: setting flag 2 lands in
    // flags[1], clearing flag 7 empties flags[6], which the default had set. Visitor 4 and flag 9
    // lie out of range and must leave no trace.
    PeepKindDef other(odd, std::size(odd));
    EXPECT_EQ(other.isAndroidKind + other.isFribulanKind + other.isTouristKind, 0);
    EXPECT_EQ(other.flags[1], 1);
    EXPECT_EQ(other.flags[6], 0);
    for (int32_t n : {0, 2, 3, 4, 5, 7}) EXPECT_EQ(other.flags[n], 0) << n;

    // The words after tag 1 are not read.
    const int32_t ended[] = {PEEP_TAG_HIT_POINTS, 7, PEEP_TAG_END, PEEP_TAG_HIT_POINTS, 9};
    // The list gives 7 before the end tag and 9 after it, so a reader that ran on would show 9.
    EXPECT_EQ(PeepKindDef(ended, std::size(ended)).maxHitPoints, 7);
}

TEST_F(PeepKindsTest, TheRobotPassesCountPartsAndSkipValuesWithTheirTags) {
    std::vector<int32_t> list = {PEEP_TAG_ANIMATION, ANIM_NUTRIENT_ROBOT};
    for (int32_t k = 0; k <= 16; ++k) list.insert(list.end(), {PEEP_TAG_PART, k, ANIM_ROBOT_JOINT});
    // Values that are also tag numbers, after tags of one value: read as
    // values, never as tags 1, 3, 4 or 56.
    for (int32_t v : {1, 3, 4, 56}) list.insert(list.end(), {PEEP_TAG_BODY_HEIGHT, v});
    list.insert(list.end(), {PEEP_TAG_COMMANDED_PARTS, 6, PEEP_TAG_END});
    // The check runs before the constructor, as an assertion, so that a refused list is not built.
    // Passing null and 0 shows that the buffer for the reason is optional.
    ASSERT_TRUE(checkKindTagList(list.data(), list.size(), true, nullptr, 0));
    RobotKindDef robot(list.data(), list.size());
    EXPECT_EQ(robot.objectClass, OBJECT_CLASS_ROBOT_KIND);
    // Seventeen part tags, 0 to 16, give a count of 17. A pass that took the value 1 for the end
    // tag would stop early, and one that took 3, 4 or 56 for tags would lose step with the list.
    EXPECT_EQ(robot.partCount, 17);
    EXPECT_EQ(robot.partAnimation[16], animationDef(ANIM_ROBOT_JOINT));
    EXPECT_EQ(robot.partAnimation[17], nullptr);
    EXPECT_EQ(robot.commandedPartCount, 6);
    // The body height tag occurs four times and the last one wins, so value59 ends as 56.
    EXPECT_EQ(robot.value59, 56);
    EXPECT_EQ(robot.maxHitPoints, 1000);
}

TEST_F(PeepKindsTest, TheBuildRefusesListsThatWouldWritePastTheParts) {
    struct Case {
        const char* what;
        std::vector<int32_t> list;
        bool robot;
        bool accepted;
    };
    // A robot list passes when its part indexes run from 0 without a gap or a repeat, stay below
    // 18 and name known animations. The last case holds index 40 and animation 0, yet passes,
    // because it is checked as a peep list.
    const Case cases[] = {
        {"parts 0 and 1", {PEEP_TAG_PART, 0, ANIM_ROBOT_ARM, PEEP_TAG_PART, 1, ANIM_ROBOT_ARM, PEEP_TAG_END}, true, true},
        {"part index 18", {PEEP_TAG_PART, 18, ANIM_ROBOT_ARM, PEEP_TAG_END}, true, false},
        {"plan of part 18", {PEEP_TAG_PART_PLAN, 18, -1, 0, -1, 0, 0, PEEP_TAG_END}, true, false},
        {"negative part", {PEEP_TAG_PART, -1, ANIM_ROBOT_ARM, PEEP_TAG_END}, true, false},
        {"a gap", {PEEP_TAG_PART, 0, ANIM_ROBOT_ARM, PEEP_TAG_PART, 2, ANIM_ROBOT_ARM, PEEP_TAG_END}, true, false},
        {"a part twice", {PEEP_TAG_PART, 0, ANIM_ROBOT_ARM, PEEP_TAG_PART, 0, ANIM_ROBOT_TOOL, PEEP_TAG_END}, true,
         false},
        {"an unknown part animation", {PEEP_TAG_PART, 0, 99999, PEEP_TAG_END}, true, false},
        {"an unknown animation", {PEEP_TAG_ANIMATION, 0, PEEP_TAG_END}, false, false},
        {"a value cut off", {PEEP_TAG_SHADOW}, false, false},
        {"a plan cut off", {PEEP_TAG_PART_PLAN, 0, -1, 0}, true, false},
        {"no end", {PEEP_TAG_SHADOW, 2}, false, false},
        {"a peep list ignores parts", {PEEP_TAG_PART, 40, 0, PEEP_TAG_END}, false, true},
    };
    for (const Case& c : cases) {
        // The buffer is emptied for each case, so a reason left by an earlier refusal cannot
        // satisfy the check below that every refusal gives one.
        char why[160] = "";
        EXPECT_EQ(checkKindTagList(c.list.data(), c.list.size(), c.robot, why, sizeof why), c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_NE(why[0], '\0') << c.what;
        }
    }
    // The game's own lists all pass.
    EXPECT_EQ(buildPeepKindDefinitions(), 0);
}

TEST_F(PeepKindsTest, TheTargetWeightComesFromTheDefinitionsClass) {
    // Value initialisation leaves the definition null, which is the first case: a weight of 0
    // rather than a read through the pointer.
    WorldObject o{};
    EXPECT_EQ(o.getTargetWeight(), 0) << "no definition";
    o.definition = peepKindDef(1);
    EXPECT_EQ(o.getTargetWeight(), 10);
    o.definition = peepKindDef(61);
    EXPECT_EQ(o.getTargetWeight(), 1);
    o.definition = robotKindDef(46);
    EXPECT_EQ(o.getTargetWeight(), 5);
    bool found = false;
    for (int32_t type = 1; type <= 155 && !found; ++type) {
        const StructureTypeDef* def = structureTypeDef(type);
        // A priority of 0 would look the same as the result without a definition and prove
        // nothing, so the search goes on to the first structure type with another value.
        if (def == nullptr || def->targetPriority == 0) continue;
        o.definition = def;
        EXPECT_EQ(o.getTargetWeight(), def->targetPriority) << type;
        found = true;
    }
    // Without this the test could pass when the loop had found nothing to compare.
    EXPECT_TRUE(found) << "a structure type with a weight";
}

}  // namespace
