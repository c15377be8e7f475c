// The vegetation kinds: the tag lists and their encoding, the 17 kinds
// against the kind table, the registry and the map item ids.
#include <gtest/gtest.h>

#include <vector>

#include "content/veg_animations.h"
#include "content/veg_kind_tag_lists.h"
#include "gfx/animation_defs.h"
#include "world/vegetation_manager.h"

namespace {

// The definitions are built once for the whole suite. That is enough because the tests only read
// them or build their own VegKindDef from a local list.
class VegKindsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The animations come first because a kind definition holds a pointer to its animation,
        // which the tests compare with animationDef() and follow into its action slots.
        buildAnimationDefinitions();
        ASSERT_EQ(buildVegKindDefinitions(), VEG_KIND_COUNT);
    }
};

TEST_F(VegKindsTest, AListOfOnlyTheEndIsTheDefaultAndEveryKindFindsItsNumberInTheRegistry) {
    const uint32_t endOnly[] = {VEG_TAG_END};
    // The second argument is the length in words, and the end tag counts as one of them.
    const VegKindDef d(endOnly, 1);
    EXPECT_TRUE(d == defaultVegKindDef());
    EXPECT_EQ(d.objectClass, OBJECT_CLASS_VEG_KIND);
    const VegKindDef& def = defaultVegKindDef();
    EXPECT_EQ(def.footprintSize, 1);
    EXPECT_EQ(def.hitPoints, 1000);
    EXPECT_EQ(def.initialStage, 3);
    EXPECT_EQ(def.spreadsPerStage, 3);
    EXPECT_EQ(def.animation, nullptr);
    // Kinds run from 1 to 18 with a gap at 11, which leaves the 17 definitions. Comparing kd->kind
    // with k catches a definition filed under the wrong number.
    for (int32_t k = 1; k <= 18; ++k) {
        const VegKindDef* kd = VegetationManager::defOfKind(k);
        if (k == 11) {
            EXPECT_EQ(kd, nullptr);
            continue;
        }
        ASSERT_NE(kd, nullptr) << k;
        EXPECT_EQ(kd->kind, k);
        EXPECT_EQ(kd->objectClass, OBJECT_CLASS_VEG_KIND);
    }
}

TEST_F(VegKindsTest, KindsOutsideTheRegistryHaveNoDefinition) {
    // Besides the neighbours of the valid range and the gap at 11, the list takes the 16-bit
    // extremes. A lookup that narrowed its argument or used a negative number as an index would
    // show up here.
    for (int32_t k : {-1, 0, 11, 19, 99, 100, 65535, -32768}) EXPECT_EQ(VegetationManager::defOfKind(k), nullptr) << k;
}

