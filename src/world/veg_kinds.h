#pragma once
// The vegetation kinds: one read-only definition per kind of plant, pod or
// deposit, built at start-up from a tag list over a copy of the default
// definition, and found through the kind registry.
#include <cstddef>
#include <cstdint>

#include "peeps/world_object.h"

struct AnimationDef;

// 1-18; 11 does not exist. The kind numbers are also those of the help pages.
enum VegKind : int32_t {
    VEG_NONE = 0,
    VEG_HYDROMORPHUS = 1,
    VEG_METAFLAXUS = 2,
    VEG_PROTORAPTOR_POD = 3,
    VEG_SPINEWEED = 4,
    VEG_XEROXIAN_INKJET = 5,
    VEG_POISONOUS_VERONICA = 6,
    VEG_IRIDIUM_CRYSTALS = 7,
    VEG_IRON = 8,
    VEG_TITANIUM = 9,
    VEG_SILICON = 10,
    VEG_BAMBOO = 12,
    VEG_STRIPPER_POD = 13,
    VEG_LUPULUS = 14,
    VEG_MOON_GRASS = 15,
    VEG_MOON_FLOWERS = 16,
    VEG_PHOTOCYN = 17,
    VEG_PYROCYN = 18,
};

// Entries 0-18 of the registry (0 and 11 empty).
constexpr int32_t VEG_KIND_REGISTRY_SIZE = 19;
constexpr int32_t VEG_KIND_COUNT = 17;

// The tags of the lists: (u32 tag, u32 value) pairs ended by VEG_TAG_END;
// the four flag tags stand alone.
enum VegTag : uint32_t {
    VEG_TAG_END = 1,
    VEG_TAG_ANIMATION = 2,  // an AnimationId
    VEG_TAG_HIT_POINTS = 53,
    VEG_TAG_TARGET_PRIORITY = 58,
    VEG_TAG_61 = 61,
    VEG_TAG_FOOTPRINT = 7000,
    VEG_TAG_INITIAL_STAGE = 7001,
    VEG_TAG_SPREAD_DELAY = 7002,
    VEG_TAG_SPREAD_FAR = 7003,
    VEG_TAG_SPREAD_MODE = 7004,
    VEG_TAG_SPREADS_PER_STAGE = 7005,
    VEG_TAG_GROWTH_INTERVAL = 7006,
    VEG_TAG_RESERVE = 7007,
    VEG_TAG_SPREADING_VARIANT = 7008,
    VEG_TAG_GLOW_FRAME = 7009,
    VEG_TAG_BREEZE_FRAMES = 7010,
    VEG_TAG_MATURE_STAGE = 7011,
    VEG_TAG_AFTER_LIFE = 7012,
    VEG_TAG_SPREAD_NEAR = 7013,
    VEG_TAG_PHASE_INTERVAL = 7014,
    VEG_TAG_WALKABLE_MARK = 7015,  // no value
    VEG_TAG_WEED = 7016,           // no value
    VEG_TAG_SHOOTABLE = 7017,      // no value
    VEG_TAG_TOOLTIP = 7018,
    VEG_TAG_PASSABLE = 7019,       // no value
};

// True for a tag the definition knows; the flag tags have no value.
bool isVegTag(uint32_t tag);
bool isVegFlagTag(uint32_t tag);

struct VegKindDef {
    uint32_t objectClass = OBJECT_CLASS_VEG_KIND;
    const AnimationDef* animation = nullptr;
    uint16_t kind = 0;
    int16_t hitPoints = 0;
    // A negative value -n places a record at a random stage 0 .. n-1.
    int16_t initialStage = 0;
    int16_t footprintSize = 0;
    int16_t spreadDelay = 0;
    int16_t spreadRangeFar = 0;
    int16_t spreadRangeNear = 0;
    int16_t spreadMode = 0;
    int16_t spreadsPerStage = 0;
    int16_t growthInterval = 0;
    int16_t phaseInterval = 0;
    int16_t reserve = 0;
    int16_t spreadingVariant = 0;  // -1 any
    int16_t glowFrame = 0;
    int16_t breezeFrames = 0;
    int16_t matureStage = 0;
    int16_t afterLife = 0;
    // Counted in 16-bit words through the fields above, this is word 21.
    int16_t walkableMark = 0;
    int16_t weed = 0;
    int16_t shootable = 0;
    int16_t tooltip = 0;
    int16_t tag61 = 0;
    int16_t passable = 0;
    int16_t targetPriority = 0;

    VegKindDef() = default;
    // Builds a definition from a tag list of `count` words (the walk also
    // stops at the end of the words). Every definition but the default
    // starts as a copy of the default and takes its kind from the registry.
    VegKindDef(const uint32_t* tags, size_t count);

    bool operator==(const VegKindDef&) const = default;
};

// Builds the default definition, then the 17 kinds in kind order, each
// right after its animation definition. Animations must be built first
// (buildAnimationDefinitions). Returns the number of kinds built.
int32_t buildVegKindDefinitions();

// The default definition every kind starts from.
const VegKindDef& defaultVegKindDef();

// The registry's definition of a kind; null outside 1-18 and for 11.
const VegKindDef* vegKindDef(int32_t kind);
