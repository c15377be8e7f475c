// The fly type definitions against the type table, the tag list builder and
// the lookup every caller goes through.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/definitions.h"
#include "content/animation_scripts.h"
#include "content/fly_animation_scripts.h"
#include "content/fly_type_tag_lists.h"
#include "flies/fly_types.h"
#include "gfx/animation_def.h"
#include "support/game_reset.h"

namespace {

// One row of the type table: movement mode, arc style, launch speed and
// speed, then the other tags as "tag=value" (or "effect", "5018").
struct TypeRow {
    // Numbers run from 1 to 79 without 3 and 4, so a row's place in the table is not its type.
    int type;
    int mode;
    int arc;
    int launch;
    // Compared with a float tolerance in the table test. The speeds just under a round number are
    // checked exactly in a test of their own.
    float speed;
    // Words are parted by single spaces. A tag left out is a statement too, since the test then
    // expects its default value in the definition.
    const char* others;
};

// Transcribed from the type table on its own, apart from the game's lists.
const TypeRow ROWS[] = {
    {1, 7, 0, 0, 0.0f, "5012=2 effect"},
    {2, 8, 1, 0, 0.18f, "effect"},
    {5, 16, 2, 20, 0.3f, "5014=2 58=1 59=30 60=1"},
    {6, 16, 4, 20, 0.6f, "5012=2 effect"},
    {7, 13, 3, 20, 0.3f, "5001=9 5011=2 5010=12 5012=2"},
    {8, 11, 2, 20, 0.3f, "5014=2 58=5 59=30 60=1"},
    {9, 14, 0, 0, 0.0f, "effect"},
    {10, 7, 0, 0, 0.0f, "5012=1 effect"},
    {11, 16, 0, 20, 0.1f, "5012=64 5016=50 58=10 59=30"},
    {12, 16, 2, 20, 0.3f, "5014=2 58=1 59=30 60=1"},
    {13, 7, 0, 0, 0.0f, "5012=2 effect"},
    {14, 7, 0, 0, 0.0f, "5012=2 effect"},
    {15, 7, 0, 0, 0.0f, "5012=2 effect"},
    {16, 7, 0, 0, 0.0f, "5012=2 effect"},
    {17, 7, 0, 0, 0.0f, "5012=2 effect"},
    {18, 7, 0, 0, 0.0f, "5012=2 effect"},
    {19, 7, 0, 0, 0.0f, "5012=2 effect"},
    {20, 7, 0, 0, 0.0f, "5012=2 effect"},
    {21, 16, 0, 20, 0.1f, "5014=1 53=500 5016=50 58=10 59=30"},
    {22, 11, 2, 20, 0.3f, "58=1 59=30 60=1"},
    {23, 7, 0, 0, 0.0f, ""},
    {24, 7, 0, 0, 0.0f, "5012=2"},
    {25, 15, 5, 0, 2.0f, "5001=53 5010=12 5013=4 5016=200"},
    {26, 11, 0, 20, 0.1f, ""},
    {27, 11, 0, 20, 0.1f, "5012=64"},
    {28, 17, 0, 20, 0.5f, ""},
    {29, 8, 1, 0, 0.1599999f, "effect"},
    {30, 17, 0, 20, 0.5f, ""},
    {31, 15, 5, 0, 1.5f, "5001=9 5010=8 5013=4 5016=200"},
    {32, 16, 0, 20, 0.5f, "5012=2 5014=1 53=500 5016=1000 58=10 59=30"},
    {33, 16, 5, 0, 1.5f, "5001=9 5010=10 5016=400"},
    {34, 16, 0, 20, 0.5f, "5012=2 53=50000 58=10 59=30"},
    {35, 16, 0, 20, 0.5f, "5012=2 53=100000 59=30"},
    {36, 16, 0, 20, 0.5f, "5012=2 53=100000 59=30"},
    {37, 7, 0, 0, 0.0199999f, "5012=4 effect"},
    {38, 17, 5, 0, 2.0f, "5001=9 5010=5 60=1"},
    {39, 16, 0, 20, 0.1f, "5014=1 5016=4000 58=5 59=30 60=1"},
    {40, 16, 0, 20, 0.1f, "5014=1 5016=500"},
    {41, 7, 0, 0, 0.0f, "5017=1 effect"},
    {42, 15, 5, 0, 2.0f, "5001=54 5010=12 5013=4 5016=100 60=1"},
    {43, 11, 2, 20, 0.3f, "5014=2 53=20000 58=10 59=30 60=1"},
    {44, 16, 0, 0, 0.3f, "5001=63 5011=5 5010=12"},
    {45, 7, 0, 0, 0.3f, "5016=500"},
    {46, 16, 0, 0, 0.3f, "5016=4000"},
    {47, 16, 0, 0, 0.18f, "5016=1000"},
    {48, 16, 0, 0, 0.0199999f, "5012=4 5016=40"},
    {49, 16, 0, 20, 0.5f, "5014=2 53=500 5016=1000 58=10"},
    {50, 16, 0, 20, 0.5f, "53=100 5016=5 58=10 5018"},
    {51, 16, 0, 20, 0.5f, "5014=3 53=100000 5016=100 58=1 60=1"},
    {52, 16, 0, 20, 0.5f, "5001=9 5010=60 5012=2 5014=2 5016=1000 58=10 60=1"},
    {53, 16, 5, 0, 2.0f, "60=1"},
    {54, 16, 5, 0, 2.0f, ""},
    {55, 16, 0, 20, 0.5f, "5014=1 53=500 58=10"},
    {56, 16, 0, 20, 0.5f, "5014=2 53=100 5016=100 58=10 5018"},
    {57, 16, 0, 20, 0.5f, "5012=2 5014=4 53=40000 58=1 5018"},
    {58, 7, 0, 20, 0.5f, "58=10"},
    {59, 16, 5, 0, 1.5f, "5010=2 5016=150"},
    {60, 11, 2, 20, 0.3f, "5012=10 58=1 59=30 60=1"},
    {61, 17, 5, 0, 4.0f, ""},
    {62, 1, 1, 0, 0.2f, "5004=30"},
    {63, 7, 0, 0, 0.0f, ""},
    {64, 7, 0, 0, 0.0f, "effect"},
    {65, 7, 0, 0, 0.0f, "60=1 effect"},
    {66, 16, 4, 20, 0.6f, "5012=2 effect"},
    {67, 7, 0, 0, 0.3f, ""},
    {68, 7, 0, 0, 0.0f, "5012=2"},
    {69, 7, 0, 0, 0.0f, "5012=2"},
    {70, 16, 0, 0, 0.0f, "5012=2 effect"},
    {71, 16, 0, 0, 0.1599999f, "5016=10"},
    {72, 16, 0, 0, 0.0f, "5012=16 5014=2 53=10000 60=2"},
    {73, 16, 0, 0, 0.0199999f, "5012=32 60=1 effect"},
    {74, 7, 0, 0, 0.0f, "5012=2 60=2 effect"},
    {75, 7, 0, 0, 0.0f, "60=2"},
    {76, 7, 0, 0, 0.0f, "5012=2 60=2"},
    {77, 7, 0, 0, 0.0f, "5012=2 effect"},
    {78, 7, 0, 0, 0.0f, "5012=2"},
    {79, 7, 0, 0, 0.0f, ""},
};

// The value a row gives a tag: the named one, 1 for the flags, the
// defaults (trail period 1, handler runs 1) or 0.
long valueOf(const TypeRow& row, int tag) {
    // The text is cut word by word. In "5012=2 effect" the first word ends at 6 and the next
    // starts at 7. No further space is found there, so the end becomes the length, 13, and the
    // loop stops. An empty text goes straight to the defaults.
    std::string others = row.others;
    size_t at = 0;
    while (at < others.size()) {
        size_t end = others.find(' ', at);
        if (end == std::string::npos) end = others.size();
        const std::string word = others.substr(at, end - at);
        at = end + 1;
        // A word without a value stands for a flag: "effect" is tag 5008, and 5018 is written as
        // its bare number. Neither has an equals sign, so the search below passes over them.
        if (word == "effect" && tag == 5008) return 1;
        if (word == "5018" && tag == 5018) return 1;
        const size_t eq = word.find('=');
        // The whole number before the equals sign must match, so asking for 53 does not find 5013.
        // The first match wins, so a tag should stand only once in a row.
        if (eq != std::string::npos && std::atoi(word.substr(0, eq).c_str()) == tag)
            return std::atol(word.substr(eq + 1).c_str());
    }
    // These are the two tags whose default is not 0. They must stay in step with the default
    // definition that the tag lists are laid over.
    if (tag == 5011 || tag == 5013) return 1;
    return 0;
}

// The game is reset before the definitions are built, so each test sees freshly built ones and
// none depends on what an earlier test left behind.
class FlyTypes : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        buildDefinitions();
    }
};

