// The structure types' own content: everything a list names exists, every
// part a behaviour drives is there with the actions and frames it plays,
// the start-up build refuses a bad list and builds the same twice.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/definitions.h"
#include "content/animation_frame_markers.h"
#include "content/animation_scripts.h"
#include "content/sprite_set_names.h"
#include "content/structure_type_tag_lists.h"
#include "gfx/anim_object_def.h"
#include "gfx/animation_def.h"
#include "gfx/animation_defs.h"
#include "structures/structure_types.h"
#include "support/game_reset.h"

namespace {

class StructureContent : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        buildDefinitions();
    }
};

// The action of an animation, or null when its slot names no set.
const AnimationAction* playable(const AnimationDef* def, int32_t n) {
    if (def == nullptr) return nullptr;
    const AnimationAction* a = def->action(n);
    return a != nullptr && a->spriteSet != 0 ? a : nullptr;
}

bool namedSet(int32_t set) {
    return set >= 1 && set <= STARTUP_SET_COUNT && std::string(spriteSetNames()[set]) != PLACEHOLDER_SET_NAME;
}

const AnimationDef* partAnimation(const StructureTypeDef& d, int32_t part) {
    const AnimObjectDef* object = animObjectDef(d.parts[part].def);
    return object != nullptr ? object->animation : nullptr;
}