TEST_F(VegKindsTest, EachKindHasTheValuesOfTheKindTable) {
    // One row of expected values per kind, in the order in which the loop below compares them.
    // Values that hold for all kinds are left out of the row and checked as constants.
    struct Row {
        int32_t kind, size, stage, growth, mature, afterLife, spreads, delay, nearR, farR, mode, spreader, weed,
            shootable, passable, priority, breeze, phase, tooltip, tag61;
    };
    // Kind 4 starts at stage -7 and has a spreader of -1, so these fields must stay signed. There
    // is no row for 11, which has no definition.
    const Row rows[] = {
        {1, 3, 3, 300, 3, 120, 3, 2400, 3, 10, 1, 1, 0, 1, 0, 0, 1, 0, 1, 208},
        {2, 1, 0, 300, 0, 0, 3, 500, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 7, 209},
        {3, 1, 0, 2400, 0, 0, 3, 0, 0, 0, 0, 0, 1, 1, 1, 8, 0, 0, 9, 153},
        {4, 3, -7, 2400, 7, 0, 4, 800, 1, 3, 0, -1, 0, 1, 0, 0, 0, 0, 11, 210},
        {5, 1, 0, 960, 0, 10, 2, 0, 2, 6, 1, 0, 0, 1, 1, 0, 0, 1200, 13, 211},
        {6, 1, 0, 1500, 0, 400, 2, 0, 1, 5, 1, 0, 1, 1, 1, 0, 0, 300, 15, 212},
        {7, 1, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 17, 152},
        {8, 1, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 19, 149},
        {9, 1, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 21, 150},
        {10, 1, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 148},
        {12, 2, 15, 600, 15, 0, 3, 0, 0, 0, 0, 6, 0, 1, 0, 0, 0, 0, 23, 213},
        {13, 1, 0, 2400, 0, 0, 3, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 25, 215},
        {14, 1, 0, 300, 0, 0, 2, 3000, 2, 8, 1, 0, 1, 1, 1, 0, 0, 0, 27, 216},
        {15, 1, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 35, 548},
        {16, 1, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 37, 549},
        {17, 1, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 39, 219},
        {18, 1, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 41, 220},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        const VegKindDef* d = VegetationManager::defOfKind(r.kind);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->hitPoints, 1000);
        EXPECT_EQ(d->footprintSize, r.size);
        EXPECT_EQ(d->initialStage, r.stage);
        EXPECT_EQ(d->growthInterval, r.growth);
        EXPECT_EQ(d->matureStage, r.mature);
        EXPECT_EQ(d->afterLife, r.afterLife);
        EXPECT_EQ(d->spreadsPerStage, r.spreads);
        EXPECT_EQ(d->spreadDelay, r.delay);
        EXPECT_EQ(d->spreadRangeNear, r.nearR);
        EXPECT_EQ(d->spreadRangeFar, r.farR);
        EXPECT_EQ(d->spreadMode, r.mode);
        EXPECT_EQ(d->spreadingVariant, r.spreader);
        EXPECT_EQ(d->weed, r.weed);
        EXPECT_EQ(d->shootable, r.shootable);
        EXPECT_EQ(d->passable, r.passable);
        EXPECT_EQ(d->targetPriority, r.priority);
        EXPECT_EQ(d->breezeFrames, r.breeze);
        EXPECT_EQ(d->phaseInterval, r.phase);
        EXPECT_EQ(d->tooltip, r.tooltip);
        EXPECT_EQ(d->tag61, r.tag61);
        // No kind gives these.
        EXPECT_EQ(d->walkableMark, 0);
        EXPECT_EQ(d->glowFrame, 0);
        EXPECT_EQ(d->reserve, 0);
        // Each kind's own animation, built with its action slots.
        ASSERT_NE(d->animation, nullptr);
        EXPECT_EQ(d->animation->capacity, ANIMATION_LARGE_CAPACITY);
        EXPECT_NE(d->animation->action(0)->frameCount, 0);
    }
}

TEST_F(VegKindsTest, TagValuesKeepTheirLow16BitsSignedAndUnknownTagsCarryNoValue) {
    // The layout makes a wrong step visible. If the unknown 9999 took a value, it would swallow
    // the footprint tag and the size would stay at the default 1. If the weed flag took one, it
    // would swallow the spread delay tag.
    const uint32_t list[] = {VEG_TAG_INITIAL_STAGE, 0x1234FFF9u,  // -7 from the low half
                             9999,                                // unknown: skipped alone
                             VEG_TAG_FOOTPRINT,     2,          VEG_TAG_WEED, VEG_TAG_SPREAD_DELAY, 0x00018000u,
                             VEG_TAG_ANIMATION,     static_cast<uint32_t>(ANIM_VEG_BAMBOO), VEG_TAG_END,
                             VEG_TAG_TOOLTIP,       77};
    const VegKindDef d(list, sizeof list / sizeof list[0]);
    // The low half of 0x1234FFF9 is 0xFFF9, or 65529, and 65529 - 65536 = -7. The high half is
    // dropped.
    EXPECT_EQ(d.initialStage, -7);
    EXPECT_EQ(d.footprintSize, 2);
    EXPECT_EQ(d.weed, 1);
    // 0x00018000 keeps 0x8000, the lowest signed 16-bit value.
    EXPECT_EQ(d.spreadDelay, -32768);
    EXPECT_EQ(d.animation, animationDef(ANIM_VEG_BAMBOO));
    // The list ends at tag 1.
    EXPECT_EQ(d.tooltip, 0);
    // A list cut short reads no value past its end.
    const uint32_t cut[] = {VEG_TAG_TOOLTIP};
    // The only word is a tag that wants a value, so the reader has to check the length before it
    // fetches one. The field then keeps its default 0.
    EXPECT_EQ(VegKindDef(cut, 1).tooltip, 0);
}