TEST_F(FlyTypes, EveryTypeHasTheValuesOfTheTypeTable) {
    int rows = 0;
    for (const TypeRow& row : ROWS) {
        SCOPED_TRACE("type " + std::to_string(row.type));
        const FlyTypeDef* d = flyTypeDef(row.type);
        // A missing definition ends the test here, before the checks below would read through a
        // null pointer.
        ASSERT_NE(d, nullptr);
        ++rows;
        EXPECT_EQ(d->objectClass, OBJECT_CLASS_FLY_TYPE);
        EXPECT_EQ(d->movementMode, row.mode);
        EXPECT_EQ(d->arcStyle, row.arc);
        EXPECT_EQ(d->launchSpeed, row.launch);
        EXPECT_FLOAT_EQ(d->speed, row.speed);
        EXPECT_EQ(d->trailType, valueOf(row, 5001));
        EXPECT_EQ(d->launchAngle, valueOf(row, 5004));
        EXPECT_EQ(d->trailLevel, valueOf(row, 5010));
        EXPECT_EQ(d->trailPeriod, valueOf(row, 5011));
        EXPECT_EQ(d->drawFlags, valueOf(row, 5012));
        EXPECT_EQ(d->handlerRuns, valueOf(row, 5013));
        EXPECT_EQ(d->shadowSize, valueOf(row, 5014));
        // Turned to long to match what valueOf returns, so that signed and unsigned values are not
        // compared with each other.
        EXPECT_EQ(static_cast<long>(d->hitPoints), valueOf(row, 53));
        EXPECT_EQ(d->targetPriority, valueOf(row, 58));
        EXPECT_EQ(static_cast<long>(d->damage), valueOf(row, 5016));
        EXPECT_EQ(d->groundLayer, valueOf(row, 5017));
        EXPECT_EQ(d->light, valueOf(row, 60));
        EXPECT_EQ(d->blocksTile, valueOf(row, 5018));
        EXPECT_EQ(d->bodyHeight, valueOf(row, 59));
        EXPECT_EQ(d->effectSlots, valueOf(row, 5008));
        // No row names these four tags, so the fields must all have kept their zero. A row that
        // starts to use one needs a check of its own here.
        EXPECT_EQ(d->reserved5002 + d->reserved5006 + d->reserved5015 + d->reserved5019, 0);
        // Every type but the frozen copy draws from an animation of its own
        // kind; the copy shows its source's image.
        if (row.type == 9) {
            EXPECT_EQ(d->animation, nullptr);
        } else {
            EXPECT_NE(d->animation, nullptr);
        }
    }
    // The 79 numbers less the two unused ones. A row dropped from the table by mistake shows up
    // here, as the loop alone would pass without it.
    EXPECT_EQ(rows, 77);
}