TEST_F(StructureContent, TheBuildRefusesNoListAndEveryListPassesItsCheck) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(buildStructureTypeDefinitions(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const StructureTypeTagList* lists = structureTypeTagLists();
    ASSERT_EQ(structureTypeTagListCount(), 149);
    for (int32_t k = 0; k < structureTypeTagListCount(); ++k) {
        char why[160] = "";
        EXPECT_TRUE(checkStructureTagList(lists[k].words, lists[k].count, why, sizeof why)) << lists[k].name << why;
    }
    size_t count = 0;
    const int32_t* defaults = defaultStructureTypeTagList(&count);
    char why[160] = "";
    EXPECT_TRUE(checkStructureTagList(defaults, count, why, sizeof why)) << why;
}

TEST_F(StructureContent, EveryAnimationObjectAndPartAListNamesExists) {
    for (int32_t t = 1; t <= STRUCTURE_TYPE_LAST; ++t) {
        const StructureTypeDef* d = structureTypeDef(t);
        if (d == nullptr) continue;
        SCOPED_TRACE("type " + std::to_string(t));
        // A type with tiles has a look; the light also its glow.
        EXPECT_EQ(d->animation != 0, d->footprint > 0);
        for (uint32_t id : {d->animation, d->animation2, d->animation3}) {
            if (id == 0) continue;
            const AnimationAction* a = playable(animationDef(static_cast<int32_t>(id)), 0);
            ASSERT_NE(a, nullptr) << id;
            EXPECT_TRUE(namedSet(a->spriteSet)) << a->spriteSet;
        }
        EXPECT_EQ(d->animation2 != 0, t == 97);
        for (int32_t k = 0; k < STRUCTURE_PART_ENTRIES; ++k) {
            const StructurePartEntry& p = d->parts[k];
            if (p.def == 0) continue;
            ASSERT_NE(animObjectDef(p.def), nullptr) << "part " << k;
            const AnimationAction* a = playable(partAnimation(*d, k), 0);
            ASSERT_NE(a, nullptr) << "part " << k;
            EXPECT_TRUE(namedSet(a->spriteSet)) << "part " << k;
            // On or beside the footprint.
            EXPECT_GE(p.dx, -1);
            EXPECT_LE(p.dx, d->footprint);
            EXPECT_GE(p.dy, -1);
            EXPECT_LE(p.dy, d->footprint);
        }
        // Users sit on parts.
        for (int32_t k = d->userPartFirst; k < d->userPartFirst + d->userPartCount; ++k)
            EXPECT_GT(d->parts[k].def, 0) << "user part " << k;
        // Peeps reach a structure with tiles from tiles just outside it; a
        // corridor is walked through, and such tiles would mark the tiles
        // its further pieces are laid on.
        if (d->footprint > 0 && t != 93) {
            EXPECT_NE(d->approachTiles[0], (StructureTileOffset{0, 0}));
        }
        for (int32_t k = 1; k < d->groupCount; ++k)
            EXPECT_NE(structureTypeDef(d->group[k].type), nullptr) << "group entry " << k;
        EXPECT_GE(d->minimapClass, 0);
        EXPECT_LE(d->minimapClass, 11);
    }
}

// A part a behaviour drives: it exists, plays actions 0 .. lastAction, and
// `action` has at least (or exactly) `frames` frames.
struct PartNeed {
    int16_t type;
    std::vector<int16_t> parts;
    int16_t lastAction = 0;
    int16_t action = 0;
    int16_t frames = 1;
    bool exact = false;
};

std::vector<int16_t> range(int16_t first, int16_t last) {
    std::vector<int16_t> out;
    for (int16_t k = first; k <= last; ++k) out.push_back(k);
    return out;
}

TEST_F(StructureContent, EveryPartABehaviourDrivesIsThereWithItsActionsAndFrames) {
    const std::vector<PartNeed> needs = {
        {2, {0, 29}}, {2, {1}, 7}, {2, {2}, 0, 0, 26},
        {4, {0}, 0, 0, 29}, {4, {1}, 0, 0, 20, true},
        {5, {0}, 3}, {5, {1}}, {7, {0}, 3}, {7, {1}},
        {6, {0}, 6, 4, 14, true}, {6, {0}, 6, 5, 14, true}, {6, {1}},
        {9, {0}}, {9, {1}, 2}, {9, {2}, 1, 1, 78},
        {10, {0}, 1}, {10, {2, 3, 4}, 2}, {10, {1}, 2, 1, 25},
        {13, {0}, 1}, {75, {0}, 1}, {76, {0}, 1}, {77, {0}, 1},
        {15, {0, 1, 2, 26, 27, 28, 29}}, {15, {3}, 0, 0, 23},
        {16, {0, 1, 29}}, {16, {2}, 0, 0, 5}, {17, {0, 1, 2, 29}}, {17, {3}, 0, 0, 3},
        {18, {0, 1, 3, 29}},
        {19, {0}, 8}, {19, {1}},
        {26, {0, 2, 28, 29}}, {26, {3, 4, 5}, 9},
        {27, {0}, 2}, {27, {1, 29}}, {28, range(0, 5), 1},
        {30, {0, 29}}, {31, {0, 1}},
        {32, {0}, 4, 0, 37}, {32, {1}, 0, 0, 14}, {32, range(2, 5), 0, 0, 11}, {32, {27, 28}, 2},
        {33, {0, 4, 5, 7}}, {33, {6}, 2}, {34, {0, 4, 5, 7}}, {34, {6}, 2},
        {35, {5, 6, 7, 8}}, {35, {9, 10, 11}, 2}, {35, {12}, 0, 0, 40, true},
        {36, {0, 1}}, {40, {0}, 3}, {40, {1}},
        {46, {0}}, {47, {0}}, {48, {0}}, {47, range(4, 7), 2},
        {50, {0}}, {50, {1}, 0, 0, 13}, {50, range(2, 4), 0, 0, 11},
        {51, {0}, 3}, {51, range(1, 4)}, {52, {0}}, {52, range(3, 8)}, {52, range(9, 11), 0, 0, 11},
        {53, {0, 1}}, {54, {0}}, {54, {1}, 10}, {59, {0}, 2}, {59, range(1, 16)}, {59, range(17, 19), 0, 0, 11},
        {61, range(0, 4)}, {62, range(0, 24), 6}, {62, range(25, 28)}, {64, range(0, 5)}, {65, {0}}, {65, {1}, 3},
        {66, {0}, 3}, {66, {1}, 0, 0, 17}, {66, {2, 3}}, {66, {5}, 0, 0, 11},
        {67, {1, 2, 9, 10, 11}}, {68, {0}, 2}, {68, {1, 2, 9, 10, 11}}, {69, {0}, 2}, {69, {1, 2, 9, 10, 11}},
        {70, {1, 2}, 2}, {70, range(4, 7)}, {72, {0, 1}, 2}, {72, range(2, 4)}, {73, {0}, 18}, {73, {1, 2}},
        {74, {1}, 14},
        {80, {0}, 7}, {80, {1}, 4}, {81, {0}}, {82, {0}}, {83, {0}, 3}, {83, {1}, 1}, {84, {0, 1, 2}},
        {86, {0, 1}}, {87, {1}, 8}, {87, {2}, 2}, {87, {3}, 0, 0, 44}, {88, {0}}, {88, {1}, 3}, {89, {0}},
        {90, {0}, 0, 0, 24}, {91, {0}}, {97, {0, 1, 2}}, {98, {0, 1}, 2, 1, 6, true}, {100, {0, 1}, 1},
        {104, {2, 26, 27, 28, 29}}, {105, {0, 1}}, {110, {0}}, {114, {0, 1, 2}}, {115, {0}, 0, 0, 11}, {115, {3}},
        {117, {1, 2}, 2}, {117, {3}, 4}, {117, {4, 5}, 1}, {119, {0, 1}},
        {123, range(0, 2)}, {124, range(0, 4)}, {125, range(0, 6)},
        {127, {0}}, {127, {1}, 0, 0, 40, true},
        {130, {0}}, {131, {0}}, {132, {0}}, {133, {0, 1}}, {134, {0, 1}}, {135, {0, 1}}, {136, {0, 1}},
        {137, {0, 1}}, {138, {0, 1}}, {139, {0, 1}}, {140, {0, 1}}, {141, {0, 1}},
        {145, {0, 1}}, {149, {0}}, {149, {1}, 3}, {150, {0}, 14}, {151, {0, 3}}, {155, range(0, 2)},
        {155, range(3, 9), 0, 0, 11},
    };
    for (const PartNeed& need : needs) {
        const StructureTypeDef* d = structureTypeDef(need.type);
        ASSERT_NE(d, nullptr) << need.type;
        for (int16_t part : need.parts) {
            SCOPED_TRACE("type " + std::to_string(need.type) + " part " + std::to_string(part));
            ASSERT_GT(d->parts[part].def, 0);
            const AnimationDef* animation = partAnimation(*d, part);
            for (int32_t a = 0; a <= need.lastAction; ++a) EXPECT_NE(playable(animation, a), nullptr) << "action " << a;
            const AnimationAction* a = playable(animation, need.action);
            ASSERT_NE(a, nullptr);
            if (need.exact) {
                EXPECT_EQ(a->frameCount, need.frames);
            } else {
                EXPECT_GE(a->frameCount, need.frames);
            }
        }
    }
}

TEST_F(StructureContent, TheLandingDeckCarriesItsMarkerOnOneFrameOfItsDescent) {
    const StructureTypeDef* pad = structureTypeDef(10);
    ASSERT_EQ(partAnimation(*pad, 1), animationDef(ANIM_PART_LANDING));
    const AnimationAction* descent = animationDef(ANIM_PART_LANDING)->action(1);
    int32_t marked = 0;
    for (int32_t f = 0; f < descent->frameCount; ++f)
        if (animationFrameMarker(ANIM_PART_LANDING, 1, f) == 'A') ++marked;
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(animationFrameMarker(ANIM_PART_LANDING, 1, descent->frameCount), 0);
    EXPECT_EQ(animationFrameMarker(ANIM_PART_LANDING, 2, 24), 0);
    EXPECT_EQ(animationFrameMarker(ANIM_PART_DOOR, 1, 24), 0);
}

TEST_F(StructureContent, TheOwnSpritesPlayTheActionsTheirBehavioursStart) {
    struct OwnActions {
        int16_t type;
        int16_t lastAction;
    };
    for (const OwnActions& o : {OwnActions{35, 9}, {42, 26}, {109, 67}, {113, 20}, {115, 1}, {118, 1}, {146, 1},
                                {148, 1}, {155, 1}, {129, 14}, {150, 14}, {143, 7}}) {
        const AnimationDef* own = animationDef(static_cast<int32_t>(structureTypeDef(o.type)->animation));
        for (int32_t a = 0; a <= o.lastAction; ++a)
            EXPECT_NE(playable(own, a), nullptr) << "type " << o.type << " action " << a;
    }
    // The light's second sprite: off and on look different.
    const AnimationDef* glow = animationDef(static_cast<int32_t>(structureTypeDef(97)->animation2));
    ASSERT_NE(playable(glow, 1), nullptr);
    EXPECT_NE(glow->action(0)->firstImage, glow->action(1)->firstImage);
    EXPECT_EQ(structureTypeDef(35)->alarmAction, 9);
}

TEST_F(StructureContent, OnlyMarkersAnnexesAndAlienStructuresStayOutOfTheBaseDistance) {
    const std::set<int32_t> outside = {1, 94, 116, 101, 102, 103, 111, 112, 113, 121, 122,
                                       88, 89, 90, 91, 92, 110, 142, 144};
    for (int32_t t = 1; t <= STRUCTURE_TYPE_LAST; ++t) {
        const StructureTypeDef* d = structureTypeDef(t);
        if (d == nullptr) continue;
        // The scavenger bunker (27) keeps its bottom row open for its robot;
        // the bridge (35), the corridor (93), the airlock (98) and the domes
        // (123-125) are floors walked on; so are the beds (42) and the disco
        // (62), whose users stand inside their footprints.
        const int32_t floor =
            t == 35 || t == 93 || t == 98 || (t >= 123 && t <= 125) || t == 42 || t == 62 ? 1 : 0;
        // The indoor types whose users or workers stand inside the footprint,
        // walked onto from the dome's floor: the control console (36), the
        // eateries and bars (44, 46-48: the mess hall seats its diners on its
        // own tiles), the library (50), the medical and counselling pods
        // (52, 53), the meditation room (55), the jacuzzi (61), the gyms (63,
        // 105, 145), the zero-g playroom (64), the virtuality chair (65), the
        // casino (66), the lone social seat (140) and the rooms 147, 148, 151.
        const std::set<int32_t> usedInside = {36, 44, 46, 47, 48, 50, 52, 53, 55, 61,
                                              63, 64, 65, 66, 105, 140, 145, 147, 148, 151};
        const int32_t walked = floor != 0 || usedInside.count(t) != 0 ? 1 : 0;
        EXPECT_EQ(d->tag1003Value, outside.count(t) != 0 ? 2 : t == 27 ? 7 : walked) << t;
    }
}

TEST_F(StructureContent, ASecondBuildGivesEveryDefinitionFieldForField) {
    auto before = std::make_unique<StructureTypeDef[]>(STRUCTURE_REGISTRY_SIZE);
    for (int32_t t = 0; t < STRUCTURE_REGISTRY_SIZE; ++t)
        if (structureTypeDef(t) != nullptr) before[t] = *structureTypeDef(t);
    const StructureTypeDef defaults = defaultStructureTypeDef();
    buildDefinitions();
    EXPECT_TRUE(defaultStructureTypeDef() == defaults);
    for (int32_t t = 0; t < STRUCTURE_REGISTRY_SIZE; ++t) {
        const StructureTypeDef* d = structureTypeDef(t);
        if (d == nullptr) {
            EXPECT_TRUE(before[t] == StructureTypeDef{}) << t;
            continue;
        }
        EXPECT_TRUE(*d == before[t]) << t;
    }
}

}  // namespace