TEST_F(VegKindsTest, EveryBuiltInListUsesOnlyKnownTagsAndEndsWithTheEndTag) {
    std::vector<std::pair<const uint32_t*, size_t>> lists;
    size_t count = 0;
    const uint32_t* def = defaultVegKindTagList(&count);
    lists.emplace_back(def, count);
    for (int32_t n = 0; n < vegKindTagListCount(); ++n)
        lists.emplace_back(vegKindTagLists()[n].words, vegKindTagLists()[n].count);
    // The default list and one for each of the 17 kinds.
    ASSERT_EQ(lists.size(), 18u);
    for (const auto& [words, size] : lists) {
        size_t i = 0;
        bool ended = false;
        // Walks a list as a reader would: a flag tag takes one word, any other tag but the end
        // takes two. A last tag without its value pushes i past size, so the loop stops with ended
        // still false.
        while (i < size && !ended) {
            const uint32_t tag = words[i++];
            ASSERT_TRUE(isVegTag(tag)) << tag;
            if (tag == VEG_TAG_END) ended = true;
            else if (!isVegFlagTag(tag)) ++i;
        }
        EXPECT_TRUE(ended);
        // i stands just behind the end tag, so it equals size only when the end tag is the last
        // word.
        EXPECT_EQ(i, size) << "words after the end";
    }
}

TEST_F(VegKindsTest, ItemIdsMapToKindsBothWays) {
    // Pairs of kind and item id. Kinds 15 and 16 own several ids, and the pair holds the lowest
    // one, which is what itemIdOfKind() returns.
    const int32_t ids[][2] = {{1, 40},   {2, 41},   {3, 42},   {4, 43},   {5, 460},  {6, 461},
                              {7, 27},   {8, 16},   {9, 451},  {10, 454}, {12, 470}, {13, 51},
                              {14, 489}, {15, 537}, {16, 541}, {17, 545}, {18, 546}};
    for (const auto& row : ids) {
        EXPECT_EQ(VegetationManager::kindOfItemId(row[1]), row[0]);
        EXPECT_EQ(VegetationManager::itemIdOfKind(row[0]), row[1]);
    }
    // Four ids in a row share one kind, so going from id to kind and back does not always return
    // the same id: 539 comes back as 537.
    for (int32_t id = 537; id <= 540; ++id) EXPECT_EQ(VegetationManager::kindOfItemId(id), VEG_MOON_GRASS);
    for (int32_t id = 541; id <= 544; ++id) EXPECT_EQ(VegetationManager::kindOfItemId(id), VEG_MOON_FLOWERS);
    // Zero is the answer for an id that is no plant. 536 and 547 lie directly outside the run of
    // ids from 537 to 546, and 26 directly below 27.
    for (int32_t id : {0, 1, 26, 350, 536, 547, 65535, -40}) EXPECT_EQ(VegetationManager::kindOfItemId(id), 0) << id;
    for (int32_t k : {0, 11, 19, -1}) EXPECT_EQ(VegetationManager::itemIdOfKind(k), 0) << k;
}

TEST_F(VegKindsTest, TheFootprintIsOneBelowModeTwoAndTheKindsOwnAbove) {
    // The second argument is the mode. At 0 and 1 a plant takes one tile whatever its kind; at 3
    // the size from the definition counts, 3 here and 2 for bamboo. A number without a definition
    // gives 0.
    EXPECT_EQ(VegetationManager::footprintOfKind(VEG_HYDROMORPHUS, 1), 1);
    EXPECT_EQ(VegetationManager::footprintOfKind(VEG_HYDROMORPHUS, 3), 3);
    EXPECT_EQ(VegetationManager::footprintOfKind(VEG_BAMBOO, 3), 2);
    EXPECT_EQ(VegetationManager::footprintOfKind(VEG_BAMBOO, 0), 1);
    EXPECT_EQ(VegetationManager::footprintOfKind(11, 3), 0);
}

}  // namespace