TEST_F(FlyTypes, SpeedsAreTheTagTimesTheSinglePrecisionConstant) {
    // One less than 1.6 million and 200 thousand: not 0.16 and 0.02.
    for (int type : {29, 71}) {
        // Compared exactly, since the two values lie only about seven float steps apart. A tag
        // value of 1599999 stands for 0.1599999, as 1600000 would for 0.16.
        EXPECT_EQ(flyTypeDef(type)->speed, 0.1599999f) << type;
        EXPECT_NE(flyTypeDef(type)->speed, 0.16f) << type;
    }
    for (int type : {37, 48, 73}) {
        EXPECT_EQ(flyTypeDef(type)->speed, 0.0199999f) << type;
        EXPECT_NE(flyTypeDef(type)->speed, 0.02f) << type;
    }
}

TEST_F(FlyTypes, NoDefinitionOutsideTheTypesThatExist) {
    // Below the range, in the gap at 3 and 4, just past the last type and far past it: the lookup
    // must give null for each of these and not read outside its table.
    for (int type : {-1, 0, 3, 4, 80, 1000}) EXPECT_EQ(flyTypeDef(type), nullptr) << type;
    int defined = 0;
    // Counted over all the numbers, this also catches a definition the table above has no row for.
    for (int type = 1; type <= 79; ++type) defined += flyTypeDef(type) != nullptr ? 1 : 0;
    EXPECT_EQ(defined, 77);
}

// Every field, in order (padding makes a byte compare meaningless).
bool sameDefinition(const FlyTypeDef& a, const FlyTypeDef& b) {
    // Animations are compared by address, so equal copies at different places count as different.
    // A field added to FlyTypeDef has to be added here as well, or the tests that rely on this
    // would miss a change in it.
    return a.objectClass == b.objectClass && a.animation == b.animation && a.secondAnimation == b.secondAnimation &&
           a.movementMode == b.movementMode && a.arcStyle == b.arcStyle && a.trailType == b.trailType &&
           a.reserved5002 == b.reserved5002 && a.launchSpeed == b.launchSpeed && a.launchAngle == b.launchAngle &&
           a.speed == b.speed && a.reserved5006 == b.reserved5006 && a.trailLevel == b.trailLevel &&
           a.trailPeriod == b.trailPeriod && a.drawFlags == b.drawFlags && a.handlerRuns == b.handlerRuns &&
           a.shadowSize == b.shadowSize && a.hitPoints == b.hitPoints && a.targetPriority == b.targetPriority &&
           a.reserved5015 == b.reserved5015 && a.damage == b.damage && a.groundLayer == b.groundLayer &&
           a.light == b.light && a.blocksTile == b.blocksTile && a.bodyHeight == b.bodyHeight &&
           a.reserved5019 == b.reserved5019 && a.effectSlots == b.effectSlots;
}

TEST_F(FlyTypes, AListOfOnlyTheEndIsTheDefault) {
    const uint32_t onlyEnd[] = {FLY_TAG_END};
    // The second argument is the number of words in the list, with the end tag included.
    const FlyTypeDef d(onlyEnd, 1);
    EXPECT_TRUE(sameDefinition(d, defaultFlyTypeDef()));
    // Object class 4, trail period 1, handler runs 1, all else 0.
    FlyTypeDef expected{};
    expected.trailPeriod = 1;
    expected.handlerRuns = 1;
    // The class is not set above, so this shows that an empty definition already carries it.
    EXPECT_EQ(expected.objectClass, OBJECT_CLASS_FLY_TYPE);
    EXPECT_TRUE(sameDefinition(d, expected));
}

TEST_F(FlyTypes, ATagSetTwiceKeepsTheLastValueAndU16FieldsTakeTheLowBits) {
    // The tag for blocking the tile has no value word, so the word after it must be read as the
    // next tag. If a value were taken there, the draw flags tag would be swallowed and the pairs
    // behind it would shift by one.
    const uint32_t list[] = {FLY_TAG_DAMAGE,       10,      FLY_TAG_DAMAGE, 4000,   FLY_TAG_BLOCKS_TILE,
                             FLY_TAG_DRAW_FLAGS,   0x10004, FLY_TAG_HIT_POINTS, 70000, FLY_TAG_END,
                             FLY_TAG_SHADOW_SIZE, 3};
    // The count takes in the words behind the end tag too, so it is the tag and not the count that
    // must stop the reading.
    const FlyTypeDef d(list, sizeof list / sizeof list[0]);
    EXPECT_EQ(d.damage, 4000u);
    EXPECT_EQ(d.blocksTile, 1);
    EXPECT_EQ(d.drawFlags, 4);  // the low 16 bits of 0x10004
    // 70000 does not fit in 16 bits and would come out as 4464 if the field were cut like the draw
    // flags.
    EXPECT_EQ(d.hitPoints, 70000u);
    EXPECT_EQ(d.shadowSize, 0) << "nothing after the end is read";
    EXPECT_EQ(d.handlerRuns, 1) << "over a copy of the default";
}

TEST_F(FlyTypes, SharedAnimationsAndTheirScripts) {
    // Each pair must point to the very same animation, not to two equal ones.
    for (auto [a, b] : {std::pair{37, 48}, {25, 53}, {42, 54}, {33, 59}})
        EXPECT_EQ(flyTypeDef(a)->animation, flyTypeDef(b)->animation) << a << " and " << b;
    // These two types have equal rows in the table, yet each keeps a definition and an animation
    // of its own.
    EXPECT_NE(flyTypeDef(35), flyTypeDef(36));
    EXPECT_NE(flyTypeDef(35)->animation, flyTypeDef(36)->animation);
    EXPECT_NE(flyTypeDef(10)->secondAnimation, nullptr);
    EXPECT_NE(flyTypeDef(60)->secondAnimation, nullptr);
    EXPECT_EQ(flyTypeDef(5)->secondAnimation, nullptr);

    // The actions the pool starts at creation exist with their frames.
    auto frames = [](int type, int action) {
        // A missing action gives -1, so the checks below fail with a message and do not read
        // through a null pointer.
        const AnimationAction* a = flyTypeDef(type)->animation->action(action);
        return a != nullptr ? static_cast<int>(a->frameCount) : -1;
    };
    for (int action : {0, 1, 2}) EXPECT_GT(frames(2, action), 0) << "debris action " << action;
    for (int action : {0, 1}) EXPECT_GE(frames(7, action), 8) << "meteor action " << action;
    for (int action : {0, 1}) EXPECT_GT(frames(38, action), 0) << "beam action " << action;
    for (int action : {0, 1}) EXPECT_GT(frames(74, action), 0) << "marker action " << action;
    EXPECT_GE(frames(75, 0), 40) << "litter shows one of 40 pieces";
    EXPECT_EQ(frames(1, 0), 72);
    EXPECT_EQ(flyTypeDef(1)->animation->action(0)->alphaSet, SET_EXPLOSION_01_ALPHA);
}

TEST_F(FlyTypes, BuildingAgainRebuildsTheSameDefinitions) {
    const FlyTypeDef* before = flyTypeDef(52);
    // A copy by value is needed: the rebuild writes to the same place, so comparing through the
    // old pointer would compare the definition with itself.
    const FlyTypeDef copy = *before;
    EXPECT_EQ(buildFlyTypeDefinitions(), 0) << "every fly script passes its check";
    // The address must survive a rebuild, so that a pointer taken earlier still leads to the
    // current definition.
    EXPECT_EQ(flyTypeDef(52), before);
    EXPECT_TRUE(sameDefinition(copy, *flyTypeDef(52)));
}

TEST_F(FlyTypes, EveryListEndsAndNamesItsOwnTypeOnce) {
    const FlyTypeTagList* lists = flyTypeTagLists();
    // Indexed by type number, so it has 80 places for types up to 79 and place 0 stays unused.
    bool seen[80] = {};
    for (int k = 0; k < flyTypeTagListCount(); ++k) {
        const FlyTypeTagList& l = lists[k];
        // The bounds are asserted and not just expected, because the type is used as an index
        // right after.
        ASSERT_GE(l.type, 1);
        ASSERT_LE(l.type, 79);
        EXPECT_FALSE(seen[l.type]) << l.type;
        seen[l.type] = true;
        // The count includes the end tag, so the tag has to be the last word of the list.
        EXPECT_EQ(l.words[l.count - 1], FLY_TAG_END) << l.type;
    }
    EXPECT_FALSE(seen[3]);
    EXPECT_FALSE(seen[4]);
}

}  // namespace
